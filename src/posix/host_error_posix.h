// The POSIX host's errors as the seam's error value.
#pragma once

#include "host/host_error.h"

namespace echogrid {

// The error of the errno value; 0 is success.
HostError HostErrorFromErrno(int error);

}  // namespace echogrid
