/*
 * Drives the routines that end the program on an error, and the normal end, against the simulated
 * host of TestRun, then checks what they leave behind: screen rows, bells, log file, open files,
 * elapsed clock time and exit status. The routines leave by throwing ProgramEnd, which EndStatus
 * or Trapped turns into a status. Trapped also feeds a RuntimeError back into ErrorTrap, so an
 * error raised while the log is being written can be followed into its second trap. SetUp prepares
 * only the fixture's own run; a test that builds another TestRun starts without a frame and with
 * trapping not switched on.
 */
#include "console/error_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/status_screen.h"
#include "host/runtime_error.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

// LogEntry puts this line into each expected entry, so it fits only while clock.now keeps its
// initial value. A test that moves the clock has to search for its own time line instead.
constexpr char kTimeLine[] = "Error occurred at: 09:05:07 on 12-22-2026";
constexpr char kRule[] = "-----------------------";
constexpr char kWriteItDown[] = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
// The blanks at both ends count: 57 characters give column 40 - 28 = 12. RowFrom would drop the
// last blank, so tests compare this text through substr(11, 57).
constexpr char kFiveSeconds[] = " Program will terminate in 5 seconds - or strike any key ";
constexpr char kFifteenSeconds[] = "Program will terminate in 15 seconds - or strike any key";

// The expected bytes of one entry: an empty line, a rule, the time line, the given lines in order
// and a closing rule, with CR LF after each.
std::string LogEntry(const std::vector<std::string>& middle) {
  std::string entry = std::string("\r\n") + kRule + "\r\n" + kTimeLine + "\r\n";
  for (const std::string& line : middle) entry += line + "\r\n";
  return entry + kRule + "\r\n";
}

class ErrorTrapTest : public TestRun, public ::testing::Test {
 protected:
  // start_ is taken last, so Waited leaves out any time the set-up itself uses.
  void SetUp() override {
    console.ErrorLogName = "ECHOGRID.ERR";
    DrawFrame(console, {" ECHOGRID version 1.20 ", "origin", "credit"});
    SwitchTrappingOn(console);
    start_ = clock.seconds;
  }

  // Runs the code as the top of the program does: every run-time error enters ErrorTrap
  // afresh. Returns the exit status; traps counts the entries into ErrorTrap.
  template <typename F>
  int Trapped(F&& code) {
    // 0 means that the code has not failed yet. An error numbered 0 would therefore run the code
    // again instead of entering the trap.
    int pending = 0;
    // The limit turns a trap that keeps raising errors into the result -2 instead of an endless
    // test.
    for (int round = 0; round < 5; ++round) {
      try {
        if (pending == 0) {
          code();
        } else {
          // Counted before the call, because ErrorTrap normally leaves by an exception.
          ++traps;
          ErrorTrap(console, pending);
        }
        // Reached only when the code or the trap returns normally, which no expected status
        // matches.
        return -1;
      } catch (const ProgramEnd& end) {
        ShowFinalScreen();
        return end.status;
      } catch (const RuntimeError& error) {
        pending = error.number;
      }
    }
    return -2;
  }

