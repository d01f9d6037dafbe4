/*
 * Checks the screen operations on the character grid and the simulated display, clock and keyboard
 * of TestRun. Placement and colours are read back from the grid, with rows as 80-character strings
 * whose index is the column minus 1. The waits are measured in simulated seconds, which move on
 * when the clock is paused, so they take no real time. Settings in display.info take effect only
 * once an operation has queried the display.
 */
#include "console/status_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal_output.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

constexpr char kTitle1[] = " ECHOGRID version 1.20, for Wildcat 3.x BBS data files ";

std::string Box(int code) { return std::string(1, static_cast<char>(code)); }

// The 79 characters of a rule and the blank in column 80, to compare with a whole row.
std::string Rule(int left, int right) {
  return Box(left) + std::string(77, static_cast<char>(205)) + Box(right) + " ";
}

class StatusScreenTest : public TestRun, public ::testing::Test {
 protected:
  // Unlike ShowOnRow it sets no colours and does not query the display, so these tests see the
  // centring alone.
  void ShowOn(int row, const std::string& text) {
    console.screen.text.SetCursor(row, 1);
    ShowCentred(console, text);
  }
  // The separator's row.
  int16_t Frame(const std::string& line1, const std::string& line2, const std::string& line3) {
    return DrawFrame(console, {line1, line2, line3});
  }
};

struct CentredCase {
  size_t length;
  int first_column;
};

TEST_F(StatusScreenTest, ShowCentredPlacesTextByHalfItsLength) {
  // The column is 40 minus half the length, rounded down, so 2 and 3 characters both start in
  // column 39.
  const CentredCase cases[] = {{1, 40}, {2, 39}, {3, 39}, {43, 19}, {76, 2}};
  for (const CentredCase& c : cases) {
    std::string text(c.length, 'x');
    // A first character of its own makes a shift by one column visible in a row of equal letters.
    text.front() = '<';
    ShowOn(10, text);
    EXPECT_EQ(TextColumn(10), c.first_column) << c.length;
    EXPECT_EQ(Row(10).substr(static_cast<size_t>(c.first_column - 1), c.length), text);
    EXPECT_EQ(console.screen.text.cursor_column(), c.first_column + static_cast<int>(c.length));
    // Blanks the row for the next case, since a shorter text does not remove the ends of a longer
    // one.
    console.screen.text.SetCursor(10, 1);
    console.screen.text.Write(std::string(80, ' '));
  }
}

