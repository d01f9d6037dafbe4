// PATH on a POSIX host: elements separated by ":", each a host directory used as written
// and joined to the name with "/". The host has one drive, C.
#include "host/path_rules.h"

namespace echogrid {

namespace {

constexpr int16_t kOnlyDrive = 3;  // C

}  // namespace

char PathSeparator() { return ':'; }

std::optional<std::string> PathValue(const Host& host) { return GetEnvironment(host, "PATH"); }

std::string JoinPathElement(std::string_view element, std::string_view name) {
  std::string joined(element);
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

std::string LocatedPathName(std::string_view directory, int16_t, std::string_view name) {
  return JoinPathElement(directory, name);
}

int16_t DriveOfDirectory(std::string_view) { return kOnlyDrive; }

std::string DirectoryWithoutDrive(std::string_view current) {
  size_t first = current.find_first_not_of('/');
  return first == std::string_view::npos ? "" : std::string(current.substr(first));
}

}  // namespace echogrid
