// The report ECHOGRID.RPT: a paged, printable list of one line per conference with a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "table/conference_table.h"

namespace echogrid {

// The report's name, in the current folder.
constexpr char kReportName[] = "ECHOGRID.RPT";

struct Report {
  std::string_view bbs_name;  // at the head of every page
  int file = 0;               // the text file being written
  int16_t PageNumber = 1;
  int16_t LineCount = 0;
};

// A byte of the data files (the BBS's name, a description, a short name, a hub's tag or
// description) as the report and the claims table write it: a control byte, 0 to 31 or
// 127, as "?", but the tab, with which a GOMAIL tag may begin; every other byte as it is.
// So no byte of a data file ends a report line, breaks a page or moves the cursor of a
// terminal that shows the report, and every column stays where it is.
constexpr char ReportByte(char byte) {
  unsigned char code = static_cast<unsigned char>(byte);
  return (code < 0x20 && byte != '\t') || code == 0x7F ? '?' : byte;
}

// Appends the text with each byte as ReportByte gives it.
void AppendReportText(std::string& out, std::string_view text);

// A conference line of the report: the conference, its asterisk, and its row without
// trailing blanks, its bytes as the table holds them.
struct ReportedConference {
  int conference = 0;
  bool cross_echo = false;
  std::string row;
};

// The report of conferences 0 to max_conference, each page headed by the BBS's name; with
// lines not null, each conference line is also added there, in the report's order.
void WriteReport(Console& console, ConferenceTable& table, std::string_view bbs_name,
                 int16_t max_conference, std::vector<ReportedConference>* lines = nullptr);
void WritePageHeader(TextFiles& files, Report& report);
void WritePageBreak(TextFiles& files, const ConferenceTable& table, Report& report);

}  // namespace echogrid
