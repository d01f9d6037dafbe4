#include "hubs/lenient_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace echogrid {
namespace {

struct Case {
  std::string text;
  std::optional<int32_t> expected;
};

TEST(LenientNumberTest, ReadsAsMuchAsCanBeANumber) {
  const Case cases[] = {
      {"12", 12},
      {"   12", 12},
      {"12 34", 12},  // a blank ends the number
      {"\t12", 0},    // only blanks are skipped
      {"12,FOO", 12},
      {"7abc", 7},
      {"", 0},
      {"   ", 0},
      {"ABC", 0},
      {"-", 0},
      {".", 0},
      {"- 5", 0},
      {"-5", -5},
      {"+5", 5},
      {"  -0012", -12},
      {"0", 0},
      {"-0", 0},
      {"1E2", 100},
      {"1e2", 100},
      {"1D2", 100},
      {"1d+2", 100},
      {"25E-1", 2},  // 2.5
      {"1E", 1},     // an exponent letter without digits
      {"1E-", 1},
      {"1DAY", 1},
      {"E5", 0},  // no digits before the exponent
      {"0E999999999999", 0},
      {"1E-999999999999", 0},
      {"0.000000000000000000000000000000000001E36", 1},
      {"12.345", 12},
      {".5", 0},
      {".51", 1},
      {"1.5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"2.50000000000000000001", 3},
      {"2.4999999999999999999", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {"-0.5", 0},
      {"-0.6", -1},
      {"1.2.3", 1},
      {"2147483647", 2147483647},
      {"2147483647.4", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483648.5", INT32_MIN},  // halves go to the even neighbour
      {"2147483647.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1E10", std::nullopt},
      {"000000000000000000000042", 42},
      {"999999999", 999999999},  // the most digits that need no rounding at all
      {"-999999999", -999999999},
      {"1000000000", 1000000000},
      {"00123456789 ", 123456789},
      {"12.", 12},
      {"12.6", 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLenientNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

// Digits beyond those kept still count: whether one of them is not zero rounds a half up,
// and a million leading zeros or blanks are skipped as a few are.
TEST(LenientNumberTest, AnyNumberOfDigitsIsReadInTheSameMemory) {
  const std::string zeros(1000000, '0');
  const std::string blanks(1000000, ' ');
  EXPECT_EQ(ReadLenientNumber("2.5" + zeros + "1"), 3);
  EXPECT_EQ(ReadLenientNumber("2.5" + zeros), 2);
  EXPECT_EQ(ReadLenientNumber(zeros + "42"), 42);
  EXPECT_EQ(ReadLenientNumber(blanks + "-42"), -42);
  EXPECT_EQ(ReadLenientNumber("0." + zeros + "5E1000000"), 0);  // 0.5, to the even 0
  EXPECT_EQ(ReadLenientNumber("0." + zeros + "6E1000000"), 1);
  EXPECT_EQ(ReadLenientNumber("1" + zeros), std::nullopt);
  EXPECT_EQ(ReadLenientNumber("1" + zeros + "E-1000000"), 1);
  EXPECT_EQ(ReadLenientNumber("123456789012345678E-8"), 1234567890);
  EXPECT_EQ(ReadLenientNumber("1234567890499999999999E-12"), 1234567890);
  EXPECT_EQ(ReadLenientNumber("1234567890500000000001E-12"), 1234567891);
}

}  // namespace
}  // namespace echogrid
