/*
 * Prints the conference table as a paged list, one line for each conference whose row is not
 * blank. WriteReport fetches the rows in order and keeps the file, page number and line count in a
 * Report, which WritePageBreak and WritePageHeader use to end one page and start the next.
 */
#include "table/report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "table/conference_table.h"

namespace echogrid {

namespace {

constexpr int16_t kHeaderLines = 8;
// LineCount starts at 8 on each page, so the 47th conference line brings it to 55 and breaks the
// page.
constexpr int16_t kLastLine = 54;  // a page breaks once LineCount is above it

constexpr char kTitle[] = "                   CONFERENCE CROSS REFERENCE LIST - Page";
constexpr char kHeadings1[] =
    "CONF                                    TOMCAT         HUB        HUB  ";
constexpr char kHeadings2[] =
    "NBR.         DESCRIPTION                 NAME         NUMBER  DESCRIPTION";
constexpr char kLegend1[] =
    "   AN ASTERISK PRECEDING THE CONFERENCE NAME INDICATES THAT MORE THAN ONE";
constexpr char kLegend2[] =
    "      HUB ACCESSES THIS CONFERENCE.  WARNING: A CROSS-ECHO MAY RESULT!";
constexpr char kFormFeed[] = "\f";

// The result is a view into the text and holds while that text is unchanged. A text of blanks
// gives an empty view.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A conference beyond the end of the flags counts as unmarked.
bool CrossEcho(const ConferenceTable& table, int conference) {
  return conference < static_cast<int>(table.CrossEchoFlags.size()) &&
         table.CrossEchoFlags[conference] == kTrue;
}

// The number right-aligned in three positions, the mark and the row.
std::string ConferenceLine(int conference, bool cross_echo, std::string_view row) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", conference);
  std::string line = number;
  // Both marks take two positions, so the rows line up: "  7:*Chess" above "  8: Chat".
  line += cross_echo ? ":*" : ": ";
  AppendReportText(line, row);
  return line;
}

}  // namespace

void AppendReportText(std::string& out, std::string_view text) {
  for (char byte : text) out += ReportByte(byte);
}

void WriteReport(Console& console, ConferenceTable& table, std::string_view bbs_name,
                 int16_t max_conference, std::vector<ReportedConference>* lines) {
  TextFiles& files = console.text_files;
  Report report;
  report.bbs_name = bbs_name;
  report.PageNumber = 1;
  report.file = files.OpenOutput(kReportName, console.output_guard, kReportWhat);
  WritePageHeader(files, report);
  for (int conference = 0; conference <= max_conference; ++conference) {
    FetchRow(console, table, ElementOf(conference));
    std::string_view row = WithoutTrailingBlanks(table.CurrentRow);
    if (!row.empty()) {
      bool cross_echo = CrossEcho(table, conference);
      files.WriteLine(report.file, ConferenceLine(conference, cross_echo, row));
      ++report.LineCount;
      // The row is copied because the next FetchRow overwrites CurrentRow, which the view points
      // into. The copy keeps the raw bytes, without ReportByte.
      if (lines != nullptr) lines->push_back({conference, cross_echo, std::string(row)});
    }
    if (report.LineCount > kLastLine) {
      // Raised before the break, since the new header prints it.
      ++report.PageNumber;
      WritePageBreak(files, table, report);
    }
  }
  files.Close(report.file);
}

void WritePageHeader(TextFiles& files, Report& report) {
  // Centers the name in 80 columns: 10 characters get 35 blanks. Names of 78 or more get one
  // blank.
  int blanks = std::max(1, (80 - static_cast<int>(report.bbs_name.size())) / 2);
  std::string name_line(static_cast<size_t>(blanks), ' ');
  AppendReportText(name_line, report.bbs_name);
  files.WriteLine(report.file, name_line);
  files.WriteLine(report.file, "");
  files.WriteLine(report.file, std::string(kTitle) + " " + std::to_string(report.PageNumber) + " ");
  files.WriteLine(report.file, "");
  files.WriteLine(report.file, kHeadings1);
  files.WriteLine(report.file, kHeadings2);
  files.WriteLine(report.file, std::string(77, '='));
  // Without this reset each further conference would break the page again.
  report.LineCount = kHeaderLines;
}

void WritePageBreak(TextFiles& files, const ConferenceTable& table, Report& report) {
  // Depends on the flag for the whole table, so the legend also ends pages without a marked line.
  if (table.AnyCrossEcho == kTrue) {
    files.WriteLine(report.file, "");
    files.WriteLine(report.file, kLegend1);
    files.WriteLine(report.file, kLegend2);
  }
  files.WriteLine(report.file, kFormFeed);
  files.WriteLine(report.file, "");
  WritePageHeader(files, report);
}

}  // namespace echogrid
