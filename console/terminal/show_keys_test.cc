/*
 * Checks the key diagnostic's two text functions on fixed inputs: a table of key texts for
 * KeyName, then whole report lines for KeyReport.
 */
#include "console/terminal/show_keys.h"

#include <gtest/gtest.h>

#include "console/pc/key_codes.h"

namespace {

TEST(ShowKeys, NamesEveryKindOfKey) {
  const std::pair<std::string, const char*> cases[] = {
      {Keys::F10, "F10"},
      {ExtendedKey(86), "Shift+F3"},
      {ExtendedKey(103), "Ctrl+F10"},
      {ExtendedKey(140), "Alt+F12"},
      {Keys::CtrlLeft, "Ctrl+Left"},
      {ExtendedKey(155), "Alt+Left"},
      {ExtendedKey(45), "Alt+X"},
      {ExtendedKey(129), "Alt+0"},
      {Keys::AltEquals, "Alt+="},
      {ExtendedKey(26), "Alt+["},
      {Keys::ShiftTab, "Shift+Tab"},
      {Keys::Enter, "Enter"},
      {Keys::Esc, "Esc"},
      {Keys::Backspace, "Backspace"},
      {Keys::CtrlBackspace, "Ctrl+Backspace"},
      {"\x01", "Ctrl+A"},
      {"\n", "Ctrl+Enter"},
      {" ", "Space"},
      {"a", "a"},
      {"\x82", "character 130"},
      {ExtendedKey(200), "extended 200"},
      {"", "(no key)"},
  };
  // Many of these keys hold control bytes, so a failure prints the key through PrintToString to
  // show which row broke.
  for (const auto& [key, name] : cases) {
    EXPECT_EQ(KeyName(key), name) << testing::PrintToString(key);
  }
}

TEST(ShowKeys, ReportsCodesNameAndBytes) {
  EXPECT_EQ(KeyReport({Keys::F10, "\x1b[21~"}), "0,68  F10  [1b 5b 32 31 7e]");
  EXPECT_EQ(KeyReport({"a", "a"}), "97  a  [61]");
  // An empty key text prints "-" in place of the codes, while the bytes received are still listed.
  EXPECT_EQ(KeyReport({"", "\x1b[99z"}), "-  (no key)  [1b 5b 39 39 7a]");
}

}  // namespace
