#include "run/data_file_locator.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/error_trap.h"
#include "host/dos_names.h"

namespace echogrid {

namespace {

constexpr int16_t kDefaultDrive = 3;  // C
constexpr int16_t kFileNotFound = 256 + 2;
constexpr int kLargestCount = 32767;
// The walk along PATH examines at most this many characters of its value.
constexpr size_t kPathBudget = 32768;

// A PATH element joined to a name: a "/" between them unless the element ends with one.
// REQUIRES: element is not empty.
std::string JoinToElement(std::string_view element, std::string_view name) {
  std::string joined(element);
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

// The first element of the PATH value, separated by ":", that holds a match for the name.
// None when an empty element comes first or when the budget runs out.
std::optional<std::string_view> FindAlongPath(const Run& run, std::string_view path,
                                              std::string_view name, int attributes) {
  for (size_t start = 0; start < path.size();) {
    size_t end = std::min(path.find(':', start), path.size());
    if (end >= kPathBudget || end == start) return std::nullopt;
    std::string_view element = path.substr(start, end - start);
    if (CountDosMatches(run.host, JoinToElement(element, name), attributes) > 0) return element;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

int16_t CountMatchingFiles(Run& run, const std::string& name) {
  int count = CountDosMatches(run.host, name, kAnyEntry);
  return static_cast<int16_t>(std::min(count, kLargestCount));
}

// The host has one drive, C, whose current directory is the process's.
void CurrentDirectoryOfDrive(Run& run, int16_t& drive, std::string& directory) {
  drive = kDefaultDrive;
  run.ECode = 0;
  if (directory.empty()) return;
  std::string current = run.host.file_system.CurrentDirectory();
  size_t first = current.find_first_not_of('/');
  directory = first == std::string::npos ? "" : current.substr(first);
}

// PATH is the variable of exactly that name; its elements are host directories used as
// written.
void SearchAlongPath(Run& run, const std::string& name, int16_t attributes,
                     std::string& directory) {
  std::string_view bare = std::string_view(name).substr(0, name.find('\0'));
  run.ECode = kFileNotFound;
  if (bare.empty()) return;
  if (CountDosMatches(run.host, bare, attributes) > 0) {
    directory.clear();
    run.ECode = 0;
    return;
  }
  std::optional<std::string> path = GetEnvironment(run.host, "PATH");
  if (!path) return;
  if (std::optional<std::string_view> element = FindAlongPath(run, *path, bare, attributes)) {
    directory = *element;
    run.ECode = 0;
  }
}

bool DataFileLocator(Run& run, std::string& name, LocatorForm form) {
  run.ErrorNotice = "Unable to locate " + name;
  if (CountMatchingFiles(run, name) >= 1) return true;
  std::string directory;
  SearchAlongPath(run, name, kPlainFiles, directory);
  if (run.ECode == 0) {
    std::string candidate = directory.empty() ? name : JoinToElement(directory, name);
    if (CountMatchingFiles(run, candidate) >= 1) {
      name = candidate;
      return true;
    }
  }
  if (form == LocatorForm::kRequired) ErrorTrap(run, 0);
  return false;
}

}  // namespace echogrid
