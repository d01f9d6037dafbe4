// The text rules of the data files: upper case changes ASCII a-z only, a blank is byte 32
// only (tabs are not blanks), and bytes 128-255 pass through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace echogrid {

// The byte in capitals: a-z become A-Z, every other byte stays.
inline char UpperCaseByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Eight bytes in capitals at once, each as UpperCaseByte makes it, wherever it stands in the
// word (so the word may hold them in either byte order). Of each byte below 128, the low
// seven bits plus 128 - 'a' reach bit 7 from 'a' on, plus 128 - 'z' - 1 from beyond 'z' on;
// a letter loses the bit of 32 that sets it apart from its capital. No sum carries into the
// next byte. Inline, as the name index calls it for every name it sorts and looks up.
// It keeps the byte rule and gains instructions over a byte at a time; it came with the
// changes of docs/performance.md items 19 (with hub names as views: the largest BBS from
// 98.4 to 89.3 million instructions) and 21 (with the folder read into room made for it:
// the live folder's listing from 5.0 to 3.3 million).
inline uint64_t UpperCaseEightBytes(uint64_t word) {
  constexpr uint64_t kEachByte = 0x0101010101010101;
  uint64_t low = word & (kEachByte * 0x7F);
  uint64_t from_a = low + kEachByte * (128 - 'a');
  uint64_t beyond_z = low + kEachByte * (128 - 'z' - 1);
  uint64_t letters = from_a & ~beyond_z & ~word & (kEachByte * 0x80);
  return word ^ (letters >> 2);
}

std::string UpperCase(std::string_view text);
// Writes the text in capitals to out, which may be the text itself.
// REQUIRES: out holds text.size() bytes.
void UpperCaseInto(std::string_view text, char* out);
std::string_view StripLeadingBlanks(std::string_view text);
std::string_view StripTrailingBlanks(std::string_view text);
// Without the blanks at both ends.
std::string_view StripBlanks(std::string_view text);
// The text before its first NUL byte.
std::string_view CutAtNul(std::string_view text);
// Cut to width characters, or filled with blanks to width.
std::string CutOrFilled(std::string_view text, size_t width);

}  // namespace echogrid
