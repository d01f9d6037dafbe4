#include "host/dos_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace echogrid {

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101;

// The eight bytes with a-z made capitals: of each byte below 128, the low seven bits plus
// 128 - 'a' reach bit 7 from 'a' on, plus 128 - 'z' - 1 from beyond 'z' on; a letter loses
// the bit of 32 that sets it apart from its capital. No sum carries into the next byte.
uint64_t UpperCaseWord(uint64_t word) {
  uint64_t low = word & (kEachByte * 0x7F);
  uint64_t from_a = low + kEachByte * (128 - 'a');
  uint64_t beyond_z = low + kEachByte * (128 - 'z' - 1);
  uint64_t letters = from_a & ~beyond_z & ~word & (kEachByte * 0x80);
  return word ^ (letters >> 2);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  UpperCaseInto(upper, upper.data());
  return upper;
}

// Eight bytes at a time, the last eight again where the size is no multiple of eight (a
// capital stays one); a text of fewer than eight bytes byte by byte. Each word is read
// before it is written, so out may be the text itself.
void UpperCaseInto(std::string_view text, char* out) {
  size_t size = text.size();
  if (size < 8) {
    for (size_t at = 0; at < size; ++at) {
      char c = text[at];
      out[at] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return;
  }
  for (size_t at = 0;; at += 8) {
    at = std::min(at, size - 8);
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    word = UpperCaseWord(word);
    std::memcpy(out + at, &word, 8);
    if (at == size - 8) return;
  }
}

std::string_view StripLeadingBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view StripTrailingBlanks(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view StripBlanks(std::string_view text) {
  return StripTrailingBlanks(StripLeadingBlanks(text));
}

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

std::string CutOrFilled(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

}  // namespace echogrid
