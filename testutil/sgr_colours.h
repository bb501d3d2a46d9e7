// The colour parameters a terminal output sets, for the tests that
// check a monochrome drawing (header only, no test framework).
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

// The colour parameters (30..49, 90..107) of every SGR sequence
// (ESC [ ... m) in the bytes, each followed by a space; empty when no
// colour is set.
inline std::string ColourParameters(std::string_view bytes) {
  std::string found;
  for (size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string_view::npos || bytes[end] != 'm') continue;
    std::string parameters(bytes.substr(at + 2, end - at - 2));
    parameters += ';';
    size_t from = 0;
    for (size_t next = parameters.find(';'); next != std::string::npos;
         from = next + 1, next = parameters.find(';', from)) {
      int n = std::atoi(parameters.substr(from, next - from).c_str());
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107))
        found += std::to_string(n) + " ";
    }
  }
  return found;
}
