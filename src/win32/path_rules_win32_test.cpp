/*
 * Pins how the PATH variable is found, how file names are built from its elements and how the
 * current directory is split on Windows. The inputs are plain strings and the host is made of
 * fakes, so the machine's own drives and environment play no part. Odd results such as a doubled
 * backslash are expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/path_rules.h"
#include "testing/win32_scratch.h"

namespace echogrid {
namespace {

TEST(PathRulesWin32Test, ElementsAreSeparatedBySemicolonAndJoinedWithBackslash) {
  EXPECT_EQ(PathSeparator(), ';');
  EXPECT_EQ(JoinPathElement("C:\\WILDCAT", "MAKEWILD.DAT"), "C:\\WILDCAT\\MAKEWILD.DAT");
  EXPECT_EQ(JoinPathElement("C:\\", "MAKEWILD.DAT"), "C:\\MAKEWILD.DAT");
  // Only a final backslash counts as a separator, so one is added after the slash.
  EXPECT_EQ(JoinPathElement("C:/BBS/", "MAKEWILD.DAT"), "C:/BBS/\\MAKEWILD.DAT");
}

TEST(PathRulesWin32Test, LocatedNameIsUpperCasedAndCompletedWithTheDrive) {
  struct Case {
    std::string directory;
    // Counts from 1 for A, so 4 + 64 is 'D'; it is used only where ":\" does not follow the first
    // character.
    int16_t drive;
    std::string located;
  } cases[] = {
      {"D:\\WILDCAT", 3, "D:\\WILDCAT\\MAKEWILD.DAT"},
      {"d:\\wildcat", 3, "D:\\WILDCAT\\MAKEWILD.DAT"},
      {"\\WILDCAT", 3, "C:\\\\WILDCAT\\MAKEWILD.DAT"},
      {"C:\\", 4, "C:\\\\MAKEWILD.DAT"},
      {"wildcat", 4, "D:\\WILDCAT\\MAKEWILD.DAT"},
      {"D:WILDCAT", 3, "C:\\D:WILDCAT\\MAKEWILD.DAT"},
      {"C:", 3, "C:\\C:\\MAKEWILD.DAT"},
      {"c:\\bbs\xe4z", 3, "C:\\BBS\xe4Z\\MAKEWILD.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocatedPathName(c.directory, c.drive, "MAKEWILD.DAT"), c.located) << c.directory;
  }
}

// The match takes in the "=", so PATHEXT fails at its fifth character; an empty value still
// differs from a missing variable.
TEST(PathRulesWin32Test, PathIsTheVariableOfThatNameInAnyCase) {
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeDisplay display;
  FakeFileSystem files;
  Host host{display, keyboard, clock, files, {}};
  struct Case {
    std::vector<std::string> environment;
    std::optional<std::string> value;
  } cases[] = {
      {{"CLASSPATH=C:\\JAVA", "Path=C:\\DOS;D:\\WILDCAT"}, "C:\\DOS;D:\\WILDCAT"},
      {{"PATH=C:\\DOS"}, "C:\\DOS"},
      {{"path="}, ""},
      {{"MANPATH=C:\\MAN", "PATHEXT=.COM"}, std::nullopt},
  };
  for (const Case& c : cases) {
    host.environment = c.environment;
    EXPECT_EQ(PathValue(host), c.value) << c.environment.front();
  }
}

TEST(PathRulesWin32Test, CurrentDirectoryReadsAsDriveAndDirectory) {
  struct Case {
    std::string current;
    // A network path has no drive letter and falls back to 3.
    int16_t drive;
    std::string directory;
  } cases[] = {
      {"C:\\BBS\\DATA", 3, "BBS\\DATA"},
      {"d:\\WILDCAT", 4, "WILDCAT"},
      {"A:\\", 1, ""},
      {"\\\\SERVER\\SHARE\\BBS", 3, "SERVER\\SHARE\\BBS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveOfDirectory(c.current), c.drive) << c.current;
    EXPECT_EQ(DirectoryWithoutDrive(c.current), c.directory) << c.current;
  }
}

}  // namespace
}  // namespace echogrid