  std::string Log() { return files.Contents("ECHOGRID.ERR").value_or("<none>"); }
  double Waited() const { return clock.seconds - start_; }
  // The row's text where it starts: its column and its characters without trailing blanks.
  std::string RowFrom(int row, int column) {
    // Takes the columns from the given one to 77, so the frame's side in column 79 never counts as
    // text.
    std::string text = Row(row).substr(static_cast<size_t>(column - 1), 78 - column);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // TextColumn gives 0 for a row without text, even when the frame's sides are drawn on it.
  bool RowBlank(int row) { return TextColumn(row) == 0; }

  int traps = 0;
  double start_ = 0;
};

// Error number 0 means a notice without a run-time error: row 21 stays blank and the log gets no
// traceback line.
TEST_F(ErrorTrapTest, MissingDataFileIsShownLoggedAndWaitedFor) {
  console.ErrorNotice = {NoticeKind::kUnableToLocate, "MAKEWILD.DAT"};
  EXPECT_EQ(EndStatus([&] { ErrorTrap(console, 0); }), kExitFailure);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550}));
  // 29 characters: 40 - 14 = 26.
  EXPECT_EQ(TextColumn(20), 26);
  EXPECT_EQ(RowFrom(20, 26), "Unable to locate MAKEWILD.DAT");
  EXPECT_TRUE(RowBlank(21));
  EXPECT_EQ(TextColumn(22), 19);
  EXPECT_EQ(RowFrom(22, 19), kWriteItDown);
  EXPECT_EQ(Row(23).substr(11, 57), kFiveSeconds);
  EXPECT_EQ(Log(), LogEntry({"Unable to locate MAKEWILD.DAT"}));
  // The wait counts changes of a clock sample in tenths, and the first tenth may be partly over,
  // so the time is only near 5 seconds.
  EXPECT_NEAR(Waited(), 5.0, 0.15);
  EXPECT_EQ(console.ErrorNumber, 0);
  EXPECT_EQ(ScreenWords(console.TrapNotice), "Unable to locate MAKEWILD.DAT");
  EXPECT_EQ(console.text_files.open_count(), 0);
  EXPECT_FALSE(console.trapping);
}

TEST_F(ErrorTrapTest, RunTimeErrorShowsItsTracebackAndLogsIt) {
  console.ErrorNotice = {NoticeKind::kErrorReading, "CONFDESC.DAT"};
  EXPECT_EQ(Trapped([&] { throw RuntimeError{9}; }), kExitFailure);
  EXPECT_EQ(RowFrom(20, 27), "ERROR reading CONFDESC.DAT");
  // 16 characters start in column 32, index 31. The first is a blank, so TextColumn reports 33.
  EXPECT_EQ(Row(21).substr(31, 16), " ++ TRACEBACK: 9");
  EXPECT_EQ(TextColumn(21), 33);
  EXPECT_EQ(RowFrom(22, 19), kWriteItDown);
  // The log has the traceback before the notice, while the screen shows the notice on row 20 and
  // the traceback below it.
  EXPECT_EQ(Log(), LogEntry({" ++ TRACEBACK: 9", "ERROR reading CONFDESC.DAT"}));
  EXPECT_EQ(console.ErrorNumber, 9);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550}));
}

TEST_F(ErrorTrapTest, TrapClosesTheTextFilesOpenAtTheError) {
  files.AddFile("ECHOGRID.CFG", "TNET=HUB.CFG\r\n");
  console.text_files.OpenInput("ECHOGRID.CFG");
  EXPECT_EQ(Trapped([&] { throw RuntimeError{62}; }), kExitFailure);
  // Checked in the console's table and in the simulated file system, so a file dropped from the
  // table but still open on the host would be noticed.
  EXPECT_EQ(console.text_files.open_count(), 0);
  EXPECT_EQ(files.open_count(), 0);
  // No notice was set before the error, so the traceback is the entry's only middle line.
  EXPECT_EQ(Log(), LogEntry({" ++ TRACEBACK: 62"}));
}

