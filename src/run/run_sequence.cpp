#include "run/run_sequence.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>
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
#include "run/grid_page.h"
#include "run/grid_page_text.h"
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

// The entry as the page lists it until its walk says how it went; null without a page.
PageEntry* ListEntry(GridPageRecord* page, const HubEntry& entry, int position) {
  if (page == nullptr) return nullptr;
  PageEntry listed;
  listed.position = position + 1;
  listed.line_number = entry.line_number;
  listed.kind = KindName(entry.kind);
  listed.name = entry.file_name;
  page->entries.push_back(std::move(listed));
  return &page->entries.back();
}

// An entry that names no file runs no reader; its one line says it was skipped.
void WalkEntryWithoutFile(Console& console, const HubEntry& entry) {
  DiagnoseEntryWithoutFile(console, entry);
  std::string line = kSkippingEntry + entry.line + kEntryEnd;
  ShowOnRow(console, kEntryRow, kDoneColour, line);
  TimedWait(console, 1);
}

// position: of the entry among the control file's entries, 0 for the first.
void WalkFileEntry(Console& console, const Run& run, ConferenceTable& table, ClaimsRecord* claims,
                   PageEntry* listed, const HubEntry& entry, int position) {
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
    if (listed != nullptr) {
      listed->processed = true;
      listed->located = matched.file_name;
    }
    DiagnoseSwitchInRemark(console, entry);
    console.diagnostics.passed_over.reset();
    DispatchEntry(console, run, table, matched);
    DiagnosePassedOver(console, entry, run.MaxConference);
  }
  ShowOnRow(console, kEntryRow, kDoneColour, line);
  TimedWait(console, 1);
}

// The page's entry, when there is one, takes the lines said on the entry as its warnings.
void WalkEntry(Console& console, const Run& run, ConferenceTable& table, ClaimsRecord* claims,
               PageEntry* listed, const HubEntry& entry, int position) {
  std::vector<std::string>& said = console.diagnostics.entry_lines;
  said.clear();
  if (entry.file_name.empty()) {
    WalkEntryWithoutFile(console, entry);
  } else {
    WalkFileEntry(console, run, table, claims, listed, entry, position);
  }
  if (listed != nullptr) listed->warnings = std::move(said);
  said.clear();
}

}  // namespace

void StartUp(Console& console, Run& run, ConferenceTable& table, const ClaimsRecord* claims,
             const GridPageRecord* page) {
  console.ErrorLogName = kLogName;
  GuardStartUpFiles(console, claims, page);  // before anything can fail and write the log
  ReserveConferenceTable(console, table, run.MemoryPoolSize);
  table.HubAssignedFlags.assign(kFlagCount, kFalse);
  table.CrossEchoFlags.assign(kFlagCount, kFalse);
}

void RunSteps(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims,
              GridPageRecord* page) {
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
    int at = static_cast<int>(position);
    WalkEntry(console, run, table, claims, ListEntry(page, entries[position], at),
              entries[position], at);
  }

  ShowOnRow(console, kReportRow, kRunningColour, kReportStep);
  WriteReport(console, table, run.BbsName, run.MaxConference,
              page != nullptr ? &page->lines : nullptr);
  ShowOnRow(console, kReportRow, kDoneColour, kReportStep);
  EndProgram(console);
}

void ReleaseRun(ConferenceTable& table) { ReleaseConferenceTable(table); }

namespace {

// The status after an output of the run was written to its target (a file, or "-" for
// standard output): as it was when it was written; otherwise 1, and one line that names
// the output and says why it was not.
int OutputStatus(Console& console, std::string_view what, const std::string& target,
                 const HostError& error, const std::string& refusal, int status) {
  if (error.ok()) return status;
  if (target == "-") {
    Diagnose(console, DiagnosticKind::kFailure, StandardOutputFailure(what, error));
  } else {
    Diagnose(console, DiagnosticKind::kFailure,
             "cannot write " + std::string(what) + " to \"" + target +
                 "\": " + (refusal.empty() ? SystemErrorText(error) : "it " + refusal));
  }
  return kExitFailure;
}

// After the end of a run that wrote its report, its claims table when it was asked for.
int WithClaimsTable(Console& console, const ClaimsRecord* claims, int status) {
  if (claims == nullptr || claims->file_name.empty() || console.failed) return status;
  std::string refusal;
  HostError error = WriteClaimsTable(*claims, console.host, console.output_guard, refusal);
  return OutputStatus(console, kClaimsTableWhat, claims->file_name, error, refusal, status);
}

// After the claims table, the grid page when it was asked for, in the same way.
int WithGridPage(Console& console, const Run& run, const ClaimsRecord* claims,
                 const GridPageRecord* page, int status) {
  if (page == nullptr || console.failed) return status;
  std::string refusal;
  HostError error =
      WriteGridPage(*page, claims, run.BbsName, console.host, console.output_guard, refusal);
  return OutputStatus(console, kGridPageWhat, page->file_name, error, refusal, status);
}

}  // namespace

// A run-time error leaves the step under way; while trapping is on it enters ErrorTrap,
// afresh for every error, also for one raised inside the error path itself.
int RunProgram(Console& console, ClaimsRecord* claims, GridPageRecord* page) {
  Run run;
  ConferenceTable table;
  return RunProgram(console, run, table, claims, page);
}

int RunProgram(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims,
               GridPageRecord* page) {
  run.claims = claims;
  if (page != nullptr) page->time = RunTime(console.host);
  int pending_error = 0;
  for (;;) {
    try {
      if (pending_error == 0) {
        StartUp(console, run, table, claims, page);
        RunSteps(console, run, table, claims, page);
      } else {
        ErrorTrap(console, pending_error);
      }
    } catch (const ProgramEnd& end) {
      ReleaseRun(table);
      return WithGridPage(console, run, claims, page, WithClaimsTable(console, claims, end.status));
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
