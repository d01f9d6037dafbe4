#include "run/control_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The kinds of hub entry, in the order of HubKind: the key that an entry begins with, the
// kind's name (the key without its "="), and the reader of the file that the entry names.
// No key begins another.
struct HubKindRow {
  HubKind kind;
  std::string_view key;
  std::string_view name;
  void (*reader)(Run&, ConferenceTable&, const HubEntry&);
};

constexpr std::array<HubKindRow, 4> kHubKinds = {{
    {HubKind::kTnet, "TNET=", "TNET", ReadTnetHubFile},
    {HubKind::kWildmail, "WILDMAIL=", "WILDMAIL", ReadWildmailFile},
    {HubKind::kGomail, "GOMAIL=", "GOMAIL", ReadGomailFile},
    {HubKind::kPostlink, "POSTLINK=", "POSTLINK", ReadPostlinkFile},
}};

constexpr bool InKindOrder() {
  for (size_t k = 0; k < kHubKinds.size(); ++k) {
    if (kHubKinds[k].kind != static_cast<HubKind>(k)) return false;
  }
  return true;
}
static_assert(InKindOrder(), "kHubKinds is indexed by HubKind");

const HubKindRow& RowOfKind(HubKind kind) { return kHubKinds[static_cast<size_t>(kind)]; }

// The kind whose key the line begins with, or nothing.
const HubKindRow* KindOfLine(std::string_view line) {
  for (const HubKindRow& kind : kHubKinds) {
    if (line.starts_with(kind.key)) return &kind;
  }
  return nullptr;
}

bool IsKindName(std::string_view word) {
  return std::any_of(kHubKinds.begin(), kHubKinds.end(),
                     [word](const HubKindRow& kind) { return kind.name == word; });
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

std::string SkippedEntry(const HubEntry& entry) {
  return "skipped the entry " + Quoted(entry.line) + ": ";
}

HubEntry MakeEntry(HubKind kind, std::string line, int line_number) {
  HubEntry entry;
  entry.kind = kind;
  if (std::optional<EntryParts> parts = SplitEntry(line)) {
    entry.file_name = std::move(parts->file);
    entry.display_name = std::move(parts->display);
    entry.d_switch = parts->d_switch;
  }
  entry.line_number = line_number;
  entry.line = std::move(line);
  return entry;
}

constexpr char kEntriesAreNotOnPath[] =
    "; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X folder, not "
    "along PATH: run echogrid in the BBS's folder, or correct the entry";

// Why an entry whose file name matches count directory entries (not 1) is skipped.
std::string WhySkipped(Run& run, const HubEntry& entry, int16_t count) {
  if (count > 1) {
    return Quoted(entry.file_name) + " matches " + std::to_string(count) +
           " names; an entry must name exactly one file";
  }
  DosNameSearch search = DescribeDosSearch(run.host, entry.file_name);
  if (search.unset_drive != 0) {
    std::string drive(1, search.unset_drive);
    return "drive " + drive + ": stands for no folder; set ECHOGRID_DRIVE_" + drive +
           " to the folder that drive " + drive + ": is";
  }
  std::string what = search.missing.empty() ? "no file " + Quoted(entry.display_name)
                                            : "no folder " + Quoted(search.missing);
  return what + " in " + search.directory + kEntriesAreNotOnPath;
}

}  // namespace

std::string_view KindName(HubKind kind) { return RowOfKind(kind).name; }

std::string DiagnoseEntryWithoutFile(Run& run, const HubEntry& entry) {
  std::string why = "it names no file";
  Diagnose(run, SkippedEntry(entry) + why);
  return why;
}

std::string DiagnoseSkippedEntry(Run& run, const HubEntry& entry, int16_t count) {
  std::string why = WhySkipped(run, entry, count);
  Diagnose(run, SkippedEntry(entry) + why);
  return why;
}

std::vector<HubEntry> ReadControlFile(Run& run) {
  std::string name = "ECHOGRID.CFG";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = {};
  int file = run.text_files.OpenInput(name);
  std::vector<HubEntry> entries;
  for (int line_number = 1; !run.text_files.AtEnd(file); ++line_number) {
    ControlLine control_line = ReadControlLine(run.text_files, file);
    if (control_line.HasBar()) break;
    std::string line = control_line.Kept();
    const HubKindRow* kind = KindOfLine(line);
    if (kind == nullptr) {
      if (std::string why = WhyNotAnEntry(line); !why.empty()) {
        Diagnose(run, "ECHOGRID.CFG line " + std::to_string(line_number) + " " + Quoted(line) +
                          " is not an entry and was ignored: " + why);
      }
      continue;
    }
    entries.push_back(MakeEntry(kind->kind, std::move(line), line_number));
    GuardEntryFiles(run, entries.back());
    if (entries.size() >= kMaxControlEntries) break;
  }
  run.text_files.Close(file);
  return entries;
}

void DispatchEntry(Run& run, ConferenceTable& table, const HubEntry& entry) {
  RowOfKind(entry.kind).reader(run, table, entry);
}

}  // namespace echogrid
