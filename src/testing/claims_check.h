// Test support for the claims table: a strict CSV reader, and the check that a table agrees
// with the report of the same run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace echogrid {

// The records of an RFC 4180 text with CR LF line ends; nothing when the text is not
// well-formed CSV (a bare quote, a record without its CR LF, a lone CR or LF outside quotes)
// or not valid UTF-8.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(const std::string& text);

// What in the table disagrees with the report, one line per finding; empty when they
// agree. The table is the CSV text of the claims, the report the bytes of ECHOGRID.RPT.
// They agree when the header is the table's header and every row has its eleven fields;
// every conference of the table has a report line with its description and short name;
// a report line carries the asterisk exactly when its conference has a cross-echo row; for
// each conference and column there is no "wrote" row when the report's column is empty or
// holds the TNET filler, and else one, whose hub, cut to the column as the readers cut it,
// is what the report shows there. Every row's last field is the number of distinct entries
// among its conference's rows. Without values, what the wrote row's hub is goes
// unchecked: a WILDMAIL name that begins with two blanks leaves the column free, so that
// the next name is written over it in part and the report shows the two mixed.
std::vector<std::string> ClaimsDisagreeWithReport(const std::string& table,
                                                  const std::string& report, bool values = true);

}  // namespace echogrid
