/*
 * Checks the data-file locator and its helpers against a fake host with POSIX paths, where PATH
 * elements are separated by colons. Files and directories go into the fake file system, the
 * environment is assigned outright, and the name, ECode and notice that come back are compared.
 * Most cases run the whole search through Locate; the counting, wildcard, current-directory and
 * PATH functions are also called on their own. The bare names resolve in /bbs, so a file placed
 * there stands for a hit in the current directory.
 */
#include "files/data_file_locator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "files/file_services.h"
#include "host/dos_names.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using ::testing::HasSubstr;

class DataFileLocatorTest : public testing::Test {
 protected:
  // Both directories exist from the start, so a walk through "/dos" tests a real directory without
  // the file, which is a different miss from an element that does not exist.
  DataFileLocatorTest() {
    t.files.AddDirectory("/dos");
    t.files.AddDirectory("/wildcat");
  }

  // Replaces the whole environment, not just PATH: a drive variable set earlier in the same test
  // is gone after this call.
  void SetPath(const std::string& value) { t.host.environment = {"PATH=" + value}; }

  // The located name, or "not found: " + the name as it was left.
  std::string Locate(std::string name) {
    bool found = DataFileLocator(t.console, name, LocatorForm::kOptional);
    return found ? name : "not found: " + name;
  }

  TestRun t;
};

// The current directory is tried before PATH, so the copy in /wildcat is not used. The name comes
// back as asked for, although the file on disk is in lower case.
TEST_F(DataFileLocatorTest, FileInTheCurrentDirectoryKeepsItsBareName) {
  t.files.AddFile("/bbs/makewild.dat", "x");
  t.files.AddFile("/wildcat/MAKEWILD.DAT", "x");
  SetPath("/wildcat");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "MAKEWILD.DAT");
  // The notice is set before the outcome is known and a hit does not clear it.
  EXPECT_EQ(ScreenWords(t.console.ErrorNotice), "Unable to locate MAKEWILD.DAT");
}

TEST_F(DataFileLocatorTest, FirstPathElementThatHoldsTheFileWins) {
  t.files.AddFile("/wildcat/makewild.dat", "x");
  t.files.AddFile("/other/MAKEWILD.DAT", "x");
  // Neither a directory without the file (/dos) nor one that does not exist (/nowhere) ends the
  // walk, and /other is not reached because /wildcat already holds the file.
  SetPath("/dos:/nowhere:/wildcat:/other");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "/wildcat/MAKEWILD.DAT");
  EXPECT_EQ(t.console.ECode, 0);
  uint16_t handle = 0;
  // Opening the located name shows that the result can be handed on as it is, even though the
  // file's real name differs in case.
  OpenFile(t.console, 0, "/wildcat/MAKEWILD.DAT", 64, 0, handle);
  EXPECT_EQ(t.console.ECode, 0);
}

TEST_F(DataFileLocatorTest, ElementsAreJoinedAsWritten) {
  t.files.AddFile("/wildcat/makewild.dat", "x");
  t.files.AddFile("/bbs/Data/CONFDESC.DAT", "x");
  struct Case {
    std::string path;
    std::string name;
    std::string located;
  } cases[] = {
      {"/wildcat/", "MAKEWILD.DAT", "/wildcat/MAKEWILD.DAT"},
      {"/WildCat", "MAKEWILD.DAT", "/WildCat/MAKEWILD.DAT"},
      {"/dos:data", "CONFDESC.DAT", "data/CONFDESC.DAT"},
      {"/dos:/wildcat:", "MAKEWILD.DAT", "/wildcat/MAKEWILD.DAT"},
  };
  // A trailing separator is not doubled, the case of an element is kept, and the relative element
  // "data" is looked up from the current directory, where it reaches /bbs/Data. In the last case
  // the walk ends at /wildcat before the empty element after the final colon matters.
  for (const Case& c : cases) {
    SetPath(c.path);
    EXPECT_EQ(Locate(c.name), c.located) << c.path;
  }
}

TEST_F(DataFileLocatorTest, EmptyElementEndsTheWalk) {
  t.files.AddFile("/wildcat/MAKEWILD.DAT", "x");
  // The empty element stands in the middle, in front, at the end, or is the whole value. In
  // "/dos::/wildcat" the walk stops after /dos, so the file in /wildcat is not found.
  for (const std::string path : {"/dos::/wildcat", ":/wildcat", "/dos:", ""}) {
    SetPath(path);
    // Cleared in each pass, so that the 258 (256 + DOS error 2, file not found) comes from this
    // search and not from the one before.
    t.console.ECode = 0;
    EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT") << path;
    EXPECT_EQ(t.console.ECode, 258) << path;
  }
}

TEST_F(DataFileLocatorTest, PathIsTheVariableOfThatExactName) {
  t.files.AddFile("/wildcat/MAKEWILD.DAT", "x");
  // Both decoys end in "PATH=" and stand in front of the real variable; a search for that text
  // anywhere in an entry would find the file through them. The second environment reverses the
  // roles, and the third has no PATH at all, which is an ordinary miss.
  t.host.environment = {"MANPATH=/wildcat", "PYTHONPATH=/wildcat", "PATH=/dos"};
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT");
  t.host.environment = {"MANPATH=/dos", "PATH=/wildcat"};
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "/wildcat/MAKEWILD.DAT");
  t.host.environment = {"HOME=/wildcat"};
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT");
}

