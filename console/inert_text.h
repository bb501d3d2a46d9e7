// Outside text (a configuration line, a file or folder name, an
// argument, an environment value) made safe to write raw to standard
// error or the terminal, outside the screen model, where a control byte
// would be obeyed rather than shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text with every control byte (0-31, 127) shown as "?".  In a
// UTF-8 locale whole UTF-8 characters stay, but the C1 controls
// (U+0080-U+009F) and bytes that are not UTF-8 become "?"; in any other
// locale every byte above 127 does, since its meaning is unknown.  A
// text of more than maxCharacters characters is cut to that many and
// "..." is added.
std::string InertText(std::string_view text, bool utf8,
                      std::size_t maxCharacters = std::string::npos);

// How much of an echoed configuration line or variable value is shown.
inline constexpr std::size_t EchoedTextLimit = 200;
