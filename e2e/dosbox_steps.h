// DOSBox as the DOS side of the end-to-end tests: headless (SDL's dummy
// drivers), no sound, the commands of one run in its [autoexec].
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

// ACAD.COM, a stand-in for the CAD program: appends its command tail and
// CR LF to C:\ARGS.TXT.  Assembled from:
//   mov dx,name / mov ax,3D01h / int 21h / jnc opened   ; open to write
//   mov ah,3Ch / xor cx,cx / int 21h / jc done          ; else create
//   opened: mov bx,ax / mov ax,4202h / xor cx,cx / xor dx,dx / int 21h
//   mov cl,[80h] / xor ch,ch / mov dx,81h / mov ah,40h / int 21h
//   mov dx,crlf / mov cx,2 / mov ah,40h / int 21h / mov ah,3Eh / int 21h
//   done: mov ax,4C00h / int 21h
//   name db "C:\ARGS.TXT",0 / crlf db 13,10
inline const std::string AcadCom(
    "\xBA\x3D\x01\xB8\x01\x3D\xCD\x21\x73\x08\xB4\x3C\x31\xC9\xCD\x21"
    "\x72\x26\x89\xC3\xB8\x02\x42\x31\xC9\x31\xD2\xCD\x21\x8A\x0E\x80"
    "\x00\x30\xED\xBA\x81\x00\xB4\x40\xCD\x21\xBA\x49\x01\xB9\x02\x00"
    "\xB4\x40\xCD\x21\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21"
    "C:\\ARGS.TXT\x00\x0D\x0A",
    75);
// STOP2.COM: int 20h, which ends the program.
inline const std::string Stop2Com("\xCD\x20", 2);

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
