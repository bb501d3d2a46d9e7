#include "console/run_error.h"

#include <cstdio>
#include <string>

#include "console/channels.h"

void RaiseError(int code, std::source_location where) {
  throw RunTimeError{code, where};
}

void RaiseBreak(std::source_location where) {
  throw RunTimeError{BreakError, where};
}

void EndProgram() {
  CloseAll();
  throw ProgramEnd{0};
}

int ReportRunError(const RunTimeError& error) { return error.Code; }
