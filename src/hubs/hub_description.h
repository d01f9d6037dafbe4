// How the hub readers claim a conference row: the row fetched when it takes hub data, a
// later claim flagged as a cross-echo; and the hub-description field (columns 58-71) as the
// WILDMAIL, GOMAIL and POSTLINK readers claim it: the first claim writes there, every later
// one flags a cross-echo.
#pragma once

#include <string>
#include <string_view>

#include "base/claim_sink.h"
#include "console/console.h"
#include "table/conference_table.h"

namespace echogrid {

// Fetches the conference's row into CurrentRow. True when the row takes hub data: when it
// keeps its full length once its leading blanks are removed (HasFullDescription). A
// conference whose row does not is marked in the console's DiagnosticState::passed_over.
// REQUIRES: 0 <= conference <= 999.
bool FetchFullRow(Console& console, ConferenceTable& table, int conference);

// CrossEchoFlags[conference] and AnyCrossEcho become TRUE.
// REQUIRES: 0 <= conference <= 1000 and the flag arrays are made.
void FlagCrossEcho(ConferenceTable& table, int conference);

enum class HubClaim {
  kPassedOver,  // the row has an empty description: nothing changes
  kCrossEcho,   // columns 58-59 were taken: flagged, the row is not stored
  kWritten,     // the text is in the row and the row is stored
};

// Fetches the conference's row. A row that does not take hub data (an empty description, or
// no row at all) is passed over. When columns 58-59 are not two blanks, the cross-echo is
// flagged. Otherwise the first 14 characters of text replace as many columns from 58 on (an
// empty text replaces none) and the row is stored. Each flag, and each write that puts more
// than blanks into the row, is a claim of the entry under way, handed to claims when that is
// not null (base/claim_sink.h).
// REQUIRES: 0 <= conference <= 999 and the flag arrays are made.
HubClaim ClaimHubDescription(Console& console, ConferenceTable& table, int conference,
                             std::string_view text, ClaimSink* claims);

}  // namespace echogrid
