// Key texts of the PC keyboard as the console delivers them.
#pragma once

#include <cstddef>
#include <string>

// How many keys from the terminal the keyboard buffer holds (keyboard.h);
// a paste whose end never comes is cut after as many.
constexpr size_t KeyBufferLimit = 8192;

// The braces make a text of exactly two characters; a plain literal starting with \0 would be read
// as a C string and come out empty. Codes above 127 turn negative where char is signed, so a
// reader must go through unsigned char, as ApplyKey does, to get 133 back.
inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

namespace Keys {
inline const std::string Backspace = "\x08";
inline const std::string Tab = "\x09";
inline const std::string Enter = "\x0D";
inline const std::string Esc = "\x1B";
// TakeTypedBreak searches the buffer for this text, and ApplyKey answers the same byte with Break.
inline const std::string CtrlC = "\x03";
inline const std::string CtrlBackspace = "\x7F";
inline const std::string ShiftTab = ExtendedKey(15);
inline const std::string F1 = ExtendedKey(59);
inline const std::string F2 = ExtendedKey(60);
inline const std::string F3 = ExtendedKey(61);
inline const std::string F4 = ExtendedKey(62);
inline const std::string F5 = ExtendedKey(63);
inline const std::string F6 = ExtendedKey(64);
inline const std::string F7 = ExtendedKey(65);
inline const std::string F8 = ExtendedKey(66);
inline const std::string F9 = ExtendedKey(67);
inline const std::string F10 = ExtendedKey(68);
// F11 and F12 do not follow on from F10's 68, so a range test from F1 to F10 misses both.
inline const std::string F11 = ExtendedKey(133);
inline const std::string F12 = ExtendedKey(134);
inline const std::string Home = ExtendedKey(71);
inline const std::string Up = ExtendedKey(72);
inline const std::string PgUp = ExtendedKey(73);
inline const std::string Left = ExtendedKey(75);
inline const std::string Right = ExtendedKey(77);
inline const std::string End = ExtendedKey(79);
inline const std::string Down = ExtendedKey(80);
inline const std::string PgDn = ExtendedKey(81);
inline const std::string Ins = ExtendedKey(82);
inline const std::string Del = ExtendedKey(83);
inline const std::string CtrlLeft = ExtendedKey(115);
inline const std::string CtrlRight = ExtendedKey(116);
inline const std::string CtrlEnd = ExtendedKey(117);
inline const std::string CtrlPgDn = ExtendedKey(118);
inline const std::string CtrlHome = ExtendedKey(119);
inline const std::string CtrlPgUp = ExtendedKey(132);
// 130 and 131 lie outside the ranges of IsAltLetter, so a line entry ignores both keys without
// refusing them.
inline const std::string AltMinus = ExtendedKey(130);
inline const std::string AltEquals = ExtendedKey(131);
}  // namespace Keys
