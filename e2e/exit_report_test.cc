// What a run tells its caller at the end, past the screen: the line on
// standard error that says which file an error concerns, a status that
// says when the last screen could not be written, and an end by SIGINT
// for Ctrl+C, so that a shell stops its command list.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The last line of the text, with its line end.
std::string LastLine(const std::string& text) {
  size_t end = text.size() > 0 ? text.size() - 1 : 0;
  size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return start == std::string::npos || end == 0 ? text : text.substr(start + 1);
}

std::string HostPathIn(const ScratchFolder& drive, const std::string& below) {
  return (fs::canonical(drive.Path) / below).string();
}

TEST(ExitReport, TheErrorLineNamesTheDosFileAndItsHostPath) {
  struct Case {
    const char* Name;
    int Status;
    std::string Environment;
    std::string Keys;
    const char* Line;        // up to the host path
    const char* HostPath;    // below the drive, or nothing
    const char* After = "";  // the lines that follow it
  };
  const Case cases[] = {
      {"a listing never written", 53, "COMSPEC=/bin/true", " \r",
       "runplot: File not found (53): C:\\TMP is ", "TMP"},
      {"a full disk at the script", 61,
       "LD_PRELOAD=" + ShellQuote(RUNPLOT_FAULT_SHIM) +
           " RUNPLOT_CALL_FAULT=fsync:ENOSPC:4",
       WholeRunKeys, "runplot: Disk full (61): C:\\ACAD\\DWGS\\RX-1.SCR is ",
       "ACAD/DWGS/RX-1.SCR"},
      {"a folder in the batch file's place", 75, "", " \r\033[21~",
       "runplot: Path/File access error (75): C:\\ACAD\\DWGS\\PRT.BAT is ",
       "ACAD/DWGS/PRT.BAT"},
      {"a missing drawings folder", 76, "DRAWINGS='C:\\NOWHERE\\DWGS'",
       " C:\\ACAD\\DWGS\r\033[21~",
       "runplot: Path not found (76): C:\\NOWHERE\\DWGS\\PRT.BAT is ",
       "NOWHERE/DWGS/PRT.BAT"},
      {"a drive that does not exist", 76, "DRAWINGS='Q:\\DWGS'",
       " C:\\ACAD\\DWGS\r\033[21~",
       "runplot: Path not found (76): Q:\\DWGS\\PRT.BAT", nullptr,
       "runplot: drive Q: is not mapped; map it with RUNPLOT_DRIVE_Q=folder "
       "or a mount line in ./dosbox.conf or ~/.dosbox/dosbox-0.74-3.conf (or "
       "the file RUNPLOT_DOSBOX_CONF names)\n"},
      {"no file: the input used up", 62, "", " ",
       "runplot: Input past end of file (62)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
    if (c.Status == 75)
      fs::create_directories(drive.Path / "ACAD/DWGS/PRT.BAT");
    ScriptedOutcome outcome = RunScripted(drive.Path, c.Keys, c.Environment);
    EXPECT_EQ(outcome.Status, c.Status);
    std::string line = c.Line;
    if (c.HostPath != nullptr) line += HostPathIn(drive, c.HostPath);
    std::string after = c.After;
    ASSERT_TRUE(outcome.Report.ends_with(after)) << outcome.Report;
    std::string report =
        outcome.Report.substr(0, outcome.Report.size() - after.size());
    EXPECT_EQ(LastLine(report), line + "\n") << outcome.Report;
    // The report's own line comes first, as on the screen.
    EXPECT_TRUE(
        std::regex_match(report.substr(0, report.size() - line.size() - 1),
                         std::regex("[^\n]* in module RUNPLOT  at address "
                                    "[0-9A-F]{4}:[0-9A-F]{4}\n")))
        << outcome.Report;
  }
}

// Runs the program with the keys as input and standard output on
// /dev/full.
ScriptedOutcome RunIntoAFullDevice(const ScratchFolder& drive,
                                   const std::string& keys) {
  ScratchFolder notes = ScratchDrive({{"keys", keys}});
  const std::string at = ShellQuote(notes.Path.string());
  std::string command =
      "cd " + ShellQuote(drive.Path.string()) +
      " && env -u DRAWINGS -u COMSPEC -u RUNPLOT_DRIVE_C TERM=xterm "
      "LANG=C.UTF-8 timeout -s KILL 60 " +
      ShellQuote(RUNPLOT_BINARY) + " < " + at + "/keys > /dev/full 2> " + at +
      "/err; echo $? > " + at + "/status";
  if (std::system(command.c_str()) != 0) return {};
  ScriptedOutcome outcome;
  outcome.Status = std::atoi(FileBytes(notes.Path / "status").c_str());
  outcome.Report = FileBytes(notes.Path / "err");
  return outcome;
}

TEST(ExitReport, ALostLastScreenIsAnErrorUnlessTheRunFailedFirst) {
  const std::string lost =
      "runplot: Disk full (61): the last screen, on standard output: No "
      "space left on device\n";
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
  ScriptedOutcome whole = RunIntoAFullDevice(drive, WholeRunKeys);
  EXPECT_EQ(whole.Status, 61);
  EXPECT_EQ(whole.Report, lost);
  EXPECT_NE(FileBytes(drive.Path / "ACAD/DWGS/RX-1.SCR"), "");

  ScriptedOutcome failed = RunIntoAFullDevice(drive, " ");
  EXPECT_EQ(failed.Status, 62);
  EXPECT_EQ(LastLine(failed.Report), lost) << failed.Report;
}

// A piped run started directly, its input a pipe the test holds open:
// what it ends by is the child's own wait status.
struct PipedChild {
  pid_t Pid = -1;
  int Input = -1;

  PipedChild(const fs::path& drive, const std::string& keys) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, drive.c_str());
    const std::string binary = RUNPLOT_BINARY;
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    ForgetOuterSettings();
    if (posix_spawn(&Pid, binary.c_str(), &actions, nullptr, argv, environ) !=
        0)
      Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    Input = pipeFds[1];
    if (write(Input, keys.data(), keys.size()) !=
        static_cast<ssize_t>(keys.size()))
      Pid = -1;
  }
  // The wait status; -1 when it did not end within five seconds.
  int Wait() {
    for (int waited = 0; waited < 5000; waited += 20) {
      int status;
      if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return status;
      }
      usleep(20000);
    }
    return -1;
  }
  ~PipedChild() {
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    if (Input >= 0) close(Input);
  }
};

