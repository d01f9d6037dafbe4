// The host's rules for the data-file locator's walk along PATH: which variable holds the
// list, what separates its elements, how an element is joined to a name, how a directory
// found there becomes the front of the located name, and how the current directory reads
// as a drive and a directory. Each host has its own file of these rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace echogrid {

// The character that separates two elements of PATH.
char PathSeparator();

// The list of directories to search, or nothing when the host has none.
std::optional<std::string> PathValue(const Host& host);

// The name searched for in an element: the element, a separator unless it ends with one,
// and the name.
// REQUIRES: !element.empty().
std::string JoinPathElement(std::string_view element, std::string_view name);

// The name to open for a name found in directory, an element as written in PATH, while
// drive (1 for A) is the current default drive.
// REQUIRES: !directory.empty().
std::string LocatedPathName(std::string_view directory, int16_t drive, std::string_view name);

// The number of the current default drive (1 for A), and the current directory without
// drive and leading separator ("" for the root), from the host's current directory.
int16_t DriveOfDirectory(std::string_view current);
std::string DirectoryWithoutDrive(std::string_view current);

}  // namespace echogrid
