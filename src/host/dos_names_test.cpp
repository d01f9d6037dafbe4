/*
 * Checks how DOS names find entries of a case-sensitive file system, using a fake host whose tree
 * is held in memory. The fixture lays out one tree and the drive variables, and the tables of
 * cases then run through resolving a name to one path and counting its matches. Both work on the
 * same tree, so an entry added to it can change the expected counts. The wildcard patterns are
 * tested on their own, without a host.
 */
#include "host/dos_names.h"

#include <gtest/gtest.h>

#include <string>

#include "host/fake_host.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using namespace std::string_literals;

class DosNamesTest : public testing::Test {
 protected:
  // Relative names in the cases start from /bbs. The entries mix upper and lower case so that a
  // path in the result shows whether the directory's spelling was taken.
  DosNamesTest() {
    fake.files.AddFile("/bbs/makewild.dat", "");
    fake.files.AddFile("/bbs/CONFDESC.DAT", "");
    fake.files.AddFile("/bbs/Data/ConfDesc.dat", "");
    fake.files.AddFile("/bbs/.hidden.dat", "");
    fake.files.AddFile("/bbs/tomcat.cfg", "");
    // An entry that is neither a regular file nor a directory: it resolves and counts under
    // kAnyEntry, but not under kPlainFiles.
    fake.files.AddOther("/bbs/pipe");
    fake.files.AddFile("/bbs/case/a", "");
    fake.files.AddFile("/bbs/case/A", "");
    // Three spellings of one DOS name, not added in byte order. "dUP.TXT" equals none of them
    // exactly and so gets DUP.TXT, the first in byte order.
    fake.files.AddFile("/bbs/dup/Dup.txt", "");
    fake.files.AddFile("/bbs/dup/DUP.TXT", "");
    fake.files.AddFile("/bbs/dup/dup.txt", "");
    fake.files.AddFile("/srv/c/WILDCAT/Hub1.cfg", "");
    fake.files.AddFile("/srv/c/WILDCAT/hub2.CFG", "");
    // Drive C leads to /srv/c. There is no variable for D, so names on that drive match nothing.
    fake.host.environment = {"PATH=/x", "ECHOGRID_DRIVE_C=/srv/c", "ECHOGRID_DRIVE_E="};
  }

  FakeHost fake;
};

struct ResolveCase {
  std::string name;
  ResolveFor purpose;
  ErrorKind error;
  std::string path;
};

