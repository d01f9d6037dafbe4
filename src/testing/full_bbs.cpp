/*
 * Supplies a sample BBS folder, the report lines expected from it and a way to run the program on
 * it. FullBbsRun loads the files under /bbs when constructed, so a test changes its setup between
 * construction and Run, and reads Report afterwards. The file contents and FullBbsLines describe
 * the same seven conferences and have to change together. The remaining functions take a finished
 * report or log apart, two of them through SplitLines.
 */
#include "testing/full_bbs.h"

#include <algorithm>
#include <cstdio>

#include "base/conference_row.h"
#include "run/run_sequence.h"
#include "testing/bbs_files.h"

namespace echogrid {

namespace {

BbsFile TextFile(const std::vector<std::string>& lines) {
  BbsFile file;
  for (const std::string& line : lines) {
    file.bytes += line + "\r\n";
    file.boundaries.push_back(file.bytes.size());
  }
  return file;
}

// A shorter remainder at the end gets no boundary.
BbsFile RecordFile(const std::string& bytes, size_t record_length) {
  BbsFile file{bytes, {}};
  for (size_t end = record_length; end <= bytes.size(); end += record_length) {
    file.boundaries.push_back(end);
  }
  return file;
}

// The eleven header lines take 10 bytes each; dropping their first ten boundaries leaves 110, 114
// and 130.
BbsFile DescriptionFile() {
  std::vector<std::string> lines(11, "; header");
  lines.push_back("12");
  lines.push_back("Lighthouse Net");
  BbsFile file = TextFile(lines);
  // The header's lines count as one record.
  file.boundaries.erase(file.boundaries.begin(), file.boundaries.begin() + 10);
  return file;
}

}  // namespace

std::map<std::string, BbsFile> FullBbsFiles() {
  std::map<std::string, BbsFile> files;
  // The name starts after its length byte at 64, so its 8 characters end at 73; a name of another
  // length moves that boundary. The count 7 matches the seven CONFDESC names.
  files["MAKEWILD.DAT"] = BbsFile{MakewildBytes("TEST BBS", 7), {73, 803, 805, 812}};
  files["CONFDESC.DAT"] = RecordFile(ConfdescBytes({"Main Board", "General Chat", "Programming",
                                                    "Ham Radio", "Fishing", "Chess Club", "Books"}),
                                     kConfdescRecordLength);
  files["ECHOGRID.CFG"] = TextFile(
      {"TNET=HUB.CFG /D", "WILDMAIL=WMAIL.DAT", "GOMAIL=GOMAIL.CFG", "POSTLINK=PLINK.DAT"});
  files["TOMCAT.CFG"] = TextFile({"SHORTNAME = 1,GENCHAT", "SHORTNAME = 5,CHESS"});
  files["HUB.CFG"] = TextFile({"CONF 0 = 0", "HUBNUM = 12"});
  files["HUB.DAT"] = DescriptionFile();
  files["WMAIL.DAT"] =
      RecordFile(WildmailBytes({{"QuillNet", 1}, {"Anglers", 4}}), kWildmailBlockLength);
  files["GOMAIL.CFG"] =
      RecordFile(GomailBytes({{"10 chat", 2, 0}, {"20 chess", 5, 0}}), kGomailBlockLength);
  files["PLINK.DAT"] = RecordFile(PostlinkBytes({{"usenet.radio", "003"}, {"rec.books", "006"}}),
                                  kPostlinkRecordLength);
  return files;
}

// Fields are written over a blank row without being cut, so a value that is too long spills into
// the columns after it. The hub number is right-aligned: 12 starts two columns into its four.
std::string ConferenceLine(int conference, const std::string& description,
                           const std::string& short_name, const std::string& hub,
                           const std::string& hub_description, bool cross_echo) {
  std::string row(kRowLength, ' ');
  row.replace(kDescriptionField.start(), description.size(), description);
  row.replace(kShortNameField.start(), short_name.size(), short_name);
  row.replace(kHubNumberField.start() + kHubNumberField.width - hub.size(), hub.size(), hub);
  row.replace(kHubDescriptionField.start(), hub_description.size(), hub_description);
  row.erase(row.find_last_not_of(' ') + 1);
  char number[8];
  std::snprintf(number, sizeof number, "%3d", conference);
  return number + std::string(cross_echo ? ":*" : ": ") + row;
}

// GOMAIL and POSTLINK names are expected in capitals, and the GOMAIL ones without their leading
// number: 10 chat shows as CHAT. WILDMAIL names keep their case.
std::vector<std::string> FullBbsLines() {
  return {ConferenceLine(0, "Main Board", "", "12", "Lighthouse Net"),
          ConferenceLine(1, "General Chat", "GENCHAT", "", "QuillNet"),
          ConferenceLine(2, "Programming", "", "", "CHAT"),
          ConferenceLine(3, "Ham Radio", "", "", "USENET.RADIO"),
          ConferenceLine(4, "Fishing", "", "", "Anglers"),
          ConferenceLine(5, "Chess Club", "CHESS", "", "CHESS"),
          ConferenceLine(6, "Books", "", "", "REC.BOOKS")};
}

FullBbsRun::FullBbsRun() {
  t.display.info.interactive = false;
  for (const auto& [name, file] : FullBbsFiles()) t.files.AddFile("/bbs/" + name, file.bytes);
}

int FullBbsRun::Run() {
  int status = RunProgram(t.console, t.run, t.table, claims.get());
  if (t.display.final_screen) t.console.screen.text = *t.display.final_screen;
  return status;
}

std::string FullBbsRun::Report() { return t.files.Contents("/bbs/ECHOGRID.RPT").value_or(""); }

namespace {

// A final CR LF adds no empty line, and text after the last one still becomes a line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

std::vector<std::string> ConferenceLines(const std::string& report) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(report)) {
    if (line.size() > 3 && line[3] == ':') lines.push_back(line);
  }
  return lines;
}

std::vector<size_t> StrayControlBytes(const std::string& report) {
  std::vector<size_t> stray;
  for (size_t at = 0; at < report.size(); ++at) {
    unsigned char code = static_cast<unsigned char>(report[at]);
    if ((code >= 0x20 && code != 0x7F) || code == '\t') continue;
    if (report.compare(at, 2, "\r\n") == 0) {
      ++at;
      continue;
    }
    // A form feed passes only between two line ends, so one at the very start of the report is
    // stray. The position at + 1 is at most the size, which compare accepts.
    bool line_start = at >= 2 && report.compare(at - 2, 2, "\r\n") == 0;
    if (code == '\f' && line_start && report.compare(at + 1, 2, "\r\n") == 0) continue;
    stray.push_back(at);
  }
  return stray;
}

std::vector<std::string> LogEntryBody(const std::string& log) {
  const std::string rule(23, '-');
  std::vector<std::string> lines = SplitLines(log);
  // The ending is tested on the raw log because SplitLines hides a missing last CR LF. Requiring
  // exactly two rules excludes a second whole entry, and a log of just four lines has an empty
  // body.
  bool whole = log.size() >= 2 && log.compare(log.size() - 2, 2, "\r\n") == 0 &&
               lines.size() >= 4 && lines[0].empty() && lines[1] == rule &&
               lines[2].rfind("Error occurred at: ", 0) == 0 && lines.back() == rule &&
               std::count(lines.begin(), lines.end(), rule) == 2;
  if (!whole) return {"<not one whole entry>"};
  return std::vector<std::string>(lines.begin() + 3, lines.end() - 1);
}

}  // namespace echogrid
