#include "console/run_error.h"

namespace {

// The stage's statement that the console is carrying out, while a
// CallerScope is open.
struct StageCall {
  bool Active = false;
  CodeLocation Where;
};
StageCall Caller;

CodeLocation ReportedLocation(const CodeLocation& where) {
  return Caller.Active ? Caller.Where : where;
}

}  // namespace

CallerScope::CallerScope(const CodeLocation& where)
    : Outermost(!Caller.Active) {
  if (Outermost) Caller = StageCall{true, where};
}

CallerScope::~CallerScope() {
  if (Outermost) Caller = StageCall{};
}

void RaiseError(int code, CodeLocation where) {
  throw RunTimeError{code, ReportedLocation(where)};
}

void RaiseBreak(CodeLocation where) {
  throw RunTimeError{ErrorNumber::Break, ReportedLocation(where)};
}
