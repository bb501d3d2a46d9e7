// Runs of the program under an interactive shell in its own tmux pane,
// for the fault, signal and hostile-input tests: the shell records the
// terminal's modes before and after the program and its exit status, so
// that every way out can be checked for giving the terminal back.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

// The pane owns its tmux server and both folders: the destructor ends
// them however the test ends.
struct HostPane {
  TmuxRun Run;
  std::filesystem::path Drive;  // the program's current directory, drive C:
  std::filesystem::path Notes;  // the shell's records, apart from the drive

  HostPane() = default;
  HostPane(HostPane&& other) noexcept
      : Run(std::move(other.Run)),
        Drive(std::exchange(other.Drive, {})),
        Notes(std::exchange(other.Notes, {})) {}
  HostPane& operator=(HostPane&&) = delete;
  ~HostPane();
};

// A shell pane at 80 x 25 whose current directory is the drive.
inline HostPane StartHostPane(const std::filesystem::path& drive) {
  static int counter = 0;
  HostPane pane;
  pane.Drive = drive;
  pane.Notes = MakeDrive({});
  pane.Run.Socket = "runplot-rel-" + std::to_string(getpid()) + "-" +
                    std::to_string(++counter);
  pane.Run.Dir = drive;
  RunCommand("cd " + ShellQuote(drive.string()) + " && env PS1='$ ' " +
             "tmux -L " + pane.Run.Socket + " -f /dev/null new-session -d " +
             "-x 80 -y 25 sh \\; set-option -g status off");
  return pane;
}

// Types the command line that runs the program.  prefix goes before it
// (e.g. a command that changes the user), environment is "NAME=value"
// words, arguments are already quoted.
inline void RunProgramInPane(const HostPane& pane,
                             const std::string& environment,
                             const std::string& arguments = "",
                             const std::string& prefix = "") {
  const std::string notes = ShellQuote(pane.Notes.string());
  SendText(pane.Run, "stty -g > " + notes + "/before; " + prefix +
                         " env TERM=xterm-256color LANG=C.UTF-8 " +
                         environment + " " + ShellQuote(RUNPLOT_BINARY) + " " +
                         arguments + "; echo $? > " + notes + "/status.tmp; " +
                         "stty -g > " + notes + "/after; mv " + notes +
                         "/status.tmp " + notes + "/status");
  SendKeys(pane.Run, {"Enter"});
}

// A prefix for RunProgramInPane that runs the program under a wrapper:
// it records the raw wait status in the notes ("wait", the signal number
// for a program that a signal ended) and exits with the status a shell
// shows.  An interactive shell stops its command list after a program
// that SIGINT ended, so without it the notes of such a run would never
// be written.  RecordedProgramPid finds the program under it.
inline std::string WaitStatusRecorder(const HostPane& pane) {
  return "W=" + ShellQuote((pane.Notes / "wait").string()) +
         " perl -e 'system @ARGV; open my $f, \">\", $ENV{W}; print $f $?; "
         "exit($? & 127 ? 128 + ($? & 127) : $? >> 8)' --";
}