TEST_F(ErrorTrapTest, DoorOpenErrorShowsItsMessageAndWaitsFifteenSeconds) {
  // Leaves 14 on 1 as the current colours, adapted from 15 on 0; the message on row 22 must still
  // appear in them.
  ShowOnRow(console, 18, 15, "Writing output file:  ECHOGRID.RPT");
  EXPECT_EQ(Trapped([&] { throw RuntimeError{71}; }), kExitFailure);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550}));
  EXPECT_TRUE(RowBlank(20));
  EXPECT_TRUE(RowBlank(21));
  EXPECT_EQ(TextColumn(22), 14);
  EXPECT_EQ(RowFrom(22, 14), "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER");
  EXPECT_EQ(ForegroundAt(22, 14), 14);  // the colours current at the error
  EXPECT_EQ(TextColumn(23), 12);
  EXPECT_EQ(RowFrom(23, 12), kFifteenSeconds);
  // On a colour display SetColours turns 7 on 0 into 11 on 1, so this pair shows that the line on
  // row 23 bypasses that adaptation.
  EXPECT_EQ(ForegroundAt(23, 12), 7);
  EXPECT_EQ(BackgroundAt(23, 12), 0);
  EXPECT_NEAR(Waited(), 15.0, 0.15);
  // The disk errors 70 to 72 write no log entry, unlike errors 9 and 62.
  EXPECT_EQ(Log(), "<none>");
}

TEST_F(ErrorTrapTest, DiskErrorMessages) {
  const struct {
    int error;
    const char* message;
  } cases[] = {{70, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},
               {72, "FAULTY FLOPPY DISK - PLEASE USE ANOTHER"}};
  for (const auto& c : cases) {
    // A trap ends its run, so each case needs a fresh one. It has no frame, which is why
    // TrimmedRow ends with the message itself.
    TestRun other;
    other.console.ErrorLogName = "ECHOGRID.ERR";
    EXPECT_EQ(other.EndStatus([&] { ErrorTrap(other.console, c.error); }), kExitFailure);
    EXPECT_EQ(other.TrimmedRow(22).substr(static_cast<size_t>(other.TextColumn(22) - 1)),
              c.message);
    EXPECT_EQ(other.TrimmedRow(23).substr(11), kFifteenSeconds);
    EXPECT_FALSE(other.files.Contents("ECHOGRID.ERR").has_value());
  }
}

TEST_F(ErrorTrapTest, ErrorAbove72AfterANoticeEndsWithAnEmptyRow22AndNoWait) {
  console.ErrorNotice = {NoticeKind::kErrorReading, "MAKEWILD.DAT"};
  ShowOnRow(console, 22, 15, "left over");
  // Makes "left over too" the current StatusText. With a notice set, that text must not come back
  // on row 22.
  ShowOnRow(console, 23, 15, "left over too");
  EXPECT_EQ(Trapped([&] { throw RuntimeError{75}; }), kExitFailure);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550}));
  EXPECT_EQ(RowFrom(20, 27), "ERROR reading MAKEWILD.DAT");
  EXPECT_TRUE(RowBlank(22));
  EXPECT_TRUE(RowBlank(23));
  EXPECT_EQ(console.screen.StatusText, "");
  // No pause at all means that TimedWait never entered its loop.
  EXPECT_EQ(clock.pauses, 0);
  EXPECT_EQ(Log(), "<none>");
}

// Without a notice, StatusText still holds the last progress text, and the trap shows it again on
// row 22: 34 characters from column 40 - 17 = 23.
TEST_F(ErrorTrapTest, ErrorAbove72WithoutANoticeShowsTheLastProgressTextOnRow22) {
  ShowOnRow(console, 18, 15, "Writing output file:  ECHOGRID.RPT");
  EXPECT_EQ(Trapped([&] { throw RuntimeError{99}; }), kExitFailure);
  EXPECT_TRUE(RowBlank(20));
  EXPECT_EQ(RowFrom(22, 23), "Writing output file:  ECHOGRID.RPT");
  EXPECT_TRUE(RowBlank(23));
  EXPECT_EQ(clock.pauses, 0);
  EXPECT_EQ(Log(), "<none>");
}

