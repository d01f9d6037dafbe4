// The data-file locator on Windows, on the real file system: the PATH walk of DOS over
// drive C: and a scratch drive D: (the wine prefix of tools/windows_check.sh maps one).
#include <gtest/gtest.h>

#include <string>

#include "base/run.h"
#include "console/error_trap.h"
#include "files/data_file_locator.h"
#include "files/file_services.h"
#include "host/dos_names.h"
#include "testing/test_run.h"
#include "testing/win32_scratch.h"

namespace echogrid {
namespace {

// Runs the locator against real drives, where PATH elements are separated by semicolons and hidden
// or system files are marked by attributes. Only the environment is made up, through the test
// host; the current directory and the files are those of the process and the disk.
class DataFileLocatorWin32Test : public testing::Test {
 protected:
  void SetUp() override {
    // Without drive D: the setup stops here, before it creates any folder, and the test body is
    // not run.
    ASSERT_NE(GetDriveTypeA("D:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "these tests need a scratch drive D:";
    scratch.Folder("C:\\DOS");
    scratch.Folder("C:\\BBS");
    scratch.Folder("D:\\WILDCAT");
    // The current directory belongs to the whole process, so it is set for each test; some tests
    // leave it on drive D:.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\BBS"));
  }

  void SetPath(const std::string& value) { t.host.environment = {"PATH=" + value}; }

  // The located name, or "not found: " + the name as it was left.
  std::string Locate(std::string name) {
    bool found = DataFileLocator(console, name, LocatorForm::kOptional);
    return found ? name : "not found: " + name;
  }

  Scratch scratch;
  Win32TestHost t;
  // Bound to the host in t, so t has to be declared before it: members are constructed in the
  // order of their declaration.
  Console console{t.host};
  // Qualified because testing::Test has a member function named Run, which hides the type inside
  // this class.
  echogrid::Run run;
  echogrid::ConferenceTable table;
};

TEST_F(DataFileLocatorWin32Test, FileInTheSecondElementIsFoundThere) {
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\MAKEWILD.DAT", "x"));
  SetPath("C:\\DOS;D:\\WILDCAT");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "D:\\WILDCAT\\MAKEWILD.DAT");
  uint16_t handle = 0;
  // The closing NUL ends the name and is not part of it; the file must open under exactly the name
  // that the search returned.
  OpenFile(console, 0, std::string("D:\\WILDCAT\\MAKEWILD.DAT") + '\0', 64, 0, handle);
  EXPECT_EQ(console.ECode, 0);
}

TEST_F(DataFileLocatorWin32Test, EmptyElementEndsTheWalk) {
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\MAKEWILD.DAT", "x"));
  // As on the POSIX host, nothing after an empty element is searched: "C:\DOS;;D:\WILDCAT" ends
  // after C:\DOS.
  for (const std::string path : {"C:\\DOS;;D:\\WILDCAT", ";D:\\WILDCAT", ""}) {
    SetPath(path);
    EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT") << path;
    EXPECT_EQ(console.ECode, 258) << path;
  }
}

TEST_F(DataFileLocatorWin32Test, LowerCaseElementsGiveAnUpperCaseName) {
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\CONFDESC.DAT", "x"));
  // Here the element comes back in upper case, whereas the POSIX host keeps it as written.
  SetPath("c:\\dos;d:\\wildcat");
  EXPECT_EQ(Locate("CONFDESC.DAT"), "D:\\WILDCAT\\CONFDESC.DAT");
}

TEST_F(DataFileLocatorWin32Test, HiddenFileCountsInTheCurrentDirectoryOnly) {
  ASSERT_TRUE(Scratch::File("C:\\BBS\\TOMCAT.CFG", "x", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\MAKEWILD.DAT", "x", FILE_ATTRIBUTE_HIDDEN));
  // The system attribute alone, without the hidden one, is enough to keep a file out of the PATH
  // walk.
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\ECHOGRID.CFG", "x", FILE_ATTRIBUTE_SYSTEM));
  SetPath("C:\\DOS;D:\\WILDCAT");
  EXPECT_EQ(Locate("TOMCAT.CFG"), "TOMCAT.CFG");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT");
  EXPECT_EQ(Locate("ECHOGRID.CFG"), "not found: ECHOGRID.CFG");
}

// A folder of the wanted name counts as a hit in the current directory, so a located name is not
// proof of a file that can be opened.
TEST_F(DataFileLocatorWin32Test, FolderNamedLikeTheFileCountsInTheCurrentDirectory) {
  scratch.Folder("C:\\BBS\\CONFDESC.DAT");
  scratch.Folder("D:\\WILDCAT\\MAKEWILD.DAT");
  SetPath("D:\\WILDCAT");
  EXPECT_EQ(Locate("CONFDESC.DAT"), "CONFDESC.DAT");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "not found: MAKEWILD.DAT");
}

TEST_F(DataFileLocatorWin32Test, ElementsWithoutDriveAreTakenOnTheCurrentDrive) {
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\MAKEWILD.DAT", "x"));
  scratch.Folder("D:\\BBS");
  ASSERT_TRUE(SetCurrentDirectoryA("D:\\BBS"));
  SetPath("\\wildcat");
  // The result has two separators after the drive: the drive is put in front as "D:\" and the
  // element brings its own leading one.
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "D:\\\\WILDCAT\\MAKEWILD.DAT");
  // From the root of the drive an element without a leading separator gives a single one.
  ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
  SetPath("WildCat");
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "D:\\WILDCAT\\MAKEWILD.DAT");
}

TEST_F(DataFileLocatorWin32Test, PathIsTakenInAnyCaseOfItsName) {
  ASSERT_TRUE(Scratch::File("D:\\WILDCAT\\MAKEWILD.DAT", "x"));
  // The name of the variable is matched without regard to case, but as a whole: CLASSPATH, which
  // stands first and also ends in PATH, would lead only to C:\DOS and so to a miss.
  t.host.environment = {"CLASSPATH=C:\\DOS", "Path=C:\\DOS;D:\\WILDCAT"};
  EXPECT_EQ(Locate("MAKEWILD.DAT"), "D:\\WILDCAT\\MAKEWILD.DAT");
}

TEST_F(DataFileLocatorWin32Test, RequiredFormEndsTheRunWhenNotFound) {
  StartRun(console, run, table);
  console.screen.interactive = false;
  SetPath("C:\\DOS;D:\\WILDCAT");
  std::string name = "MAKEWILD.DAT";
  // Stays -1 if the locator returns normally, so the 1 checked below can only come from a
  // ProgramEnd.
  int status = -1;
  try {
    DataFileLocator(console, name, LocatorForm::kRequired);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ScreenWords(console.ErrorNotice), "Unable to locate MAKEWILD.DAT");
}

TEST_F(DataFileLocatorWin32Test, CurrentDirectoryOfTheDefaultDrive) {
  struct Case {
    std::string current;
    int16_t drive;
    std::string directory;
  } cases[] = {{"D:\\WILDCAT", 4, "WILDCAT"}, {"C:\\", 3, ""}, {"C:\\BBS", 3, "BBS"}};
  // The drive number follows the current directory, 4 for D and 3 for C, and the root of a drive
  // gives an empty directory.
  for (const Case& c : cases) {
    ASSERT_TRUE(SetCurrentDirectoryA(c.current.c_str()));
    int16_t drive = 0;
    std::string directory(67, ' ');
    CurrentDirectoryOfDrive(console, drive, directory);
    EXPECT_EQ(drive, c.drive) << c.current;
    EXPECT_EQ(directory, c.directory) << c.current;
    EXPECT_EQ(console.ECode, 0);
  }
}

}  // namespace
}  // namespace echogrid
