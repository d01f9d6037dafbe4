// Numbers written as text in the hub files, TOMCAT.CFG and POSTLINK records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace echogrid {

// Leading blanks are skipped and reading stops at the first character that cannot continue
// the number; text without digits gives 0; a fraction is taken to the nearest whole number.
// Empty when the value does not fit a 32-bit signed integer.
std::optional<int32_t> ReadLenientNumber(std::string_view text);

// The same reading for text that comes in pieces, one character at a time; its memory does
// not grow with the number of digits.
class LenientNumberScan {
 public:
  // False when the character cannot continue the number: the number is then complete, and
  // later characters are not taken.
  bool Take(char c);
  std::optional<int32_t> Value() const;

 private:
  enum class State { kBlanks, kInteger, kFraction, kExponentSign, kExponentDigits, kDone };
  void Digit(char digit, bool fraction);
  bool Stop();

  State state_ = State::kBlanks;
  bool negative_ = false;
  // The value is 0.digits_ times ten to the power point_; digits beyond the kept ones only
  // tell whether one of them is not zero.
  std::string digits_;
  bool nonzero_beyond_ = false;
  int64_t point_ = 0;
  bool exponent_negative_ = false;
  int64_t exponent_ = 0;
  // The integer of the digits, while the text is plain digits that fit it (no fraction, no
  // exponent, at most kPlainDigits of them): its value then needs no rounding.
  int32_t plain_ = 0;
  bool plain_only_ = true;
};

}  // namespace echogrid
