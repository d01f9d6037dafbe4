#include "run/run_sequence.h"

#include <new>
#include <string>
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

std::string LocateMakewild(Run& run) {
  std::string name = "MAKEWILD.DAT";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = {};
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

void NoteWarning(PageEntry* listed, std::string why) {
  if (listed != nullptr) listed->warnings.push_back(Printable(std::move(why)));
}

// An entry that names no file runs no reader; its one line says it was skipped.
void WalkEntryWithoutFile(Run& run, const HubEntry& entry, PageEntry* listed) {
  NoteWarning(listed, DiagnoseEntryWithoutFile(run, entry));
  std::string line = kSkippingEntry + entry.line + kEntryEnd;
  ShowOnRow(run, kEntryRow, kDoneColour, line);
  TimedWait(run, 1);
}

// position: of the entry among the control file's entries, 0 for the first.
void WalkEntry(Run& run, ConferenceTable& table, ClaimsRecord* claims, PageEntry* listed,
               const HubEntry& entry, int position) {
  if (entry.file_name.empty()) {
    WalkEntryWithoutFile(run, entry, listed);
    return;
  }
  int16_t count = CountMatchingFiles(run, entry.file_name);
  bool processed = count == 1;
  if (!processed) NoteWarning(listed, DiagnoseSkippedEntry(run, entry, count));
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
    if (listed != nullptr) {
      listed->processed = true;
      listed->located = matched.file_name;
    }
    DispatchEntry(run, table, matched);
  }
  ShowOnRow(run, kEntryRow, kDoneColour, line);
  TimedWait(run, 1);
}

}  // namespace

void StartUp(Run& run, ConferenceTable& table, const ClaimsRecord* claims,
             const GridPageRecord* page) {
  run.ErrorLogName = kLogName;
  GuardStartUpFiles(run, claims, page);  // before anything can fail and write the log
  ReserveConferenceTable(run, table);
  table.HubAssignedFlags.assign(kFlagCount, kFalse);
  table.CrossEchoFlags.assign(kFlagCount, kFalse);
}

void RunSteps(Run& run, ConferenceTable& table, ClaimsRecord* claims, GridPageRecord* page) {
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
    int at = static_cast<int>(position);
    WalkEntry(run, table, claims, ListEntry(page, entries[position], at), entries[position], at);
  }

  ShowOnRow(run, kReportRow, kRunningColour, kReportStep);
  WriteReport(run, table, page != nullptr ? &page->lines : nullptr);
  ShowOnRow(run, kReportRow, kDoneColour, kReportStep);
  EndProgram(run);
}

void ReleaseRun(ConferenceTable& table) { ReleaseConferenceTable(table); }

namespace {

// After the end of a run that wrote its report, its claims table when it was asked for;
// a table that cannot be written is said on standard error and makes the status 1.
int WithClaimsTable(Run& run, const ClaimsRecord* claims, int status) {
  if (claims == nullptr || claims->file_name.empty() || run.failed) return status;
  std::string refusal;
  HostError error = WriteClaimsTable(*claims, run.host, run.output_guard, refusal);
  if (error.ok()) return status;
  Diagnose(run, "cannot write the claims table to \"" + claims->file_name +
                    "\": " + (refusal.empty() ? SystemErrorText(error) : "it " + refusal));
  return kExitFailure;
}

// After the claims table, the grid page when it was asked for, in the same way.
int WithGridPage(Run& run, const ClaimsRecord* claims, const GridPageRecord* page, int status) {
  if (page == nullptr || run.failed) return status;
  std::string refusal;
  HostError error = WriteGridPage(*page, claims, run.BbsName, run.host, run.output_guard, refusal);
  if (error.ok()) return status;
  Diagnose(run, "cannot write the grid page to \"" + page->file_name +
                    "\": " + (refusal.empty() ? SystemErrorText(error) : "it " + refusal));
  return kExitFailure;
}

}  // namespace

// A run-time error leaves the step under way; while trapping is on it enters ErrorTrap,
// afresh for every error, also for one raised inside the error path itself.
int RunProgram(Run& run, ClaimsRecord* claims, GridPageRecord* page) {
  ConferenceTable table;
  return RunProgram(run, table, claims, page);
}

int RunProgram(Run& run, ConferenceTable& table, ClaimsRecord* claims, GridPageRecord* page) {
  run.claims = claims;
  if (page != nullptr) page->time = RunTime(run.host);
  int pending_error = 0;
  for (;;) {
    try {
      if (pending_error == 0) {
        StartUp(run, table, claims, page);
        RunSteps(run, table, claims, page);
      } else {
        ErrorTrap(run, pending_error);
      }
    } catch (const ProgramEnd& end) {
      ReleaseRun(table);
      return WithGridPage(run, claims, page, WithClaimsTable(run, claims, end.status));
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
