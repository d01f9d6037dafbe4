#include "run/run_sequence.h"

#include <new>
#include <string>
#include <string_view>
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
#include "host/output_guard.h"
#include "host/runtime_error.h"
#include "hubs/tomcat.h"
#include "run/control_file.h"
#include "run/guarded_files.h"
#include "table/claims.h"
#include "table/conference_table.h"
#include "table/report.h"

namespace echogrid {
namespace {

std::string LocateMakewild(Run& run) {
  std::string name = "MAKEWILD.DAT";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = {};
  return name;
}

// An entry that names no file runs no reader; its one line says it was skipped.
void WalkEntryWithoutFile(Run& run, const HubEntry& entry) {
  DiagnoseEntryWithoutFile(run, entry);
  std::string line = kSkippingEntry + entry.line + kEntryEnd;
  ShowOnRow(run, kEntryRow, kDoneColour, line);
  TimedWait(run, 1);
}

// position: of the entry among the control file's entries, 0 for the first.
void WalkEntry(Run& run, ConferenceTable& table, ClaimsRecord* claims, const HubEntry& entry,
               int position) {
  if (entry.file_name.empty()) {
    WalkEntryWithoutFile(run, entry);
    return;
  }
  int16_t count = CountMatchingFiles(run, entry.file_name);
  bool processed = count == 1;
  if (!processed) DiagnoseSkippedEntry(run, entry, count);
  std::string line =
      (processed ? kProcessingEntry : kSkippingEntry) + entry.display_name + kEntryEnd;
  ShowOnRow(run, kEntryRow, kRunningColour, line);
  TimedWait(run, 1);
  if (processed) {
    // The claims name the file as the entry gives it, also when that holds a wildcard.
    if (claims != nullptr) {
      BeginEntryClaims(*claims, position + 1, KindName(entry.kind), entry.file_name);
    }
    HubEntry matched = entry;
    matched.file_name = NameOfMatch(run, entry.file_name);
    DispatchEntry(run, table, matched);
  }
  ShowOnRow(run, kEntryRow, kDoneColour, line);
  TimedWait(run, 1);
}

}  // namespace

void StartUp(Run& run, ConferenceTable& table, const ClaimsRecord* claims) {
  run.ErrorLogName = kLogName;
  GuardStartUpFiles(run, claims);  // before anything can fail and write the log
  ReserveConferenceTable(run, table);
  table.HubAssignedFlags.assign(kFlagCount, kFalse);
  table.CrossEchoFlags.assign(kFlagCount, kFalse);
}

void RunSteps(Run& run, ConferenceTable& table, ClaimsRecord* claims) {
  DrawFrame(run, {kTitleLine1, kTitleLine2, kTitleLine3});
  SwitchTrappingOn(run);
  run.DosVersion = QueryDosVersion(run);
  run.ShareFlag = run.DosVersion > 299 ? 64 : 0;
  std::string makewild = LocateMakewild(run);

  ShowOnRow(run, kMakewildRow, kRunningColour, kMakewildStep);
  ReadMakewildFile(run, makewild);
  ShowOnRow(run, kMakewildRow, kDoneColour, kMakewildStep);

  ShowOnRow(run, kConfdescRow, kRunningColour, kConfdescStep);
  ReadConfdescFile(run, table);
  ShowOnRow(run, kConfdescRow, kDoneColour, kConfdescStep);

  ShowOnRow(run, kControlFileRow, kRunningColour, kControlFileStep);
  std::vector<HubEntry> entries = ReadControlFile(run);
  ShowOnRow(run, kControlFileRow, kDoneColour, kControlFileStep);

  ReadTomcatNames(run, table);
  for (size_t position = 0; position < entries.size(); ++position) {
    WalkEntry(run, table, claims, entries[position], static_cast<int>(position));
  }

  ShowOnRow(run, kReportRow, kRunningColour, kReportStep);
  WriteReport(run, table);
  ShowOnRow(run, kReportRow, kDoneColour, kReportStep);
  EndProgram(run);
}

void ReleaseRun(ConferenceTable& table) { ReleaseConferenceTable(table); }

namespace {

// The status after an output of the run was written to its target (a file, or "-" for
// standard output): as it was when it was written; otherwise 1, and one line that names
// the output and says why it was not.
int OutputStatus(Run& run, std::string_view what, const std::string& target, const HostError& error,
                 const std::string& refusal, int status) {
  if (error.ok()) return status;
  if (target == "-") {
    Diagnose(run, StandardOutputFailure(what, error));
  } else {
    Diagnose(run, "cannot write " + std::string(what) + " to \"" + target +
                      "\": " + (refusal.empty() ? SystemErrorText(error) : "it " + refusal));
  }
  return kExitFailure;
}

// After the end of a run that wrote its report, its claims table when it was asked for.
int WithClaimsTable(Run& run, const ClaimsRecord* claims, int status) {
  if (claims == nullptr || run.failed) return status;
  std::string refusal;
  HostError error = WriteClaimsTable(*claims, run.host, run.output_guard, refusal);
  return OutputStatus(run, kClaimsTableWhat, claims->file_name, error, refusal, status);
}

}  // namespace

// A run-time error leaves the step under way; while trapping is on it enters ErrorTrap,
// afresh for every error, also for one raised inside the error path itself.
int RunProgram(Run& run, ClaimsRecord* claims) {
  ConferenceTable table;
  return RunProgram(run, table, claims);
}

int RunProgram(Run& run, ConferenceTable& table, ClaimsRecord* claims) {
  run.claims = claims;
  int pending_error = 0;
  for (;;) {
    try {
      if (pending_error == 0) {
        StartUp(run, table, claims);
        RunSteps(run, table, claims);
      } else {
        ErrorTrap(run, pending_error);
      }
    } catch (const ProgramEnd& end) {
      ReleaseRun(table);
      return WithClaimsTable(run, claims, end.status);
    } catch (const RuntimeError& error) {
      pending_error = error.number;
      run.failed_file = error.file;
      run.host_error = error.host_error;
      run.refusal = error.refusal;
    } catch (const std::bad_alloc&) {
      pending_error = kOutOfMemory;
      run.failed_file.clear();
      run.host_error = kNoError;
      run.refusal.clear();
    }
    if (!run.trapping) {
      try {
        UntrappedError(run, pending_error);
      } catch (const ProgramEnd& end) {
        ReleaseRun(table);
        return end.status;
      }
    }
  }
}

}  // namespace echogrid
