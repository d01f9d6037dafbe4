#include "host/dos_text.h"

#include <algorithm>

namespace echogrid {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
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