TEST_F(DosNamesTest, ResolvesNames) {
  // A missing or unusable directory gives kPathNotFound, also when a file stands where a directory
  // is needed; a missing last component or drive gives kFileNotFound. With kCreate a new name
  // keeps its spelling, while TOMCAT.CFG takes that of the existing tomcat.cfg. The components "."
  // and ".." stay in the path as they are.
  const ResolveCase cases[] = {
      {"MAKEWILD.DAT", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/makewild.dat"},
      {"data\\CONFDESC.DAT", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/Data/ConfDesc.dat"},
      {"DATA/confdesc.dat", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/Data/ConfDesc.dat"},
      {"DATA\\\\confdesc.dat", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/Data/ConfDesc.dat"},
      {"\\BBS\\MAKEWILD.DAT", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/makewild.dat"},
      {"/bbs/makewild.dat", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/makewild.dat"},
      {"..\\BBS\\.\\MAKEWILD.DAT", ResolveFor::kExisting, ErrorKind::kNone,
       "/bbs/../bbs/./makewild.dat"},
      {"C:\\WILDCAT\\HUB1.CFG", ResolveFor::kExisting, ErrorKind::kNone, "/srv/c/WILDCAT/Hub1.cfg"},
      {"c:wildcat\\hub2.cfg", ResolveFor::kExisting, ErrorKind::kNone, "/srv/c/WILDCAT/hub2.CFG"},
      {"MAKEWILD.DAT\0junk"s, ResolveFor::kExisting, ErrorKind::kNone, "/bbs/makewild.dat"},
      {"DUP\\dup.txt", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/dup/dup.txt"},
      {"DUP\\Dup.txt", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/dup/Dup.txt"},
      {"DUP\\dUP.TXT", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/dup/DUP.TXT"},
      {"case\\A", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/case/A"},
      {"Data\\ConfDesc.dat", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/Data/ConfDesc.dat"},
      {"pipe", ResolveFor::kExisting, ErrorKind::kNone, "/bbs/pipe"},
      {"makewild.dat\\X", ResolveFor::kExisting, ErrorKind::kPathNotFound, ""},
      {"pipe\\X", ResolveFor::kCreate, ErrorKind::kPathNotFound, ""},
      {"D:\\HUB1.CFG", ResolveFor::kExisting, ErrorKind::kFileNotFound, ""},
      {"E:\\HUB1.CFG", ResolveFor::kExisting, ErrorKind::kFileNotFound, ""},
      {"MISSING.DAT", ResolveFor::kExisting, ErrorKind::kFileNotFound, ""},
      {"NODIR\\MAKEWILD.DAT", ResolveFor::kExisting, ErrorKind::kPathNotFound, ""},
      {"MAKEWILD.DAT\\X", ResolveFor::kExisting, ErrorKind::kPathNotFound, ""},
      {"", ResolveFor::kExisting, ErrorKind::kFileNotFound, ""},
      {"\\", ResolveFor::kExisting, ErrorKind::kFileNotFound, ""},
      {"ECHOGRID.RPT", ResolveFor::kCreate, ErrorKind::kNone, "/bbs/ECHOGRID.RPT"},
      {"TOMCAT.CFG", ResolveFor::kCreate, ErrorKind::kNone, "/bbs/tomcat.cfg"},
      {"Data\\New.Rpt", ResolveFor::kCreate, ErrorKind::kNone, "/bbs/Data/New.Rpt"},
      {"NODIR\\ECHOGRID.RPT", ResolveFor::kCreate, ErrorKind::kPathNotFound, ""},
      {"D:\\ECHOGRID.RPT", ResolveFor::kCreate, ErrorKind::kFileNotFound, ""},
  };
  for (const ResolveCase& c : cases) {
    // A failed resolve must leave the caller's path alone, so the path column is not used for the
    // error cases.
    std::string path = "unchanged";
    EXPECT_EQ(ResolveDosName(fake.host, c.name, c.purpose, path).kind, c.error) << c.name;
    EXPECT_EQ(path, c.error == ErrorKind::kNone ? c.path : "unchanged") << c.name;
  }
}

TEST_F(DosNamesTest, RelativeNamesFollowTheCurrentDirectory) {
  // The same kind of relative name now starts from /srv/c, and both of its components take the
  // directory's spelling.
  fake.files.SetCurrentDirectory("/srv/c");
  std::string path;
  ASSERT_TRUE(ResolveDosName(fake.host, "WildCat\\HUB1.CFG", ResolveFor::kExisting, path).ok());
  EXPECT_EQ(path, "/srv/c/WILDCAT/Hub1.cfg");
}

struct CountCase {
  std::string name;
  int any_entry;
  int plain_files;
};

TEST_F(DosNamesTest, CountsMatchesUnderBothAttributes) {
  // "*.*" finds all 8 entries directly in /bbs: four files, the directories Data, case and dup,
  // and the pipe. As plain files only 3 are left, since .hidden.dat begins with a dot. "CASE\A"
  // counts both a and A, where resolving picks one.
  const CountCase cases[] = {
      {"MAKEWILD.DAT", 1, 1},
      {"makewild.dat", 1, 1},
      {"*.DAT", 3, 2},  // makewild.dat, CONFDESC.DAT, and .hidden.dat only under 0xF7
      {"*.*", 8, 3},
      {"MAKE*.*", 1, 1},
      {"M*", 1, 1},
      {".HIDDEN.DAT", 1, 0},
      {"DATA", 1, 0},
      {"PIPE", 1, 0},
      {"CASE\\A", 2, 2},
      {"case/*", 2, 2},
      {"C:\\WILDCAT\\HUB?.CFG", 2, 2},
      {"c:wildcat\\*.cfg", 2, 2},
      {"C:\\WILDCAT\\HUB??.CFG", 0, 0},
      {"D:\\*.*", 0, 0},
      {"E:\\*.*", 0, 0},
      {"NODIR\\*.*", 0, 0},
      {"MAKEWILD.DAT\\*.*", 0, 0},
      {"MISSING.DAT", 0, 0},
      {"*.DAT\0MAKEWILD.DAT"s, 3, 2},
      {"\0*.*"s, 0, 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountDosMatches(fake.host, c.name, kAnyEntry), c.any_entry) << c.name;
    EXPECT_EQ(CountDosMatches(fake.host, c.name, kPlainFiles), c.plain_files) << c.name;
  }
}

struct PatternCase {
  std::string name;
  std::string pattern;
  bool matches;
};

TEST(DosPatternTest, MatchesWildcardsCaseInsensitively) {
  // A final ".*" also accepts a name without a dot, as MAKEWILD shows. For "a*b" against "aXbYb"
  // the star must run past the first b to reach the last one. A "?" needs a character to stand
  // for, and square brackets are plain characters.
  const PatternCase cases[] = {
      {"MAKEWILD.DAT", "*.*", true},
      {"MAKEWILD", "*.*", true},
      {".profile", "*.*", true},
      {"makewild.dat", "MAKEWILD.DAT", true},
      {"makewild.dat", "MAKEWILD.DA", false},
      {"MAKEWILD.DAT", "MAKEWILD.DA?", true},
      {"MAKEWILD.DA", "MAKEWILD.DA?", false},
      {"HUB1.CFG", "HUB?.CFG", true},
      {"HUB12.CFG", "HUB?.CFG", false},
      {"HUB12.CFG", "HUB*.CFG", true},
      {"HUB.CFG", "HUB*.CFG", true},
      {"aXbYb", "a*b", true},
      {"aXbYc", "a*b", false},
      {"MAKEWILD", "MAKE*.*", true},
      {"", "*", true},
      {"X", "", false},
      {"\xE9", "\xC9", false},  // bytes above 127 are not folded
      {"[a]", "[A]", true},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

}  // namespace
}  // namespace echogrid
