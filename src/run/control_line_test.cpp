#include "run/control_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "files/data_file_locator.h"
#include "host/dos_text.h"
#include "run/control_entry.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

// The line fed in pieces of random sizes.
ControlLine Scanned(const std::string& line, std::mt19937& random) {
  ControlLine scan;
  for (size_t at = 0; at < line.size();) {
    size_t size = std::min<size_t>(line.size() - at, 1 + random() % 70000);
    scan.Take(std::string_view(line).substr(at, size));
    at += size;
  }
  return scan;
}

struct TakenApart {
  bool names_a_file = false;
  std::string file;
  std::string display;
  bool d_switch = false;
};

TakenApart Apart(const std::string& entry) {
  std::optional<EntryParts> parts = SplitEntry(entry);
  if (!parts) return {};
  return {true, parts->file, parts->display, parts->d_switch};
}

// Lines made of the characters that matter to an entry, with runs of each.
std::string RandomLine(std::mt19937& random, size_t run_length) {
  static const std::string kStarts[] = {"TNET=", "  wildmail=", "GOMAIL=", "POSTLINK= ", "X="};
  static const char kCharacters[] = {' ', '/', 'D', 'd', '\\', 'A', '.', '|', '='};
  std::string line = kStarts[random() % 5];
  int runs = 1 + static_cast<int>(random() % 8);
  for (int n = 0; n < runs; ++n) {
    char c = kCharacters[random() % sizeof kCharacters];
    if (c == '|' && random() % 4 != 0) c = 'B';
    line.append(1 + random() % run_length, c);
  }
  return line;
}

// Short lines are kept whole, upper-cased and stripped.
TEST(ControlLineTest, AShortLineIsKeptWholeUpperCasedAndStripped) {
  std::mt19937 random(31);
  for (int n = 0; n < 3000; ++n) {
    std::string line = RandomLine(random, 4);
    ControlLine scan = Scanned(line, random);
    ASSERT_EQ(scan.HasBar(), line.find('|') != std::string::npos) << line;
    if (!scan.HasBar()) {
      ASSERT_EQ(scan.Kept(), std::string(StripBlanks(UpperCase(line)))) << line;
    }
  }
}

// A long line's short form takes apart into what the whole line does; a file name too long
// to be kept names no file but keeps its display name.
TEST(ControlLineTest, ALongLinesEntryTakesApartAsTheWholeLine) {
  std::mt19937 random(32);
  int too_long = 0;
  TestRun t;
  for (int n = 0; n < 1000; ++n) {
    std::string line = RandomLine(random, 20000);
    ControlLine scan = Scanned(line, random);
    if (scan.HasBar()) continue;
    std::string whole(StripBlanks(UpperCase(line)));
    TakenApart expected = Apart(whole);
    TakenApart kept = Apart(scan.Kept());
    ASSERT_LE(scan.Kept().size(), kLongestControlLine + 64);
    ASSERT_EQ(kept.names_a_file, expected.names_a_file) << n;
    ASSERT_EQ(kept.d_switch, expected.d_switch) << n;
    ASSERT_TRUE(kept.display == expected.display.substr(0, kLongestControlLine)) << n;
    if (expected.file.size() <= kLongestControlLine) {
      ASSERT_TRUE(kept.file == expected.file) << n;
    } else {
      ++too_long;
      ASSERT_NE(kept.file.find('\0'), std::string::npos) << n;
      EXPECT_EQ(CountMatchingFiles(t.console, kept.file), 0) << n;
    }
  }
  EXPECT_GT(too_long, 0);
}

}  // namespace
}  // namespace echogrid
