// Integer values of the configuration file: decimal within the signed
// 32-bit range, hexadecimal as a 32-bit pattern, and the caller's default
// for everything else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/IniFiles.h"

namespace {

// D is -777 because no readable row has that number as its value, so a default that comes back
// cannot pass for a parsed result. The loop does not stop at a failing row, and the row's What
// text names it.
TEST(IniIntegerTest, ReadsDecimalAndHexadecimalOrGivesTheDefault) {
  const int32_t D = -777;  // the caller's default
  const struct {
    const char* What;
    // A std::string keeps its own length, which the last row needs: "12" followed by a NUL is
    // three characters, and a plain C string would end after two.
    std::string Text;
    int32_t Expected;
  } rows[] = {
      {"zero", "0", 0},
      {"decimal", "123", 123},
      {"plus sign", "+123", 123},
      {"minus sign", "-123", -123},
      {"leading zeros", "00012", 12},
      {"minus zero", "-0", 0},
      {"leading spaces are skipped", "   42", 42},
      {"largest decimal", "2147483647", 2147483647},
      {"smallest decimal", "-2147483648", INT32_MIN},
      {"one above the range", "2147483648", D},
      {"one below the range", "-2147483649", D},
      {"far above the range does not wrap", "99999999999999999999", D},
      {"'$' hexadecimal", "$10", 16},
      {"'x' hexadecimal, lower-case digits", "x1f", 31},
      {"'X' hexadecimal, upper-case digits", "X1F", 31},
      {"'0x' hexadecimal", "0x7fffffff", 2147483647},
      {"'0X' hexadecimal", "0X10", 16},
      {"eight F digits are -1", "$FFFFFFFF", -1},
      {"0x80000000 is the smallest integer", "0x80000000", INT32_MIN},
      {"leading zeros in hexadecimal", "$000000010", 16},
      {"more than 32 bits", "$100000000", D},
      {"spaces before hexadecimal", "  $A", 10},
      {"the empty value", "", D},
      {"only spaces", "   ", D},
      {"a sign alone", "-", D},
      {"'$' alone", "$", D},
      {"'0x' alone", "0x", D},
      {"a trailing space", "12 ", D},
      {"a trailing letter", "12a", D},
      {"a decimal point", "1.5", D},
      {"a tab is no leading space", "\t12", D},
      {"a space after the sign", "- 1", D},
      {"a space after '$'", "$ 10", D},
      {"a sign before hexadecimal", "-$10", D},
      {"a sign after '0x'", "0x-1", D},
      {"not a hexadecimal digit", "$1G", D},
      {"two zeros before x", "00x10", D},
      {"binary is not a form", "0b101", D},
      {"a NUL ends nothing: it is a character", std::string("12\0", 3), D},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.Expected, StrToIntDef(row.Text, D)) << row.What << ": \"" << row.Text << "\"";
}

TEST(IniIntegerTest, EveryDecimalTextReadsBackAsItsNumber) {
  // The step is 8321167, so the loop tries 517 values. The counter has 64 bits because the last
  // addition goes past INT32_MAX, which would overflow an int32_t. No step lands on 0, so the
  // default of 0 cannot hide a failed reading.
  for (int64_t value = INT32_MIN; value <= INT32_MAX; value += 65521 * 127)
    ASSERT_EQ(value, StrToIntDef(std::to_string(value), 0)) << value;
  // The steps from INT32_MIN end short of INT32_MAX, so the upper end needs its own check.
  EXPECT_EQ(INT32_MAX, StrToIntDef(std::to_string(INT32_MAX), 0));
}

}  // namespace
