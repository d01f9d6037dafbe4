// The claims table: the hub readers record each claim they make on a conference row's hub
// columns; claims of one entry that agree in every column make one row, kept in the order
// of their first claim, so that memory grows with the rows and never with the claims. The
// table is written as CSV (RFC 4180, UTF-8, CR LF). Every operation that records does
// nothing unless the record is on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/claims_record.h"
#include "host/host.h"
#include "host/output_guard.h"

namespace echogrid {

constexpr int kClaimedConferences = 1000;

// Switches the record on; the table is to go to file_name ("-": standard output).
void StartClaims(ClaimsRecord& claims, std::string_view file_name);

// The claims that follow are those of the control entry at position (1 for the first).
void BeginEntryClaims(ClaimsRecord& claims, int position, std::string_view kind,
                      std::string_view file);

// Records one claim of the entry under way on the conference, whose row the reader holds:
// hub is the value the claim brings, before it is cut to the column. A write into a column
// whose value an earlier claim wrote makes that claim's row a replaced one.
// REQUIRES: 0 <= conference <= 999, the row is a whole row, BeginEntryClaims was called.
void RecordClaim(ClaimsRecord& claims, int conference, std::string_view row, ClaimColumn column,
                 std::string_view hub, ClaimRole role);

// The value that a claim wrote into the column was overwritten by something that is no
// claim: that claim's row becomes a replaced one.
void RecordReplacement(ClaimsRecord& claims, int conference, ClaimColumn column);

// Writing the table in parts: the header row first, then the rows in order, each field in
// UTF-8 (the record's texts are code page 437, converted as the screen shows them) and
// quoted where it holds a comma or a quote. The description, the short name and the hub
// have their bytes as the report writes them (ReportByte in table/report.h), so that a
// control byte of theirs is "?" in both, and no field holds a line end.
struct ClaimsCsv {
  explicit ClaimsCsv(const ClaimsRecord& claims);

  const ClaimsRecord& claims;
  size_t next_row = 0;
  bool header_written = false;
  std::string part;  // the part under way, its first `used` bytes
  size_t used = 0;
  std::vector<std::string> conference_fields;  // "conference,description,short_name,"
  std::vector<std::string> entry_fields;       // "entry,kind,file,"
};

// The next part of the table (up to 256 KiB, or one longer row); empty once the table is
// complete. It stays as it is until the next call.
std::string_view NextClaimsCsvPart(ClaimsCsv& csv);

// Writes the whole table to standard output for "-", or else in place of the record's file
// as the report replaces its old file: nothing of it is left when it cannot be written
// whole. It is never written onto a file of the guard; refusal then says why. Returns
// kNoError or the host's error.
HostError WriteClaimsTable(const ClaimsRecord& claims, Host& host, const OutputGuard& guard,
                           std::string& refusal);

}  // namespace echogrid
