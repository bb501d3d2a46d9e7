// The run-time error report and the ways the program ends.
//
// Above the whole console: the report writes on the screen model, waits
// for a key through the keyboard, closes the channels and asks the
// terminal host whether the console is redirected.  main ends every run
// here; stages and the console only raise (run_error.h).
#pragma once

#include <string>
#include <string_view>

#include "console/run_error.h"

// Closes every channel (buffers written) and ends the program with
// status 0.
[[noreturn]] void EndProgram(CodeLocation where = CodeLocation::current());

// "File not found" for 53 and so on; "*Break*" for ErrorNumber::Break.
std::string_view ErrorMessage(int code);

// The code location shown in the report: two groups of four upper-case
// hexadecimal digits joined by ":", stable for the same call site.
std::string CodeAddress(const CodeLocation& where);

// Writes the report at the cursor, closes every channel, discards
// unfinished output files, waits for a key unless input or output is
// redirected, and returns the exit status to end with (the error number,
// 130 for "*Break*").
int ReportRunError(const RunTimeError& error);
