/*
 * Turns numbers into text and cuts, pads, joins and fills in byte strings, keeping no state
 * between calls. Functions that take a count, position or code check it before converting it to
 * size_t or char, because a negative value would turn into a huge length; they rely on RaiseError
 * not returning. FormatLine is built on the rest: NextField walks the format, copying literals and
 * reporting fields, and FitText brings items to a field's width.
 */
#include "console/dos/text_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/run_error.h"

namespace {

void RequireNotNegative(int count, const CodeLocation& where) {
  if (count < 0) RaiseError(ErrorNumber::IllegalFunctionCall, where);
}

}  // namespace

std::string NumberText(int32_t value) {
  std::string digits = std::to_string(value);
  // The blank stands where a minus sign would, so 3 gives " 3" and -3 gives "-3".
  return value < 0 ? digits : " " + digits;
}

std::string NumberTextSingle(float value) {
  // Infinities and NaN are shown as zero too, which keeps them away from the integer cast and the
  // digit parsing below.
  if (value == 0 || !std::isfinite(value)) return " 0";
  // A whole number of at most seven digits is its digits: a count shown
  // once per drawing costs no formatting of a mantissa.
  if (std::fabs(value) < 1e7f && value == std::trunc(value))
    return NumberText(static_cast<int32_t>(value));
  // Seven significant digits, rounded as the single-precision value.
  char scaled[32];
  // The result looks like "2.500000e+00": the leading digit at index 0, six decimals from index 2,
  // the signed exponent from index 9.
  std::snprintf(scaled, sizeof scaled, "%.6e", std::fabs(double{value}));
  std::string digits = std::string(1, scaled[0]) + std::string(scaled + 2, 6);
  // snprintf wrote the exponent itself, so it always converts.
  int exponent = static_cast<int>(std::strtol(scaled + 9, nullptr, 10));
  // The value is not zero here, so the leading digit is not 0 and at least one digit stays.
  digits.erase(digits.find_last_not_of('0') + 1);
  int count = static_cast<int>(digits.size());

  std::string text = value < 0 ? "-" : " ";
  // Below 1 the zeros after the point count towards the seven places. 0.05 has digits "5" and
  // exponent -2, so 1 + 1 = 2 places and " .05"; 0.01234568 would need 1 + 7 = 8 and becomes "
  // 1.234568E-02".
  bool fixed = exponent >= 0 ? exponent < 7 : -exponent - 1 + count <= 7;
  if (!fixed) {
    text += digits[0];
    if (count > 1) text += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return text + power;
  }
  if (exponent < 0)
    return text + "." + std::string(-exponent - 1, '0') + digits;
  // Reached when rounding to seven digits leaves no fraction: 1234567.5 becomes " 1234568".
  if (count <= exponent + 1) {
    return text + digits + std::string(exponent + 1 - count, '0');
  }
  return text + digits.substr(0, exponent + 1) + "." +
         digits.substr(exponent + 1);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string TrimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return std::string(
      text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string LeftText(std::string_view text, int count, CodeLocation where) {
  RequireNotNegative(count, where);
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string RightText(std::string_view text, int count, CodeLocation where) {
  RequireNotNegative(count, where);
  // Limiting keep to the text's size stops the subtraction below from wrapping round.
  size_t keep = std::min(text.size(), static_cast<size_t>(count));
  return std::string(text.substr(text.size() - keep));
}

std::string MidText(std::string_view text, int position, int count,
                    CodeLocation where) {
  if (position < 1) RaiseError(ErrorNumber::IllegalFunctionCall, where);
  size_t start = static_cast<size_t>(position - 1);
  // A start past the end gives an empty text; substr would throw for one beyond the size.
  if (start >= text.size()) return {};
  return std::string(count < 0
                         ? text.substr(start)
                         : text.substr(start, static_cast<size_t>(count)));
}

std::string Blanks(int count, CodeLocation where) {
  RequireNotNegative(count, where);
  return std::string(static_cast<size_t>(count), ' ');
}

std::string CharText(int code, CodeLocation where) {
  if (code < 0 || code > 255)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  return std::string(1, static_cast<char>(code));
}

int CharCode(std::string_view text, CodeLocation where) {
  if (text.empty()) RaiseError(ErrorNumber::IllegalFunctionCall, where);
  // Through unsigned char, so codes from 128 up do not come out negative.
  return static_cast<unsigned char>(text[0]);
}

std::string FitText(std::string_view text, int width, CodeLocation where) {
  RequireNotNegative(width, where);
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

void OverwriteText(std::string& target, int position,
                   std::string_view replacement, int count,
                   CodeLocation where) {
  // An empty target has no valid position, so it always raises the error.
  if (position < 1 || static_cast<size_t>(position) > target.size()) {
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  }
  size_t start = static_cast<size_t>(position - 1);
  // The replacement is cut at the target's end: "xyz" at position 4 of "ABCDE" gives "ABCxy".
  size_t length = std::min(replacement.size(), target.size() - start);
  if (count >= 0) length = std::min(length, static_cast<size_t>(count));
  target.replace(start, length, replacement.substr(0, length));
}

std::string JoinText(std::string_view a, std::string_view b,
                     CodeLocation where) {
  if (a.size() + b.size() > 32767)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  std::string out(a);
  out += b;
  return out;
}

namespace {

// Whole takes an item at its full length, First its first character, Fixed exactly Width
// characters.
enum class FieldKind { None, Whole, First, Fixed };

struct Field {
  FieldKind Kind = FieldKind::None;
  size_t Width = 0;
};

// Copies the literal characters of format from pos to out up to the
// next field, which it returns with pos moved past it; Kind None at the
// end of the format.
Field NextField(std::string_view format, size_t& pos, std::string* out) {
  while (pos < format.size()) {
    char c = format[pos];
    if (c == '&') {
      ++pos;
      return {FieldKind::Whole, 0};
    }
    if (c == '!') {
      ++pos;
      return {FieldKind::First, 1};
    }
    if (c == '\\') {
      // Only blanks may stand between the two backslashes, and both count in the width: with two
      // blanks between them it is 4. A backslash without such a partner is copied as a literal.
      size_t close = format.find_first_not_of(' ', pos + 1);
      if (close != std::string_view::npos && format[close] == '\\') {
        Field field{FieldKind::Fixed, close - pos + 1};
        pos = close + 1;
        return field;
      }
    }
    // An underscore makes the next character a literal, so "_&" prints "&"; one at the very end
    // prints itself.
    if (c == '_' && pos + 1 < format.size()) ++pos;
    if (out) *out += format[pos];
    ++pos;
  }
  return {};
}

}  // namespace

std::string FormatLine(std::string_view format,
                       std::initializer_list<std::string_view> items,
                       CodeLocation where) {
  // A dry run without output. Knowing that the format has a field ensures that the restart in the
  // loop below finds one.
  size_t probe = 0;
  if (NextField(format, probe, nullptr).Kind == FieldKind::None) {
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  }
  std::string out;
  size_t pos = 0;
  for (std::string_view item : items) {
    Field field = NextField(format, pos, &out);
    // With items left over, the format starts again after its trailing literals have been copied:
    // "&, " with A and B gives "A, B, ".
    if (field.Kind == FieldKind::None) {
      pos = 0;
      field = NextField(format, pos, &out);
    }
    switch (field.Kind) {
      case FieldKind::Whole:
        out += item;
        break;
      case FieldKind::First:
      case FieldKind::Fixed:
        // An empty item still fills its field with blanks, so columns keep their place.
        out += FitText(item, static_cast<int>(field.Width));
        break;
      case FieldKind::None:
        break;
    }
  }
  // Copies the literals after the last field used and stops at the next unfilled one: "&-&" with
  // the single item A gives "A-".
  NextField(format, pos, &out);
  return out;
}
