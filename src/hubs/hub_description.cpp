#include "hubs/hub_description.h"

#include <algorithm>

#include "table/conference_table.h"

namespace echogrid {

namespace {

constexpr size_t kDescriptionColumn = 58;
constexpr size_t kDescriptionWidth = 14;

}  // namespace

HubClaim ClaimHubDescription(Run& run, int conference, std::string_view text) {
  run.StoreElement = static_cast<int16_t>(conference + 1);
  FetchRow(run);
  std::string& row = run.CurrentRow;
  if (!HasFullDescription(row)) return HubClaim::kPassedOver;
  if (row.compare(kDescriptionColumn - 1, 2, "  ") != 0) {
    run.CrossEchoFlags[static_cast<size_t>(conference)] = kTrue;
    run.AnyCrossEcho = kTrue;
    return HubClaim::kCrossEcho;
  }
  size_t width = std::min(text.size(), kDescriptionWidth);
  row.replace(kDescriptionColumn - 1, width, text.substr(0, width));
  StoreRow(run);
  return HubClaim::kWritten;
}

}  // namespace echogrid
