#include "host/dir_listing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "host/dos_text.h"

namespace echogrid {

namespace {

// -1, 0 or 1 as a stands before, with or after b once both are upper-cased.
int CompareUpper(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t n = 0; n < common; ++n) {
    auto x = static_cast<unsigned char>(UpperCaseByte(a[n]));
    auto y = static_cast<unsigned char>(UpperCaseByte(b[n]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The first 8 bytes of the upper-cased name, the first one highest: names ordered by it
// stand in the order of CompareUpper, as no name holds a NUL byte.
uint64_t PrefixOf(std::string_view name) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, name.data(), std::min<size_t>(name.size(), sizeof bytes));
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  return UpperCaseEightBytes(bytes);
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

// An entry of the index: its prefix and its number.
struct Keyed {
  uint64_t prefix;
  uint32_t entry;
};

}  // namespace

DirListing IndexedListing(std::vector<DirEntry> entries) {
  DirListing listing;
  listing.entries = std::move(entries);
  const std::vector<DirEntry>& all = listing.entries;
  std::vector<Keyed> index(all.size());
  for (size_t n = 0; n < all.size(); ++n) {
    index[n] = Keyed{PrefixOf(all[n].name), static_cast<uint32_t>(n)};
  }
  std::sort(index.begin(), index.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int order = CompareUpper(all[a.entry].name, all[b.entry].name);
    return order != 0 ? order < 0 : all[a.entry].name < all[b.entry].name;
  });
  listing.by_name.reserve(index.size());
  listing.prefixes.reserve(index.size());
  for (const Keyed& keyed : index) {
    listing.by_name.push_back(keyed.entry);
    listing.prefixes.push_back(keyed.prefix);
  }
  return listing;
}

std::span<const uint32_t> EntriesNamed(const DirListing& listing, std::string_view name) {
  uint64_t prefix = PrefixOf(name);
  auto first = std::lower_bound(listing.prefixes.begin(), listing.prefixes.end(), prefix);
  auto last = std::upper_bound(first, listing.prefixes.end(), prefix);
  size_t begin = static_cast<size_t>(first - listing.prefixes.begin());
  size_t end = static_cast<size_t>(last - listing.prefixes.begin());
  // Among the names of the same prefix, those equal to the name but for case.
  auto named = std::equal_range(listing.by_name.begin() + static_cast<std::ptrdiff_t>(begin),
                                listing.by_name.begin() + static_cast<std::ptrdiff_t>(end), name,
                                NameOrder{listing.entries});
  return {listing.by_name.data() + (named.first - listing.by_name.begin()),
          static_cast<size_t>(named.second - named.first)};
}

HostError FileSystem::Snapshot(const std::string& directory,
                               std::shared_ptr<const DirListing>& listing) {
  std::vector<DirEntry> entries;
  if (HostError error = List(directory, entries); !error.ok()) return error;
  listing = std::make_shared<const DirListing>(IndexedListing(std::move(entries)));
  return kNoError;
}

}  // namespace echogrid
