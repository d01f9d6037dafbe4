#include "bbsdata/confdesc.h"

#include "bbsdata/record_fields.h"
#include "console/error_trap.h"
#include "files/file_services.h"
#include "run/data_file_locator.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

// CONFDESC.DAT: record n, of conference n, at n * 600; the name's length byte at 0 of the
// record, then up to 25 characters.
constexpr uint16_t kRecordLength = 600;
constexpr int kNameLength = 25;
constexpr int16_t kReadWrite = 2;

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

// Reads record n into RecordBuffer; false when the file holds no whole record n.
bool ReadRecord(Run& run, uint16_t handle, int n) {
  uint32_t position = static_cast<uint32_t>(n) * kRecordLength;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(run, handle, size);
    ExitOnECode(run);
  }
  uint16_t count = kRecordLength;
  ReadAt(run, handle, 0, position, run.RecordBuffer, count);
  ExitOnECode(run);
  return count == kRecordLength;
}

// The conference's row: its name, then blanks to the row's length.
void StoreConferenceRow(Run& run, int n) {
  std::string name = ReadTextField(run.RecordBuffer, 0, kNameLength).text;
  run.CurrentRow = (name + std::string(kRowLength, ' ')).substr(0, kRowLength);
  run.StoreElement = static_cast<int16_t>(n + 1);
  StoreRow(run);
}

}  // namespace

void ReadConfdescFile(Run& run) {
  std::string name = "CONFDESC.DAT";
  DataFileLocator(run, name, LocatorForm::kRequired);
  uint16_t handle = 0;
  run.ErrorNotice = "ERROR reading CONFDESC.DAT";
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + kReadWrite);
  OpenFile(run, kReadWrite, name + '\0', open_mode, 0, handle);
  ExitOnECode(run);

  run.RecordBuffer.assign(kRecordLength, ' ');
  for (int n = 0; n <= run.MaxConference; ++n) {
    if (!ReadRecord(run, handle, n)) break;
    StoreConferenceRow(run, n);
  }

  if (handle != 0) {
    OpenFile(run, kReadWrite, "", open_mode, 0, handle);
    ExitOnECode(run);
  }
  run.ErrorNotice = "";
}

}  // namespace echogrid
