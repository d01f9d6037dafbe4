#include "run/run_sequence.h"

#include <new>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "console/error_trap.h"
#include "console/status_screen.h"
#include "files/file_services.h"
#include "host/runtime_error.h"
#include "hubs/tomcat.h"
#include "run/control_file.h"
#include "files/data_file_locator.h"
#include "table/conference_table.h"
#include "table/report.h"
#include "table/string_table.h"

namespace echogrid {
namespace {

constexpr int16_t kRunning = 15;
constexpr int16_t kDone = 11;
constexpr char kProcessing[] = "    Processing file: ";
constexpr char kSkipping[] = "     Skipping  file: ";

void DrawTitleBlock(Run& run) {
  run.screen.TitleLines = {kTitleLine1, " Conference and mail-network hub cross reference ",
                           " Written by the ECHOGRID developers "};
  DrawFrame(run);
}

std::string LocateMakewild(Run& run) {
  std::string name = "MAKEWILD.DAT";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = "";
  return name;
}

void WaitOneSecond(Run& run) {
  run.screen.WaitTime = 1;
  TimedWait(run);
}

// An entry that names no file runs no reader; its one line says it was skipped.
void WalkEntryWithoutFile(Run& run, int position) {
  ShowOnRow(run, 16, kDone, kSkipping + run.ControlEntries[position] + "    ");
  WaitOneSecond(run);
}

void WalkEntry(Run& run, int position) {
  if (!TakeEntryApart(run, position)) {
    WalkEntryWithoutFile(run, position);
    return;
  }
  bool processed = CountMatchingFiles(run, run.HubFileName) == 1;
  std::string line = (processed ? kProcessing : kSkipping) + run.HubDisplayName + "    ";
  ShowOnRow(run, 16, kRunning, line);
  WaitOneSecond(run);
  if (processed) DispatchEntry(run, position);
  ShowOnRow(run, 16, kDone, line);
  WaitOneSecond(run);
}

}  // namespace

void StartUp(Run& run) {
  run.ErrorLogName = "ECHOGRID.ERR";
  run.ControlEntries.fill("");
  run.ControlEntryCount = 0;
  ReserveConferenceTable(run);
  run.HubAssignedFlags.assign(kFlagCount, kFalse);
  run.CrossEchoFlags.assign(kFlagCount, kFalse);
}

void RunSteps(Run& run) {
  DrawTitleBlock(run);
  SwitchTrappingOn(run);
  run.DosVersion = QueryDosVersion(run);
  run.ShareFlag = run.DosVersion > 299 ? 64 : 0;
  std::string makewild = LocateMakewild(run);

  ShowOnRow(run, 8, kRunning, "Reading MAKEWILD.DAT info");
  ReadMakewildFile(run, makewild);
  ShowOnRow(run, 8, kDone, "Reading MAKEWILD.DAT info");

  ShowOnRow(run, 10, kRunning, "Reading CONFDESC.DAT info");
  ReadConfdescFile(run);
  ShowOnRow(run, 10, kDone, "Reading CONFDESC.DAT info");

  ShowOnRow(run, 12, kRunning, "Reading ECHOGRID.CFG info");
  ReadControlFile(run);
  ShowOnRow(run, 12, kDone, "Reading ECHOGRID.CFG info");

  ReadTomcatNames(run);
  for (int position = 0; position < run.ControlEntryCount; ++position) {
    WalkEntry(run, position);
  }

  ShowOnRow(run, 18, kRunning, "Writing output file:  ECHOGRID.RPT");
  WriteReport(run);
  ShowOnRow(run, 18, kDone, "Writing output file:  ECHOGRID.RPT");
  EndProgram(run);
}

void ReleaseRun(Run& run) {
  if (run.TableNumber > 0) TableRelease(run.store, run.TableNumber);
  if (run.DataHandle != 0) CloseHandle(run, run.DataHandle);
  run.DataHandle = 0;
}

// A run-time error leaves the step under way; while trapping is on it enters ErrorTrap,
// afresh for every error, also for one raised inside the error path itself.
int RunProgram(Run& run) {
  int pending_error = 0;
  for (;;) {
    try {
      if (pending_error == 0) {
        StartUp(run);
        RunSteps(run);
      } else {
        ErrorTrap(run, pending_error);
      }
    } catch (const ProgramEnd& end) {
      ReleaseRun(run);
      return end.status;
    } catch (const RuntimeError& error) {
      pending_error = error.number;
    } catch (const std::bad_alloc&) {
      pending_error = kOutOfMemory;
    }
    if (!run.trapping) {
      try {
        UntrappedError(run, pending_error);
      } catch (const ProgramEnd& end) {
        ReleaseRun(run);
        return end.status;
      }
    }
  }
}

}  // namespace echogrid
