#include "console/run_error.h"

#include <utility>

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

// The file of the innermost FileScope open.
FileNames Concerned;

}  // namespace

CallerScope::CallerScope(const CodeLocation& where)
    : Outermost(!Caller.Active) {
  if (Outermost) Caller = StageCall{true, where};
}

CallerScope::~CallerScope() {
  if (Outermost) Caller = StageCall{};
}

FileScope::FileScope(FileNames names) : Outer(std::move(Concerned)) {
  Concerned = std::move(names);
}

FileScope::~FileScope() { Concerned = std::move(Outer); }

void RaiseError(int code, CodeLocation where) {
  throw RunTimeError{code, ReportedLocation(where), Concerned};
}

void RaiseBreak(CodeLocation where) {
  throw RunTimeError{ErrorNumber::Break, ReportedLocation(where)};
}
