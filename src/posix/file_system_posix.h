// The file system of the POSIX host: regular files opened safely, folder listings and reads
// as the FileSystem interface promises them.
#pragma once

#include <memory>
#include <string>

#include "host/file_system.h"

namespace echogrid {

// Lets a test play another user at the worst moment of a replacement: called after the
// temporary file is written, before its mode and owner are set. Unset in the program.
struct PosixTestHook {
  void (*before_permissions)(void* context, int folder, const std::string& temporary) = nullptr;
  void* context = nullptr;
};

std::unique_ptr<FileSystem> MakePosixFileSystem(const PosixTestHook& hook = {});

}  // namespace echogrid
