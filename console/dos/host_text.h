// Text crossing to the host (file names, arguments, command lines): the
// host speaks UTF-8, the program code page 437.
#pragma once

#include <string>
#include <string_view>

// Code page 437 bytes as UTF-8.  Bytes below 128 stay as they are.
std::string HostTextFromCp437(std::string_view cp437);

// UTF-8 as code page 437.  False when a character has no code or the
// bytes are not UTF-8; such characters then appear in out as "?".
bool Cp437FromHostText(std::string_view hostText, std::string& out);
