// The program's boolean values, as its flags hold them.
#pragma once

#include <cstdint>

namespace echogrid {

// Every flag holds exactly one of them.
constexpr int16_t kFalse = 0;
constexpr int16_t kTrue = ~kFalse;

}  // namespace echogrid
