// Numbers written as text in the hub files, TOMCAT.CFG and POSTLINK records.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace echogrid {

// Leading blanks are skipped and reading stops at the first character that cannot continue
// the number; text without digits gives 0; a fraction is taken to the nearest whole number.
// Empty when the value does not fit a 32-bit signed integer.
std::optional<int32_t> ReadLenientNumber(std::string_view text);

}  // namespace echogrid
