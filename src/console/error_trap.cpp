/*
 * Brings the run to its end, after a failure or without one. ErrorTrap records the failure,
 * reports it and picks the way out: the disk error messages, the exit for a log that cannot be
 * written, or the log entry. These ways meet in EndProgram, which resets the screen and throws
 * ProgramEnd. Two flags in Console steer this: failed decides the exit status and keeps
 * WriteErrorLog from reporting twice, and writing_log tells a re-entered ErrorTrap that the log
 * itself failed.
 */
#include "console/error_trap.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/notice.h"
#include "base/screen_layout.h"
#include "console/diagnostics.h"
#include "console/status_screen.h"
#include "host/runtime_error.h"

namespace echogrid {

namespace {

constexpr char kLogRule[] = "-----------------------";
// The seconds in these two lines are plain text and must agree with the numbers given to
// TimedWait.
constexpr char kFiveSecondLine[] = " Program will terminate in 5 seconds - or strike any key ";
constexpr char kFifteenSecondLine[] = "Program will terminate in 15 seconds - or strike any key";

// A number as it stands in a message: one blank before it unless it is negative.
std::string NumberText(int number) {
  // 70 gives " 70" and -1 gives "-1".
  return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

std::string TracebackLine(int error_number) { return " ++ TRACEBACK:" + NumberText(error_number); }

std::string TwoDigits(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", value);
  return digits;
}

std::string TimeLine(const LocalDateTime& now) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", now.year);
  // The month stands before the day: month 3 and day 7 read "03-07".
  return "Error occurred at: " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" +
         TwoDigits(now.second) + " on " + TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" +
         year;
}

// The text on the row, centred, in the current colours.
void ShowText(Console& console, int row, const std::string& text) {
  // ShowCentred also records the text in StatusText, so whatever is shown here becomes the text
  // that a later error without a message repeats.
  console.screen.text.SetCursor(row, 1);
  ShowCentred(console, text);
}

void AppendLogEntry(Console& console) {
  // The empty first line sets the entry apart from the one before it in the log.
  std::vector<std::string> entry = {"", kLogRule, TimeLine(console.host.clock.Now())};
  // Zero means that there was no such error, so its line is left out.
  if (console.ErrorNumber > 0) entry.push_back(TracebackLine(console.ErrorNumber));
  if (console.ECode > 0) entry.push_back(" ++ ECode: " + NumberText(console.ECode));
  if (!console.TrapNotice.empty()) entry.push_back(ScreenWords(console.TrapNotice));
  entry.push_back(kLogRule);
  TextFiles& files = console.text_files;
  int log = files.OpenAppend(console.ErrorLogName, console.output_guard, kLogWhat);
  files.WriteLines(log, entry);
  files.Close(log);
}

// The log entry could not be written: the error is shown, and the program ends without a
// second attempt, which would only fail the same way.
[[noreturn]] void LogWriteFailed(Console& console) {
  console.writing_log = false;
  console.text_files.CloseAll();
  if (console.ErrorNumber > 0) ShowText(console, kTracebackRow, TracebackLine(console.ErrorNumber));
  ShowText(console, kMessageRow, "Unable to write " + console.ErrorLogName);
  ShowText(console, kCountdownRow, kFiveSecondLine);
  TimedWait(console, 5);
  EndProgram(console);
}

const char* DiskErrorMessage(int error_number) {
  switch (error_number) {
    case kPermissionDenied:
      return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
    case kDiskNotReady:
      return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
    case kDiskMediaError:
      return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
    // Tells DiskErrorExit to repeat StatusText and to end without the wait.
    default:
      return nullptr;
  }
}

}  // namespace

void SwitchTrappingOn(Console& console) { console.trapping = true; }

void ErrorTrap(Console& console, int error_number) {
  console.failed = true;
  ClearRows(console, kNoticeRow, kCountdownRow);
  console.screen.text.SetCursor(kNoticeRow, 1);
  Beep(console, 660);
  Beep(console, 550);
  console.ErrorNumber = static_cast<int16_t>(error_number);
  // A notice that is already set stays, so a failure while the log is written does not replace the
  // notice of the first one. DiagnoseFailure reads both ErrorNumber and TrapNotice, so it has to
  // follow these two lines.
  if (console.TrapNotice.empty()) console.TrapNotice = console.ErrorNotice;
  DiagnoseFailure(console, Failure::kTrap);
  if (!console.TrapNotice.empty()) {
    ShowText(console, kNoticeRow, ScreenWords(console.TrapNotice));
    // ShowText has just stored the notice here; cleared, it is not shown a second time on the
    // message row by DiskErrorExit.
    console.screen.StatusText = "";
  }
  // Checked before writing_log, so a disk error while the log is appended gets the disk message
  // and not "Unable to write".
  if (console.ErrorNumber >= kPermissionDenied) DiskErrorExit(console);
  if (console.writing_log) LogWriteFailed(console);
  console.text_files.CloseAll();
  // WriteErrorLog does not return, so the traceback row below is shown only for a real error
  // number.
  if (console.ErrorNumber == 0) WriteErrorLog(console);
  ShowText(console, kTracebackRow, TracebackLine(console.ErrorNumber));
  WriteErrorLog(console);
}

void WriteErrorLog(Console& console) {
  // On the way through ErrorTrap failed is already set and the diagnostic has been sent; it is
  // still unset when the conference table enters here directly.
  if (!console.failed) DiagnoseFailure(console, Failure::kStore);
  console.failed = true;
  console.text_files.CloseAll();
  // Set just around the append: a run-time error inside it re-enters ErrorTrap, which then goes to
  // LogWriteFailed instead of trying the log again.
  console.writing_log = true;
  AppendLogEntry(console);
  console.writing_log = false;
  console.text_files.CloseAll();
  ClearRows(console, kMessageRow, kCountdownRow);
  ShowText(console, kMessageRow, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  console.text_files.CloseAll();
  ShowText(console, kCountdownRow, kFiveSecondLine);
  TimedWait(console, 5);
  EndProgram(console);
}

void DiskErrorExit(Console& console) {
  console.failed = true;
  console.writing_log = false;
  const char* message = DiskErrorMessage(console.ErrorNumber);
  ClearRows(console, kMessageRow, kCountdownRow);
  // Without a message of its own the error shows again the text shown last.
  ShowText(console, kMessageRow, message != nullptr ? message : console.screen.StatusText);
  if (message != nullptr) {
    console.screen.text.SetColours(kPlainForeground, kPlainBackground);
    console.text_files.CloseAll();
    ShowText(console, kCountdownRow, kFifteenSecondLine);
    TimedWait(console, 15);
  }
  EndProgram(console);
}

void ECodeExit(Console& console, const std::string& record_file) {
  console.failed = true;
  DiagnoseECode(console, record_file);
  ClearRows(console, kTracebackRow, kCountdownRow);
  // With ECode 5 and element 7 the message becomes "ECode error: 5, Element: 7".
  std::string message = console.screen.StatusText;  // without an ECode, the text shown last
  if (console.ECode != 0) {
    message = "ECode error:" + NumberText(console.ECode) +
              ", Element:" + NumberText(console.StoreElement);
  }
  ShowText(console, kMessageRow, message);
  EndProgram(console);
}

void EndProgram(Console& console) {
  // Switched off first, so an error during the steps below does not start ErrorTrap again.
  console.trapping = false;
  console.text_files.CloseAll();
  // Refreshes ScreenRows before the cursor is placed by it.
  QueryDisplay(console);
  TextScreen& text = console.screen.text;
  text.LiftViewport();
  text.SetCursor(console.screen.ScreenRows, 79);
  text.SetColours(kPlainForeground, kPlainBackground);
  DiagnoseLinesLeftOut(console);
  // The final screen is held back in one case only: a headless run whose standard output carries
  // other output.
  if (console.screen.interactive || !console.screen.output_taken) console.host.display.Finish(text);
  text.LineFeed();
  throw ProgramEnd{console.failed ? kExitFailure : kExitSuccess};
}

void UntrappedError(Console& console, int error_number) {
  console.failed = true;
  DiagnoseUntrapped(console, error_number);
  // The status screen may not have set ScreenRows yet; from its initial 0 the row below would be
  // -1. With 25 rows the message stands on row 24, above the row where EndProgram puts the cursor.
  QueryDisplay(console);
  ShowText(console, console.screen.ScreenRows - 1, "Run-time error" + NumberText(error_number));
  EndProgram(console);
}

}  // namespace echogrid
