#include "bbsdata/record_file.h"

#include "console/error_trap.h"
#include "files/file_services.h"

namespace echogrid {

namespace {

bool HoldsRecord(const Run& run, uint64_t position, uint16_t length) {
  return position >= run.held_record_start &&
         position - run.held_record_start + length <= run.held_record_bytes.size();
}

}  // namespace

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

void OpenRecordFile(Run& run, const std::string& name, int16_t function_code) {
  run.held_record_bytes = {};
  run.record_file = name;
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + function_code);
  OpenFile(run, function_code, name + '\0', open_mode, 0, run.DataHandle);
  ExitOnECode(run);
}

void CloseRecordFile(Run& run) {
  run.held_record_bytes = {};
  if (run.DataHandle == 0) return;
  OpenFile(run, 0, "", 0, 0, run.DataHandle);
  ExitOnECode(run);
  run.DataHandle = 0;
}

// A read can read ahead anew: the bytes held before are no longer known to be held.
bool ReadRecord(Run& run, uint32_t k, uint16_t length) {
  run.held_record_bytes = {};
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

// Records are taken from the bytes held from where the file system was last asked, as long
// as those hold them whole. The record at offset 0 is left to ReadRecord, which takes the
// file's size first.
bool ViewRecord(Run& run, uint32_t k, uint16_t length, std::string_view& record) {
  uint64_t position = uint64_t{k} * length;
  if (position != 0 && position <= UINT32_MAX) {
    if (!HoldsRecord(run, position, length)) {
      run.held_record_start = static_cast<uint32_t>(position);
      run.held_record_bytes = HeldBytes(run, run.DataHandle, run.held_record_start);
    }
    if (HoldsRecord(run, position, length)) {
      record = run.held_record_bytes.substr(position - run.held_record_start, length);
      run.ECode = 0;
      return true;
    }
  }
  bool whole = ReadRecord(run, k, length);
  record = std::string_view(run.RecordBuffer).substr(0, length);
  return whole;
}

}  // namespace echogrid
