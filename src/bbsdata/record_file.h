// Files of fixed-length records, read through the file services. A reader owns the
// RecordFile it reads, from OpenRecordFile to CloseRecordFile; the RecordFile closes a file
// that a failure left open when it goes. Every nonzero ECode hands over to ECodeExit, which
// ends the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/file_system.h"

namespace echogrid {

// The function code of OpenFile that every data file is opened with: read only, so that
// data on a read-only mount or of another owner is read as any other. The run's ShareFlag +
// the code is the open mode.
constexpr int16_t kReadOnly = 0;

// One file of records of record_length bytes: its handle (0 while none is open), the buffer
// that ReadRecord reads into (record_length bytes, blank until a record is read) and the
// name it was opened by, which the diagnostic of a failure on it names. It closes the file
// through files when it goes, so the run's end through the error path leaves no file open.
// REQUIRES: files is the file system of the run that opens the file, and outlives it.
struct RecordFile {
  RecordFile(FileSystem& files, uint16_t record_length)
      : files(files), record_length(record_length), buffer(record_length, ' ') {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  FileSystem& files;
  uint16_t record_length;
  uint16_t handle = 0;
  std::string buffer;
  std::string name;
};

// Opens an existing file into file, with the open mode share_flag + function_code.
// REQUIRES: file has no file open.
void OpenRecordFile(Console& console, RecordFile& file, const std::string& name, int16_t share_flag,
                    int16_t function_code);

// Closes the file when one is open; file then has none open. A close that fails ends the
// run through ECodeExit with the handle kept, which the RecordFile closes again as it goes.
void CloseRecordFile(Console& console, RecordFile& file);

// Reads record k of the open file into file.buffer; the record at offset 0 is read after
// FileSize, which puts the file at its start. False when the file holds no whole record k
// (also for one that would start beyond 4 GiB); the bytes it did read are in the buffer.
bool ReadRecord(Console& console, RecordFile& file, uint32_t k);

// Records k, k + 1, ... of the open file as one view of whole records, each as ReadRecord
// reads it: as many as the file system holds in memory already from record k on (read
// ahead), without a copy; else record k alone, of file.buffer, read by ReadRecord. The file
// is read as ReadRecord alone would read the records one by one. The view is valid until
// the next operation on the file: it is not kept beyond it. When false, the file holds no
// whole record k, and what the view holds beyond the bytes read is not said.
// It keeps the reads of ReadRecord and gains the calls for each record: asking the file
// system again for every record cost 80.9 million instructions on the largest BBS, this
// view 71.5 (docs/performance.md, item 32).
bool ViewRecords(Console& console, RecordFile& file, uint32_t k, std::string_view& records);

}  // namespace echogrid
