// The data-file locator: a data file is taken from the current directory under its bare
// name, else from the first PATH directory that holds it.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace echogrid {

// The number of directory entries that match the name (wildcards allowed) with the search
// attribute 0xF7: files, hidden files and subdirectories. 0 when nothing matches or the
// name cannot be searched. Sets no ECode.
int16_t CountMatchingFiles(Console& console, const std::string& name);

// The name with a last component that holds a wildcard ("*" or "?") replaced by the name
// of the first entry that matches it under the search attribute 0xF7, in upper case as the
// DOS find services give it; any other name as it is.
std::string NameOfMatch(Console& console, const std::string& name);

// drive becomes the current default drive's number (1 for A; always 3, C, on a POSIX
// host); directory, unless empty, receives the current directory without drive and leading
// separator. Sets ECode.
void CurrentDirectoryOfDrive(Console& console, int16_t& drive, std::string& directory);

// Looks for the name in the current directory, then along PATH. On a hit directory becomes
// "" (current directory) or the PATH element as written, and ECode 0; otherwise ECode 258
// and directory is unchanged.
void SearchAlongPath(Console& console, const std::string& name, int16_t attributes,
                     std::string& directory);

// The name to open for a name that SearchAlongPath found in directory: the name itself
// for the current directory (""), else the directory, as the host's rules make it, in
// front of the name.
std::string NameInFoundDirectory(Console& console, const std::string& directory,
                                 const std::string& name);

enum class LocatorForm {
  kRequired,  // not found: ErrorTrap with the notice that the name was not located
  kOptional,  // not found: false
};

// Replaces name by the located name and returns true when found. ErrorNotice holds
// kUnableToLocate of the name as asked for while it searches; the caller empties it.
bool DataFileLocator(Console& console, std::string& name, LocatorForm form);

}  // namespace echogrid
