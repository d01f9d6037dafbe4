// The text rules of the data files: upper case changes ASCII a-z only, a blank is byte 32
// only (tabs are not blanks), and bytes 128-255 pass through unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace echogrid {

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
