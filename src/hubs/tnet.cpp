#include "hubs/tnet.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/conference_row.h"
#include "console/diagnostics.h"
#include "files/data_file_locator.h"
#include "hubs/hub_description.h"
#include "hubs/tnet_line_scan.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

constexpr int kDescriptionHeaderLines = 11;

// Right-justified in four characters; a longer text keeps its last four.
std::string HubText(std::string_view text) {
  std::string hub(kHubNumberField.width, ' ');
  size_t kept = std::min(text.size(), hub.size());
  hub.replace(hub.size() - kept, kept, text.substr(text.size() - kept));
  return hub;
}

// The next line of the hub file, as the hub-number pass reads it.
HubLineScan ReadHubLine(TextFiles& files, int file, bool after_conference) {
  HubLineScan line(after_conference);
  std::string_view piece;
  bool last = false;
  while (!last) {
    last = files.ReadLinePiece(file, piece);
    line.Take(piece, last);
  }
  return line;
}

// The next line of a description file.
DescriptionLineScan ReadDescriptionLine(TextFiles& files, int file) {
  DescriptionLineScan line;
  std::string_view piece;
  bool last = false;
  while (!last) {
    last = files.ReadLinePiece(file, piece);
    line.Take(piece, last);
  }
  return line;
}

// A hub number text as the row's columns 51-54 hold it (HubText) as one number, to look the
// hub up by: its four characters, blanks before a shorter text.
uint32_t HubKey(std::string_view text) {
  if (text.size() >= kHubNumberField.width) {
    const auto* last =
        reinterpret_cast<const uint8_t*>(text.data() + text.size() - kHubNumberField.width);
    return uint32_t{last[0]} << 24 | uint32_t{last[1]} << 16 | uint32_t{last[2]} << 8 | last[3];
  }
  uint32_t key = 0x20202020;
  for (char c : text) key = key << 8 | static_cast<uint8_t>(c);
  return key;
}

// What the description pass looks at in a row's columns 58-59: a description (58 is no
// blank), the filler (" ."), or neither.
enum class Described : uint8_t { kYes, kFiller, kNo };

Described DescribedOf(const std::string& row) {
  if (row[kHubDescriptionField.start()] != ' ') return Described::kYes;
  bool filler = FieldOf(row, kHubDescriptionField).substr(0, 2) == " .";
  return filler ? Described::kFiller : Described::kNo;
}

// A claimed conference whose row takes hub data, with the key of the hub number text in its
// columns 51-54 and what its columns 58-59 hold, as its last claim left them.
struct ClaimedRow {
  uint32_t hub = 0;
  int conference = 0;
  Described described = Described::kNo;
};

// The last four characters of the hub's number as text go into the row. A row that already
// holds a hub number stays as it is, and is not stored again; the text is made only where
// it is used. Gives the row as the description pass indexes it, when it takes hub data.
std::optional<ClaimedRow> ClaimConference(Console& console, ConferenceTable& table,
                                          ClaimSink* claims, int conference, int32_t hub_number,
                                          bool d_switch) {
  table.HubAssignedFlags[conference] = kTrue;
  if (!FetchFullRow(console, table, conference)) return std::nullopt;
  if (FieldOf(table.CurrentRow, kHubNumberField) != "    ") {
    FlagCrossEcho(table, conference);
    if (claims != nullptr) {
      claims->Claim(conference, table.CurrentRow, ClaimColumn::kHubNumber,
                    std::to_string(hub_number), ClaimRole::kCrossEcho);
    }
  } else {
    std::string hub = std::to_string(hub_number);
    if (claims != nullptr) {
      claims->Claim(conference, table.CurrentRow, ClaimColumn::kHubNumber, hub, ClaimRole::kWrote);
    }
    table.CurrentRow.replace(kHubNumberField.start(), kHubNumberField.width, HubText(hub));
    if (d_switch) {
      if (claims != nullptr) claims->Replaced(conference, ClaimColumn::kHubDescription);
      table.CurrentRow.replace(kHubDescriptionField.start(), kHubDescriptionField.width,
                               kDescriptionFiller);
    }
    StoreRow(console, table, ElementOf(conference));
  }
  return ClaimedRow{HubKey(FieldOf(table.CurrentRow, kHubNumberField)), conference,
                    DescribedOf(table.CurrentRow)};
}