TEST_F(ErrorTrapTest, ECodeExitShowsTheCodeAndTheElementAndEndsAtOnce) {
  const struct {
    int16_t ecode, element;
    // A number that is not negative has a blank where a negative one has its sign, hence "error:
    // 258" but "error:-5".
    const char* shown;
  } cases[] = {{258, 12, "ECode error: 258, Element: 12"},
               {-5, 0, "ECode error:-5, Element: 0"},
               {339, -1, "ECode error: 339, Element:-1"}};
  for (const auto& c : cases) {
    TestRun other;
    other.console.ErrorLogName = "ECHOGRID.ERR";
    // Text on rows 21 and 23 has to be gone afterwards, so that the message on row 22 stands
    // alone.
    other.console.screen.text.SetCursor(21, 2);
    other.console.screen.text.Write("junk on 21");
    other.console.screen.text.SetCursor(23, 2);
    other.console.screen.text.Write("junk on 23");
    other.console.ECode = c.ecode;
    other.console.StoreElement = c.element;
    EXPECT_EQ(other.EndStatus([&] { ECodeExit(other.console, ""); }), kExitFailure);
    int column = other.TextColumn(22);
    EXPECT_EQ(other.TrimmedRow(22).substr(static_cast<size_t>(column - 1)), c.shown);
    // The same halving as in ShowCentred: 29 characters start in column 40 - 14 = 26.
    EXPECT_EQ(column, 40 - static_cast<int>(std::string(c.shown).size() / 2));
    EXPECT_EQ(other.TextColumn(21), 0);
    EXPECT_EQ(other.TextColumn(23), 0);
    EXPECT_TRUE(other.display.bells.empty());
    EXPECT_EQ(other.clock.pauses, 0);
    EXPECT_FALSE(other.files.Contents("ECHOGRID.ERR").has_value());
  }
}

TEST_F(ErrorTrapTest, StoreFailureLogsTheECodeWithoutABeep) {
  console.ECode = 10;
  EXPECT_EQ(EndStatus([&] { WriteErrorLog(console); }), kExitFailure);
  EXPECT_TRUE(display.bells.empty());
  // Two blanks stand before the code here, but only one before a traceback number.
  EXPECT_EQ(Log(), LogEntry({" ++ ECode:  10"}));
  EXPECT_EQ(RowFrom(22, 19), kWriteItDown);
  EXPECT_EQ(Row(23).substr(11, 57), kFiveSeconds);
  EXPECT_NEAR(Waited(), 5.0, 0.15);
}

TEST_F(ErrorTrapTest, LogEntryKeepsTheTimeLineFormat) {
  // One-digit values show the padding: month 1, day 2 and minute 0 become 01, 02 and 00, with the
  // month before the day.
  clock.now = LocalDateTime{1999, 1, 2, 23, 0, 59};
  console.ErrorNotice = {NoticeKind::kUnableToLocate, "x"};
  EndStatus([&] { ErrorTrap(console, 0); });
  EXPECT_NE(Log().find("\r\nError occurred at: 23:00:59 on 01-02-1999\r\n"), std::string::npos);
}

TEST_F(ErrorTrapTest, KeyDuringTheFiveSecondWaitEndsIt) {
  // The key arrives between two tenths and is noticed at the next change of the sample, near 1.3
  // seconds.
  keyboard.PressAt(start_ + 1.23);
  console.ErrorNotice = {NoticeKind::kUnableToLocate, "CONFDESC.DAT"};
  EXPECT_EQ(EndStatus([&] { ErrorTrap(console, 0); }), kExitFailure);
  EXPECT_NEAR(Waited(), 1.3, 0.1);
  EXPECT_EQ(keyboard.waiting(), 0);
}

TEST_F(ErrorTrapTest, KeyDuringTheFifteenSecondWaitEndsIt) {
  keyboard.PressAt(start_ + 0.5);
  EXPECT_EQ(Trapped([&] { throw RuntimeError{71}; }), kExitFailure);
  EXPECT_NEAR(Waited(), 0.5, 0.1);
}

