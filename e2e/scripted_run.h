// Scripted runs of the real binary: keys from a file on standard input,
// the screen text and the report in files, as a user runs the program
// from a script.  No tmux: such runs can be started many at once.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

// A whole run with the defaults: a key at the introduction, Enter at the
// folder question, F10 in the editor, a key at the pause, Enter at the
// plot area, N at the change question.
inline const std::string WholeRunKeys = " \r\033[21~ \rN\r";

struct ScriptedOutcome {
  int Status = -1;
  std::string Screen;  // standard output: the last screen as text
  std::string Report;  // standard error
};

// The shell command that runs the program once in folder (drive C:)
// with the keys file as input and ScratchHome() as HOME, writing status,
// out and err into notes under the given tag.  environment is "NAME=value"
// words, arguments are already quoted, prefix is shell text run first (e.g.
// "prlimit
// --nofile=5:5", which runs what follows).
inline std::string ScriptedRunCommand(const std::filesystem::path& folder,
                                      const std::filesystem::path& keys,
                                      const std::filesystem::path& notes,
                                      const std::string& tag,
                                      const std::string& environment = "",
                                      const std::string& arguments = "",
                                      const std::string& prefix = "") {
  const std::string at = ShellQuote((notes / tag).string());
  return "(cd " + ShellQuote(folder.string()) + " && (" + prefix +
         " env -u DRAWINGS -u COMSPEC -u RUNPLOT_DRIVE_C -u RUNPLOT_DOS_NAMES "
         "-u RUNPLOT_DOSBOX_CONF TERM=xterm LANG=C.UTF-8 HOME=" +
         ShellQuote(ScratchHome()) + " " + environment +
         " timeout -s KILL 60 " + ShellQuote(RUNPLOT_BINARY) + " " + arguments +
         " < " + ShellQuote(keys.string()) + " > " + at + ".out 2> " + at +
         ".err); echo $? > " + at + ".status)";
}

inline ScriptedOutcome ScriptedOutcomeOf(const std::filesystem::path& notes,
                                         const std::string& tag) {
  ScriptedOutcome outcome;
  std::string status = FileBytes(notes / (tag + ".status"));
  if (!status.empty()) outcome.Status = std::atoi(status.c_str());
  outcome.Screen = FileBytes(notes / (tag + ".out"));
  outcome.Report = FileBytes(notes / (tag + ".err"));
  return outcome;
}

// Runs the program once and waits for it.
inline ScriptedOutcome RunScripted(const std::filesystem::path& folder,
                                   const std::string& keys,
                                   const std::string& environment = "",
                                   const std::string& arguments = "",
                                   const std::string& prefix = "") {
  ScratchFolder notes = ScratchDrive({{"keys", keys}});
  std::string command =
      ScriptedRunCommand(folder, notes.Path / "keys", notes.Path, "run",
                         environment, arguments, prefix);
  if (std::system(command.c_str()) != 0) return {};
  return ScriptedOutcomeOf(notes.Path, "run");
}
