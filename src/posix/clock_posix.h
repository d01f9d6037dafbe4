// The clock of the POSIX host: the time of day in seconds since midnight, pauses between
// samples, and the bell.
#pragma once

#include <memory>

#include "host/clock.h"

namespace echogrid {

std::unique_ptr<Clock> MakeSystemClock();

}  // namespace echogrid
