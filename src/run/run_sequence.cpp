#include "run/run_sequence.h"

#include <new>
#include <string>
#include <vector>

#include "base/screen_layout.h"
#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "console/diagnostics.h"
#include "console/error_trap.h"
#include "console/status_screen.h"
#include "files/data_file_locator.h"
#include "files/file_services.h"
#include "host/host_error.h"
#include "host/runtime_error.h"
#include "hubs/tomcat.h"
#include "run/control_file.h"
#include "run/guarded_files.h"
#include "table/claims.h"
#include "table/conference_table.h"
#include "table/report.h"

namespace echogrid {
namespace {

std::string LocateMakewild(Console& console) {
  std::string name = "MAKEWILD.DAT";
  DataFileLocator(console, name, LocatorForm::kRequired);
  console.ErrorNotice = {};
  return name;
}

// An entry that names no file runs no reader; its one line says it was skipped.
void WalkEntryWithoutFile(Console& console, const HubEntry& entry) {
  DiagnoseEntryWithoutFile(console, entry);
  std::string line = kSkippingEntry + entry.line + kEntryEnd;
  ShowOnRow(console, kEntryRow, kDoneColour, line);
  TimedWait(console, 1);
}

// position: of the entry among the control file's entries, 0 for the first.
void WalkEntry(Console& console, const Run& run, ConferenceTable& table, ClaimsRecord* claims,
               const HubEntry& entry, int position) {
  if (entry.file_name.empty()) {
    WalkEntryWithoutFile(console, entry);
    return;
  }
  int16_t count = CountMatchingFiles(console, entry.file_name);
  bool processed = count == 1;
  if (!processed) DiagnoseSkippedEntry(console, entry, count);
  std::string line =
      (processed ? kProcessingEntry : kSkippingEntry) + entry.display_name + kEntryEnd;
  ShowOnRow(console, kEntryRow, kRunningColour, line);
  TimedWait(console, 1);
  if (processed) {
    // The claims name the file as the entry gives it, also when that holds a wildcard.
    if (claims != nullptr) {
      BeginEntryClaims(*claims, position + 1, KindName(entry.kind), entry.file_name);
    }
    HubEntry matched = entry;
    matched.file_name = NameOfMatch(console, entry.file_name);
    DiagnoseSwitchInRemark(console, entry);
    console.diagnostics.passed_over.reset();
    DispatchEntry(console, run, table, matched);
    DiagnosePassedOver(console, entry, run.MaxConference);
  }
  ShowOnRow(console, kEntryRow, kDoneColour, line);
  TimedWait(console, 1);
}

}  // namespace

void StartUp(Console& console, Run& run, ConferenceTable& table, const ClaimsRecord* claims) {
  console.ErrorLogName = kLogName;
  GuardStartUpFiles(console, claims);  // before anything can fail and write the log
  ReserveConferenceTable(console, table, run.MemoryPoolSize);
  table.HubAssignedFlags.assign(kFlagCount, kFalse);
  table.CrossEchoFlags.assign(kFlagCount, kFalse);
}

void RunSteps(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims) {
  DrawFrame(console, {kTitleLine1, kTitleLine2, kTitleLine3});
  SwitchTrappingOn(console);
  run.DosVersion = QueryDosVersion();
  run.ShareFlag = run.DosVersion > 299 ? 64 : 0;
  std::string makewild = LocateMakewild(console);

  ShowOnRow(console, kMakewildRow, kRunningColour, kMakewildStep);
  ReadMakewildFile(console, run, makewild);
  ShowOnRow(console, kMakewildRow, kDoneColour, kMakewildStep);

  ShowOnRow(console, kConfdescRow, kRunningColour, kConfdescStep);
  ReadConfdescFile(console, run, table);
  ShowOnRow(console, kConfdescRow, kDoneColour, kConfdescStep);

  ShowOnRow(console, kControlFileRow, kRunningColour, kControlFileStep);
  std::vector<HubEntry> entries = ReadControlFile(console);
  ShowOnRow(console, kControlFileRow, kDoneColour, kControlFileStep);

  ReadTomcatNames(console, table, run.MaxConference);
  for (size_t position = 0; position < entries.size(); ++position) {
    WalkEntry(console, run, table, claims, entries[position], static_cast<int>(position));
  }

  ShowOnRow(console, kReportRow, kRunningColour, kReportStep);
  WriteReport(console, table, run.BbsName, run.MaxConference);
  ShowOnRow(console, kReportRow, kDoneColour, kReportStep);
  EndProgram(console);
}

void ReleaseRun(ConferenceTable& table) { ReleaseConferenceTable(table); }

namespace {

// After the end of a run that wrote its report, its claims table when it was asked for;
// a table that cannot be written is said on standard error and makes the status 1.
int WithClaimsTable(Console& console, const ClaimsRecord* claims, int status) {
  if (claims == nullptr || console.failed) return status;
  std::string refusal;
  HostError error = WriteClaimsTable(*claims, console.host, console.output_guard, refusal);
  if (error.ok()) return status;
  Diagnose(console, DiagnosticKind::kFailure,
           "cannot write the claims table to \"" + claims->file_name +
               "\": " + (refusal.empty() ? SystemErrorText(error) : "it " + refusal));
  return kExitFailure;
}

}  // namespace

// A run-time error leaves the step under way; while trapping is on it enters ErrorTrap,
// afresh for every error, also for one raised inside the error path itself.
int RunProgram(Console& console, ClaimsRecord* claims) {
  Run run;
  ConferenceTable table;
  return RunProgram(console, run, table, claims);
}

int RunProgram(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims) {
  run.claims = claims;
  int pending_error = 0;
  for (;;) {
    try {
      if (pending_error == 0) {
        StartUp(console, run, table, claims);
        RunSteps(console, run, table, claims);
      } else {
        ErrorTrap(console, pending_error);
      }
    } catch (const ProgramEnd& end) {
      ReleaseRun(table);
      return WithClaimsTable(console, claims, end.status);
    } catch (const RuntimeError& error) {
      pending_error = error.number;
      console.failed_file = error.file;
      console.host_error = error.host_error;
      console.refusal = error.refusal;
    } catch (const std::bad_alloc&) {
      pending_error = kOutOfMemory;
      console.failed_file.clear();
      console.host_error = kNoError;
      console.refusal.clear();
    }
    if (!console.trapping) {
      try {
        UntrappedError(console, pending_error);
      } catch (const ProgramEnd& end) {
        ReleaseRun(table);
        return end.status;
      }
    }
  }
}

}  // namespace echogrid
