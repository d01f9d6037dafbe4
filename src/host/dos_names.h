// DOS names on the host. Each component matches directory entries case-insensitively
// (ASCII letters); "\" and "/" both separate directories; a leading drive "X:" stands for
// the directory named by ECHOGRID_DRIVE_X (no such variable: nothing matches); "*" and
// "?" are wildcards in the last component. A name ends at its first NUL character.
// On Windows (dos_names_win32.cpp) the names are the system's own: they pass to it as they
// stand, and counts come from its find-first and find-next services.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace echogrid {

// Search attributes of the find services.
constexpr int kAnyEntry = 0xF7;  // regular files, directories, hidden files, other entries
constexpr int kPlainFiles = 0;   // regular files whose names do not begin with "."

enum class ResolveFor {
  kExisting,  // every component must match an entry
  kCreate,    // the last component may be missing; it then keeps its spelling
};

// Turns a DOS name (no wildcards) into a host path. Returns kNoError, kFileNotFound when
// the last component matches nothing, kPathNotFound when a directory of the path is
// missing, or another error of the host. Where several entries match one component, one
// spelled exactly like it wins, else the first in byte order.
HostError ResolveDosName(const Host& host, std::string_view name, ResolveFor purpose,
                         std::string& path);

// The number of directory entries that match the name under a search attribute; 0 when
// nothing matches or the name cannot be searched (missing directory, no such drive).
int CountDosMatches(const Host& host, std::string_view name, int attributes);

// Where a DOS name is looked for, for messages: the host directory that its last component
// is searched in; when a directory of the name is missing, the deepest one that was found
// and the component that is not there.
struct DosNameSearch {
  char unset_drive = 0;   // the drive of a name whose ECHOGRID_DRIVE_X is not set
  std::string directory;  // a host directory
  std::string missing;    // the component of the name not found in directory, if any
};
DosNameSearch DescribeDosSearch(const Host& host, std::string_view name);

// The name, as the directory holds it, of the first entry that matches the name under a
// search attribute, in the directory's order; empty when nothing matches.
std::string FirstDosMatch(const Host& host, std::string_view name, int attributes);

// True when a name matches a DOS pattern, case-insensitively: "*" any run of characters
// (also none), "?" exactly one character, "*.*" every name.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

}  // namespace echogrid
