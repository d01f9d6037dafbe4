// A small BBS folder in which every reader has work: seven conferences, a TNET hub file
// with its description file, WILDMAIL, GOMAIL and POSTLINK files of two records each and
// TOMCAT short names, each file with the offsets where its records or lines end. End-to-end
// tables of faults and bad input run it with one file changed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "table/claims.h"
#include "testing/test_run.h"

namespace echogrid {

struct BbsFile {
  std::string bytes;
  std::vector<size_t> boundaries;  // where a record or line ends, in ascending order
};

// By DOS name: MAKEWILD.DAT, CONFDESC.DAT, ECHOGRID.CFG, TOMCAT.CFG, HUB.CFG, HUB.DAT,
// WMAIL.DAT, GOMAIL.CFG, PLINK.DAT. MAKEWILD.DAT's boundaries are the ends of its name
// and conference-count fields and of its record.
std::map<std::string, BbsFile> FullBbsFiles();

// The report's line of a conference: number, cross-echo mark, and the row's columns
// (description 1-25, short name 34-43, hub number 51-54, hub description 58-71) without
// trailing blanks.
std::string ConferenceLine(int conference, const std::string& description,
                           const std::string& short_name = "", const std::string& hub = "",
                           const std::string& hub_description = "", bool cross_echo = false);

// The conference lines of the full BBS's report, by conference 0 to 6.
std::vector<std::string> FullBbsLines();

// The full BBS in the fake file system of a headless run. Run leaves the screen as it
// stood before the final line feed; it records into claims when that is set.
struct FullBbsRun {
  FullBbsRun();
  int Run();
  std::string Report();  // empty when there is none
  TestRun t;
  std::unique_ptr<ClaimsRecord> claims;
};

// The conference lines of a report: those with a colon after the number.
std::vector<std::string> ConferenceLines(const std::string& report);

// The offsets of the control bytes (0-31, 127) of a report that are none of its own: its
// own are the CR LF that ends every line and the form feed alone on a page break's line. A
// tab is no stray byte: a GOMAIL tag may begin with one.
std::vector<size_t> StrayControlBytes(const std::string& report);

// The lines of a log that holds one whole entry, between its time line and its closing
// rule; {"<not one whole entry>"} for any other log.
std::vector<std::string> LogEntryBody(const std::string& log);

}  // namespace echogrid
