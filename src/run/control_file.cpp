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

// The kinds of hub entry: the key that an entry begins with, the kind's name (the key without
// its "="), and the reader of the file that the entry names. No key begins another.
struct HubKind {
  std::string_view key;
  std::string_view name;
  void (*reader)(Run&);
};

constexpr std::array<HubKind, 4> kHubKinds = {{
    {"TNET=", "TNET", ReadTnetHubFile},
    {"WILDMAIL=", "WILDMAIL", ReadWildmailFile},
    {"GOMAIL=", "GOMAIL", ReadGomailFile},
    {"POSTLINK=", "POSTLINK", ReadPostlinkFile},
}};

// The kind whose key the line begins with, or nothing.
const HubKind* KindOfLine(std::string_view line) {
  for (const HubKind& kind : kHubKinds) {
    if (line.starts_with(kind.key)) return &kind;
  }
  return nullptr;
}

bool IsKindName(std::string_view word) {
  return std::any_of(kHubKinds.begin(), kHubKinds.end(),
                     [word](const HubKind& kind) { return kind.name == word; });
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
  if (equals >= line.size() || line[equals] != '=' || !IsKindName(word)) {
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
    if (KindOfLine(line) == nullptr) {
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
  if (const HubKind* kind = KindOfLine(run.ControlEntries[position])) kind->reader(run);
}

}  // namespace echogrid
