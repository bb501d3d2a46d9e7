// The run-time error report and the ways the program ends.
//
// No stage checks a result: a failing operation raises a run-time error,
// which unwinds to main, and main ends the program through
// ReportRunError.  EndProgram unwinds the same way with status 0.
#pragma once

#include <string>
#include <string_view>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
using CodeLocation = std::source_location;
#else
// For compilers whose library lacks std::source_location (clang 14 with
// libstdc++ 12): the same two questions, answered by the builtins.
struct CodeLocation {
  static constexpr CodeLocation current(const char* file = __builtin_FILE(),
                                        unsigned line = __builtin_LINE()) {
    CodeLocation where;
    where.File = file;
    where.Line = line;
    return where;
  }
  constexpr const char* file_name() const { return File; }
  constexpr unsigned line() const { return Line; }
  const char* File = "";
  unsigned Line = 0;
};
#endif

// Error number 0 stands for the "*Break*" of Ctrl+C in a line read.
constexpr int BreakError = 0;

struct RunTimeError {
  int Code;
  CodeLocation Where;
};

struct ProgramEnd {
  int Status;
};

// The error is reported at the stage's call that is being carried out
// (CallerScope below), or at `where` when no such call is.
[[noreturn]] void RaiseError(int code,
                             CodeLocation where = CodeLocation::current());

// Ctrl+C or Ctrl+Break during a keyboard line read.
[[noreturn]] void RaiseBreak(CodeLocation where = CodeLocation::current());

// The report names the statement of the stage that called the console,
// not the place inside the console that noticed the failure: one
// statement shows one address whatever went wrong beneath it, two
// statements show two.  Every operation that the stages call takes
// `CodeLocation where = CodeLocation::current()`, which the compiler
// fills in at the caller, and opens a CallerScope with it before
// anything else; errors raised while the scope is open report `where`.
// Operations that call each other keep the outermost caller.
struct CallerScope {
  explicit CallerScope(const CodeLocation& where);
  ~CallerScope();
  CallerScope(const CallerScope&) = delete;
  CallerScope& operator=(const CallerScope&) = delete;

  bool Outermost;
};

// Closes every channel (buffers written) and ends the program with
// status 0.
[[noreturn]] void EndProgram(CodeLocation where = CodeLocation::current());

// "File not found" for 53 and so on; "*Break*" for BreakError.
std::string_view ErrorMessage(int code);

// The code location shown in the report: two groups of four upper-case
// hexadecimal digits joined by ":", stable for the same call site.
std::string CodeAddress(const CodeLocation& where);

// Writes the report at the cursor, closes every channel, discards
// unfinished output files, waits for a key unless input or output is
// redirected, and returns the exit status to end with (the error number,
// 130 for "*Break*").
int ReportRunError(const RunTimeError& error);