// The two stages accept different entries: the current directory accepts hidden files and
// subdirectories, the PATH walk only plain files. On this host a leading dot makes a file hidden,
// so .TOMCAT.CFG is found in /bbs while .HUB.CFG in /wildcat is not.
TEST_F(DataFileLocatorTest, HiddenFilesAndDirectoriesCountOnlyInTheCurrentDirectory) {
  t.files.AddFile("/bbs/.tomcat.cfg", "x");
  t.files.AddDirectory("/bbs/ECHOGRID.CFG");
  t.files.AddFile("/wildcat/.hub.cfg", "x");
  t.files.AddDirectory("/wildcat/CONFDESC.DAT");
  SetPath("/wildcat");
  EXPECT_EQ(Locate(".TOMCAT.CFG"), ".TOMCAT.CFG");
  EXPECT_EQ(Locate("ECHOGRID.CFG"), "ECHOGRID.CFG");
  EXPECT_EQ(Locate(".HUB.CFG"), "not found: .HUB.CFG");
  EXPECT_EQ(Locate("CONFDESC.DAT"), "not found: CONFDESC.DAT");
}

TEST_F(DataFileLocatorTest, DriveLetterResolvesThroughItsVariable) {
  t.files.AddFile("/srv/c/wildcat/makewild.dat", "x");
  // The variable maps C: to /srv/c, so the name reaches /srv/c/wildcat/makewild.dat but is
  // returned in its DOS form. D: has no variable and is therefore a miss.
  t.host.environment = {"ECHOGRID_DRIVE_C=/srv/c"};
  EXPECT_EQ(Locate("C:\\WILDCAT\\MAKEWILD.DAT"), "C:\\WILDCAT\\MAKEWILD.DAT");
  EXPECT_EQ(Locate("D:\\WILDCAT\\MAKEWILD.DAT"), "not found: D:\\WILDCAT\\MAKEWILD.DAT");
}

TEST_F(DataFileLocatorTest, BudgetOfThePathWalkHolds) {
  t.files.AddFile("/wildcat/MAKEWILD.DAT", "x");
  std::string misses;
  // 10900 elements of 3 characters make 32700, and "/wildcat" ends at 32708, within the limit.
  // With 100 more the misses alone take 33000 characters, so the walk gives up before it reaches
  // the directory that holds the file.
  for (int n = 0; n < 10900; ++n) misses += "/x:";
  SetPath(misses + "/wildcat");  // the element ends before character 32768
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "/wildcat/MAKEWILD.DAT");
  for (int n = 0; n < 100; ++n) misses += "/x:";
  SetPath(misses + "/wildcat");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT");
}

TEST_F(DataFileLocatorTest, CountsEveryMatchUpToTheLargestCount) {
  t.files.AddFile("/bbs/hub1.cfg", "x");
  t.files.AddFile("/bbs/HUB2.CFG", "x");
  t.files.AddFile("/bbs/HUB10.CFG", "x");
  EXPECT_EQ(CountMatchingFiles(t.console, "HUB?.CFG"), 2);
  EXPECT_EQ(CountMatchingFiles(t.console, "HUB?.CFG\0HUB10.CFG"), 2);
  EXPECT_EQ(CountMatchingFiles(t.console, "NODIR\\HUB?.CFG"), 0);
  // 32800 entries are more than an int16_t can hold; the count stops at 32767 instead of wrapping
  // to a negative number.
  for (int n = 0; n < 32800; ++n) t.files.AddFile("/many/F" + std::to_string(n), "");
  EXPECT_EQ(CountMatchingFiles(t.console, "\\MANY\\*"), 32767);
}

