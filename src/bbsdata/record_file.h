// Files of fixed-length records, read through the file services. Every record-file reader
// reads its file through the run's one data handle, DataHandle: one record file is open at a
// time, from OpenRecordFile to CloseRecordFile, and the end of the program closes the file
// that a failure left open. Every nonzero ECode hands over to ECodeExit, which ends the
// program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/run.h"

namespace echogrid {

// The function code of OpenFile that every data file is opened with: read only, so that
// data on a read-only mount or of another owner is read as any other. ShareFlag + the code
// is the open mode.
constexpr int16_t kReadOnly = 0;

// A nonzero ECode ends the program through ECodeExit.
void ExitOnECode(Run& run);

// Opens an existing file into DataHandle.
// REQUIRES: no record file is open (DataHandle is 0).
void OpenRecordFile(Run& run, const std::string& name, int16_t function_code);

// Closes the file when DataHandle is not 0, and sets DataHandle to 0.
void CloseRecordFile(Run& run);

// Reads record k, of length bytes, of the open file into the first bytes of RecordBuffer;
// the record at offset 0 is read after FileSize, which puts the file at its start. False
// when the file holds no whole record k (also for one that would start beyond 4 GiB); the
// bytes it did read are in the buffer.
// REQUIRES: RecordBuffer holds at least length bytes.
bool ReadRecord(Run& run, uint32_t k, uint16_t length);

// Record k as ReadRecord reads it, as a view: of the bytes that the file system holds in
// memory already when it holds the whole record (read ahead), without a copy; else of
// RecordBuffer, read by ReadRecord. The file is read as ReadRecord alone would read it. The
// view is valid until the next operation on the file or on RecordBuffer; when false, what
// it holds beyond the bytes read is not said.
// REQUIRES: RecordBuffer holds at least length bytes.
bool ViewRecord(Run& run, uint32_t k, uint16_t length, std::string_view& record);

}  // namespace echogrid