// Conference lines ("CONF " and "=") each followed directly by a hub line ("HUBNUM" and
// "="). A line after a conference line that is no hub line is examined afresh. Gives the
// claimed rows that take hub data, each once, in ascending order of conference.
std::vector<ClaimedRow> ReadHubNumbers(Console& console, const Run& run, ConferenceTable& table,
                                       const HubEntry& entry) {
  for (int conference = 0; conference <= 999; ++conference) {
    table.HubAssignedFlags[conference] = kFalse;
  }
  TextFiles& files = console.text_files;
  int file = files.OpenInput(entry.file_name);
  size_t conferences = static_cast<size_t>(std::max(run.MaxConference + 1, 0));
  std::vector<std::optional<ClaimedRow>> row_of(conferences);
  int conference = -1;  // of the line read last, when it is an accepted conference line
  while (!files.AtEnd(file)) {
    HubLineScan line = ReadHubLine(files, file, conference >= 0);
    if (conference >= 0 && line.kind() == HubLineKind::kHub) {
      std::optional<int32_t> hub = line.number();
      if (hub) {
        std::optional<ClaimedRow> row =
            ClaimConference(console, table, run.claims, conference, *hub, entry.d_switch);
        if (row) row_of[static_cast<size_t>(conference)] = row;
      }
      conference = -1;
      continue;
    }
    conference = -1;
    if (line.kind() != HubLineKind::kConference) continue;
    std::optional<int32_t> number = line.number();
    if (number && *number >= 0 && *number <= run.MaxConference) conference = *number;
  }
  files.Close(file);
  std::vector<ClaimedRow> claimed;
  for (const std::optional<ClaimedRow>& row : row_of) {
    if (row) claimed.push_back(*row);
  }
  return claimed;
}

