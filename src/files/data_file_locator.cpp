/*
 * Finds a data file first under the name as given, then through SearchAlongPath in the current
 * directory and the elements of PATH. The searching functions report through console.ECode, which
 * is 0 on success, and an empty directory means that the plain name is enough. DataFileLocator
 * changes the caller's name only after the joined path has been confirmed by a second count.
 */
#include "files/data_file_locator.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/error_trap.h"
#include "host/dos_errors.h"
#include "host/dos_names.h"
#include "host/dos_text.h"
#include "host/path_rules.h"

namespace echogrid {

namespace {

constexpr int kLargestCount = 32767;
// The walk along PATH examines at most this many characters of its value.
constexpr size_t kPathBudget = 32768;

// The first element of the PATH value that holds a match for the name. None when an empty
// element comes first or when the budget runs out.
std::optional<std::string_view> FindAlongPath(const Console& console, std::string_view path,
                                              std::string_view name, int attributes) {
  for (size_t start = 0; start < path.size();) {
    // Without a further separator find gives npos, and the minimum makes the last element end at
    // the end of the value.
    size_t end = std::min(path.find(PathSeparator(), start), path.size());
    // An empty element ends the whole search: with ';' as the separator, in "A;;B" only A is
    // examined.
    if (end >= kPathBudget || end == start) return std::nullopt;
    std::string_view element = path.substr(start, end - start);
    if (CountDosMatches(console.host, JoinPathElement(element, name), attributes) > 0) {
      // The result points into the caller's PATH text, which has to outlive it.
      return element;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

int16_t CountMatchingFiles(Console& console, const std::string& name) {
  int count = CountDosMatches(console.host, name, kAnyEntry);
  // Larger counts are held at 32767, so they cannot turn negative in 16 bits.
  return static_cast<int16_t>(std::min(count, kLargestCount));
}

std::string NameOfMatch(Console& console, const std::string& name) {
  size_t separator = name.find_last_of("\\/");
  // The last part starts after the last slash, or after a drive: "C:*.DAT" gives 2, a plain name
  // gives 0.
  size_t last = separator != std::string::npos       ? separator + 1
                : name.size() >= 2 && name[1] == ':' ? 2
                                                     : 0;
  if (name.find_first_of("*?", last) == std::string::npos) return name;
  std::string match = FirstDosMatch(console.host, name, kAnyEntry);
  // The directory part is kept as written: "hub\*.cfg" matching "tnet.cfg" gives "hub\TNET.CFG".
  // Without a match the pattern itself comes back.
  return match.empty() ? name : name.substr(0, last) + UpperCase(match);
}

void CurrentDirectoryOfDrive(Console& console, int16_t& drive, std::string& directory) {
  std::string current = console.host.file_system.CurrentDirectory();
  drive = DriveOfDirectory(current);
  console.ECode = 0;
  // The buffer is also an input: an empty one asks for the drive only and stays empty.
  if (directory.empty()) return;
  directory = DirectoryWithoutDrive(current);
}

void SearchAlongPath(Console& console, const std::string& name, int16_t attributes,
                     std::string& directory) {
  std::string_view bare = std::string_view(name).substr(0, name.find('\0'));
  // Set before the search, so each early return reports "not found" and leaves directory as it
  // was.
  console.ECode = kECodeFileNotFound;
  if (bare.empty()) return;
  if (CountDosMatches(console.host, bare, attributes) > 0) {
    directory.clear();
    console.ECode = 0;
    return;
  }
  std::optional<std::string> path = PathValue(console.host);
  if (!path) return;
  if (std::optional<std::string_view> element = FindAlongPath(console, *path, bare, attributes)) {
    // Copies the element while the PATH text it points into still exists.
    directory = *element;
    console.ECode = 0;
  }
}

std::string NameInFoundDirectory(Console& console, const std::string& directory,
                                 const std::string& name) {
  if (directory.empty()) return name;
  // Only the drive is wanted: with an empty buffer no directory is asked for.
  int16_t drive = 0;
  std::string no_directory;
  CurrentDirectoryOfDrive(console, drive, no_directory);
  return LocatedPathName(directory, drive, name);
}

bool DataFileLocator(Console& console, std::string& name, LocatorForm form) {
  // Set before the search, so the trap names the file as it was asked for. It stays set after a
  // success too.
  console.ErrorNotice = {NoticeKind::kUnableToLocate, name};
  if (CountMatchingFiles(console, name) >= 1) return true;
  std::string directory;
  SearchAlongPath(console, name, kPlainFiles, directory);
  if (console.ECode == 0) {
    std::string candidate = NameInFoundDirectory(console, directory, name);
    if (CountMatchingFiles(console, candidate) >= 1) {
      name = candidate;
      return true;
    }
  }
  // Number 0 makes the trap report the notice and end the program, so false comes back only for
  // the other forms.
  if (form == LocatorForm::kRequired) ErrorTrap(console, 0);
  return false;
}

}  // namespace echogrid
