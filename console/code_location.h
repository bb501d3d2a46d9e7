// The place in the source where a run-time error was raised.
//
// The same builtins that std::source_location wraps; clang 14 with
// libstdc++ 12 has the builtins but not the class.
#pragma once

struct CodeLocation {
  const char* File = "";
  unsigned Line = 0;

  // As a default argument, the caller's file and line.
  static constexpr CodeLocation Current(const char* file = __builtin_FILE(),
                                        unsigned line = __builtin_LINE()) {
    return CodeLocation{file, line};
  }
  constexpr const char* file_name() const { return File; }
  constexpr unsigned line() const { return Line; }
};
