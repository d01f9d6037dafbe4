#include "hubs/hub_description.h"

#include <algorithm>

#include "table/conference_table.h"

namespace echogrid {

namespace {

constexpr size_t kDescriptionColumn = 58;
constexpr size_t kDescriptionWidth = 14;

bool HasFullDescription(const std::string& row) {
  size_t first = row.find_first_not_of(' ');
  return first != std::string::npos && row.size() - first >= static_cast<size_t>(kRowLength);
}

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

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view StripBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return StripTrailingBlanks(text.substr(first));
}

std::string_view StripTrailingBlanks(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

}  // namespace echogrid
