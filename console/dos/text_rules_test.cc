/*
 * Checks the text rules with tables and single calls: number texts first, then the string
 * operations, the arguments that must raise error 5, and format lines. The tables hold values on
 * both sides of the limits in the code, and most expected texts spell out their blanks because
 * leading and trailing ones count.
 */
#include "console/dos/text_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/run_error.h"
#include "testutil/error_capture.h"

TEST(NumberText, Integers) {
  EXPECT_EQ(NumberText(3), " 3");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(32767), " 32767");
  EXPECT_EQ(NumberText(-32768), "-32768");
}

TEST(NumberText, SinglePrecision) {
  // The values lie around the switch to exponent form: 9999999 has exponent 6 and stays plain, 1e7
  // has 7 and does not. Below 1, 1e-7 needs seven places and stays plain, while 1.5e-7 needs
  // eight.
  struct Case {
    float Value;
    const char* Text;
  } cases[] = {
      {3, " 3"},
      {-3, "-3"},
      {0, " 0"},
      {1, " 1"},
      {2.5f, " 2.5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {500, " 500"},
      {1234567, " 1234567"},
      {9999999, " 9999999"},
      {1e7f, " 1E+07"},
      {1e8f, " 1E+08"},
      {12345678, " 1.234568E+07"},
      {1.5e-7f, " 1.5E-07"},
      {1e-7f, " .0000001"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {0.01234567f, " 1.234567E-02"},
      {-3.4e38f, "-3.4E+38"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberTextSingle(c.Value), c.Text) << c.Value;
}

TEST(TextRules, Operations) {
  // The literals are split after \x84 because the "A" that follows would be read as another digit
  // of the hex escape. "{" is the character right after "z" and must not change.
  EXPECT_EQ(UpperCase("abz\x84"
                      "AZ{"),
            "ABZ\x84"
            "AZ{");
  // The tab is not a blank, so trimming stops at it and the blank before it stays too.
  EXPECT_EQ(TrimRight("a b \t  "), "a b \t");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(LeftText("abc", 0), "");
  EXPECT_EQ(LeftText("abc", 5), "abc");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("abc", 9), "abc");
  EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
  EXPECT_EQ(MidText("abcdef", 5, 9), "ef");
  // Position 7 is just past the six characters and gives an empty text, not an error.
  EXPECT_EQ(MidText("abcdef", 7), "");
  EXPECT_EQ(MidText("abcdef", 3), "cdef");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(CharText(0), std::string(1, '\0'));
  EXPECT_EQ(CharText(255), "\xFF");
  EXPECT_EQ(CharCode("\xB3x"), 0xB3);
  EXPECT_EQ(FitText("PLAN1", 8), "PLAN1   ");
  EXPECT_EQ(FitText("LONGERNAME", 8), "LONGERNA");
  std::string target = "abcdef";
  OverwriteText(target, 5, "XYZ");
  EXPECT_EQ(target, "abcdXY");
  // The count of 2 wins over the three characters offered.
  OverwriteText(target, 1, "QRS", 2);
  EXPECT_EQ(target, "QRcdXY");
  OverwriteText(target, 2, "");
  EXPECT_EQ(target, "QRcdXY");
  EXPECT_EQ(JoinText("ab", "cd"), "abcd");
  // The greatest length allowed passes; one byte more is an error in the next test.
  EXPECT_EQ(JoinText(std::string(32767, 'a'), "").size(), 32767u);
}

TEST(TextRules, OutOfRangeArgumentsAreError5) {
  std::string target = "abc";
  // std::function gives the lambdas with and without a capture one common type for the array.
  std::function<void()> cases[] = {
      [] { LeftText("abc", -1); },
      [] { RightText("abc", -1); },
      [] { MidText("abc", 0, 1); },
      [] { Blanks(-1); },
      [] { CharText(256); },
      [] { CharText(-1); },
      [] { CharCode(""); },
      [&] { OverwriteText(target, 0, "x"); },
      [&] { OverwriteText(target, 4, "x"); },
      [] { JoinText(std::string(32767, 'a'), "b"); },
      [] { FormatLine("no field", {"x"}); },
      [] { FormatLine("\\x\\", {"x"}); },
  };
  // In the last format a letter stands between the backslashes, so both are literals and there is
  // no field.
  for (const auto& action : cases) EXPECT_EQ(ErrorOf(action), 5);
  // OverwriteText checks the position before it replaces anything, so both refused calls leave
  // target alone.
  EXPECT_EQ(target, "abc");
}

TEST(TextRules, FormatLine) {
  // 38 blanks and the two backslashes make a width of 40.
  std::string field40 = "\\" + std::string(38, ' ') + "\\";
  const std::string long45(45, 'x');  // outlives the item lists
  struct Case {
    std::string Format;
    std::initializer_list<std::string_view> Items;
    std::string Line;
  } cases[] = {
      {field40, {"abc"}, "abc" + std::string(37, ' ')},
      {field40, {long45}, std::string(40, 'x')},
      {field40,
       {"A", " \xB3"},
       "A" + std::string(39, ' ') + " \xB3" + std::string(38, ' ')},
      {"&", {"  as is  "}, "  as is  "},
      {"!", {"hello"}, "h"},
      {"[!]", {""}, "[ ]"},
      {"\\\\", {"abc"}, "ab"},
      {"_&&_!", {"x"}, "&x!"},
      {"&,", {"a", "b", "c"}, "a,b,c,"},
      {"A=& B=&", {"1"}, "A=1 B="},
      {"<&> end", {"1", "2"}, "<1> end<2> end"},
      {"\\x\\&", {"i"}, "\\x\\i"},
      {"ECHO &", {"\xBA PLAN1 \xBA"}, "ECHO \xBA PLAN1 \xBA"},
  };
  // In "_&&_!" the first "&" and the "!" are literals and only the middle "&" takes the item,
  // giving "&x!".
  for (const Case& c : cases)
    EXPECT_EQ(FormatLine(c.Format, c.Items), c.Line) << c.Format;
}
