// DOSBox as the DOS side of the end-to-end tests: headless (SDL's dummy
// drivers), no sound, the commands of one run in its [autoexec].
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "demo/dos_standins.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

inline bool DosboxInstalled() {
  return RunCommand("command -v dosbox >/dev/null 2>&1 && echo yes") == "yes\n";
}

// The configuration of a headless DOSBox that mounts drive as C: and
// runs commands there, then exits.
inline std::string DosboxConf(const std::filesystem::path& drive,
                              const std::vector<std::string>& commands) {
  std::string conf =
      "[sdl]\noutput=surface\n[mixer]\nnosound=true\n"
      "[speaker]\npcspeaker=false\n[autoexec]\nmount c \"" +
      drive.string() + "\"\nc:\n";
  for (const std::string& command : commands) conf += command + "\n";
  return conf + "exit\n";
}

// Runs a DOSBox configuration file; the exit status of DOSBox.
inline int RunDosboxConf(const std::filesystem::path& conf) {
  ScratchFolder home = ScratchDrive({});
  std::string status = RunCommand(
      "cd " + ShellQuote(home.Path.string()) +
      " && HOME=" + ShellQuote(home.Path.string()) +
      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 dosbox "
      "-conf " +
      ShellQuote(conf.string()) + " >/dev/null 2>&1; echo $?");
  return std::stoi(status);
}

// Runs commands in DOSBox with the drive as C: and C:\ as the current
// folder; the exit status of DOSBox.
inline int RunInDosbox(const std::filesystem::path& drive,
                       const std::vector<std::string>& commands) {
  ScratchFolder conf =
      ScratchDrive({{"dosbox.conf", DosboxConf(drive, commands)}});
  return RunDosboxConf(conf.Path / "dosbox.conf");
}

// Runs C:\ACAD\DWGS\PRT.BAT in DOSBox with the drive as C:, the
// stand-ins in C:\ and C:\ as the current folder.
inline int RunBatchInDosbox(const std::filesystem::path& drive) {
  WriteBytes(drive / "ACAD.COM", AcadCom);
  WriteBytes(drive / "STOP2.COM", Stop2Com);
  return RunInDosbox(drive, {"CALL C:\\ACAD\\DWGS\\PRT.BAT"});
}
