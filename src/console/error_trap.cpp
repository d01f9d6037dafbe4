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
constexpr char kFiveSecondLine[] = " Program will terminate in 5 seconds - or strike any key ";
constexpr char kFifteenSecondLine[] = "Program will terminate in 15 seconds - or strike any key";
constexpr std::string_view kFinalScreenWhat = "the final screen";

// A number as it stands in a message: one blank before it unless it is negative.
std::string NumberText(int number) {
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
  return "Error occurred at: " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" +
         TwoDigits(now.second) + " on " + TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" +
         year;
}

// The text on the row, centred, in the current colours.
void ShowText(Run& run, int row, const std::string& text) {
  run.screen.text.SetCursor(row, 1);
  ShowCentred(run, text);
}

void AppendLogEntry(Run& run) {
  std::vector<std::string> entry = {"", kLogRule, TimeLine(run.host.clock.Now())};
  if (run.ErrorNumber > 0) entry.push_back(TracebackLine(run.ErrorNumber));
  if (run.ECode > 0) entry.push_back(" ++ ECode: " + NumberText(run.ECode));
  if (!run.TrapNotice.empty()) entry.push_back(ScreenWords(run.TrapNotice));
  entry.push_back(kLogRule);
  TextFiles& files = run.text_files;
  int log = files.OpenAppend(run.ErrorLogName, run.output_guard, kLogWhat);
  files.WriteLines(log, entry);
  files.Close(log);
}

// The log entry could not be written: the error is shown, and the program ends without a
// second attempt, which would only fail the same way.
[[noreturn]] void LogWriteFailed(Run& run) {
  run.writing_log = false;
  run.text_files.CloseAll();
  if (run.ErrorNumber > 0) ShowText(run, kTracebackRow, TracebackLine(run.ErrorNumber));
  ShowText(run, kMessageRow, "Unable to write " + run.ErrorLogName);
  ShowText(run, kCountdownRow, kFiveSecondLine);
  TimedWait(run, 5);
  EndProgram(run);
}

const char* DiskErrorMessage(int error_number) {
  switch (error_number) {
    case kPermissionDenied:
      return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
    case kDiskNotReady:
      return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
    case kDiskMediaError:
      return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
    default:
      return nullptr;
  }
}

}  // namespace

void SwitchTrappingOn(Run& run) { run.trapping = true; }

void ErrorTrap(Run& run, int error_number) {
  run.failed = true;
  ClearRows(run, kNoticeRow, kCountdownRow);
  run.screen.text.SetCursor(kNoticeRow, 1);
  Beep(run, 660);
  Beep(run, 550);
  run.ErrorNumber = static_cast<int16_t>(error_number);
  if (run.TrapNotice.empty()) run.TrapNotice = run.ErrorNotice;
  DiagnoseFailure(run, Failure::kTrap);
  if (!run.TrapNotice.empty()) {
    ShowText(run, kNoticeRow, ScreenWords(run.TrapNotice));
    run.screen.StatusText = "";
  }
  if (run.ErrorNumber >= kPermissionDenied) DiskErrorExit(run);
  if (run.writing_log) LogWriteFailed(run);
  run.text_files.CloseAll();
  if (run.ErrorNumber == 0) WriteErrorLog(run);
  ShowText(run, kTracebackRow, TracebackLine(run.ErrorNumber));
  WriteErrorLog(run);
}

void WriteErrorLog(Run& run) {
  if (!run.failed) DiagnoseFailure(run, Failure::kStore);
  run.failed = true;
  run.text_files.CloseAll();
  run.writing_log = true;
  AppendLogEntry(run);
  run.writing_log = false;
  run.text_files.CloseAll();
  ClearRows(run, kMessageRow, kCountdownRow);
  ShowText(run, kMessageRow, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  run.text_files.CloseAll();
  ShowText(run, kCountdownRow, kFiveSecondLine);
  TimedWait(run, 5);
  EndProgram(run);
}

void DiskErrorExit(Run& run) {
  run.failed = true;
  run.writing_log = false;
  const char* message = DiskErrorMessage(run.ErrorNumber);
  ClearRows(run, kMessageRow, kCountdownRow);
  // Without a message of its own the error shows again the text shown last.
  ShowText(run, kMessageRow, message != nullptr ? message : run.screen.StatusText);
  if (message != nullptr) {
    run.screen.text.SetColours(kPlainForeground, kPlainBackground);
    run.text_files.CloseAll();
    ShowText(run, kCountdownRow, kFifteenSecondLine);
    TimedWait(run, 15);
  }
  EndProgram(run);
}

void ECodeExit(Run& run, const std::string& record_file) {
  run.failed = true;
  DiagnoseECode(run, record_file);
  ClearRows(run, kTracebackRow, kCountdownRow);
  std::string message = run.screen.StatusText;  // without an ECode, the text shown last
  if (run.ECode != 0) {
    message = "ECode error:" + NumberText(run.ECode) + ", Element:" + NumberText(run.StoreElement);
  }
  ShowText(run, kMessageRow, message);
  EndProgram(run);
}

void EndProgram(Run& run) {
  run.trapping = false;
  run.text_files.CloseAll();
  QueryDisplay(run);
  TextScreen& text = run.screen.text;
  text.LiftViewport();
  text.SetCursor(run.screen.ScreenRows, 79);
  text.SetColours(kPlainForeground, kPlainBackground);
  HostError printed = kNoError;
  if (run.screen.interactive || !run.screen.output_taken) printed = run.host.display.Finish(text);
  text.LineFeed();
  if (!printed.ok()) Diagnose(run, StandardOutputFailure(kFinalScreenWhat, printed));
  throw ProgramEnd{run.failed || !printed.ok() ? kExitFailure : kExitSuccess};
}

void UntrappedError(Run& run, int error_number) {
  run.failed = true;
  DiagnoseUntrapped(run, error_number);
  QueryDisplay(run);
  ShowText(run, run.screen.ScreenRows - 1, "Run-time error" + NumberText(error_number));
  EndProgram(run);
}

}  // namespace echogrid
