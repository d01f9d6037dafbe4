#include "hubs/postlink.h"

#include <optional>
#include <string_view>

#include "console/error_trap.h"
#include "files/file_services.h"
#include "hubs/hub_description.h"
#include "hubs/lenient_number.h"

namespace echogrid {

namespace {

// A POSTLINK record: 112 bytes, the first at offset 0; the tag in the 14 bytes at 32, the
// BBS conference number written as text in the 3 bytes at 78.
constexpr uint16_t kRecordLength = 112;
constexpr size_t kTagOffset = 32;
constexpr size_t kTagLength = 14;
constexpr size_t kConferenceOffset = 78;
constexpr size_t kConferenceLength = 3;
constexpr int16_t kReadOnly = 0;

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

// Reads record k into RecordBuffer; false when the file holds no whole record k.
bool ReadRecord(Run& run, uint16_t handle, uint32_t k) {
  uint64_t position = uint64_t{k} * kRecordLength;
  if (position > UINT32_MAX) return false;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(run, handle, size);
    ExitOnECode(run);
  }
  uint16_t count = kRecordLength;
  ReadAt(run, handle, 0, static_cast<uint32_t>(position), run.RecordBuffer, count);
  ExitOnECode(run);
  return count == kRecordLength;
}

// The conference number, when it is one of 0 to 999; blanks or NULs alone give 0.
std::optional<int> Conference(const std::string& record) {
  std::optional<int32_t> number =
      ReadLenientNumber(std::string_view(record).substr(kConferenceOffset, kConferenceLength));
  if (!number || *number < 0 || *number > 999) return std::nullopt;
  return *number;
}

// The tag in capitals, without blanks at its ends and cut before its first NUL.
std::string Tag(const std::string& record) {
  std::string tag = UpperCase(StripBlanks(std::string_view(record).substr(kTagOffset, kTagLength)));
  tag.resize(CutAtNul(tag).size());
  return tag;
}

}  // namespace

void ReadPostlinkFile(Run& run) {
  uint16_t handle = 0;
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + kReadOnly);
  OpenFile(run, kReadOnly, run.HubFileName + '\0', open_mode, 0, handle);
  ExitOnECode(run);

  run.RecordBuffer.assign(kRecordLength, ' ');
  for (uint32_t k = 0; ReadRecord(run, handle, k); ++k) {
    std::optional<int> conference = Conference(run.RecordBuffer);
    if (!conference) continue;
    ClaimHubDescription(run, *conference, Tag(run.RecordBuffer));
  }

  OpenFile(run, kReadOnly, "", open_mode, 0, handle);
  ExitOnECode(run);
}

}  // namespace echogrid
