// The file system of the POSIX host: regular files opened safely, folder listings and reads
// as the FileSystem interface promises them.
#pragma once

#include <memory>

#include "host/file_system.h"

namespace echogrid {

std::unique_ptr<FileSystem> MakePosixFileSystem();

}  // namespace echogrid
