// An environment variable set for one scope of a test and given back
// its old value (or unset) at its end.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = getenv(name)) Old = old;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  ~ScopedEnv() {
    if (Old) {
      setenv(Name.c_str(), Old->c_str(), 1);
    } else {
      unsetenv(Name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string Name;
  std::optional<std::string> Old;
};
