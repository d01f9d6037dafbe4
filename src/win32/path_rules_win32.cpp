// PATH on Windows, as on DOS: elements separated by ";" and joined to the name with "\";
// a directory found there is upper-cased and, unless it begins with a drive and ":\", put
// on the root of the current default drive, then followed by "\" and the name.
#include <algorithm>

#include "host/dos_text.h"
#include "host/path_rules.h"

namespace echogrid {

namespace {

constexpr int16_t kFallbackDrive = 3;  // C, for a current directory without a drive letter

bool IsDriveLetter(char c) { return UpperCaseByte(c) >= 'A' && UpperCaseByte(c) <= 'Z'; }

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

}  // namespace

char PathSeparator() { return ';'; }

// Variable names are case-insensitive on Windows, where the list is often called "Path".
std::optional<std::string> PathValue(const Host& host) {
  constexpr std::string_view kName = "PATH=";
  for (const std::string& variable : host.environment) {
    if (variable.size() >= kName.size() &&
        std::equal(kName.begin(), kName.end(), variable.begin(),
                   [](char a, char b) { return a == UpperCaseByte(b); })) {
      return variable.substr(kName.size());
    }
  }
  return std::nullopt;
}

std::string JoinPathElement(std::string_view element, std::string_view name) {
  std::string joined(element);
  if (joined.back() != '\\') joined += '\\';
  joined += name;
  return joined;
}

// An element that begins with "\" or ends with "\" gives a doubled "\" (C:\\WILDCAT\,
// C:\\), a relative one lands under the root, and "D:WILDCAT" gives C:\D:WILDCAT\, which
// cannot exist; the count of the located name decides.
std::string LocatedPathName(std::string_view directory, int16_t drive, std::string_view name) {
  std::string located(directory);
  std::transform(located.begin(), located.end(), located.begin(), UpperCaseByte);
  if (located.size() < 3 || located[1] != ':' || located[2] != '\\') {
    located = std::string{static_cast<char>(drive + 64), ':', '\\'} + located;
  }
  located += '\\';
  located += name;
  return located;
}

int16_t DriveOfDirectory(std::string_view current) {
  return HasDrive(current) ? static_cast<int16_t>(UpperCaseByte(current[0]) - 64) : kFallbackDrive;
}

std::string DirectoryWithoutDrive(std::string_view current) {
  if (HasDrive(current)) current.remove_prefix(2);
  size_t first = current.find_first_not_of("\\/");
  return first == std::string_view::npos ? "" : std::string(current.substr(first));
}

}  // namespace echogrid
