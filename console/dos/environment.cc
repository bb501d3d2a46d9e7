/*
 * Carries the process environment and arguments over into DOS text. GetEnv searches environ anew
 * at each call, while CommandTail reads what SetCommandArguments stored and is empty until that
 * has run.
 */
#include "console/dos/environment.h"

#include <unistd.h>

#include "console/dos/dos_path.h"
#include "console/dos/host_text.h"
#include "console/dos/text_rules.h"
#include "console/run_error.h"

namespace {

// The program's arguments joined by blanks, as DOS text: the command
// tail.
std::string CommandArguments;

}  // namespace

std::string GetEnv(std::string_view name, CodeLocation where) {
  if (name.empty() || name.find_first_of(" =") != std::string_view::npos) {
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  }
  std::string hostName = HostTextFromCp437(name);
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text = *entry;
    size_t equals = text.find('=');
    // The name ends at the first "=", so an entry "A=b=c" gives A the value "b=c"; an entry
    // without one is passed over.
    if (equals != std::string_view::npos &&
        text.substr(0, equals) == hostName) {
      return DosTextFromHost(text.substr(equals + 1));
    }
  }
  return {};
}

std::string CommandTail() {
  size_t start = CommandArguments.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return UpperCase(std::string_view(CommandArguments).substr(start));
}

void SetCommandArguments(int argc, const char* const* argv) {
  std::string joined;
  // Starts at 1 to leave out the program's own name.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  CommandArguments = DosTextFromHost(joined);
}
