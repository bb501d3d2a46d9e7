// Scratch drives and the first steps of a run, for the end-to-end tests
// of the drawing search and of whole runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

// A scratch folder standing for drive C:, holding the files given as
// (path below the drive, bytes); folders are created as needed.
inline std::filesystem::path MakeDrive(
    std::initializer_list<std::pair<std::string, std::string>> files) {
  std::filesystem::path drive = MakeScratchPath("runplot-drive");
  for (const auto& [path, bytes] : files) WriteBytes(drive / path, bytes);
  return drive;
}

// The same drive as a folder that is removed however the test ends.
inline ScratchFolder ScratchDrive(
    std::initializer_list<std::pair<std::string, std::string>> files) {
  return ScratchFolder(MakeDrive(files));
}

// The runs get their settings from RunOptions only, never from the
// environment the tests were started in.
inline void ForgetOuterSettings() {
  for (const char* name : {"DRAWINGS", "COMSPEC", "RUNPLOT_DRIVE_C",
                           "RUNPLOT_DOS_NAMES", "RUNPLOT_DOSBOX_CONF"})
    unsetenv(name);
}

// Runs the program with the drive as its current directory, which is
// then drive C:.
inline TmuxRun StartOnDrive(
    const std::filesystem::path& drive,
    std::initializer_list<std::string> args = {},
    std::initializer_list<std::pair<std::string, std::string>> env = {}) {
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive;
  options.Args = args;
  options.Env = env;
  return StartRun(options);
}

// Passes the introduction with a key and types the answer to the folder
// question; true when both screens appeared.
inline bool AnswerFolderQuestion(const TmuxRun& run, std::string_view answer) {
  if (!WaitForIntro(run)) return false;
  SendKeys(run, {"Space"});
  if (!WaitForFolderQuestion(run)) return false;
  if (!answer.empty()) SendText(run, answer);
  SendKeys(run, {"Enter"});
  return true;
}

// Answers the error report's key wait.  Keys typed during the report's
// short pause are thrown away, so the key goes in once the screen has
// been still for longer than that pause.
inline void DismissErrorReport(const TmuxRun& run) {
  WaitForQuiet(run, 600);
  SendKeys(run, {"Space"});
}

// Row 1..25 of a capture, empty beyond what it holds.
inline std::string RowOf(const std::vector<std::string>& screen, int row) {
  return row <= static_cast<int>(screen.size()) ? screen[row - 1] : "";
}

// The lines of a CR LF text file.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline void RemoveDrive(const std::filesystem::path& drive) {
  std::error_code ignored;
  std::filesystem::remove_all(drive, ignored);
}
