#include "hubs/lenient_number.h"

#include <algorithm>

namespace echogrid {

namespace {

constexpr int64_t kExponentLimit = 1000000;  // far beyond any value that fits
// A value that fits has at most ten digits before the point; rounding looks at the digit
// after them and whether any later one is not zero.
constexpr size_t kKeptDigits = 12;
// Significant digits that always fit a 32-bit signed integer.
constexpr size_t kPlainDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace

bool LenientNumberScan::Stop() {
  state_ = State::kDone;
  return false;
}

// Leading zeros are no significant digits; in the fraction they move the point.
void LenientNumberScan::Digit(char digit, bool fraction) {
  if (digits_.empty() && digit == '0') {
    if (fraction) --point_;
    return;
  }
  if (digits_.size() < kKeptDigits) {
    digits_.push_back(digit);
  } else if (digit != '0') {
    nonzero_beyond_ = true;
  }
  if (!fraction) ++point_;
  plain_only_ = plain_only_ && !fraction && digits_.size() <= kPlainDigits;
  if (plain_only_) plain_ = plain_ * 10 + (digit - '0');
}

// An exponent letter without digits counts as no exponent.
bool LenientNumberScan::Take(char c) {
  switch (state_) {
    case State::kBlanks:
      if (c == ' ') return true;
      state_ = State::kInteger;
      if (c == '-' || c == '+') {
        negative_ = c == '-';
        return true;
      }
      return Take(c);
    case State::kInteger:
    case State::kFraction:
      if (IsDigit(c)) {
        Digit(c, state_ == State::kFraction);
      } else if (c == '.' && state_ == State::kInteger) {
        state_ = State::kFraction;
        plain_only_ = false;
      } else if (IsExponentLetter(c)) {
        state_ = State::kExponentSign;
        plain_only_ = false;
      } else {
        return Stop();
      }
      return true;
    case State::kExponentSign:
      state_ = State::kExponentDigits;
      if (c == '-' || c == '+') {
        exponent_negative_ = c == '-';
        return true;
      }
      return Take(c);
    case State::kExponentDigits:
      if (!IsDigit(c)) return Stop();
      exponent_ = std::min(exponent_ * 10 + (c - '0'), kExponentLimit);
      return true;
    case State::kDone:
      return false;
  }
  return false;
}

// The magnitude rounded to the nearest whole number, halves to the even neighbour; empty
// when it has more than ten digits before the point.
std::optional<int32_t> LenientNumberScan::Value() const {
  if (plain_only_) return negative_ ? -plain_ : plain_;
  int64_t point = point_ + (exponent_negative_ ? -exponent_ : exponent_);
  auto digit_at = [&](int64_t position) {
    return position >= 0 && position < static_cast<int64_t>(digits_.size())
               ? digits_[static_cast<size_t>(position)] - '0'
               : 0;
  };
  if (digits_.empty() || point < 0) return 0;
  if (point > 10) return std::nullopt;
  int64_t whole = 0;
  for (int64_t n = 0; n < point; ++n) whole = whole * 10 + digit_at(n);
  bool more = nonzero_beyond_;
  for (int64_t n = point + 1; n < static_cast<int64_t>(digits_.size()); ++n) {
    more = more || digit_at(n) != 0;
  }
  int first_fraction_digit = digit_at(point);
  if (first_fraction_digit > 5 || (first_fraction_digit == 5 && (more || whole % 2 == 1))) {
    ++whole;
  }
  int64_t number = negative_ ? -whole : whole;
  if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(number);
}

namespace {

// Blanks, a sign and up to nine digits that nothing continues, as nearly every number in
// the files is: their value needs no rounding. Empty for anything else.
std::optional<int32_t> PlainNumber(std::string_view text) {
  const char* next = text.data();
  const char* end = next + text.size();
  while (next < end && *next == ' ') ++next;
  if (next == end) return std::nullopt;
  bool negative = *next == '-';
  if (*next == '-' || *next == '+') ++next;
  const char* first = next;
  const char* last = first + std::min<size_t>(static_cast<size_t>(end - first), kPlainDigits);
  uint32_t value = 0;
  for (; next < last; ++next) {
    uint32_t digit = static_cast<uint8_t>(*next) - uint32_t{'0'};
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  bool continued = next < end && (IsDigit(*next) || *next == '.' || IsExponentLetter(*next));
  if (next == first || continued) return std::nullopt;
  int32_t number = static_cast<int32_t>(value);
  return negative ? -number : number;
}

// Any other number; rare, so kept out of the way of the plain ones.
[[gnu::cold, gnu::noinline]] std::optional<int32_t> ScannedNumber(std::string_view text) {
  LenientNumberScan scan;
  for (char c : text) {
    if (!scan.Take(c)) break;
  }
  return scan.Value();
}

}  // namespace

std::optional<int32_t> ReadLenientNumber(std::string_view text) {
  if (std::optional<int32_t> plain = PlainNumber(text)) return plain;
  return ScannedNumber(text);
}

}  // namespace echogrid
