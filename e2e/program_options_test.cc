#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"
#include "e2e/tmux_harness.h"

namespace fs = std::filesystem;

namespace {

// A drive on which a run that went ahead would change something: the
// search would rewrite QUE and write PRT.BAT and RX-1.SCR.
const std::map<std::string, std::string> UntouchedDrive = {
    {"ACAD/DWGS/PLAN1.DWG", "x"}, {"QUE", "OLD\r\n"}};

ScratchFolder MakeUntouchedDrive() {
  return ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}, {"QUE", "OLD\r\n"}});
}

// The program with one argument, its standard output the write end of a
// pipe whose reader has already gone; standard error into errFile.
int RunIntoAClosedPipe(const std::string& option, const fs::path& errFile) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string binary = RUNPLOT_BINARY;
  char* argv[] = {const_cast<char*>(binary.c_str()),
                  const_cast<char*>(option.c_str()), nullptr};
  pid_t pid = -1;
  int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
}

}  // namespace

TEST(ProgramOptions, VersionAndHelpExitZeroWithoutTerminalSetUp) {
  for (const char* option : {"--version", "--help", "-V", "-h"}) {
    RunOptions options;
    options.Args = {option};
    TmuxRun run = StartRun(options);
    EXPECT_EQ(WaitForExit(run), 0) << option;
    std::vector<std::string> screen = Capture(run);
    ASSERT_FALSE(screen.empty());
    bool version = option[1] == 'V' || option == std::string("--version");
    EXPECT_NE(screen[0].find(version ? "runplot " : "Usage: runplot"),
              std::string::npos)
        << screen[0];
    StopRun(run);
  }
}

// What is no option is refused before anything is read or written, even
// with the keys of a whole run waiting.
TEST(ProgramOptions, AnUnknownOptionIsRefusedWithStatusTwo) {
  struct Case {
    std::string Arguments;  // shell words
    std::string Shown;      // between the quotes of the message
  };
  const Case cases[] = {
      {"-x", "-x"},
      {"--bogus", "--bogus"},
      {"--help=x", "--help=x"},
      {"-h extra", "-h"},
      {"--show-keys --help", "--show-keys"},
      {"-", "-"},
      {"-v", "-v"},
      {"'-\x1b[2J\x07'", "-?[2J?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    ScratchFolder drive = MakeUntouchedDrive();
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys, "", c.Arguments);
    EXPECT_EQ(outcome.Status, 2);
    EXPECT_EQ(outcome.Report, "runplot: unknown option '" + c.Shown +
                                  "' (see runplot --help)\n");
    EXPECT_EQ(outcome.Screen, "");
    ExpectFiles(drive.Path, UntouchedDrive);
  }
}

TEST(ProgramOptions, HelpAndVersionTouchNothing) {
  for (const char* option : {"-h", "--help", "-V", "--version"}) {
    SCOPED_TRACE(option);
    ScratchFolder drive = MakeUntouchedDrive();
    ScriptedOutcome outcome = RunScripted(drive.Path, WholeRunKeys, "", option);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Report, "");
    EXPECT_EQ(outcome.Screen.rfind(option[1] == 'h' || option[2] == 'h'
                                       ? "Usage: runplot"
                                       : "runplot 1.",
                                   0),
              0u)
        << outcome.Screen;
    ExpectFiles(drive.Path, UntouchedDrive);
  }
}

// A list file whose name begins with "-" is named after "--" or with the
// current folder before it.  Typing Z over the first letter shows which
// file the editor loaded and saved.
TEST(ProgramOptions, ADashNameIsAListFileAfterDoubleDashOrAsDotBackslash) {
  for (const char* arguments : {"-- -JOBS", "'.\\-JOBS'"}) {
    SCOPED_TRACE(arguments);
    ScratchFolder drive =
        ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}, {"-JOBS", "PLAN7\r\n"}});
    ScriptedOutcome outcome =
        RunScripted(drive.Path, " \rZ\033[21~ \rN\r", "", arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Report;
    EXPECT_EQ(FileBytes(drive.Path / "-JOBS"), "ZLAN7\r\n");
    EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1   \r\n");
  }
}

// Output that cannot be written is an error, as the last screen's is.
TEST(ProgramOptions, HelpThatCannotBeWrittenIsAnError) {
  const std::pair<const char*, const char*> options[] = {
      {"--help", "the help"},           {"-h", "the help"},
      {"--version", "the version"},     {"-V", "the version"},
      {"--show-keys", "the key codes"}, {"--show-drives", "the drives"}};
  for (const auto& [option, what] : options) {
    SCOPED_TRACE(option);
    ScratchFolder notes = ScratchDrive({{"keys", "\033\033"}});
    const std::string at = ShellQuote(notes.Path.string());
    std::string command = "env TERM=xterm LANG=C.UTF-8 timeout -s KILL 60 " +
                          ShellQuote(RUNPLOT_BINARY) + " " + option + " < " +
                          at + "/keys > /dev/full 2> " + at +
                          "/err; echo $? > " + at + "/status";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(FileBytes(notes.Path / "status"), "61\n");
    EXPECT_EQ(FileBytes(notes.Path / "err"),
              "runplot: Disk full (61): " + std::string(what) +
                  ", on standard output: No space left on device\n");

    EXPECT_EQ(RunIntoAClosedPipe(option, notes.Path / "pipe-err"), 57);
    EXPECT_EQ(FileBytes(notes.Path / "pipe-err"),
              "runplot: Device I/O error (57): " + std::string(what) +
                  ", on standard output: Broken pipe\n");
  }
}