TEST_F(ErrorTrapTest, TwoFailedRunsLeaveTwoEntries) {
  console.ErrorNotice = {NoticeKind::kUnableToLocate, "ECHOGRID.CFG"};
  EndStatus([&] { ErrorTrap(console, 0); });
  TestRun second;
  second.console.ErrorLogName = "ECHOGRID.ERR";
  // The second run has its own file system, so the first run's log is copied in. The new entry
  // must then follow the old one.
  second.files.AddFile("ECHOGRID.ERR", Log());
  second.console.ECode = 7;
  EXPECT_EQ(second.EndStatus([&] { WriteErrorLog(second.console); }), kExitFailure);
  EXPECT_EQ(second.files.Contents("ECHOGRID.ERR"),
            LogEntry({"Unable to locate ECHOGRID.CFG"}) + LogEntry({" ++ ECode:  7"}));
}

// Error 9 enters the trap, writing the log fails with error 61, and that enters the trap a second
// time. The second trap must not try the log again: it shows 61 in place of 9 and waits once, so
// the total stays near 5 seconds.
TEST_F(ErrorTrapTest, FullDiskWhileWritingTheLogEndsOnceWithoutLooping) {
  files.SetSpaceLeft(0);
  console.ErrorNotice = {NoticeKind::kErrorReading, "MAKEWILD.DAT"};
  EXPECT_EQ(Trapped([&] { throw RuntimeError{9}; }), kExitFailure);
  EXPECT_EQ(traps, 2);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550, 660, 550}));
  EXPECT_EQ(RowFrom(20, 27), "ERROR reading MAKEWILD.DAT");
  EXPECT_EQ(Row(21).substr(31, 17), " ++ TRACEBACK: 61");
  EXPECT_EQ(RowFrom(22, 26), "Unable to write ECHOGRID.ERR");
  EXPECT_EQ(Row(23).substr(11, 57), kFiveSeconds);
  EXPECT_NEAR(Waited(), 5.0, 0.15);
  EXPECT_EQ(console.text_files.open_count(), 0);
  // The flag must be down again although the write was left by an exception.
  EXPECT_FALSE(console.writing_log);
  EXPECT_TRUE(display.final_screen.has_value());
}

// The entry is one write: a disk with room for its first lines only takes none of it.
TEST_F(ErrorTrapTest, AnEntryThatDoesNotFitLeavesNoPartOfItInTheLog) {
  files.AddFile("ECHOGRID.ERR", "an old entry\r\n");
  // 60 bytes would hold the empty line and the first rule, but not the time line after them.
  files.SetSpaceLeft(60);
  console.ErrorNotice = {NoticeKind::kErrorReading, "MAKEWILD.DAT"};
  EXPECT_EQ(Trapped([&] { throw RuntimeError{9}; }), kExitFailure);
  EXPECT_EQ(RowFrom(22, 26), "Unable to write ECHOGRID.ERR");
  EXPECT_EQ(Log(), "an old entry\r\n");
}

TEST_F(ErrorTrapTest, StoreFailureOnAFullDiskEndsOnce) {
  files.FailWrite("ECHOGRID.ERR", ErrorKind::kDiskFull);
  console.ECode = 10;
  // The log is written directly here, so the failure leads to the first and only entry into
  // ErrorTrap.
  EXPECT_EQ(Trapped([&] { WriteErrorLog(console); }), kExitFailure);
  EXPECT_EQ(traps, 1);
  EXPECT_EQ(RowFrom(22, 26), "Unable to write ECHOGRID.ERR");
  EXPECT_EQ(Row(21).substr(31, 17), " ++ TRACEBACK: 61");
}

