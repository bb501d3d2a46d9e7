// The text and number rules the stages rely on.  Texts are code page
// 437 byte strings; arguments out of range are run-time error 5,
// reported at the caller's statement (`where`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.h"

// " 3", "-3", " 0".
std::string NumberText(int32_t value);
// Single precision: " 2.5", " .5", " 500", at most 7 significant digits,
// the exponent form ("1E+08") for very large or small values.
std::string NumberTextSingle(float value);

// Changes a..z to A..Z only.
std::string UpperCase(std::string_view text);
// Removes trailing blanks (code 32) only.
std::string TrimRight(std::string_view text);

std::string LeftText(std::string_view text, int count,
                     CodeLocation where = CodeLocation::current());
std::string RightText(std::string_view text, int count,
                      CodeLocation where = CodeLocation::current());
// count < 0 means "to the end".
std::string MidText(std::string_view text, int position, int count = -1,
                    CodeLocation where = CodeLocation::current());
std::string Blanks(int count, CodeLocation where = CodeLocation::current());
std::string CharText(int code, CodeLocation where = CodeLocation::current());
int CharCode(std::string_view text,
             CodeLocation where = CodeLocation::current());
// Cut or filled with blanks on the right to exactly width characters.
std::string FitText(std::string_view text, int width,
                    CodeLocation where = CodeLocation::current());
// Replaces up to count characters of target from position with the
// start of replacement; target keeps its length.
void OverwriteText(std::string& target, int position,
                   std::string_view replacement, int count = -1,
                   CodeLocation where = CodeLocation::current());
// a + b, error 5 when the result is longer than 32767.
std::string JoinText(std::string_view a, std::string_view b,
                     CodeLocation where = CodeLocation::current());

// The formatted line of WriteFormatted, without its CR LF.  A format
// without any field is error 5.
std::string FormatLine(std::string_view format,
                       std::initializer_list<std::string_view> items,
                       CodeLocation where = CodeLocation::current());