TEST(ExitReport, SigintAndBreakEndAPipedRunBySigint) {
  for (bool fromOutside : {true, false}) {
    SCOPED_TRACE(fromOutside ? "SIGINT" : "*Break*");
    ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
    PipedChild child(drive.Path, fromOutside ? " " : " \003");
    ASSERT_GT(child.Pid, 0);
    if (fromOutside) {
      usleep(300000);  // at the folder question, waiting for a key
      ASSERT_EQ(kill(child.Pid, SIGINT), 0);
    }
    int status = child.Wait();
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
  }
}

// In a terminal the shell's $? cannot tell a signal from an exit, so a
// wrapper records the raw wait status (and lets the shell go on to its
// notes).
TEST(ExitReport, SigintAndBreakEndATerminalRunBySigint) {
  for (bool fromOutside : {true, false}) {
    SCOPED_TRACE(fromOutside ? "SIGINT" : "*Break*");
    HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}}));
    RunProgramInPane(pane, "", "", WaitStatusRecorder(pane));
    ASSERT_TRUE(WaitForIntro(pane.Run));
    SendKeys(pane.Run, {"Space"});
    ASSERT_TRUE(WaitForFolderQuestion(pane.Run));
    if (fromOutside) {
      int program = RecordedProgramPid(pane);
      ASSERT_GT(program, 0);
      ASSERT_EQ(kill(program, SIGINT), 0);
    } else {
      SendKeys(pane.Run, {"C-c"});
      ASSERT_TRUE(WaitForText(pane.Run, "*Break*"));
      DismissErrorReport(pane.Run);
    }
    EXPECT_EQ(PaneStatus(pane), 130);
    EXPECT_EQ(NoteLine(pane, "wait"), std::to_string(SIGINT));
    ExpectTerminalGivenBack(pane);
  }
}

}  // namespace