TEST_F(ErrorTrapTest, DeviceErrorWhileWritingTheLogTakesTheDiskErrorPath) {
  files.FailWrite("ECHOGRID.ERR", ErrorKind::kMediaError);
  console.ErrorNotice = {NoticeKind::kUnableToLocate, "TOMCAT.CFG"};
  EXPECT_EQ(Trapped([&] { ErrorTrap(console, 0); }), kExitFailure);
  // The first ErrorTrap call is the code itself and is not counted, yet it rings, so there are two
  // pairs of bells for one counted trap.
  EXPECT_EQ(traps, 1);
  EXPECT_EQ(display.bells, (std::vector<int>{660, 550, 660, 550}));
  // Row 20 still holds the notice of the first trap; the disk error path leaves it there.
  EXPECT_EQ(RowFrom(20, 27), "Unable to locate TOMCAT.CFG");
  EXPECT_EQ(RowFrom(22, 21), "FAULTY FLOPPY DISK - PLEASE USE ANOTHER");
  EXPECT_EQ(RowFrom(23, 12), kFifteenSeconds);
  EXPECT_NEAR(Waited(), 15.0, 0.15);
}

TEST_F(ErrorTrapTest, NormalEndResetsTheScreenAndSucceeds) {
  ShowOnRow(console, 18, 11, "Writing output file:  ECHOGRID.RPT");
  std::string row25 = Row(25);
  // A narrowed viewport has to be widened again by EndProgram, otherwise the final line feed could
  // not scroll the whole screen.
  console.screen.text.SetViewport(3, 10);
  // The live screen after the end, with its final line feed, is what this test reads.
  int status = -1;
  try {
    EndProgram(console);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, kExitSuccess);
  ASSERT_TRUE(display.final_screen.has_value());
  const TextScreen& shown = *display.final_screen;
  // final_screen is the state before the final line feed, with the cursor on the last row.
  // Afterwards the live cursor stands on row 25, column 1.
  EXPECT_EQ(shown.cursor_row(), 25);
  EXPECT_EQ(shown.cursor_column(), 79);
  EXPECT_EQ(shown.attribute(), 0x07);
  EXPECT_EQ(shown.RowText(25), row25);
  EXPECT_EQ(shown.RowText(18), Row(17));  // the screen scrolled by the final line feed
  EXPECT_EQ(Row(24), row25);
  EXPECT_EQ(console.screen.text.cursor_row(), 25);
  EXPECT_EQ(console.screen.text.cursor_column(), 1);
  EXPECT_TRUE(display.bells.empty());
  EXPECT_EQ(clock.pauses, 0);
  EXPECT_EQ(Log(), "<none>");
  EXPECT_FALSE(console.trapping);
}

TEST_F(ErrorTrapTest, EndClosesTheTextFiles) {
  files.AddFile("ECHOGRID.RPT", "");
  console.text_files.OpenOutput("ECHOGRID.RPT");
  EXPECT_EQ(EndStatus([&] { EndProgram(console); }), kExitSuccess);
  EXPECT_EQ(console.text_files.open_count(), 0);
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ErrorTrapTest, EndFollowsTheRowsTheDisplayOffersNow) {
  // SetUp drew 25 rows. A count below 2 becomes 24, so this shows that EndProgram asks the display
  // again instead of using the old size.
  display.info.rows = 1;
  EndStatus([&] { EndProgram(console); });
  ASSERT_TRUE(display.final_screen.has_value());
  EXPECT_EQ(console.screen.ScreenRows, 24);
  EXPECT_EQ(display.final_screen->cursor_row(), 24);
  EXPECT_EQ(display.final_screen->viewport_bottom(), 24);
}

TEST_F(ErrorTrapTest, UntrappedErrorIsShownAboveTheLastRowAndFails) {
  // A run without SetUp, as when an error comes before trapping is on. The 16 characters start in
  // column 32.
  TestRun early;
  EXPECT_EQ(early.EndStatus([&] { UntrappedError(early.console, 7); }), kExitFailure);
  EXPECT_EQ(early.TrimmedRow(24).substr(31), "Run-time error 7");
  EXPECT_EQ(early.TextColumn(24), 32);
  EXPECT_TRUE(early.display.final_screen.has_value());
  EXPECT_FALSE(early.files.Contents("ECHOGRID.ERR").has_value());
}

}  // namespace
}  // namespace echogrid
