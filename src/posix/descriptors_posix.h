// Descriptors of the POSIX host's files: none keeps the number of a standard stream, which
// stay what they are, and a write takes all its bytes or fails.
#pragma once

#include <cstddef>

namespace echogrid {

// The descriptor, moved above the standard streams when it took the place of one; -1 with
// errno set when it could not be moved (the descriptor is then closed) or opened was -1.
int AboveStandardStreams(int opened);

// Writes all size bytes: 0, or the errno of the failure (ENOSPC when nothing more goes).
int WriteAll(int fd, const char* bytes, size_t size);

}  // namespace echogrid
