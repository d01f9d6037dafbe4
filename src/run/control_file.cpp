#include "run/control_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/diagnostics.h"
#include "files/data_file_locator.h"
#include "host/dos_names.h"
#include "hubs/gomail.h"
#include "hubs/postlink.h"
#include "hubs/tnet.h"
#include "hubs/wildmail.h"
#include "run/control_entry.h"
#include "run/control_line.h"
#include "run/guarded_files.h"

namespace echogrid {

namespace {

// The keys that an entry begins with, in the order they are tested.
constexpr std::string_view kTnetKey = "TNET=";
constexpr std::string_view kWildmailKey = "WILDMAIL=";
constexpr std::string_view kGomailKey = "GOMAIL=";
constexpr std::string_view kPostlinkKey = "POSTLINK=";

bool BeginsWith(std::string_view text, std::string_view key) {
  return text.substr(0, key.size()) == key;
}

bool BeginsWithKey(std::string_view line) {
  return BeginsWith(line, kTnetKey) || BeginsWith(line, kWildmailKey) ||
         BeginsWith(line, kGomailKey) || BeginsWith(line, kPostlinkKey);
}

// The line is read to its end, or up to the "|" that ends the list.
ControlLine ReadControlLine(TextFiles& files, int file) {
  ControlLine line;
  std::string_view piece;
  bool ended = false;
  while (!ended && !line.HasBar()) {
    ended = files.ReadLinePiece(file, piece);
    line.Take(piece);
  }
  return line;
}

// The text after the last separator that is not the last character; one backward search,
// so that a name of many folders costs no more than its length.
std::string LastComponent(const std::string& name) {
  if (name.size() < 2) return name;
  size_t separator = name.find_last_of("\\/", name.size() - 2);
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

constexpr std::array<std::string_view, 4> kKeyNames = {"TNET", "WILDMAIL", "GOMAIL", "POSTLINK"};

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Why a line that reads like an entry of one of the keys was not taken: a tab before the
// key or a blank before its "=". Empty for every other line.
std::string WhyNotAnEntry(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && IsBlankOrTab(line[start])) ++start;
  size_t word_end = start;
  while (word_end < line.size() && line[word_end] >= 'A' && line[word_end] <= 'Z') ++word_end;
  size_t equals = word_end;
  while (equals < line.size() && IsBlankOrTab(line[equals])) ++equals;
  std::string_view word = line.substr(start, word_end - start);
  if (equals >= line.size() || line[equals] != '=' ||
      std::find(kKeyNames.begin(), kKeyNames.end(), word) == kKeyNames.end()) {
    return "";
  }
  if (equals > word_end) {
    bool tab = line.substr(word_end, equals - word_end).find('\t') != std::string_view::npos;
    return tab ? "a tab stands before its \"=\"" : "a blank stands before its \"=\"";
  }
  return "a tab stands before its key";
}

std::string SkippedEntry(const Run& run, int position) {
  return "skipped the entry " + Quoted(run.ControlEntries[position]) + ": ";
}

constexpr char kEntriesAreNotOnPath[] =
    "; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X folder, not "
    "along PATH: run echogrid in the BBS's folder, or correct the entry";

}  // namespace

void DiagnoseEntryWithoutFile(Run& run, int position) {
  Diagnose(run, SkippedEntry(run, position) + "it names no file");
}

void DiagnoseSkippedEntry(Run& run, int position, int16_t count) {
  std::string why = SkippedEntry(run, position);
  if (count > 1) {
    Diagnose(run, why + Quoted(run.HubFileName) + " matches " + std::to_string(count) +
                      " names; an entry must name exactly one file");
    return;
  }
  DosNameSearch search = DescribeDosSearch(run.host, run.HubFileName);
  if (search.unset_drive != 0) {
    std::string drive(1, search.unset_drive);
    Diagnose(run, why + "drive " + drive + ": stands for no folder; set ECHOGRID_DRIVE_" + drive +
                      " to the folder that drive " + drive + ": is");
    return;
  }
  std::string what = search.missing.empty() ? "no file " + Quoted(run.HubDisplayName)
                                            : "no folder " + Quoted(search.missing);
  Diagnose(run, why + what + " in " + search.directory + kEntriesAreNotOnPath);
}

void ReadControlFile(Run& run) {
  std::string name = "ECHOGRID.CFG";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = {};
  int file = run.text_files.OpenInput(name);
  run.ControlEntryCount = 0;
  for (int line_number = 1; !run.text_files.AtEnd(file); ++line_number) {
    ControlLine control_line = ReadControlLine(run.text_files, file);
    if (control_line.HasBar()) break;
    std::string line = control_line.Kept();
    if (!BeginsWithKey(line)) {
      if (std::string why = WhyNotAnEntry(line); !why.empty()) {
        Diagnose(run, "ECHOGRID.CFG line " + std::to_string(line_number) + " " + Quoted(line) +
                          " is not an entry and was ignored: " + why);
      }
      continue;
    }
    GuardEntryFiles(run, line);
    run.ControlEntries[run.ControlEntryCount] = line;
    ++run.ControlEntryCount;
    if (run.ControlEntryCount >= kMaxControlEntries) break;
  }
  run.text_files.Close(file);
}

bool TakeEntryApart(Run& run, int position) {
  std::optional<EntryParts> parts = SplitEntry(run.ControlEntries[position]);
  if (!parts) return false;
  run.DSwitch = parts->d_switch ? kTrue : kFalse;
  run.HubFileName = parts->file;
  run.HubDisplayName = LastComponent(parts->file);
  return true;
}

void DispatchEntry(Run& run, int position) {
  const std::string& entry = run.ControlEntries[position];
  if (BeginsWith(entry, kTnetKey)) ReadTnetHubFile(run);
  if (BeginsWith(entry, kWildmailKey)) ReadWildmailFile(run);
  if (BeginsWith(entry, kGomailKey)) ReadGomailFile(run);
  if (BeginsWith(entry, kPostlinkKey)) ReadPostlinkFile(run);
}

}  // namespace echogrid