TEST_F(StatusScreenTest, ShowCentredWithTheNoticeOfTheErrorTrap) {
  ShowOn(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  EXPECT_EQ(TextColumn(22), 19);
}

TEST_F(StatusScreenTest, EmptyTextMovesTheCursorToColumn40AndWritesNothing) {
  console.screen.text.SetCursor(7, 3);
  ShowCentred(console, "");
  EXPECT_EQ(console.screen.text.cursor_row(), 7);
  EXPECT_EQ(console.screen.text.cursor_column(), 40);
  EXPECT_EQ(TrimmedRow(7), "");
}

TEST_F(StatusScreenTest, LongTextIsCutTo76AndStatusTextKeepsTheCut) {
  std::string text;
  for (int n = 0; n < 80; ++n) text += static_cast<char>('A' + n % 26);
  ShowOn(8, text);
  EXPECT_EQ(console.screen.StatusText, text.substr(0, 76));
  // Column 1, the 76 characters kept in columns 2 to 77, and three blanks up to column 80.
  EXPECT_EQ(Row(8), " " + text.substr(0, 76) + "   ");
}

TEST_F(StatusScreenTest, ShorterTextLeavesTheEndsOfALongerOne) {
  ShowOn(16, "    Processing file: LONGHUBNAME.CFG    ");
  ShowOn(16, "abcd");
  std::string row = Row(16);
  // The 40 characters start in column 20 and "abcd" in column 38, so 18 characters of the old text
  // remain before it and 18 after it.
  EXPECT_EQ(row.substr(19, 40), "    Processing filabcdONGHUBNAME.CFG    ");
}

TEST_F(StatusScreenTest, ShowCentredRefreshesTheDisplay) {
  int before = display.refreshes;
  ShowOn(8, "x");
  EXPECT_GT(display.refreshes, before);
}

TEST_F(StatusScreenTest, FrameWithAllThreeTitleLines) {
  EXPECT_EQ(Frame(kTitle1, "origin", "credit"), 5);
  EXPECT_EQ(console.screen.ScreenRows, 25);
  EXPECT_EQ(Row(1), Rule(201, 187));
  EXPECT_EQ(Row(25), Rule(200, 188));
  EXPECT_EQ(Row(5), Rule(204, 185));
  // 55 characters: 40 - 27 = 13. TextColumn would skip the leading blank and give 14, so the row
  // is cut by position.
  EXPECT_EQ(Row(2).substr(12, 55), kTitle1);  // starts with a blank in column 13
  EXPECT_EQ(TextColumn(3), 37);
  EXPECT_EQ(TextColumn(4), 37);
  for (int row = 2; row <= 24; ++row) {
    // The separator row has tees at its ends instead of the side character.
    if (row == 5) continue;
    EXPECT_EQ(Row(row)[0], static_cast<char>(186)) << row;
    EXPECT_EQ(Row(row)[78], static_cast<char>(186)) << row;
    EXPECT_EQ(Row(row)[79], ' ') << row;
  }
}

TEST_F(StatusScreenTest, FrameWithOnlyTitleLine1HasItsSeparatorOnRow3) {
  EXPECT_EQ(Frame("title", "", ""), 3);
  EXPECT_EQ(Row(3), Rule(204, 185));
  EXPECT_EQ(TextColumn(4), 0);
  EXPECT_EQ(TextColumn(5), 0);
}

TEST_F(StatusScreenTest, FrameWithTitleLines1And3LeavesRow3Blank) {
  // The empty middle line keeps its row, so the third title stays on row 4 and the separator comes
  // below it.
  EXPECT_EQ(Frame("first", "", "third"), 5);
  EXPECT_EQ(Row(5), Rule(204, 185));
  EXPECT_EQ(TextColumn(3), 0);
  EXPECT_EQ(Row(4).substr(37, 5), "third");
}

TEST_F(StatusScreenTest, FrameWithoutTitleLinesHasNoSeparator) {
  EXPECT_EQ(Frame("", "", ""), 0);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(TextColumn(row), 0) << row;
}

TEST_F(StatusScreenTest, FrameAreaIsLightCyanOnBlueOnAColourDisplay) {
  Frame(kTitle1, "", "");
  EXPECT_EQ(ForegroundAt(1, 1), 11);
  EXPECT_EQ(BackgroundAt(1, 1), 1);
  EXPECT_EQ(BackgroundAt(12, 40), 1);
  EXPECT_EQ(ForegroundAt(2, 20), 11);
  // The frame never writes column 80; its blue comes from clearing the screen after the colours
  // were set.
  EXPECT_EQ(BackgroundAt(25, 80), 1);
}

TEST_F(StatusScreenTest, FrameFollowsTheRowsTheDisplayOffers) {
  struct {
    int offered;
    int used;
  } cases[] = {{1, 24}, {0, 24}, {-3, 24}, {2, 2}, {43, 43}};
  // Counts below 2 become 24. With 2, the smallest count taken as it is, the frame is just its top
  // and bottom rules.
  for (const auto& c : cases) {
    display.info.rows = c.offered;
    Frame("", "", "");
    EXPECT_EQ(console.screen.ScreenRows, c.used) << c.offered;
    EXPECT_EQ(console.screen.text.rows(), c.used) << c.offered;
    EXPECT_EQ(Row(c.used), Rule(200, 188)) << c.offered;
  }
}

TEST_F(StatusScreenTest, QueryDisplayTakesMonochromeAndHeadlessFromTheDisplay) {
  display.info = DisplayInfo{30, true, false};
  QueryDisplay(console);
  EXPECT_EQ(console.screen.ScreenRows, 30);
  EXPECT_EQ(console.screen.MonochromeDisplay, kTrue);
  EXPECT_FALSE(console.screen.interactive);
  display.info = DisplayInfo{25, false, true};
  QueryDisplay(console);
  EXPECT_EQ(console.screen.MonochromeDisplay, kFalse);
  EXPECT_TRUE(console.screen.interactive);
}

// The colours asked for and the pair that must come out on that kind of display.
struct ColourCase {
  bool monochrome;
  int16_t foreground, background;
  int16_t used_foreground, used_background;
};

TEST_F(StatusScreenTest, SetColoursAdaptsToTheDisplay) {
  // The neighbouring monochrome cases matter most: 15 on 0 is reversed, but 15 on 5 and 11 on 0
  // are shown bright on black.
  const ColourCase cases[] = {
      {false, 7, 0, 11, 1},  {false, 15, 0, 14, 1}, {false, 11, 0, 11, 1}, {false, 31, 0, 30, 1},
      {false, 11, 7, 11, 7}, {false, 30, 3, 30, 3}, {false, 4, 0, 4, 1},   {true, 11, 0, 15, 0},
      {true, 7, 7, 0, 7},    {true, 7, 0, 7, 0},    {true, 15, 0, 0, 7},   {true, 3, 2, 7, 0},
      {true, 8, 6, 15, 0},   {true, 16, 0, 31, 0},  {true, 31, 1, 31, 0},  {true, 20, 7, 0, 7},
      {true, 15, 5, 15, 0},
  };
  for (const ColourCase& c : cases) {
    display.info.monochrome = c.monochrome;
    Colours used = SetColours(console, c.foreground, c.background);
    EXPECT_EQ(used.foreground, c.used_foreground)
        << c.monochrome << " " << c.foreground << "/" << c.background;
    EXPECT_EQ(used.background, c.used_background)
        << c.monochrome << " " << c.foreground << "/" << c.background;
    // Writing a character shows that the returned colours are also the ones the grid uses.
    console.screen.text.SetCursor(1, 1);
    console.screen.text.Write("x");
    EXPECT_EQ(ForegroundAt(1, 1), c.used_foreground);
    EXPECT_EQ(BackgroundAt(1, 1), c.used_background);
  }
}

// The frame (7), a step under way (15) and a finished step (11) differ also in monochrome:
// normal, reverse and bright, which the terminal shows as plain, reverse and bold.
TEST_F(StatusScreenTest, MonochromeTellsTheFrameARunningAndAFinishedStepApart) {
  display.info.monochrome = true;
  Frame(kTitle1, "", "");
  ShowOnRow(console, 8, 15, "running");
  ShowOnRow(console, 10, 11, "done");
  int frame = console.screen.text.At(1, 1).attribute;
  // "running" has 7 characters and starts in column 37; "done" has 4 and starts in column 38.
  int running = console.screen.text.At(8, 37).attribute;
  int done = console.screen.text.At(10, 38).attribute;
  EXPECT_EQ(frame, 0x07);
  EXPECT_EQ(running, 0x70);
  EXPECT_EQ(done, 0x0F);
  EXPECT_EQ(AttributeSgr(static_cast<uint8_t>(frame), false), "0");
  // In the attribute byte the background is the upper half, so 0x70 is black on white. The
  // terminal gets it as a reset followed by reverse.
  EXPECT_EQ(AttributeSgr(static_cast<uint8_t>(running), false), "0;7");
  EXPECT_EQ(AttributeSgr(static_cast<uint8_t>(done), false), "0;1");
}

TEST_F(StatusScreenTest, ShowOnRowUsesTheAdaptedColourOnBlack) {
  ShowOnRow(console, 8, 15, "Reading MAKEWILD.DAT info");
  EXPECT_EQ(TextColumn(8), 28);
  EXPECT_EQ(ForegroundAt(8, 28), 14);
  // Black is asked for, but a colour display shows it as blue.
  EXPECT_EQ(BackgroundAt(8, 28), 1);
  EXPECT_EQ(console.screen.StatusText, "Reading MAKEWILD.DAT info");
}

TEST_F(StatusScreenTest, ClearRowsBlanksTheInsideAndKeepsTheSides) {
  Frame(kTitle1, "a", "b");
  ShowOn(20, std::string(76, '#'));
  ShowOn(21, "error");
  ShowOn(22, "other");
  ClearRows(console, 20, 21);
  for (int row = 20; row <= 21; ++row) {
    EXPECT_EQ(Row(row), Box(186) + std::string(77, ' ') + Box(186) + " ") << row;
  }
  // Row 22 lies just after the range and must keep its text.
  EXPECT_EQ(TextColumn(22), 38);
}

TEST_F(StatusScreenTest, ClearRowsDoesNothingWhenFromIsAfterTo) {
  ShowOn(10, "kept");
  ClearRows(console, 11, 10);
  EXPECT_EQ(TextColumn(10), 38);
}

TEST_F(StatusScreenTest, TimedWaitOfOneSecondTakesAboutOneSecond) {
  double start = clock.seconds;
  // Ten changes of the sample, of which the first may come early.
  TimedWait(console, 1);
  EXPECT_NEAR(clock.seconds - start, 1.0, 0.1);
}

TEST_F(StatusScreenTest, TimedWaitCountsChangesOfTheSampleNotPauses) {
  // A tenth now takes several pauses. Counting 50 pauses instead of 50 changes would end after 1.5
  // seconds.
  clock.pause_step = 0.03;
  double start = clock.seconds;
  TimedWait(console, 5);
  EXPECT_NEAR(clock.seconds - start, 5.0, 0.2);
}

// A terminal that was resized or continued during a wait is drawn anew while it waits.
TEST_F(StatusScreenTest, TimedWaitAttendsToTheDisplayBetweenSamples) {
  TimedWait(console, 1);
  // The display is attended to once after each pause, so a long wait never leaves it unattended.
  EXPECT_EQ(display.attends, clock.pauses);
  EXPECT_GT(display.attends, 0);
}

TEST_F(StatusScreenTest, TimedWaitOfZeroReturnsAtOnceAndLeavesTheKey) {
  keyboard.PressNow();
  TimedWait(console, 0);
  EXPECT_EQ(clock.pauses, 0);
  // The key stays in the keyboard for whatever reads it next.
  EXPECT_EQ(keyboard.waiting(), 1);
}

TEST_F(StatusScreenTest, WaitingKeyEndsAWaitAtTheFirstChangeOfTheSample) {
  keyboard.PressNow();
  double start = clock.seconds;
  TimedWait(console, 15);
  EXPECT_LE(clock.seconds - start, 0.1);
  // The key was there from the start, yet the wait pauses first: keys are taken only after a
  // change of the sample.
  EXPECT_GT(clock.pauses, 0);
  EXPECT_EQ(keyboard.waiting(), 0);
}

TEST_F(StatusScreenTest, KeyDuringAWaitEndsItAtTheNextTenth) {
  double start = clock.seconds;
  keyboard.PressAt(start + 2.03);
  TimedWait(console, 15);
  // A key at 2.03 seconds is taken when the sample next changes, so about 2.1 seconds pass.
  EXPECT_NEAR(clock.seconds - start, 2.1, 0.1);
  EXPECT_EQ(keyboard.waiting(), 0);
}

TEST_F(StatusScreenTest, HeadlessWaitReturnsAtOnce) {
  display.info.interactive = false;
  // TimedWait reads the stored flag and not the display, so the change has to be queried first.
  QueryDisplay(console);
  keyboard.PressNow();
  TimedWait(console, 15);
  EXPECT_EQ(clock.pauses, 0);
  EXPECT_EQ(keyboard.waiting(), 1);
}

TEST_F(StatusScreenTest, BeepRingsTheBellAtTheFrequency) {
  Beep(console, 660);
  Beep(console, 550);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550}));
}

}  // namespace
}  // namespace echogrid
