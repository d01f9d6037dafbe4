#include "bbsdata/record_file.h"

#include <algorithm>

#include "console/error_trap.h"
#include "files/file_services.h"

namespace echogrid {

namespace {

// A nonzero ECode ends the program through ECodeExit, naming the file.
void ExitOnECode(Console& console, const RecordFile& file) {
  if (console.ECode != 0) ECodeExit(console, file.name);
}

}  // namespace

RecordFile::~RecordFile() {
  if (handle != 0) CloseHandle(files, handle);
}

void OpenRecordFile(Console& console, RecordFile& file, const std::string& name, int16_t share_flag,
                    int16_t function_code) {
  file.name = name;
  uint8_t open_mode = static_cast<uint8_t>(share_flag + function_code);
  OpenFile(console, function_code, name + '\0', open_mode, 0, file.handle);
  ExitOnECode(console, file);
}

void CloseRecordFile(Console& console, RecordFile& file) {
  if (file.handle == 0) return;
  OpenFile(console, 0, "", 0, 0, file.handle);
  ExitOnECode(console, file);
  file.handle = 0;
}

bool ReadRecord(Console& console, RecordFile& file, uint32_t k) {
  uint16_t length = file.record_length;
  uint64_t position = uint64_t{k} * length;
  if (position > UINT32_MAX) return false;
  if (position == 0) {
    uint32_t size = 0;
    FileSize(console, file.handle, size);
    ExitOnECode(console, file);
  }
  uint16_t count = length;
  ReadAt(console, file.handle, 0, static_cast<uint32_t>(position), file.buffer, count);
  ExitOnECode(console, file);
  return count == length;
}

// One call down the file systems gives every record that the window holds from record k
// on, so the readers ask once a window and keep no view between calls. A record that would
// start beyond 4 GiB is not there. The record at offset 0 is left to ReadRecord, which
// takes the file's size first.
bool ViewRecords(Console& console, RecordFile& file, uint32_t k, std::string_view& records) {
  uint16_t length = file.record_length;
  uint64_t position = uint64_t{k} * length;
  if (position != 0 && position <= UINT32_MAX) {
    std::string_view held = HeldBytes(console, file.handle, static_cast<uint32_t>(position));
    uint64_t below_4_gib = (UINT32_MAX - position) / length + 1;
    uint64_t whole = std::min<uint64_t>(held.size() / length, below_4_gib);
    if (whole > 0) {
      records = held.substr(0, whole * length);
      return true;
    }
  }
  bool whole = ReadRecord(console, file, k);
  records = std::string_view(file.buffer).substr(0, length);
  return whole;
}

}  // namespace echogrid
