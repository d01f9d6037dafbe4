#include "host/dir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
  for (const char* name :
       {"hub.cfg", "HUB.CFG", "Hub.Cfg", "HUB.CF", "HUB.CFGX", "\xC4.DAT", "\xE4.DAT", "a", "B",
        "_", "hub.cfg2", "LONGNAME.CFG", "longname.cfg", "LONGNAME.DAT", "LONGNAM"}) {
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
  EXPECT_EQ(Named(listing, "LongName.Cfg"),
            (std::vector<std::string>{"LONGNAME.CFG", "longname.cfg"}));
  EXPECT_EQ(Named(listing, "longnam"), std::vector<std::string>{"LONGNAM"});
  EXPECT_EQ(Named(listing, "LONGNAME"), std::vector<std::string>{});
  EXPECT_EQ(Named(listing, "hub"), std::vector<std::string>{});
  EXPECT_EQ(Named(listing, ""), std::vector<std::string>{});
  EXPECT_EQ(Named(IndexedListing({}), "a"), std::vector<std::string>{});
}

// Names of a small alphabet that share long beginnings, against a plain look at every name;
// the second alphabet holds the bytes next to the letters and bytes with the high bit set
// whose low seven bits are letters.
TEST(DirListingTest, FindsWhatALookAtEveryNameFinds) {
  for (const std::string alphabet : {"aAbB.\xE4\xC4", "zZ`{@[\x7F\xFA\xDA"}) {
    std::mt19937 random(7);
    auto name = [&] {
      std::string made;
      for (size_t n = random() % 13; n > 0; --n) made += alphabet[random() % alphabet.size()];
      return made;
    };
    std::vector<DirEntry> entries;
    for (int n = 0; n < 2000; ++n) entries.push_back(DirEntry{name(), EntryKind::kRegular});
    DirListing listing = IndexedListing(entries);
    auto upper = [](std::string text) {
      for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      return text;
    };
    for (int query = 0; query < 2000; ++query) {
      std::string wanted = query % 2 ? name() : entries[random() % entries.size()].name;
      std::vector<std::string> expected;
      for (const DirEntry& entry : entries) {
        if (upper(entry.name) == upper(wanted)) expected.push_back(entry.name);
      }
      std::sort(expected.begin(), expected.end());
      ASSERT_EQ(Named(listing, wanted), expected) << wanted;
    }
  }
}

}  // namespace
}  // namespace echogrid
