#include "hubs/lenient_number.h"

#include <cstdint>
#include <string>

namespace echogrid {

namespace {

// A decimal value as its significant digits (no leading zeros) and the number of them that
// stand before the decimal point: 0.digits times ten to the power point.
struct Decimal {
  bool negative = false;
  std::string digits;
  int64_t point = 0;
};

constexpr int64_t kExponentLimit = 1000000;  // far beyond any value that fits

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool Done() const { return at_ >= text_.size(); }
  char Peek() const { return Done() ? '\0' : text_[at_]; }
  char Take() { return text_[at_++]; }
  bool TakeIf(char c) { return TakeIfEither(c, c); }
  bool TakeIfEither(char a, char b) {
    if (Done() || (Peek() != a && Peek() != b)) return false;
    ++at_;
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

void ScanMantissa(Scanner& scan, Decimal& value) {
  while (IsDigit(scan.Peek())) {
    char digit = scan.Take();
    if (value.digits.empty() && digit == '0') continue;
    value.digits.push_back(digit);
    ++value.point;
  }
  if (!scan.TakeIf('.')) return;
  while (IsDigit(scan.Peek())) {
    char digit = scan.Take();
    if (value.digits.empty() && digit == '0') {
      --value.point;
    } else {
      value.digits.push_back(digit);
    }
  }
}

// The exponent after E or D; an exponent letter without digits counts as no exponent.
int64_t ScanExponent(Scanner& scan) {
  if (!scan.TakeIfEither('E', 'e') && !scan.TakeIfEither('D', 'd')) return 0;
  bool negative = false;
  if (scan.TakeIf('-')) {
    negative = true;
  } else {
    scan.TakeIf('+');
  }
  int64_t exponent = 0;
  while (IsDigit(scan.Peek())) {
    exponent = exponent * 10 + (scan.Take() - '0');
    if (exponent > kExponentLimit) exponent = kExponentLimit;
  }
  return negative ? -exponent : exponent;
}

// The digit at a position of the digit string; zero beyond its end.
int DigitAt(const Decimal& value, int64_t position) {
  if (position < 0 || position >= static_cast<int64_t>(value.digits.size())) return 0;
  return value.digits[static_cast<size_t>(position)] - '0';
}

bool AnyNonzeroFrom(const Decimal& value, int64_t position) {
  for (int64_t n = position; n < static_cast<int64_t>(value.digits.size()); ++n) {
    if (DigitAt(value, n) != 0) return true;
  }
  return false;
}

// The magnitude rounded to the nearest whole number, halves to the even neighbour. Empty
// when it has more than ten digits before the point.
std::optional<int64_t> RoundedMagnitude(const Decimal& value) {
  if (value.digits.empty() || value.point < 0) return 0;
  if (value.point > 10) return std::nullopt;
  int64_t whole = 0;
  for (int64_t n = 0; n < value.point; ++n) whole = whole * 10 + DigitAt(value, n);
  int first_fraction_digit = DigitAt(value, value.point);
  bool more = AnyNonzeroFrom(value, value.point + 1);
  if (first_fraction_digit > 5 || (first_fraction_digit == 5 && (more || whole % 2 == 1))) {
    ++whole;
  }
  return whole;
}

}  // namespace

std::optional<int32_t> ReadLenientNumber(std::string_view text) {
  Scanner scan(text);
  while (scan.Peek() == ' ') scan.Take();
  Decimal value;
  if (scan.TakeIf('-')) {
    value.negative = true;
  } else {
    scan.TakeIf('+');
  }
  ScanMantissa(scan, value);
  value.point += ScanExponent(scan);
  std::optional<int64_t> magnitude = RoundedMagnitude(value);
  if (!magnitude) return std::nullopt;
  int64_t number = value.negative ? -*magnitude : *magnitude;
  if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(number);
}

}  // namespace echogrid
