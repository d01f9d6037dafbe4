#include "run/control_file.h"

#include <algorithm>
#include <array>
#include <bitset>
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
  void (*reader)(Console&, const Run&, ConferenceTable&, const HubEntry&);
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

// The line's word before its first "=", without blanks and tabs at both ends; empty when
// there is no "=".
std::string_view WordBeforeEquals(std::string_view line) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "";
  std::string_view word = line.substr(0, equals);
  while (!word.empty() && IsBlankOrTab(word.front())) word.remove_prefix(1);
  while (!word.empty() && IsBlankOrTab(word.back())) word.remove_suffix(1);
  return word;
}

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

bool IsLetterWord(std::string_view word) {
  return !word.empty() &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The longer text less one of its characters is the shorter.
bool OneLeftOut(std::string_view longer, std::string_view shorter) {
  size_t same = 0;
  while (same < shorter.size() && longer[same] == shorter[same]) ++same;
  return longer.substr(same + 1) == shorter.substr(same);
}

// One letter changed, added or left out, or two neighbours swapped.
bool OneEditApart(std::string_view word, std::string_view key) {
  if (word.size() + 1 == key.size()) return OneLeftOut(key, word);
  if (key.size() + 1 == word.size()) return OneLeftOut(word, key);
  if (word.size() != key.size()) return false;
  size_t first = 0;
  while (first < word.size() && word[first] == key[first]) ++first;
  if (first == word.size()) return false;
  if (word.substr(first + 1) == key.substr(first + 1)) return true;
  return first + 1 < word.size() && word[first] == key[first + 1] &&
         word[first + 1] == key[first] && word.substr(first + 2) == key.substr(first + 2);
}

// The key whose name an upper-cased line's word before "=" misses by one edit of letters,
// the word beginning with the key's first letter; empty for every other line.
std::string_view NearMissKey(std::string_view line) {
  std::string_view word = WordBeforeEquals(line);
  if (!IsLetterWord(word) || IsKindName(word)) return "";
  for (const HubKindRow& kind : kHubKinds) {
    if (word.front() == kind.name.front() && OneEditApart(word, kind.name)) return kind.name;
  }
  return "";
}

std::string ControlFileLine(int line_number) {
  return "ECHOGRID.CFG line " + std::to_string(line_number) + ": ";
}

// The diagnostic of a line that is no entry, when it looks as if it was meant to be one.
void DiagnoseIgnoredLine(Console& console, const ControlLine& control_line, const std::string& line,
                         int line_number) {
  std::string quoted = ControlFileLine(line_number) + Quoted(control_line.Written());
  if (std::string_view key = NearMissKey(line); !key.empty()) {
    Diagnose(console, DiagnosticKind::kNearMissKey,
             quoted + " is not an entry; did you mean " + std::string(key) + "?");
  } else if (std::string why = WhyNotAnEntry(line); !why.empty()) {
    Diagnose(console, DiagnosticKind::kNotAnEntry,
             quoted + " is not an entry and was ignored: " + why);
  }
}

std::string SkippedEntry(const HubEntry& entry) {
  return ControlFileLine(entry.line_number) + "skipped the entry " + Quoted(entry.written) + ": ";
}

HubEntry MakeEntry(HubKind kind, const ControlLine& control_line, int line_number) {
  std::string line = control_line.Kept();
  HubEntry entry;
  entry.kind = kind;
  if (std::optional<EntryParts> parts = SplitEntry(line)) {
    entry.file_name = std::move(parts->file);
    entry.display_name = std::move(parts->display);
    entry.d_switch = parts->d_switch;
  }
  entry.line_number = line_number;
  entry.line = std::move(line);
  entry.written = control_line.Written();
  return entry;
}

constexpr char kEntriesAreNotOnPath[] =
    "; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X folder, not "
    "along PATH: run echogrid in the BBS's folder, or correct the entry";
// How many of the conferences passed over a line names.
constexpr int kConferencesListed = 5;

constexpr char kBlankAfterEquals[] =
    "; a blank after \"=\" is taken as part of the name: remove it";

// Why an entry whose file name matches count directory entries (not 1) is skipped.
std::string WhySkipped(Console& console, const HubEntry& entry, int16_t count) {
  if (count > 1) {
    return Quoted(entry.file_name) + " matches " + std::to_string(count) +
           " names; an entry must name exactly one file";
  }
  DosNameSearch search = DescribeDosSearch(console.host, entry.file_name);
  if (search.unset_drive != 0) {
    std::string drive(1, search.unset_drive);
    return "drive " + drive + ": stands for no folder; set ECHOGRID_DRIVE_" + drive +
           " to the folder that drive " + drive + ": is";
  }
  std::string what = search.missing.empty() ? "no file " + Quoted(entry.display_name)
                                            : "no folder " + Quoted(search.missing);
  bool blank_first = entry.file_name.starts_with(' ');
  return what + " in " + search.directory +
         std::string(blank_first ? kBlankAfterEquals : kEntriesAreNotOnPath);
}

}  // namespace

