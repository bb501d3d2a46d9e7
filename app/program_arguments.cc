/*
 * Decides from the first argument whether the program runs, prints information or refuses, and
 * words the refusal.
 */
#include "app/program_arguments.h"

#include "console/inert_text.h"

namespace {

struct OptionName {
  std::string_view Name;
  ProgramAction Action;
};

// Names match whole and by case: -V is listed, while -v and --help=x end as refusals.
constexpr OptionName Options[] = {
    {"--help", ProgramAction::Help},
    {"-h", ProgramAction::Help},
    {"--version", ProgramAction::Version},
    {"-V", ProgramAction::Version},
    {"--show-keys", ProgramAction::ShowKeys},
    {"--show-drives", ProgramAction::ShowDrives},
};

}  // namespace

ProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
  ProgramArguments command;
  command.Arguments.push_back(argc > 0 ? argv[0] : "runplot");
  int tail = 1;
  // An empty argument has its closing NUL here, so it passes as a word of the run.
  if (argc > 1 && argv[1][0] == '-') {
    std::string_view first = argv[1];
    if (first == "--") {
      tail = 2;
    } else {
      if (argc == 2) {
        for (const OptionName& option : Options) {
          if (first == option.Name) {
            command.Action = option.Action;
            return command;
          }
        }
      }
      command.Action = ProgramAction::RefuseOption;
      command.Refused = first;
      return command;
    }
  }
  // The program's name is in already. Only the first "--" is skipped: -- -- leaves one "--" as a
  // word.
  command.Arguments.insert(command.Arguments.end(), argv + tail, argv + argc);
  return command;
}

std::string UnknownOptionLine(std::string_view refused, bool utf8) {
  return "runplot: unknown option '" +
         InertText(refused, utf8, EchoedTextLimit) + "' (see runplot --help)\n";
}
