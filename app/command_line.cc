/*
 * Turns the program's arguments into an action, a refusal or the words of a run, and words the
 * error line for a refusal.
 */
#include "app/command_line.h"

#include "console/inert_text.h"

namespace {

struct OptionName {
  std::string_view Name;
  CommandAction Action;
};

constexpr OptionName Options[] = {
    {"--help", CommandAction::Help},          {"-h", CommandAction::Help},
    {"--version", CommandAction::Version},    {"-V", CommandAction::Version},
    {"--show-keys", CommandAction::ShowKeys},
};

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine command;
  command.Arguments.push_back(argc > 0 ? argv[0] : "runplot");
  // Index of the first word copied below: a leading "--" moves it to 2, so runplot -- -A leaves
  // runplot and -A.
  int tail = 1;
  if (argc > 1 && argv[1][0] == '-') {
    std::string_view first = argv[1];
    if (first == "--") {
      tail = 2;
    } else {
      // With a second argument even a known option falls through to the refusal: -h x is refused
      // as -h.
      if (argc == 2) {
        for (const OptionName& option : Options) {
          if (first == option.Name) {
            command.Action = option.Action;
            return command;
          }
        }
      }
      command.Action = CommandAction::RefuseOption;
      command.Refused = first;
      return command;
    }
  }
  command.Arguments.insert(command.Arguments.end(), argv + tail, argv + argc);
  return command;
}

std::string UnknownOptionLine(std::string_view refused, bool utf8) {
  return "runplot: unknown option '" +
         InertText(refused, utf8, EchoedTextLimit) + "' (see runplot --help)\n";
}