TEST_F(DataFileLocatorTest, AWildcardNameBecomesTheNameOfItsMatch) {
  t.host.environment = {"ECHOGRID_DRIVE_C=/drive_c"};
  t.files.AddFile("/bbs/hub1.cfg", "x");
  t.files.AddFile("/bbs/Sub/Hub2.Cfg", "x");
  t.files.AddFile("/drive_c/TNet/hub3.cfg", "x");
  // Only the last component is replaced: the folder part keeps its spelling and separators, as
  // "SUB/H*" gives "SUB/HUB2.CFG". A name without a wildcard keeps its case even though it matches
  // a file, and a pattern without a match comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"HUB?.C?G", "HUB1.CFG"},
      {"*.CFG", "HUB1.CFG"},
      {"SUB/H*", "SUB/HUB2.CFG"},
      {"..\\BBS\\SUB\\*.*", "..\\BBS\\SUB\\HUB2.CFG"},
      {"C:\\TNET\\HUB3.C?G", "C:\\TNET\\HUB3.CFG"},
      {"C:*.CFG", "C:*.CFG"},  // the drive's own folder holds no match
      {"HUB1.CFG", "HUB1.CFG"},
      {"hub1.cfg", "hub1.cfg"},
      {"NONE?.CFG", "NONE?.CFG"},
      {"NODIR\\HUB?.CFG", "NODIR\\HUB?.CFG"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(NameOfMatch(t.console, name), expected) << name;
}

TEST_F(DataFileLocatorTest, CurrentDirectoryOfTheDefaultDrive) {
  struct Case {
    std::string current;
    std::string directory;
  } cases[] = {{"/bbs/Data", "bbs/Data"}, {"/", ""}};
  for (const Case& c : cases) {
    t.files.SetCurrentDirectory(c.current);
    int16_t drive = 0;
    // The string must not be empty, since an empty one asks for no directory. The result replaces
    // all 67 blanks instead of being padded with them.
    std::string directory(67, ' ');
    // A value other than 0, so that the 0 checked below must have been set by the call.
    t.console.ECode = 5;
    CurrentDirectoryOfDrive(t.console, drive, directory);
    EXPECT_EQ(drive, 3);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(t.console.ECode, 0);
  }
  int16_t drive = 0;
  // With an empty string the directory is not delivered, but the drive and ECode are still set.
  std::string none;
  t.console.ECode = 5;
  CurrentDirectoryOfDrive(t.console, drive, none);
  EXPECT_EQ(drive, 3);
  EXPECT_EQ(none, "");
  EXPECT_EQ(t.console.ECode, 0);
}

TEST_F(DataFileLocatorTest, SearchFindsPlainFilesOnlyAndLeavesTheDirectoryOnAMiss) {
  t.files.AddFile("/bbs/TOMCAT.CFG", "x");
  t.files.AddFile("/bbs/.hidden", "x");
  t.files.AddFile("/wildcat/HUB1.CFG", "x");
  SetPath("/dos:/wildcat");
  struct Case {
    std::string name;
    int16_t ecode;
    std::string directory;
  } cases[] = {
      {"TOMCAT.CFG", 0, ""},         {"hub1.cfg", 0, "/wildcat"},
      {".HIDDEN", 258, "unchanged"}, {"MISSING.CFG", 258, "unchanged"},
      {"", 258, "unchanged"},
  };
  for (const Case& c : cases) {
    std::string directory = "unchanged";
    t.console.ECode = -1;
    // The name is passed with a closing NUL, which ends it, so the empty case arrives as a lone
    // NUL. Called directly with kPlainFiles, the search refuses the hidden file even in the
    // current directory, unlike the full locator.
    SearchAlongPath(t.console, c.name + '\0', kPlainFiles, directory);
    EXPECT_EQ(t.console.ECode, c.ecode) << c.name;
    EXPECT_EQ(directory, c.directory) << c.name;
  }
}

TEST_F(DataFileLocatorTest, RequiredFormFindsAlongPathWithoutEnding) {
  t.files.AddFile("/wildcat/CONFDESC.DAT", "x");
  SetPath("/wildcat");
  std::string name = "CONFDESC.DAT";
  // -1 means that the run was not ended: with a hit the required form returns like the optional
  // one.
  EXPECT_EQ(
      t.EndStatus([&] { EXPECT_TRUE(DataFileLocator(t.console, name, LocatorForm::kRequired)); }),
      -1);
  EXPECT_EQ(name, "/wildcat/CONFDESC.DAT");
}

TEST_F(DataFileLocatorTest, RequiredFormEndsTheRunWhenNotFound) {
  StartRun(t.console, t.run, t.table);
  t.console.screen.interactive = false;
  // A near miss: the sought name is only the beginning of this one and must not count as a match.
  t.files.AddFile("/dos/makewild.dat.bak", "x");
  SetPath("/dos:/wildcat");
  std::string name = "MAKEWILD.DAT";
  EXPECT_EQ(t.EndStatus([&] { DataFileLocator(t.console, name, LocatorForm::kRequired); }), 1);
  EXPECT_EQ(name, "MAKEWILD.DAT");
  EXPECT_EQ(ScreenWords(t.console.ErrorNotice), "Unable to locate MAKEWILD.DAT");
  EXPECT_EQ(t.console.ECode, 258);
  // If no log was written, the empty text makes the two checks below fail with a readable message.
  std::string log = t.files.Contents("/bbs/" + t.console.ErrorLogName).value_or("");
  EXPECT_THAT(log, HasSubstr("Unable to locate MAKEWILD.DAT"));
  EXPECT_THAT(log, HasSubstr("ECode:  258"));
}

TEST_F(DataFileLocatorTest, OptionalFormReportsAMissWithoutEnding) {
  SetPath("/dos");
  std::string name = "TOMCAT.CFG";
  // Starts as true, so that the false checked below must come from the locator.
  bool found = true;
  EXPECT_EQ(t.EndStatus([&] { found = DataFileLocator(t.console, name, LocatorForm::kOptional); }),
            -1);
  EXPECT_FALSE(found);
  EXPECT_EQ(name, "TOMCAT.CFG");
  EXPECT_EQ(ScreenWords(t.console.ErrorNotice), "Unable to locate TOMCAT.CFG");
  EXPECT_EQ(t.console.ECode, 258);
}

}  // namespace
}  // namespace echogrid
