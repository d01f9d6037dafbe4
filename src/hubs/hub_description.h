// The hub-description field (columns 58-71) of a conference row as the WILDMAIL, GOMAIL and
// POSTLINK readers claim it: the first claim writes there, every later one flags a
// cross-echo.
#pragma once

#include <string>
#include <string_view>

#include "base/run.h"

namespace echogrid {

enum class HubClaim {
  kPassedOver,  // the row has an empty description: nothing changes
  kCrossEcho,   // columns 58-59 were taken: flagged, the row is not stored
  kWritten,     // the text is in the row and the row is stored
};

// Fetches the conference's row. A row that is shorter than 76 characters once its leading
// blanks are removed (an empty description, or no row at all) is passed over. When columns
// 58-59 are not two blanks, CrossEchoFlags[conference] and AnyCrossEcho become TRUE.
// Otherwise the first 14 characters of text replace as many columns from 58 on (an empty
// text replaces none) and the row is stored.
// REQUIRES: 0 <= conference <= 999 and the flag arrays are made.
HubClaim ClaimHubDescription(Run& run, int conference, std::string_view text);

}  // namespace echogrid
