#include "host/listing_cache.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/fake_host.h"

namespace echogrid {
namespace {

using Seen = std::vector<std::pair<std::string, EntryKind>>;

constexpr int64_t kSecond = 1'000'000'000;

class ListingCacheTest : public testing::Test {
 protected:
  ListingCacheTest() {
    files.SetTime(now);
    files.AddFile("/bbs/a", "x");
    files.AddFile("/other/target", "x");
    files.AddLink("/bbs/link", "/other/target");
  }

  // Lets time pass, so that the folders' last changes lie 10 seconds back.
  void Wait(int64_t seconds = 10) {
    now += seconds * kSecond;
    files.SetTime(now);
  }
  Seen List(const std::string& directory = "/bbs") {
    std::vector<DirEntry> entries;
    EXPECT_EQ(cache.List(directory, entries), 0);
    Seen seen;
    for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  int64_t now = 1'800'000'000 * kSecond;
  FakeFileSystem files;
  ListingCache cache{files};
  const Seen first{{"a", EntryKind::kRegular}, {"link", EntryKind::kRegular}};
};

TEST_F(ListingCacheTest, ASettledFolderIsListedOnce) {
  Wait();
  EXPECT_EQ(List(), first);
  EXPECT_EQ(List(), first);
  EXPECT_EQ(List(), first);
  EXPECT_EQ(files.calls.list, 1);
  EXPECT_EQ(List("/other"), (Seen{{"target", EntryKind::kRegular}}));
  EXPECT_EQ(files.calls.list, 2);
}

// Its last change lay 3 seconds back, or less, when the folder was listed: a change in the
// same tick of the clock would leave its stamp as it was.
TEST_F(ListingCacheTest, AFolderChangedJustBeforeIsListedEveryTime) {
  for (int64_t seconds : {1, 2, 3}) {
    Wait(seconds);
    EXPECT_EQ(List(), first);
    EXPECT_EQ(List(), first);
    files.AddFile("/bbs/a", "again");
  }
  EXPECT_EQ(files.calls.list, 6);
}

TEST_F(ListingCacheTest, EveryChangeOfTheEntriesShows) {
  Wait();
  List();
  files.AddFile("/bbs/b", "x");
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"b", EntryKind::kRegular},
                          {"link", EntryKind::kRegular}}));
  Wait();
  List();
  files.Remove("/bbs/a");
  EXPECT_EQ(List(), (Seen{{"b", EntryKind::kRegular}, {"link", EntryKind::kRegular}}));
  Wait();
  List();
  files.Remove("/bbs/b");
  files.AddDirectory("/bbs/c");
  EXPECT_EQ(List(), (Seen{{"c", EntryKind::kDirectory}, {"link", EntryKind::kRegular}}));
}

// An archiver sets the folder's modification time back after it changed the entries; the
// change time still tells.
TEST_F(ListingCacheTest, AChangeShowsWhenTheFolderTimeIsSetBack) {
  Wait();
  List();
  files.AddFile("/bbs/b", "x");
  files.SetModified("/bbs", now - 3600 * kSecond);
  Wait();
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"b", EntryKind::kRegular},
                          {"link", EntryKind::kRegular}}));
  EXPECT_EQ(files.calls.list, 2);
}

// What a link leads to can change in another folder; a kept listing looks it up again.
TEST_F(ListingCacheTest, TheKindsOfLinksAreLookedUpAfresh) {
  Wait();
  List();
  files.Remove("/other/target");
  files.AddDirectory("/other/target");
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"link", EntryKind::kDirectory}}));
  files.AddFile("/other/target", "x");
  EXPECT_EQ(List(), first);
  files.Remove("/other/target");
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"link", EntryKind::kOther}}));
  EXPECT_EQ(files.calls.list, 1);
}

TEST_F(ListingCacheTest, FailuresAreThoseOfTheFileSystem) {
  Wait();
  std::vector<DirEntry> entries{DirEntry{"kept", EntryKind::kRegular}};
  EXPECT_EQ(cache.List("/missing", entries), ENOENT);
  EXPECT_EQ(cache.List("/bbs/a", entries), ENOTDIR);
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(List(), first);
  EXPECT_EQ(cache.List("/bbs/a", entries), ENOTDIR);
  EXPECT_EQ(entries.size(), 1u);
}

// A file system that stamps no folder.
class Unstamped : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int Stamp(const std::string&, DirectoryStamp&) override { return ENOSYS; }
};

TEST_F(ListingCacheTest, NothingIsKeptWithoutStamps) {
  Unstamped unstamped(files);
  ListingCache over_unstamped(unstamped);
  Wait();
  std::vector<DirEntry> entries;
  EXPECT_EQ(over_unstamped.List("/bbs", entries), 0);
  EXPECT_EQ(over_unstamped.List("/bbs", entries), 0);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(files.calls.list, 2);
}

}  // namespace
}  // namespace echogrid
