#include "hubs/tnet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hubs/lenient_number.h"
#include "run/data_file_locator.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

constexpr int kHubNumberColumn = 51;
constexpr int kHubNumberWidth = 4;
constexpr int kHubDescriptionColumn = 58;
constexpr int kHubDescriptionWidth = 14;
constexpr char kFiller[] = " ............ ";
constexpr int kDescriptionHeaderLines = 11;

std::string LeftStripped(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

std::string Stripped(const std::string& text) {
  std::string result = LeftStripped(text);
  result.erase(result.find_last_not_of(' ') + 1);
  return result;
}

// Right-justified in four characters; a longer text keeps its last four.
std::string HubText(const std::string& text) {
  std::string padded = std::string(kHubNumberWidth, ' ') + text;
  return padded.substr(padded.size() - kHubNumberWidth);
}

std::string CutOrFilled(const std::string& text, size_t width) {
  return (text + std::string(width, ' ')).substr(0, width);
}

std::string Columns(const std::string& row, int column, int width) {
  return row.substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
}

// The number after the line's first "=", when at least two characters follow it.
std::optional<int32_t> NumberAfterEquals(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || line.size() - equals - 1 < 2) return std::nullopt;
  return ReadLenientNumber(std::string_view(line).substr(equals + 1));
}

// A row takes hub data only while it keeps its full length once its leading blanks are
// removed, that is while its first character is not a blank.
bool FetchFullRow(Run& run, int conference) {
  run.StoreElement = static_cast<int16_t>(conference + 1);
  FetchRow(run);
  size_t first = run.CurrentRow.find_first_not_of(' ');
  return first != std::string::npos &&
         run.CurrentRow.size() - first >= static_cast<size_t>(kRowLength);
}

void FlagCrossEcho(Run& run, int conference) {
  run.CrossEchoFlags[conference] = kTrue;
  run.AnyCrossEcho = kTrue;
}

void ClaimConference(Run& run, int conference, const std::string& hub_text) {
  run.HubAssignedFlags[conference] = kTrue;
  if (!FetchFullRow(run, conference)) return;
  if (Columns(run.CurrentRow, kHubNumberColumn, kHubNumberWidth) != "    ") {
    FlagCrossEcho(run, conference);
  } else {
    run.CurrentRow.replace(kHubNumberColumn - 1, kHubNumberWidth, hub_text);
    if (run.DSwitch == kTrue) {
      run.CurrentRow.replace(kHubDescriptionColumn - 1, kHubDescriptionWidth, kFiller);
    }
  }
  StoreRow(run);
}

// Conference lines ("CONF " and "=") each followed directly by a hub line ("HUBNUM" and
// "="). A line after a conference line that is no hub line is examined afresh.
void ReadHubNumbers(Run& run) {
  for (int conference = 0; conference <= 999; ++conference) {
    run.HubAssignedFlags[conference] = kFalse;
  }
  TextFiles& files = run.text_files;
  int file = files.OpenInput(run.HubFileName);
  std::string line;
  bool line_waiting = false;
  while (line_waiting || !files.AtEnd(file)) {
    if (!line_waiting) line = files.ReadLine(file);
    line_waiting = false;
    if (line.find("CONF ") == std::string::npos) continue;
    std::optional<int32_t> conference = NumberAfterEquals(line);
    if (!conference || *conference < 0 || *conference > run.MaxConference) continue;
    if (files.AtEnd(file)) break;
    line = files.ReadLine(file);
    if (line.find("HUBNUM") == std::string::npos) {
      line_waiting = true;
      continue;
    }
    std::optional<int32_t> hub = NumberAfterEquals(line);
    if (!hub) continue;
    ClaimConference(run, *conference, HubText(std::to_string(*hub)));
  }
  files.Close(file);
}

// The hub file's name with its first ".CFG" made ".DAT"; empty when there is none, or
// when the name begins with it.
std::string DescriptionFileName(const std::string& hub_file_name) {
  size_t extension = hub_file_name.find(".CFG");
  if (extension == std::string::npos || extension == 0) return "";
  std::string name = hub_file_name;
  name.replace(extension, 4, ".DAT");
  return name;
}

// The claimed conferences of one hub whose rows take hub data, in ascending order, and how
// far its descriptions have come: no row before `next` holds the filler, and each of them
// that holds a description has been flagged.
struct HubRows {
  std::vector<int> conferences;
  size_t next = 0;
};

// The claimed rows by the hub number text in their columns 51-54. Describing a hub changes
// only columns 58-71 of one row, so the rows stay where the index puts them.
using HubIndex = std::unordered_map<std::string, HubRows>;

HubIndex IndexClaimedRows(Run& run) {
  HubIndex index;
  for (int conference = 0; conference <= run.MaxConference; ++conference) {
    if (run.HubAssignedFlags[conference] != kTrue) continue;
    if (!FetchFullRow(run, conference)) continue;
    std::string hub_text = Columns(run.CurrentRow, kHubNumberColumn, kHubNumberWidth);
    index[hub_text].conferences.push_back(conference);
  }
  return index;
}

// Gives the description to the lowest claimed conference of the hub that still holds the
// filler; the claimed conferences of the hub before it that hold a description are flagged.
// Rows before hub.next are known to hold no filler and to be flagged already.
void DescribeHub(Run& run, HubRows& hub, const std::string& description) {
  for (; hub.next < hub.conferences.size(); ++hub.next) {
    int conference = hub.conferences[hub.next];
    FetchFullRow(run, conference);
    if (run.CurrentRow[kHubDescriptionColumn - 1] != ' ') {
      FlagCrossEcho(run, conference);
    } else if (Columns(run.CurrentRow, kHubDescriptionColumn, 2) == " .") {
      run.CurrentRow.replace(kHubDescriptionColumn - 1, kHubDescriptionWidth,
                             CutOrFilled(description, kHubDescriptionWidth));
      StoreRow(run);
      return;  // the row now holds a description: the hub's next pair flags it
    }
  }
}

// After a header of 11 lines: pairs of a hub line (its first non-blank character a digit)
// and a description line that is not empty.
void ReadHubDescriptions(Run& run, const std::string& name) {
  TextFiles& files = run.text_files;
  int file = files.OpenInput(name);
  for (int skipped = 0; skipped < kDescriptionHeaderLines && !files.AtEnd(file); ++skipped) {
    files.ReadLine(file);
  }
  HubIndex index = IndexClaimedRows(run);
  while (!files.AtEnd(file)) {
    std::string hub_line = LeftStripped(files.ReadLine(file));
    if (hub_line.empty() || hub_line[0] < '0' || hub_line[0] > '9') continue;
    if (files.AtEnd(file)) break;
    std::string description = LeftStripped(files.ReadLine(file));
    if (description.empty()) continue;
    auto hub = index.find(HubText(Stripped(hub_line)));
    if (hub != index.end()) DescribeHub(run, hub->second, description);
  }
  files.Close(file);
}

}  // namespace

void ReadTnetHubFile(Run& run) {
  ReadHubNumbers(run);
  if (run.DSwitch != kTrue) return;
  std::string name = DescriptionFileName(run.HubFileName);
  if (name.empty() || CountMatchingFiles(run, name) != 1) return;
  ReadHubDescriptions(run, name);
}

}  // namespace echogrid
