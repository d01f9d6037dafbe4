// The file services: handle-based access to the data files of fixed-layout records.
// No operation throws or prompts; each leaves its outcome in console.ECode (0 success, else
// 256 + the DOS error of the same meaning). A name ends at its first NUL character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/file_system.h"

namespace echogrid {

// Major version * 100 + minor version of the system; 3.00 or later on the host.
int16_t QueryDosVersion();

// Opens an existing file (function code 0 or 2; open_mode = ShareFlag + 0 read-only or
// + 2 read-and-write) and puts its handle into handle; on failure handle keeps its value.
// With an empty name it closes handle instead and leaves the variable as it is.
void OpenFile(Console& console, int16_t function_code, const std::string& name, uint8_t open_mode,
              uint16_t attribute, uint16_t& handle);

// The file's size; the file is left positioned at its start.
void FileSize(Console& console, uint16_t handle, uint32_t& size);

// Reads count bytes into the first bytes of buffer, from position, or from the current
// position when position is 0. count becomes the number read (less at the end of the
// file, 0 beyond it, with ECode 0); bytes of buffer beyond those read keep their contents.
// On failure count keeps its value.
// REQUIRES: count <= buffer.size().
void ReadAt(Console& console, uint16_t handle, int16_t function_code, uint32_t position,
            std::string& buffer, uint16_t& count);

// The bytes from position on that the file system holds in memory already (read ahead),
// without a read: a view of them, valid until the next operation on the handle, with ECode 0
// as after a read. Empty when it holds none from there, with ECode as it was: they are then
// to be read with ReadAt.
std::string_view HeldBytes(Console& console, uint16_t handle, uint32_t position);

// Closes the handle through the file system; the outcome is not reported.
void CloseHandle(FileSystem& files, uint16_t handle);

}  // namespace echogrid
