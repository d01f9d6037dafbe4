// A directory's entries as one listing, indexed by their names upper-cased (ASCII letters
// only, as DOS names compare), so that a name is found without looking at every entry.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace echogrid {

struct DirListing {
  std::vector<DirEntry> entries;  // in the directory's order
  // The numbers of the entries in the order of their upper-cased names, and of their names
  // where those are the same.
  std::vector<uint32_t> by_name;
  // For each of by_name, the first 8 bytes of the upper-cased name as one number (0 after
  // its end), which orders most names without looking at their bytes.
  std::vector<uint64_t> prefixes;
};

DirListing IndexedListing(std::vector<DirEntry> entries);

// The numbers of the entries whose names equal the name but for the case of ASCII letters,
// in the byte order of their names.
std::span<const uint32_t> EntriesNamed(const DirListing& listing, std::string_view name);

}  // namespace echogrid
