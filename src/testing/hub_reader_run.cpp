#include "testing/hub_reader_run.h"

#include "host/dos_text.h"
#include "table/conference_table.h"

namespace echogrid {

std::string Described(int n) { return CutOrFilled("Conference " + std::to_string(n), kRowLength); }

std::string Filled(const std::string& text) { return CutOrFilled(text, 14); }

std::string RandomBytes(std::mt19937& random, size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

HubReaderRun::HubReaderRun(const std::string& file_name, Reader reader)
    : file_name_(file_name), reader_(reader) {
  std::vector<std::string> descriptions;
  for (int n = 0; n <= kHubReaderLastConference; ++n) descriptions.push_back(Described(n));
  PrepareConferences(kHubReaderLastConference, descriptions);
  run.ShareFlag = 64;
  display.info.interactive = false;
  run.HubFileName = file_name;
}

int HubReaderRun::Read(const std::string& bytes) {
  files.AddFile(file_name_, bytes);
  return Read();
}

int HubReaderRun::Read() {
  return EndStatus([&] { reader_(run); });
}

void HubReaderRun::Change(int conference, int column, const std::string& text) {
  std::string row = RowOf(conference);
  row.replace(static_cast<size_t>(column - 1), text.size(), text);
  run.CurrentRow = row;
  StoreRow(run);
}

std::string HubReaderRun::Description(int conference) { return RowOf(conference).substr(57, 14); }

std::vector<int> HubReaderRun::Written() {
  std::vector<int> written;
  for (int n = 0; n <= kHubReaderLastConference; ++n) {
    if (Description(n) != kBlankDescription) written.push_back(n);
  }
  return written;
}

std::optional<int> HubReaderRun::RowChangedOutsideDescription() {
  for (int n = 0; n <= kHubReaderLastConference; ++n) {
    std::string row = RowOf(n);
    if (row.size() != static_cast<size_t>(kRowLength) ||
        row.compare(0, 57, Described(n), 0, 57) != 0 || row.substr(71) != "     ") {
      return n;
    }
  }
  return std::nullopt;
}

std::vector<int> HubReaderRun::Assigned() const {
  std::vector<int> assigned;
  for (int n = 0; n < kFlagCount; ++n) {
    if (run.HubAssignedFlags[static_cast<size_t>(n)] == kTrue) assigned.push_back(n);
  }
  return assigned;
}

}  // namespace echogrid
