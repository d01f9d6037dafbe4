#include "bbsdata/record_file.h"

#include "console/error_trap.h"
#include "files/file_services.h"

namespace echogrid {

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

void OpenRecordFile(Run& run, const std::string& name, int16_t function_code, uint16_t& handle) {
  run.record_file = name;
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + function_code);
  OpenFile(run, function_code, name + '\0', open_mode, 0, handle);
  ExitOnECode(run);
}

void CloseRecordFile(Run& run, uint16_t& handle) {
  if (handle == 0) return;
  OpenFile(run, 0, "", 0, 0, handle);
  ExitOnECode(run);
  handle = 0;
}

bool ReadRecord(Run& run, uint16_t handle, uint32_t k, uint16_t length) {
  uint64_t position = uint64_t{k} * length;
  if (position > UINT32_MAX) return false;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(run, handle, size);
    ExitOnECode(run);
  }
  uint16_t count = length;
  ReadAt(run, handle, 0, static_cast<uint32_t>(position), run.RecordBuffer, count);
  ExitOnECode(run);
  return count == length;
}

}  // namespace echogrid
