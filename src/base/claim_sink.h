// Where the hub readers hand over the claims they make on a conference row's hub columns.
// The run holds one only when it was asked for the claims table (table/claims.h keeps it);
// a reader that finds none makes no claim at all.
#pragma once

#include <cstdint>
#include <string_view>

namespace echogrid {

enum class ClaimColumn : uint8_t { kHubNumber, kHubDescription };

enum class ClaimRole : uint8_t {
  kWrote,      // the claim filled the column
  kCrossEcho,  // the claim found the column taken and flagged the conference
  kReplaced,   // the claim filled the column, and a later write replaced its value
};

class ClaimSink {
 public:
  virtual ~ClaimSink() = default;

  // One claim of the entry under way on the conference, whose row the reader holds: hub is
  // the value the claim brings, before it is cut to the column.
  // REQUIRES: 0 <= conference <= 999, the row is a whole row.
  virtual void Claim(int conference, std::string_view row, ClaimColumn column, std::string_view hub,
                     ClaimRole role) = 0;

  // The value that a claim wrote into the column was overwritten by something that is no
  // claim.
  virtual void Replaced(int conference, ClaimColumn column) = 0;
};

}  // namespace echogrid
