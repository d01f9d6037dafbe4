// Code page 437 shown on a UTF-8 terminal. Every code has a printable glyph: the control
// codes 1-31 and 127 show as their PC glyphs and 0 as a blank, so that no byte of a data
// file reaches the terminal as a control character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace echogrid {

// The Unicode character that the code shows on a PC screen.
char32_t Cp437CodePoint(uint8_t code);
// Appends the code's character in UTF-8.
void AppendCp437AsUtf8(std::string& out, uint8_t code);
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace echogrid
