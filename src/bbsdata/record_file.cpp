#include "bbsdata/record_file.h"

#include "console/error_trap.h"
#include "files/file_services.h"

namespace echogrid {

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

void OpenRecordFile(Run& run, const std::string& name, int16_t function_code) {
  run.record_file = name;
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + function_code);
  OpenFile(run, function_code, name + '\0', open_mode, 0, run.DataHandle);
  ExitOnECode(run);
}

void CloseRecordFile(Run& run) {
  if (run.DataHandle == 0) return;
  OpenFile(run, 0, "", 0, 0, run.DataHandle);
  ExitOnECode(run);
  run.DataHandle = 0;
}

bool ReadRecord(Run& run, uint32_t k, uint16_t length) {
  uint64_t position = uint64_t{k} * length;
  if (position > UINT32_MAX) return false;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(run, run.DataHandle, size);
    ExitOnECode(run);
  }
  uint16_t count = length;
  ReadAt(run, run.DataHandle, 0, static_cast<uint32_t>(position), run.RecordBuffer, count);
  ExitOnECode(run);
  return count == length;
}

// The record at offset 0 is left to ReadRecord, which takes the file's size first.
bool ViewRecord(Run& run, uint32_t k, uint16_t length, std::string_view& record) {
  uint64_t position = uint64_t{k} * length;
  if (position != 0 && position <= UINT32_MAX) {
    record = HeldBytes(run, run.DataHandle, static_cast<uint32_t>(position), length);
    if (!record.empty()) return true;
  }
  bool whole = ReadRecord(run, k, length);
  record = std::string_view(run.RecordBuffer).substr(0, length);
  return whole;
}

}  // namespace echogrid
