// The run-time error report and the ways the program ends.
//
// Above the whole console: the report writes on the screen model, waits
// for a key through the keyboard, closes the channels and asks the
// terminal host whether the console is redirected.  main ends every
// failed run here; stages and the console only raise (run_error.h), and
// a run that ends well ends through EndProgram (channels.h).
#pragma once

#include <string>
#include <string_view>

#include "console/run_error.h"

// "File not found" for 53 and so on; "*Break*" for ErrorNumber::Break.
std::string_view ErrorMessage(int code);

// The code location shown in the report: two groups of four upper-case
// hexadecimal digits joined by ":", stable for the same call site.
std::string CodeAddress(const CodeLocation& where);
// The same for a source file's path and a line.
std::string CodeAddress(std::string_view file, unsigned line);

// Writes the report at the cursor, closes every channel, discards
// unfinished output files, waits for a key unless input or output is
// redirected, and returns the exit status to end with (the error number,
// 130 for "*Break*").
int ReportRunError(const RunTimeError& error);

// The line for standard error that names the file a run-time error
// concerns, once the terminal is given back, so that the user can find
// it on the host: the message, the DOS name and the host path, each
// left out where there is none.  The DOS name is UTF-8 when utf8 is
// set, else ASCII; a control byte of the host path (and without utf8
// any byte above 127) is shown as "?".
std::string ErrorWhereLine(const RunTimeError& error, bool utf8);

// Writes that line to standard error; nothing for "*Break*".
void ReportErrorWhere(const RunTimeError& error);

// The last screen could not be written to standard output (errno
// hostErrno): says so on standard error and returns the status to end
// with, which is status when the run had already failed, else 61 for a
// full disk and 57 for any other failure.
int ReportLostScreen(int hostErrno, int status);

// The same for any other output of the program, named by what ("the
// help"), e.g. "runplot: Disk full (61): the help, on standard output:
// No space left on device".
int ReportLostOutput(std::string_view what, int hostErrno, int status);
