#include "bbsdata/makewild.h"

#include <string_view>

#include "base/screen_layout.h"
#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "console/error_trap.h"
#include "console/status_screen.h"

namespace echogrid {

namespace {

// MAKEWILD.DAT, as far as it is read: the first 812 bytes.
constexpr uint16_t kRecordLength = 812;
constexpr int kNameOffset = 64;  // length byte, then up to 30 characters
constexpr int kNameLength = 30;
constexpr int kConferenceCountOffset = 803;  // unsigned 16-bit little-endian
constexpr int32_t kMostConferences = 1000;

// The conference count; 0 when the stored one is above 1000, which no BBS has.
int32_t ConferenceCount(std::string_view record) {
  int32_t count = ReadWordField(record, kConferenceCountOffset);
  return count > kMostConferences ? 0 : count;
}

}  // namespace

void ReadMakewildFile(Console& console, Run& run, const std::string& located_name) {
  console.ErrorNotice = {NoticeKind::kErrorReading, "MAKEWILD.DAT"};
  console.ECode = 0;
  // A file shorter than the record leaves the rest of the buffer blank.
  RecordFile file(console.host.file_system, kRecordLength);
  OpenRecordFile(console, file, located_name, run.ShareFlag, kReadOnly);
  ReadRecord(console, file, 0);

  run.BbsName = ReadTextField(file.buffer, kNameOffset, kNameLength).text;
  ShowOnRow(console, kBbsNameRow, kBbsNameColour, run.BbsName);

  int32_t conferences = ConferenceCount(file.buffer);
  if (conferences == 0) {
    console.ErrorNotice = {NoticeKind::kNoConferenceCount, "MAKEWILD.DAT"};
    ErrorTrap(console, 0);
  }
  run.MaxConference = static_cast<int16_t>(conferences - 1);

  CloseRecordFile(console, file);
  console.ErrorNotice = {};
}

}  // namespace echogrid
