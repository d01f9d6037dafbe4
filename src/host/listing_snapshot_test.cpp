#include "host/listing_snapshot.h"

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

class ListingSnapshotTest : public testing::Test {
 protected:
  ListingSnapshotTest() {
    files.AddFile("/bbs/a", "x");
    files.AddFile("/other/target", "x");
    files.AddLink("/bbs/link", "/other/target");
  }

  Seen List(const std::string& directory = "/bbs") {
    std::vector<DirEntry> entries;
    EXPECT_EQ(snapshot.List(directory, entries), 0);
    Seen seen;
    for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
    std::sort(seen.begin(), seen.end());
    return seen;
  }
  int KindOf(const std::string& path, EntryKind& kind) { return snapshot.Kind(path, kind); }

  FakeFileSystem files;
  ListingSnapshot snapshot{files};
  const Seen first{{"a", EntryKind::kRegular}, {"link", EntryKind::kRegular}};
};

TEST_F(ListingSnapshotTest, AFolderIsListedOnceAndItsListingShared) {
  std::shared_ptr<const DirListing> one;
  std::shared_ptr<const DirListing> two;
  ASSERT_EQ(snapshot.Snapshot("/bbs", one), 0);
  EXPECT_EQ(List(), first);
  ASSERT_EQ(snapshot.Snapshot("/bbs", two), 0);
  EXPECT_EQ(one, two);
  EXPECT_EQ(files.calls.list, 1);
  EXPECT_EQ(List("/other"), (Seen{{"target", EntryKind::kRegular}}));
  EXPECT_EQ(files.calls.list, 2);
}

// What another program changes during the run need not show: the run sees each folder as
// it stood when first listed, also the kinds of its links.
TEST_F(ListingSnapshotTest, ChangesOfOtherProgramsAfterTheFirstListingDoNotShow) {
  List();
  files.AddFile("/bbs/b", "x");
  files.Remove("/bbs/a");
  files.Remove("/other/target");
  files.AddDirectory("/other/target");
  EXPECT_EQ(List(), first);
  EntryKind kind = EntryKind::kOther;
  EXPECT_EQ(KindOf("/bbs/b", kind), ENOENT);
  ASSERT_EQ(KindOf("/bbs/a", kind), 0);
  EXPECT_EQ(kind, EntryKind::kRegular);
  EXPECT_EQ(files.calls.list, 1);
}

// What the run itself creates, replaces or removes shows in the next listing.
TEST_F(ListingSnapshotTest, TheRunsOwnChangesShow) {
  List();
  int fd = -1;
  ASSERT_EQ(snapshot.Open("/bbs/log", OpenAccess::kAppend, fd), 0);
  snapshot.Close(fd);
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"link", EntryKind::kRegular},
                          {"log", EntryKind::kRegular}}));
  std::string temporary;
  ASSERT_EQ(snapshot.CreateTemporary("/bbs/a", temporary, fd), 0);
  snapshot.Close(fd);
  EXPECT_EQ(List().size(), 4u);
  ASSERT_EQ(snapshot.Replace(temporary, "/bbs/new"), 0);
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular}, {"link", EntryKind::kRegular},
                          {"log", EntryKind::kRegular}, {"new", EntryKind::kRegular}}));
  ASSERT_EQ(snapshot.Remove("/bbs/a"), 0);
  EXPECT_EQ(List(), (Seen{{"link", EntryKind::kRegular}, {"log", EntryKind::kRegular},
                          {"new", EntryKind::kRegular}}));
  ASSERT_EQ(snapshot.Open("/bbs/new", OpenAccess::kRead, fd), 0);
  snapshot.Close(fd);
  EXPECT_EQ(files.calls.list, 5);
}

// In a folder listed already, a path's kind is its entry's, spelled exactly; anywhere else
// the file system looks it up.
TEST_F(ListingSnapshotTest, KindsComeFromTheListingOfTheFolder) {
  files.AddDirectory("/bbs/Data");
  List();
  const struct {
    const char* path;
    int error;
    EntryKind kind;
  } cases[] = {
      {"/bbs/a", 0, EntryKind::kRegular},       {"/bbs/link", 0, EntryKind::kRegular},
      {"/bbs/Data", 0, EntryKind::kDirectory},  {"/bbs/A", ENOENT, EntryKind::kOther},
      {"/bbs/data", ENOENT, EntryKind::kOther}, {"/bbs/", 0, EntryKind::kDirectory},
      {"/bbs/.", 0, EntryKind::kDirectory},     {"/bbs/..", 0, EntryKind::kDirectory},
      {"/bbs", 0, EntryKind::kDirectory},       {"/other/target", 0, EntryKind::kRegular},
      {"/other/none", ENOENT, EntryKind::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EntryKind kind = EntryKind::kOther;
    EXPECT_EQ(KindOf(c.path, kind), c.error);
    EXPECT_EQ(kind, c.kind);
  }
  files.AddFile("/other/late", "x");
  EntryKind kind = EntryKind::kOther;
  EXPECT_EQ(KindOf("/other/late", kind), 0);  // no listing of /other is kept
}

TEST_F(ListingSnapshotTest, FailuresAreThoseOfTheFileSystemAndNothingIsKept) {
  std::vector<DirEntry> entries{DirEntry{"kept", EntryKind::kRegular}};
  EXPECT_EQ(snapshot.List("/missing", entries), ENOENT);
  EXPECT_EQ(snapshot.List("/bbs/a", entries), ENOTDIR);
  EXPECT_EQ(entries.size(), 1u);
  files.AddDirectory("/missing");
  EXPECT_EQ(List("/missing"), Seen{});
  EXPECT_EQ(List(), first);
}

}  // namespace
}  // namespace echogrid
