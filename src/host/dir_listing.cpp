#include "host/dir_listing.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// The first 8 bytes of the upper-cased name, the first one highest: names ordered by it
// stand in the order of CompareUpper, as no name holds a NUL byte. The bytes are upper-cased
// all at once: a byte gets its 0x20 bit cleared where it is below 0x80, at least 'a' and at
// most 'z' (no sum of a byte's low seven bits and the constants carries into the next byte).
uint64_t PrefixOf(std::string_view name) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, name.data(), std::min<size_t>(name.size(), sizeof bytes));
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  uint64_t low_bits = bytes & 0x7F7F7F7F7F7F7F7Full;
  uint64_t from_a = low_bits + 0x1F1F1F1F1F1F1F1Full;    // 0x80 set from 'a' (0x61) on
  uint64_t beyond_z = low_bits + 0x0505050505050505ull;  // 0x80 set beyond 'z' (0x7A)
  uint64_t lower = from_a & ~beyond_z & ~bytes & 0x8080808080808080ull;
  return bytes ^ (lower >> 2);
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
