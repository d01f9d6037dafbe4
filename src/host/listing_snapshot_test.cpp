/*
 * Runs the snapshot over a fake file system that counts its listings, so each test can tell a kept
 * answer from a fresh one. Changes made directly on the fake stand for other programs and must
 * stay hidden once a folder is listed, while changes made through the snapshot must show. The
 * remaining tests cover which kind lookups a kept listing answers, and failures.
 */
#include "host/listing_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
    EXPECT_TRUE(snapshot.List(directory, entries).ok());
    Seen seen;
    for (const DirEntry& e : entries) seen.emplace_back(e.name, e.kind);
    // Sorted so that the expectations do not depend on the order in which the file system gives
    // its entries.
    std::sort(seen.begin(), seen.end());
    return seen;
  }
  ErrorKind KindOf(const std::string& path, EntryKind& kind) {
    return snapshot.Kind(path, kind).kind;
  }

  // Declared before the snapshot, which is built on a reference to it.
  FakeFileSystem files;
  ListingSnapshot snapshot{files};
  const Seen first{{"a", EntryKind::kRegular}, {"link", EntryKind::kRegular}};
};

TEST_F(ListingSnapshotTest, AFolderIsListedOnceAndItsListingShared) {
  std::shared_ptr<const DirListing> one;
  std::shared_ptr<const DirListing> two;
  ASSERT_TRUE(snapshot.Snapshot("/bbs", one).ok());
  EXPECT_EQ(List(), first);
  ASSERT_TRUE(snapshot.Snapshot("/bbs", two).ok());
  // Compares the pointers, not the contents: both calls must give the very same listing, and the
  // List between them must not replace it.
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
  // The link's target turns from a file into a directory, yet the link must still read as
  // kRegular, because its kind was kept with the listing.
  files.Remove("/other/target");
  files.AddDirectory("/other/target");
  EXPECT_EQ(List(), first);
  EntryKind kind = EntryKind::kOther;
  // The file exists in the fake by now, but /bbs is answered from its kept listing, which lacks
  // it.
  EXPECT_EQ(KindOf("/bbs/b", kind), ErrorKind::kFileNotFound);
  ASSERT_EQ(KindOf("/bbs/a", kind), ErrorKind::kNone);
  EXPECT_EQ(kind, EntryKind::kRegular);
  EXPECT_EQ(files.calls.list, 1);
}

// What the run itself creates, replaces or removes shows in the next listing.
TEST_F(ListingSnapshotTest, TheRunsOwnChangesShow) {
  List();
  OutputPlace log;
  ASSERT_TRUE(snapshot.PlaceOutput("/bbs/log", log).ok());
  ASSERT_TRUE(snapshot.AppendWhole(log, "entry").ok());
  snapshot.ReleasePlace(log);
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular},
                          {"link", EntryKind::kRegular},
                          {"log", EntryKind::kRegular}}));
  OutputPlace place;
  int fd = -1;
  ASSERT_TRUE(snapshot.PlaceOutput("/bbs/new", place).ok());
  ASSERT_TRUE(snapshot.CreateTemporary(place, fd).ok());
  // The temporary file counts as an entry: a, link, log and the temporary make four.
  EXPECT_EQ(List().size(), 4u);
  ASSERT_TRUE(snapshot.ReplaceTarget(place, fd).ok());
  snapshot.Close(fd);
  EXPECT_EQ(List(), (Seen{{"a", EntryKind::kRegular},
                          {"link", EntryKind::kRegular},
                          {"log", EntryKind::kRegular},
                          {"new", EntryKind::kRegular}}));
  ASSERT_TRUE(snapshot.CreateTemporary(place, fd).ok());
  // Five this time, because "new" now stands beside the second temporary.
  EXPECT_EQ(List().size(), 5u);
  snapshot.Close(fd);
  snapshot.RemoveTemporary(place);
  snapshot.ReleasePlace(place);
  EXPECT_EQ(List().size(), 4u);
  ASSERT_TRUE(snapshot.Open("/bbs/new", OpenAccess::kRead, fd).ok());
  snapshot.Close(fd);
  // One listing at the start and one after each of the five changes: the append, two temporaries
  // made, one replacement and one removal. Placing an output or opening a file to read adds none.
  EXPECT_EQ(files.calls.list, 6);
}

// In a folder listed already, a path's kind is its entry's, spelled exactly; anywhere else
// the file system looks it up.
TEST_F(ListingSnapshotTest, KindsComeFromTheListingOfTheFolder) {
  files.AddDirectory("/bbs/Data");
  List();
  // Where the error is kFileNotFound, kOther is merely the value set before the call, which a
  // failed lookup leaves alone. The paths ending in "/", "." or ".." go to the file system, as
  // does "/bbs" itself, whose parent "/" has no kept listing.
  const struct {
    const char* path;
    ErrorKind error;
    EntryKind kind;
  } cases[] = {
      {"/bbs/a", ErrorKind::kNone, EntryKind::kRegular},
      {"/bbs/link", ErrorKind::kNone, EntryKind::kRegular},
      {"/bbs/Data", ErrorKind::kNone, EntryKind::kDirectory},
      {"/bbs/A", ErrorKind::kFileNotFound, EntryKind::kOther},
      {"/bbs/data", ErrorKind::kFileNotFound, EntryKind::kOther},
      {"/bbs/", ErrorKind::kNone, EntryKind::kDirectory},
      {"/bbs/.", ErrorKind::kNone, EntryKind::kDirectory},
      {"/bbs/..", ErrorKind::kNone, EntryKind::kDirectory},
      {"/bbs", ErrorKind::kNone, EntryKind::kDirectory},
      {"/other/target", ErrorKind::kNone, EntryKind::kRegular},
      {"/other/none", ErrorKind::kFileNotFound, EntryKind::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EntryKind kind = EntryKind::kOther;
    EXPECT_EQ(KindOf(c.path, kind), c.error);
    EXPECT_EQ(kind, c.kind);
  }
  // The two lookups under /other above must not have caused that folder to be listed and kept, or
  // this file would not be found.
  files.AddFile("/other/late", "x");
  EntryKind kind = EntryKind::kOther;
  EXPECT_EQ(KindOf("/other/late", kind), ErrorKind::kNone);  // no listing of /other is kept
}

TEST_F(ListingSnapshotTest, FailuresAreThoseOfTheFileSystemAndNothingIsKept) {
  // One entry is put in beforehand to show that a failed listing leaves the caller's vector as it
  // was.
  std::vector<DirEntry> entries{DirEntry{"kept", EntryKind::kRegular}};
  EXPECT_EQ(snapshot.List("/missing", entries).kind, ErrorKind::kFileNotFound);
  EXPECT_EQ(snapshot.List("/bbs/a", entries).kind, ErrorKind::kPathNotFound);
  EXPECT_EQ(entries.size(), 1u);
  // Had the earlier failure been kept, this listing would fail again; instead the new, empty
  // directory is seen.
  files.AddDirectory("/missing");
  EXPECT_EQ(List("/missing"), Seen{});
  EXPECT_EQ(List(), first);
}

}  // namespace
}  // namespace echogrid
