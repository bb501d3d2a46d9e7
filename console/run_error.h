// console/: the DOS console, in three layers (pc/, dos/, terminal/).
//
// Raising a run-time error: the error numbers, the location of the
// failing call, and the two ways a run unwinds to main.
//
// No stage checks a result: a failing operation raises a run-time error,
// which unwinds to main, and main ends the program through the report
// (run_report.h).  This header includes nothing of the console, so that
// every layer can raise.
#pragma once

#include <string>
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

// The DOS run-time error numbers the program raises; run_report.cc has
// their messages.
namespace ErrorNumber {
constexpr int IllegalFunctionCall = 5;
constexpr int OutOfMemory = 7;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIoError = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int DiskMediaError = 72;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
// Not a DOS number: the "*Break*" of Ctrl+C in a line read.
constexpr int Break = 0;
}  // namespace ErrorNumber

// A file as the user named it and as the host has it: the full DOS name
// (code page 437) and the host path that stands for it, empty when the
// name leads to no host folder.
struct FileNames {
  std::string Dos;
  std::string Host;
};

struct RunTimeError {
  int Code;
  CodeLocation Where;
  // The file the error concerns (FileScope below); empty names for an
  // error that concerns no file.
  FileNames File = {};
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

// The file the console is working on: errors raised while a FileScope
// is open carry its names, so that the report can say where.  The
// innermost scope names the file.
struct FileScope {
  explicit FileScope(FileNames names);
  ~FileScope();
  FileScope(const FileScope&) = delete;
  FileScope& operator=(const FileScope&) = delete;

  FileNames Outer;
};
