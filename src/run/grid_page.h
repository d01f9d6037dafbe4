// The echo grid page that --html writes: one HTML5 file in UTF-8, its style and script
// inline and allowed by their hashes alone, with the run's control entries and a grid of
// the report's conferences down and the processed entries across, each cell holding what
// that entry claimed for that conference. No run data is in the style or the script: the
// data live in the page's elements and attributes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/output_guard.h"
#include "table/claims.h"
#include "table/report.h"

namespace echogrid {

// One entry of the control file as the page lists it.
struct PageEntry {
  int position = 0;     // among the control file's entries, 1 for the first
  int line_number = 0;  // its line in ECHOGRID.CFG
  std::string kind;     // TNET, WILDMAIL, GOMAIL or POSTLINK
  std::string name;     // the file as the entry gives it; "" when it names none
  std::string located;  // the DOS name of the file read; "" when the entry was skipped
  bool processed = false;
  std::vector<std::string> warnings;  // the lines said on it, as on standard error
};

// What the run hands the page as it goes; the run's top makes it for --html.
struct GridPageRecord {
  explicit GridPageRecord(std::string_view file_name) : file_name(file_name) {}

  std::string file_name;                  // where the page goes; "-" for standard output
  ZonedDateTime time;                     // of the run
  std::vector<PageEntry> entries;         // every entry of the control file, in its order
  std::vector<ReportedConference> lines;  // the report's conference lines, in its order
};

// Making the page in parts, as it is written: the head, the summary, the entries and the
// grid's head first, then the grid's rows, then the lists and the script. The state of the
// page under way: what the grid needs of the claims, made once, and the part under way.
struct GridPageParts {
  // REQUIRES: page and claims (which may be null: the grid then holds no values) stay as
  // they are until the page is complete.
  GridPageParts(const GridPageRecord& page, const ClaimsRecord* claims, std::string_view bbs_name);

  const GridPageRecord& page;
  const ClaimsRecord* claims;
  std::string bbs_name;
  std::vector<char> part;  // the part under way, its first `used` bytes
  size_t used = 0;
  std::string text;                       // a text as the page shows it, on its way into the part
  int stage = 0;                          // 0 the head, 1 the grid's rows, 2 the end, 3 complete
  size_t next_line = 0;                   // of page.lines, in stage 1
  std::vector<int> entry_counts;          // by conference
  std::vector<const PageEntry*> columns;  // the processed entries, in order
  std::vector<int> claims_entry_of;       // by position: the claims record's entry, or -1
  std::vector<int> conferences_claimed;   // by the claims record's entry
  // Read in the record's own order, each value of a row of the grid was a cache miss: the
  // run with the page of the largest BBS took 1.5 times the run with its claims table
  // (20 alternating pairs, median); read from this copy, with the part written in place
  // and the page in its compact form, its CPU time is the table's (1.02) and its wall time
  // less (0.83; 40 pairs).
  // The claims rows that count, by conference and column and in claim order within one,
  // each as its entry (2 bytes, little-endian), column and role (1 byte), the hub's length
  // (1 byte, or 255 and 4 bytes) and the hub, so that a row of the grid reads its own one
  // after the other: those of conference c's column k (0 hub number, 1 hub description)
  // stand from group_starts[2c + k] up to group_starts[2c + k + 1].
  std::string claims_by_conference;
  std::vector<uint32_t> group_starts;
};

// The next part of the page (about 256 KiB, or one longer row); empty once the page is
// complete. It stays as it is until the next call.
std::string_view NextGridPagePart(GridPageParts& parts);

// The whole page at once.
std::string GridPageHtml(const GridPageRecord& page, const ClaimsRecord* claims,
                         std::string_view bbs_name);

// Writes the page to standard output for "-", or else in place of the page's file as the
// report replaces its old file: nothing of it is left when it cannot be written whole. It
// is never written onto a file of the guard; refusal then says why. Returns kNoError or
// the host's error.
HostError WriteGridPage(const GridPageRecord& page, const ClaimsRecord* claims,
                        std::string_view bbs_name, Host& host, const OutputGuard& guard,
                        std::string& refusal);

}  // namespace echogrid
