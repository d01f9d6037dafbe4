#include "hubs/wildmail.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "bbsdata/record_file.h"
#include "host/dos_text.h"
#include "hubs/hub_description.h"
#include "files/data_file_locator.h"

namespace echogrid {

namespace {

// A WILDMAIL record: an 843-byte block from the second block on (the first is a header).
// The name's length byte at 4 and up to 20 bytes from 5, of which what stands before the
// first NUL counts; the BBS conference number, signed 16-bit little-endian, at 654.
constexpr uint16_t kBlockLength = 843;
constexpr uint32_t kFirstRecordBlock = 1;
constexpr size_t kNameLengthOffset = 4;
constexpr size_t kNameLength = 20;
constexpr size_t kConferenceOffset = 654;
constexpr int kConferences = 1000;

// The name to open: HubFileName, or, when it no longer matches exactly one entry, the name
// as found along PATH. Empty when the file cannot be found any more.
std::string FindAgain(Run& run) {
  std::string name = run.HubFileName;
  if (CountMatchingFiles(run, name) == 1) return name;
  std::string directory;
  SearchAlongPath(run, name, 0, directory);
  if (run.ECode != 0) return "";
  bool has_directory = name.find_first_of("\\/") != std::string::npos;
  if (!has_directory) name = NameInFoundDirectory(run, directory, name);
  return CountMatchingFiles(run, name) < 1 ? "" : name;
}

int16_t Conference(const std::string& record) {
  auto byte = [&](size_t offset) { return static_cast<uint8_t>(record[offset]); };
  return static_cast<int16_t>(byte(kConferenceOffset) | byte(kConferenceOffset + 1) << 8);
}

// The record's name cut before its first NUL; nothing when its length is above 20.
std::optional<std::string> Name(const std::string& record) {
  size_t length = static_cast<uint8_t>(record[kNameLengthOffset]);
  if (length > kNameLength) return std::nullopt;
  return std::string(CutAtNul(std::string_view(record).substr(kNameLengthOffset + 1, length)));
}

void ReadNameRecord(Run& run) {
  int16_t conference = Conference(run.RecordBuffer);
  if (conference < 0 || conference >= kConferences) return;
  std::optional<std::string> name = Name(run.RecordBuffer);
  if (!name || name->empty()) return;
  if (ClaimHubDescription(run, conference, *name) == HubClaim::kWritten) {
    run.HubAssignedFlags[static_cast<size_t>(conference)] = kTrue;
  }
}

}  // namespace

void ReadWildmailFile(Run& run) {
  std::fill_n(run.HubAssignedFlags.begin(), kConferences, kFalse);
  std::string name = FindAgain(run);
  if (name.empty()) return;

  uint16_t handle = 0;
  OpenRecordFile(run, name, kReadOnly, handle);
  run.RecordBuffer.assign(kBlockLength, ' ');
  for (uint32_t k = kFirstRecordBlock; ReadRecord(run, handle, k, kBlockLength); ++k) {
    ReadNameRecord(run);
  }
  CloseRecordFile(run, handle);
}

}  // namespace echogrid