std::string_view KindName(HubKind kind) { return RowOfKind(kind).name; }

void DiagnoseEntryWithoutFile(Console& console, const HubEntry& entry) {
  Diagnose(console, DiagnosticKind::kSkippedEntry, SkippedEntry(entry) + "it names no file");
}

void DiagnoseSkippedEntry(Console& console, const HubEntry& entry, int16_t count) {
  Diagnose(console, DiagnosticKind::kSkippedEntry,
           SkippedEntry(entry) + WhySkipped(console, entry, count));
}

void DiagnoseSwitchInRemark(Console& console, const HubEntry& entry) {
  if (entry.kind != HubKind::kTnet || !entry.d_switch || SwitchStandsAfterName(entry.line)) {
    return;
  }
  Diagnose(console, DiagnosticKind::kSwitchInRemark,
           ControlFileLine(entry.line_number) + Quoted(entry.written) +
               " reads the hubs' descriptions: a \"/D\" anywhere after the file name's first "
               "character turns that on, also in a remark");
}

void DiagnosePassedOver(Console& console, const HubEntry& entry, int max_conference) {
  std::bitset<1000> passed_over = console.diagnostics.passed_over;
  for (size_t conference = static_cast<size_t>(std::max(max_conference + 1, 0));
       conference < passed_over.size(); ++conference) {
    passed_over.reset(conference);  // not a conference of the BBS
  }
  if (passed_over.none()) return;
  std::string numbers;
  int listed = 0;
  for (size_t conference = 0; conference < passed_over.size(); ++conference) {
    if (!passed_over.test(conference)) continue;
    if (listed == kConferencesListed) {
      numbers += ", ...";
      break;
    }
    numbers += (listed++ == 0 ? "" : ", ") + std::to_string(conference);
  }
  size_t count = passed_over.count();
  Diagnose(console, DiagnosticKind::kPassedOver,
           ControlFileLine(entry.line_number) + Quoted(entry.file_name) + " names " +
               std::to_string(count) + (count == 1 ? " conference" : " conferences") +
               " whose description in CONFDESC.DAT is empty or begins with a blank (" + numbers +
               "); every reader passes such a conference over");
}

std::vector<HubEntry> ReadControlFile(Console& console) {
  std::string name = "ECHOGRID.CFG";
  DataFileLocator(console, name, LocatorForm::kRequired);
  console.ErrorNotice = {};
  int file = console.text_files.OpenInput(name);
  std::vector<HubEntry> entries;
  for (int line_number = 1; !console.text_files.AtEnd(file); ++line_number) {
    ControlLine control_line = ReadControlLine(console.text_files, file);
    if (control_line.HasBar()) break;
    std::string line = control_line.Kept();
    const HubKindRow* kind = KindOfLine(line);
    if (kind == nullptr) {
      DiagnoseIgnoredLine(console, control_line, line, line_number);
      continue;
    }
    entries.push_back(MakeEntry(kind->kind, control_line, line_number));
    GuardEntryFiles(console, entries.back());
    if (entries.size() >= kMaxControlEntries) break;
  }
  console.text_files.Close(file);
  return entries;
}

void DispatchEntry(Console& console, const Run& run, ConferenceTable& table,
                   const HubEntry& entry) {
  RowOfKind(entry.kind).reader(console, run, table, entry);
}

}  // namespace echogrid
