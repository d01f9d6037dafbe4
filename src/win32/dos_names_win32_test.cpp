/*
 * Checks DOS name searches against real files in a temporary folder, made anew for each test and
 * removed after it. The fixture makes one entry per kind of attribute, and Count puts the folder
 * before the name, so the current directory plays no part.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/dos_names.h"
#include "testing/win32_scratch.h"

namespace echogrid {
namespace {

class DosNamesWin32Test : public testing::Test {
 protected:
  DosNamesWin32Test() : folder(scratch.TemporaryFolder()) {
    EXPECT_TRUE(Scratch::File(folder + "\\PLAIN.CFG", "x"));
    EXPECT_TRUE(Scratch::File(folder + "\\READONLY.CFG", "x", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Scratch::File(folder + "\\HIDDEN.CFG", "x", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(Scratch::File(folder + "\\SYSTEM.CFG", "x", FILE_ATTRIBUTE_SYSTEM));
    scratch.Folder(folder + "\\SUB.CFG");
  }

  int Count(const std::string& name, int attributes) {
    return CountDosMatches(t.host, folder + "\\" + name, attributes);
  }

  // Must stay above folder: members are initialised in this order, and folder's initialiser calls
  // scratch.
  Scratch scratch;
  std::string folder;
  Win32TestHost t;
};

TEST_F(DosNamesWin32Test, SearchAttributesDecideWhatCounts) {
  struct Case {
    std::string name;
    int any_entry;
    int plain_files;
  } cases[] = {
      {"PLAIN.CFG", 1, 1}, {"READONLY.CFG", 1, 1}, {"HIDDEN.CFG", 1, 0},  {"SYSTEM.CFG", 1, 0},
      {"SUB.CFG", 1, 0},   {"*.CFG", 5, 2},        {"MISSING.CFG", 0, 0},
  };
  // For "*.CFG" the plain search keeps 2 of 5, PLAIN.CFG and READONLY.CFG, since read-only does
  // not exclude an entry.
  for (const Case& c : cases) {
    EXPECT_EQ(Count(c.name, kAnyEntry), c.any_entry) << c.name;
    EXPECT_EQ(Count(c.name, kPlainFiles), c.plain_files) << c.name;
  }
}

TEST_F(DosNamesWin32Test, NamesMatchWithoutRegardToCaseAndEndAtNul) {
  EXPECT_EQ(Count("plain.cfg", kPlainFiles), 1);
  EXPECT_EQ(Count("Pl?in.*", kPlainFiles), 1);
  // The length 17 keeps the NUL and the 7 characters after it in the string.
  EXPECT_EQ(Count(std::string("PLAIN.CFG\0SUB.CFG", 17), kAnyEntry), 1);
  EXPECT_EQ(CountDosMatches(t.host, "", kAnyEntry), 0);
}

TEST_F(DosNamesWin32Test, DotEntriesOfAFolderCountAsFolders) {
  // SUB.CFG is empty, so the 2 are "." and "..".
  EXPECT_EQ(Count("SUB.CFG\\*.*", kAnyEntry), 2);
  EXPECT_EQ(Count("SUB.CFG\\*.*", kPlainFiles), 0);
}

TEST_F(DosNamesWin32Test, NamesThatCannotBeSearchedCountNothing) {
  EXPECT_EQ(Count("NOWHERE\\PLAIN.CFG", kAnyEntry), 0);
  EXPECT_EQ(Count("PLAIN.CFG\\X", kAnyEntry), 0);
}

TEST_F(DosNamesWin32Test, NamesGoToTheSystemAsTheyStand) {
  std::string path;
  // Nothing is opened here, so the path need not exist.
  EXPECT_TRUE(
      ResolveDosName(t.host, std::string("c:\\Bbs/X.DAT\0Y", 14), ResolveFor::kExisting, path)
          .ok());
  EXPECT_EQ(path, "c:\\Bbs/X.DAT");
}

}  // namespace
}  // namespace echogrid
