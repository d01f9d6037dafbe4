#include "hubs/hub_description.h"

#include <algorithm>

#include "base/conference_row.h"
#include "table/conference_table.h"

namespace echogrid {

bool FetchFullRow(Console& console, ConferenceTable& table, int conference) {
  FetchRow(console, table, ElementOf(conference));
  if (HasFullDescription(table.CurrentRow)) return true;
  console.diagnostics.passed_over.set(static_cast<size_t>(conference));
  return false;
}

void FlagCrossEcho(ConferenceTable& table, int conference) {
  table.CrossEchoFlags[static_cast<size_t>(conference)] = kTrue;
  table.AnyCrossEcho = kTrue;
}

HubClaim ClaimHubDescription(Console& console, ConferenceTable& table, int conference,
                             std::string_view text, ClaimSink* claims) {
  if (!FetchFullRow(console, table, conference)) return HubClaim::kPassedOver;
  std::string& row = table.CurrentRow;
  // A row that takes hub data holds at least a whole row's length.
  if (std::string_view(row).substr(kHubDescriptionField.start(), 2) != "  ") {
    FlagCrossEcho(table, conference);
    if (claims != nullptr) {
      claims->Claim(conference, row, ClaimColumn::kHubDescription, text, ClaimRole::kCrossEcho);
    }
    return HubClaim::kCrossEcho;
  }
  size_t width = std::min(text.size(), kHubDescriptionField.width);
  // A text that puts only blanks into the free columns, or nothing, changes nothing that
  // the report shows: no claim.
  if (claims != nullptr && text.substr(0, width).find_first_not_of(' ') != std::string_view::npos) {
    claims->Claim(conference, row, ClaimColumn::kHubDescription, text, ClaimRole::kWrote);
  }
  row.replace(kHubDescriptionField.start(), width, text.substr(0, width));
  StoreRow(console, table, ElementOf(conference));
  return HubClaim::kWritten;
}

}  // namespace echogrid