// The group of each hub in the index, by the hub's key: a table of open addressing whose
// lookup costs a multiplication and a probe or two, as a description file looks up every
// hub it describes. Its slots are 8 bytes, so that the table of a thousand hubs stays in
// the processor's nearest cache. It does what a std::unordered_map would, without a node
// allocated for each hub of each file: a TNET-heavy run takes 0.89 to 0.94 of the time with
// it, and 144.9 against 173.4 million instructions (docs/performance.md, "One TNET line
// scanner").
class HubGroups {
 public:
  explicit HubGroups(size_t hubs = 0) : slots_(std::bit_ceil(2 * hubs + 2)) {}
  // The hub's group; for a hub without one, the group numbered next.
  size_t Add(uint32_t hub, size_t next) {
    size_t slot = SlotOf(hub);
    while (slots_[slot].used() && slots_[slot].hub != hub) slot = (slot + 1) & (slots_.size() - 1);
    if (!slots_[slot].used()) slots_[slot] = Slot{hub, static_cast<uint32_t>(next + 1)};
    return slots_[slot].group_after - 1;
  }
  std::optional<size_t> Find(uint32_t hub) const {
    for (size_t slot = SlotOf(hub); slots_[slot].used(); slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].hub == hub) return slots_[slot].group_after - 1;
    }
    return std::nullopt;
  }

 private:
  struct Slot {
    uint32_t hub = 0;
    uint32_t group_after = 0;  // the group + 1; 0 in a slot of no hub
    bool used() const { return group_after != 0; }
  };
  size_t SlotOf(uint32_t hub) const {
    return static_cast<size_t>((hub * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
  }
  std::vector<Slot> slots_;  // a power of two of them, at most half used
};

// The claimed conferences whose rows take hub data, in groups of one hub number text in
// their columns 51-54, each group in ascending order of conference. Describing a hub changes
// only columns 58-71 of one row, so every row stays in its group, and the index keeps what
// each row's columns 58-59 hold: a row is fetched only to be changed or recorded.
struct HubIndex {
  struct Row {
    int16_t conference = 0;
    Described described = Described::kNo;
  };
  struct Group {
    uint32_t begin = 0;  // of its rows
    uint32_t end = 0;
    // How far the hub's descriptions have come: no row of the group before it holds the
    // filler, and each of them that holds a description is flagged.
    uint32_t next = 0;
  };
  std::vector<Row> rows;
  std::vector<Group> groups;
  HubGroups group_of;
};

// The rows come from the hub-number pass: its claims are the last changes of the rows'
// columns 51-54, and a row claimed again keeps them. The rows are counted into their groups
// and laid out in one pass each, keeping their order.
HubIndex IndexClaimedRows(const std::vector<ClaimedRow>& claimed) {
  HubIndex index;
  index.group_of = HubGroups(claimed.size());
  std::vector<size_t> group_of;
  for (const ClaimedRow& row : claimed) {
    group_of.push_back(index.group_of.Add(row.hub, index.groups.size()));
    if (group_of.back() == index.groups.size()) index.groups.emplace_back();
    ++index.groups[group_of.back()].end;  // its size, for now
  }
  uint32_t begin = 0;
  for (HubIndex::Group& group : index.groups) {
    uint32_t size = group.end;
    group = HubIndex::Group{begin, begin, begin};  // end is where the next row goes, for now
    begin += size;
  }
  index.rows.resize(claimed.size());
  for (size_t row = 0; row < claimed.size(); ++row) {
    index.rows[index.groups[group_of[row]].end++] =
        HubIndex::Row{static_cast<int16_t>(claimed[row].conference), claimed[row].described};
  }
  return index;
}

// The pass begins where a fetch of every claimed row would leave the table: on the last
// claimed one.
void PassOverLastClaimedRow(Console& console, ConferenceTable& table, int16_t max_conference) {
  for (int conference = max_conference; conference >= 0; --conference) {
    if (table.HubAssignedFlags[conference] != kTrue) continue;
    PassOverRow(console, table, ElementOf(conference));
    return;
  }
}

// The flags that the rows of the hub before its mark take again from each pair: no more
// than that, but each is a claim of its own.
void ClaimDescribedRowsAgain(Console& console, ConferenceTable& table, ClaimSink& claims,
                             HubIndex& index, size_t group, std::string_view description) {
  for (uint32_t row = index.groups[group].begin; row < index.groups[group].next; ++row) {
    const HubIndex::Row& claimed = index.rows[row];
    if (claimed.described != Described::kYes) {
      PassOverRow(console, table, ElementOf(claimed.conference));
      continue;
    }
    FetchRow(console, table, ElementOf(claimed.conference));
    claims.Claim(claimed.conference, table.CurrentRow, ClaimColumn::kHubDescription, description,
                 ClaimRole::kCrossEcho);
  }
}

// Gives the description to the lowest claimed conference of the hub that still holds the
// filler; the claimed conferences of the hub before it that hold a description are flagged.
// A row that is looked at is fetched only to be changed or claimed; the table is told of
// every other one (PassOverRow), so that the element shown is the one a fetch of each would
// leave.
void DescribeHub(Console& console, ConferenceTable& table, ClaimSink* claims, HubIndex& index,
                 uint32_t hub, std::string_view description) {
  std::optional<size_t> found = index.group_of.Find(hub);
  if (!found) return;
  if (claims != nullptr) {
    ClaimDescribedRowsAgain(console, table, *claims, index, *found, description);
  }
  HubIndex::Group& group = index.groups[*found];
  for (; group.next < group.end; ++group.next) {
    HubIndex::Row& row = index.rows[group.next];
    if (row.described == Described::kFiller) {
      FetchRow(console, table, ElementOf(row.conference));
      if (claims != nullptr) {
        claims->Claim(row.conference, table.CurrentRow, ClaimColumn::kHubDescription, description,
                      ClaimRole::kWrote);
      }
      WriteFilled(table.CurrentRow, kHubDescriptionField, description);
      StoreRow(console, table, ElementOf(row.conference));
      row.described = DescribedOf(table.CurrentRow);
      return;  // the row now holds a description: the hub's next pair flags it
    }
    if (row.described == Described::kYes) FlagCrossEcho(table, row.conference);
    if (row.described == Described::kYes && claims != nullptr) {
      FetchRow(console, table, ElementOf(row.conference));
      claims->Claim(row.conference, table.CurrentRow, ClaimColumn::kHubDescription, description,
                    ClaimRole::kCrossEcho);
    } else {
      PassOverRow(console, table, ElementOf(row.conference));
    }
  }
}

// After a header of 11 lines: pairs of a hub line (its first non-blank character a digit)
// and a description line that is not empty.
void ReadHubDescriptions(Console& console, const Run& run, ConferenceTable& table,
                         const std::string& name, const std::vector<ClaimedRow>& claimed) {
  TextFiles& files = console.text_files;
  int file = files.OpenInput(name);
  for (int skipped = 0; skipped < kDescriptionHeaderLines && !files.AtEnd(file); ++skipped) {
    ReadDescriptionLine(files, file);
  }
  HubIndex index = IndexClaimedRows(claimed);
  PassOverLastClaimedRow(console, table, run.MaxConference);
  while (!files.AtEnd(file)) {
    DescriptionLineScan hub_line = ReadDescriptionLine(files, file);
    std::string_view first = hub_line.head().substr(0, 1);  // before the file is read again
    if (first.empty() || first[0] < '0' || first[0] > '9') continue;
    if (files.AtEnd(file)) break;
    DescriptionLineScan description = ReadDescriptionLine(files, file);
    if (description.head().empty()) continue;
    DescribeHub(console, table, run.claims, index, HubKey(hub_line.tail()), description.head());
  }
  SettleCurrentRow(console, table);
  files.Close(file);
}

// The line of an entry with "/D" whose description file is not read: it has no name, or
// its name matches count directory entries (not 1).
void DiagnoseDescriptionFile(Console& console, const HubEntry& entry, const std::string& name,
                             int16_t count) {
  std::string line = "ECHOGRID.CFG line " + std::to_string(entry.line_number) + ": ";
  if (name.empty()) {
    line += Quoted(entry.file_name) +
            " has no description file, as its name holds no \".CFG\" after its first character";
  } else if (count == 0) {
    line += "no description file " + Quoted(name) + " for " + Quoted(entry.file_name);
  } else {
    line += "the description file " + Quoted(name) + " of " + Quoted(entry.file_name) +
            " matches " + std::to_string(count) + " names, and must be one file";
  }
  Diagnose(console, DiagnosticKind::kNoDescriptionFile,
           line + "; with \"/D\" its conferences keep the row of dots");
}

}  // namespace

std::string DescriptionFileName(const std::string& hub_file_name) {
  size_t extension = hub_file_name.find(".CFG");
  if (extension == std::string::npos || extension == 0) return "";
  std::string name = hub_file_name;
  name.replace(extension, 4, ".DAT");
  return name;
}

void ReadTnetHubFile(Console& console, const Run& run, ConferenceTable& table,
                     const HubEntry& entry) {
  std::vector<ClaimedRow> claimed = ReadHubNumbers(console, run, table, entry);
  if (!entry.d_switch) return;
  std::string name = DescriptionFileName(entry.file_name);
  int16_t count = 0;
  if (!name.empty()) count = CountMatchingFiles(console, name);
  if (count != 1) {
    DiagnoseDescriptionFile(console, entry, name, count);
    return;
  }
  ReadHubDescriptions(console, run, table, name, claimed);
}

}  // namespace echogrid
