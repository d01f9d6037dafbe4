// Unsigned 16-bit little-endian words, as the BBS's record files and the store's memory
// area hold them: the low byte first.
#pragma once

#include <cstdint>

namespace echogrid {

// The word of the two bytes.
constexpr uint16_t LeWord(uint8_t low, uint8_t high) {
  return static_cast<uint16_t>(low | high << 8);
}

// The word's low byte, which comes first, and its high byte.
constexpr uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
constexpr uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

}  // namespace echogrid
