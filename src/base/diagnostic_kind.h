// The kinds of line that a run writes for whoever reads standard error, each a note, a
// warning or a failure; the README and the manual page list them in one table. --quiet
// leaves the notes out, and of one kind no more than kMostLinesOfAKind are written: one
// more line counts the rest.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echogrid {

enum class Severity : uint8_t {
  kNote,     // what the run did differently from what the sysop may expect; the run is whole
  kWarning,  // something in the BBS's files that the sysop most likely wants to correct
  kFailure,  // the run ended through its error path, or an output was not written
};

enum class DiagnosticKind : uint8_t {
  kNotAnEntry,         // a line that reads as an entry but for a tab or a blank out of place
  kNearMissKey,        // a line whose word before "=" is one letter away from a key
  kSkippedEntry,       // an entry whose file is not read
  kNoDescriptionFile,  // a TNET entry with "/D" whose description file is not there once
  kSwitchInRemark,     // the "/D" that turned the description pass on is not a switch
  kPassedOver,         // conferences with an empty description that an entry names
  kLongName,           // CONFDESC.DAT records whose name length is above 25
  kNoTomcat,           // TOMCAT.CFG was not found
  kFailure,            // what ended the run, or an output that was not written (the last kind)
};

constexpr size_t kDiagnosticKinds = static_cast<size_t>(DiagnosticKind::kFailure) + 1;
constexpr int kMostLinesOfAKind = 10;

struct DiagnosticKindRow {
  DiagnosticKind kind;
  Severity severity;
  std::string_view rest;  // how the line that counts the lines left out names them
  bool of_an_entry;       // a line on one control entry, which the grid page lists with it
};

// One row per kind, in the order of the kinds.
constexpr std::array<DiagnosticKindRow, kDiagnosticKinds> kDiagnosticKindRows = {{
    {DiagnosticKind::kNotAnEntry, Severity::kWarning, "lines of ECHOGRID.CFG that are not entries",
     false},
    {DiagnosticKind::kNearMissKey, Severity::kWarning, "lines of ECHOGRID.CFG with a near-miss key",
     false},
    {DiagnosticKind::kSkippedEntry, Severity::kWarning, "skipped entries", true},
    {DiagnosticKind::kNoDescriptionFile, Severity::kWarning,
     "TNET entries without their description file", true},
    {DiagnosticKind::kSwitchInRemark, Severity::kNote, "TNET entries with \"/D\" in a remark",
     true},
    {DiagnosticKind::kPassedOver, Severity::kNote, "entries that name conferences passed over",
     true},
    {DiagnosticKind::kLongName, Severity::kNote, "lines on CONFDESC.DAT", false},
    {DiagnosticKind::kNoTomcat, Severity::kNote, "lines on TOMCAT.CFG", false},
    {DiagnosticKind::kFailure, Severity::kFailure, "failures", false},
}};

constexpr bool EveryKindInItsPlace() {
  for (size_t i = 0; i < kDiagnosticKindRows.size(); ++i) {
    if (static_cast<size_t>(kDiagnosticKindRows[i].kind) != i) return false;
  }
  return true;
}
static_assert(EveryKindInItsPlace(), "a diagnostic kind's row stands at its kind");

inline const DiagnosticKindRow& KindRowOf(DiagnosticKind kind) {
  return kDiagnosticKindRows[static_cast<size_t>(kind)];
}

// What the run's diagnostics keep while it runs.
struct DiagnosticState {
  bool quiet = false;                        // notes are left out
  std::array<int, kDiagnosticKinds> said{};  // lines of each kind given so far, also those cut
  // The conferences with an empty description that the entry under way named, which the
  // walk reports after its reader has run.
  std::bitset<1000> passed_over;
  // The lines on the entry under way, also those that --quiet or the limit leave out, for
  // the grid page's table of entries; each UTF-8, without "echogrid: ".
  std::vector<std::string> entry_lines;
};

}  // namespace echogrid