inline std::string NoteLine(const HostPane& pane, const char* name) {
  std::string text = FileBytes(pane.Notes / name);
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

// The program's exit status, once the shell has recorded it.
inline std::optional<int> PaneStatus(const HostPane& pane,
                                     int timeoutMs = 5000) {
  const std::filesystem::path status = pane.Notes / "status";
  for (int waited = 0; waited < timeoutMs && !std::filesystem::exists(status);
       waited += 50)
    RunCommand("sleep 0.05");
  if (!std::filesystem::exists(status)) return std::nullopt;
  return std::stoi(NoteLine(pane, "status"));
}

// The terminal's modes after the program are those from before it.
inline void ExpectTerminalGivenBack(const HostPane& pane) {
  const std::string before = NoteLine(pane, "before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(NoteLine(pane, "after"), before);
  WaitForQuiet(pane.Run, 200);
  EXPECT_TRUE(Cursor(pane.Run).Visible);
}

inline void StopHostPane(HostPane& pane) {
  StopRun(pane.Run);
  if (!pane.Drive.empty()) RemoveDrive(pane.Drive);
  if (!pane.Notes.empty()) RemoveDrive(pane.Notes);
}

inline HostPane::~HostPane() { StopHostPane(*this); }

// Every file below the folder, as paths relative to it, sorted.
inline std::vector<std::string> FilesBelow(
    const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory())
      names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The drive holds exactly these files (paths relative to it), with
// these bytes.
inline void ExpectFiles(const std::filesystem::path& drive,
                        const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    names.push_back(name);
    EXPECT_EQ(FileBytes(drive / name), bytes) << name;
  }
  EXPECT_EQ(FilesBelow(drive), names);
}

// Whether some row starts with the error report of the message.
inline bool ShowsReport(const TmuxRun& run, const std::string& message) {
  for (const std::string& row : Capture(run))
    if (row.rfind(message + " in module RUNPLOT  at address ", 0) == 0)
      return true;
  return false;
}

// Puts the drawings D0000001 .. DNNNNNNN in the drive's ACAD/DWGS, empty
// files, and the list of an earlier run; returns the files as
// ExpectFiles wants them.
inline std::map<std::string, std::string> DrawingFiles(
    const std::filesystem::path& drive, int count, const std::string& list) {
  std::map<std::string, std::string> files;
  for (int n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ACAD/DWGS/D%07d.DWG", n);
    WriteBytes(drive / name, "");
    files[name] = "";
  }
  WriteBytes(drive / "QUE", list);
  files["QUE"] = list;
  return files;
}

// The report shows the message, a key ends it with the status, and the
// terminal is as before.
inline void ExpectReportedEnd(const HostPane& pane, const std::string& message,
                              int status) {
  ASSERT_TRUE(WaitForErrorReport(pane.Run));
  EXPECT_TRUE(ShowsReport(pane.Run, message)) << message;
  DismissErrorReport(pane.Run);
  EXPECT_EQ(PaneStatus(pane), status);
  ExpectTerminalGivenBack(pane);
}

// The program's process id under the pane's shell, 0 when none.
inline int ProgramPid(const HostPane& pane) { return PanePid(pane.Run); }

// The program's process id under WaitStatusRecorder, 0 when none.
inline int RecordedProgramPid(const HostPane& pane) {
  return std::atoi(
      RunCommand("pgrep -P " + std::to_string(ProgramPid(pane)) + " | head -1")
          .c_str());
}

// The process's one-letter state from /proc ('T' when stopped, '?' when
// gone).
inline char ProcessState(int pid) {
  std::string stat = FileBytes("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2]
                                                               : '?';
}

// Whether the process ends within three seconds.
inline bool ProcessGone(int pid) {
  for (int waited = 0; waited < 3000; waited += 50) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    RunCommand("sleep 0.05");
  }
  return false;
}

// The number of threads of a live process, 0 once it has gone.
inline int ThreadsOf(int pid) {
  std::error_code error;
  int threads = 0;
  for (std::filesystem::directory_iterator task(
           "/proc/" + std::to_string(pid) + "/task", error);
       !error && task != std::filesystem::directory_iterator();
       task.increment(error))
    ++threads;
  return threads;
}

// A tmux format's value for the pane ("1" or "0" for the mode flags).
inline std::string PaneFormat(const TmuxRun& run, const std::string& format) {
  std::string value =
      RunCommand("tmux -L " + run.Socket + " display -p '#{" + format + "}'");
  value.erase(value.find_last_not_of('\n') + 1);
  return value;
}

// An executable sh script in the pane's notes folder, to run as COMSPEC.
inline std::filesystem::path PutComspecScript(const HostPane& pane,
                                              const std::string& body) {
  const std::filesystem::path script = pane.Notes / "comspec";
  WriteBytes(script, "#!/bin/sh\n" + body);
  chmod(script.c_str(), 0755);
  return script;
}
