#include "host/dir_listing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace echogrid {
namespace {

std::vector<std::string> Named(const DirListing& listing, std::string_view name) {
  std::vector<std::string> names;
  for (uint32_t n : EntriesNamed(listing, name)) names.push_back(listing.entries[n].name);
  return names;
}

// Only ASCII letters differ in case; the names of one spelling come in byte order.
TEST(DirListingTest, FindsEveryNameThatDiffersOnlyInCase) {
  std::vector<DirEntry> entries;
  for (const char* name : {"hub.cfg", "HUB.CFG", "Hub.Cfg", "HUB.CF", "HUB.CFGX", "\xC4.DAT",
                           "\xE4.DAT", "a", "B", "_", "hub.cfg2"}) {
    entries.push_back(DirEntry{name, EntryKind::kRegular});
  }
  DirListing listing = IndexedListing(entries);
  EXPECT_EQ(listing.entries.size(), entries.size());
  EXPECT_EQ(listing.entries[4].name, "HUB.CFGX");  // the directory's order stays
  EXPECT_EQ(Named(listing, "hUb.CfG"), (std::vector<std::string>{"HUB.CFG", "Hub.Cfg", "hub.cfg"}));
  EXPECT_EQ(Named(listing, "hub.cf"), std::vector<std::string>{"HUB.CF"});
  EXPECT_EQ(Named(listing, "\xC4.dat"), std::vector<std::string>{"\xC4.DAT"});
  EXPECT_EQ(Named(listing, "\xE4.DAT"), std::vector<std::string>{"\xE4.DAT"});
  EXPECT_EQ(Named(listing, "A"), std::vector<std::string>{"a"});
  EXPECT_EQ(Named(listing, "b"), std::vector<std::string>{"B"});
  EXPECT_EQ(Named(listing, "_"), std::vector<std::string>{"_"});
  EXPECT_EQ(Named(listing, "hub"), std::vector<std::string>{});
  EXPECT_EQ(Named(listing, ""), std::vector<std::string>{});
  EXPECT_EQ(Named(IndexedListing({}), "a"), std::vector<std::string>{});
}

}  // namespace
}  // namespace echogrid
