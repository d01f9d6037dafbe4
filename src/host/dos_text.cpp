#include "host/dos_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace echogrid {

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
    for (size_t at = 0; at < size; ++at) out[at] = UpperCaseByte(text[at]);
    return;
  }
  for (size_t at = 0;; at += 8) {
    at = std::min(at, size - 8);
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    word = UpperCaseEightBytes(word);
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
