#include "bbsdata/record_file.h"

#include <algorithm>

#include "console/error_trap.h"
#include "files/file_services.h"

namespace echogrid {

namespace {

// A nonzero ECode ends the program through ECodeExit, naming the file.
void ExitOnECode(Run& run, const RecordFile& file) {
  if (run.ECode != 0) ECodeExit(run, file.name);
}

}  // namespace

RecordFile::~RecordFile() {
  if (handle != 0) CloseHandle(files, handle);
}

void OpenRecordFile(Run& run, RecordFile& file, const std::string& name, int16_t function_code) {
  file.name = name;
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + function_code);
  OpenFile(run, function_code, name + '\0', open_mode, 0, file.handle);
  ExitOnECode(run, file);
}

void CloseRecordFile(Run& run, RecordFile& file) {
  if (file.handle == 0) return;
  OpenFile(run, 0, "", 0, 0, file.handle);
  ExitOnECode(run, file);
  file.handle = 0;
}

bool ReadRecord(Run& run, RecordFile& file, uint32_t k) {
  uint16_t length = file.record_length;
  uint64_t position = uint64_t{k} * length;
  if (position > UINT32_MAX) return false;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(run, file.handle, size);
    ExitOnECode(run, file);
  }
  uint16_t count = length;
  ReadAt(run, file.handle, 0, static_cast<uint32_t>(position), file.buffer, count);
  ExitOnECode(run, file);
  return count == length;
}

// One call down the file systems gives every record that the window holds from record k
// on, so the readers ask once a window and keep no view between calls. A record that would
// start beyond 4 GiB is not there. The record at offset 0 is left to ReadRecord, which
// takes the file's size first.
bool ViewRecords(Run& run, RecordFile& file, uint32_t k, std::string_view& records) {
  uint16_t length = file.record_length;
  uint64_t position = uint64_t{k} * length;
  if (position != 0 && position <= UINT32_MAX) {
    std::string_view held = HeldBytes(run, file.handle, static_cast<uint32_t>(position));
    uint64_t below_4_gib = (UINT32_MAX - position) / length + 1;
    uint64_t whole = std::min<uint64_t>(held.size() / length, below_4_gib);
    if (whole > 0) {
      records = held.substr(0, whole * length);
      return true;
    }
  }
  bool whole = ReadRecord(run, file, k);
  records = std::string_view(file.buffer).substr(0, length);
  return whole;
}

}  // namespace echogrid
