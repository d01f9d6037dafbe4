#include "bbsdata/makewild.h"

#include "base/screen_layout.h"
#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "console/error_trap.h"
#include "console/status_screen.h"

namespace echogrid {

namespace {

// MAKEWILD.DAT, as far as it is read: the first 812 bytes.
constexpr int kRecordLength = 812;
constexpr int kNameOffset = 64;  // length byte, then up to 30 characters
constexpr int kNameLength = 30;
constexpr int kConferenceCountOffset = 803;  // unsigned 16-bit little-endian
constexpr int32_t kMostConferences = 1000;

// The conference count; 0 when the stored one is above 1000, which no BBS has.
int32_t ConferenceCount(const Run& run) {
  int32_t count = ReadWordField(run.RecordBuffer, kConferenceCountOffset);
  return count > kMostConferences ? 0 : count;
}

}  // namespace

void ReadMakewildFile(Run& run, const std::string& located_name) {
  run.ErrorNotice = {NoticeKind::kErrorReading, "MAKEWILD.DAT"};
  run.ECode = 0;
  OpenRecordFile(run, located_name, kReadOnly);
  // A file shorter than the record leaves the rest of the buffer blank.
  run.RecordBuffer.assign(kRecordLength, ' ');
  ReadRecord(run, 0, kRecordLength);

  run.BbsName = ReadTextField(run.RecordBuffer, kNameOffset, kNameLength).text;
  ShowOnRow(run, kBbsNameRow, kBbsNameColour, run.BbsName);

  int32_t conferences = ConferenceCount(run);
  if (conferences == 0) {
    run.ErrorNotice = {NoticeKind::kNoConferenceCount, "MAKEWILD.DAT"};
    ErrorTrap(run, 0);
  }
  run.MaxConference = static_cast<int16_t>(conferences - 1);

  CloseRecordFile(run);
  run.ErrorNotice = {};
}

}  // namespace echogrid
