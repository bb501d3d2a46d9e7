// Waiting for the screens of a run.  The product texts that tell a
// screen apart are named once here, so that a change of wording is one
// edit; tests that check a text itself still spell it out.
#pragma once

#include <string_view>

#include "e2e/tmux_harness.h"

namespace ScreenMark {
// "Type Any Key To Continue..." ends the introduction (row 23) and is the
// pause after the batch file's status screen (row 6).
inline constexpr std::string_view AnyKey = "Type Any Key To Continue...";
inline constexpr std::string_view FolderQuestion = "Enter Path to Search <";
inline constexpr std::string_view EditorLegend = "F10  SAVE AND EXIT";
inline constexpr std::string_view StatusTitle = " S T A T U S ";
inline constexpr std::string_view PlotAreaQuestion =
    "Print what Display , Limits or Extents <L>";
inline constexpr std::string_view ChangeQuestion =
    "Do you want to change anything? <Y>";
inline constexpr std::string_view SettingsPage = "Available Dots per Inch are";
inline constexpr std::string_view ClosingTitle = " Instructions for Runplot ";
inline constexpr std::string_view ReportKeyWait =
    "Hit any key to return to system";
}  // namespace ScreenMark

// Each waits until its screen shows; false on time-out.
inline bool WaitForIntro(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::AnyKey, timeoutMs);
}
inline bool WaitForFolderQuestion(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::FolderQuestion, timeoutMs);
}
inline bool WaitForEditor(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::EditorLegend, timeoutMs);
}
inline bool WaitForStatusScreen(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::StatusTitle, timeoutMs);
}
inline bool WaitForPause(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::AnyKey, timeoutMs);
}
inline bool WaitForPlotAreaQuestion(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::PlotAreaQuestion, timeoutMs);
}
inline bool WaitForChangeQuestion(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::ChangeQuestion, timeoutMs);
}
inline bool WaitForSettingsPage(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::SettingsPage, timeoutMs);
}
inline bool WaitForClosing(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::ClosingTitle, timeoutMs);
}
// The error report's "Hit any key" line (shown when the console is not
// redirected).
inline bool WaitForErrorReport(const TmuxRun& run, int timeoutMs = 5000) {
  return WaitForText(run, ScreenMark::ReportKeyWait, timeoutMs);
}
