#include "host/dir_listing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace echogrid {

namespace {

unsigned char UpperAscii(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 32) : byte;
}

// -1, 0 or 1 as a stands before, with or after b once both are upper-cased.
int CompareUpper(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t n = 0; n < common; ++n) {
    unsigned char x = UpperAscii(a[n]);
    unsigned char y = UpperAscii(b[n]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Entry numbers against a name, by the entries' upper-cased names.
struct NameOrder {
  const std::vector<DirEntry>& entries;
  bool operator()(uint32_t entry, std::string_view name) const {
    return CompareUpper(entries[entry].name, name) < 0;
  }
  bool operator()(std::string_view name, uint32_t entry) const {
    return CompareUpper(name, entries[entry].name) < 0;
  }
};

}  // namespace

DirListing IndexedListing(std::vector<DirEntry> entries) {
  DirListing listing;
  listing.entries = std::move(entries);
  listing.by_name.resize(listing.entries.size());
  for (size_t n = 0; n < listing.by_name.size(); ++n) {
    listing.by_name[n] = static_cast<uint32_t>(n);
  }
  const std::vector<DirEntry>& all = listing.entries;
  std::sort(listing.by_name.begin(), listing.by_name.end(), [&](uint32_t a, uint32_t b) {
    int order = CompareUpper(all[a].name, all[b].name);
    return order != 0 ? order < 0 : all[a].name < all[b].name;
  });
  return listing;
}

std::span<const uint32_t> EntriesNamed(const DirListing& listing, std::string_view name) {
  auto [first, last] = std::equal_range(listing.by_name.begin(), listing.by_name.end(), name,
                                        NameOrder{listing.entries});
  return {listing.by_name.data() + (first - listing.by_name.begin()),
          static_cast<size_t>(last - first)};
}

HostError FileSystem::Snapshot(const std::string& directory,
                               std::shared_ptr<const DirListing>& listing) {
  std::vector<DirEntry> entries;
  if (HostError error = List(directory, entries); !error.ok()) return error;
  listing = std::make_shared<const DirListing>(IndexedListing(std::move(entries)));
  return kNoError;
}

}  // namespace echogrid
