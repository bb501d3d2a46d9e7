// The PRT.BAT of a real run, run by a DOS command interpreter (DOSBox,
// headless): what the CAD program receives for drawings whose names hold
// "%".  Skipped where DOSBox is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/plot_steps.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

// ACAD.COM, a stand-in for the CAD program: appends its command tail and
// CR LF to C:\ARGS.TXT.  Assembled from:
//   mov dx,name / mov ax,3D01h / int 21h / jnc opened   ; open to write
//   mov ah,3Ch / xor cx,cx / int 21h / jc done          ; else create
//   opened: mov bx,ax / mov ax,4202h / xor cx,cx / xor dx,dx / int 21h
//   mov cl,[80h] / xor ch,ch / mov dx,81h / mov ah,40h / int 21h
//   mov dx,crlf / mov cx,2 / mov ah,40h / int 21h / mov ah,3Eh / int 21h
//   done: mov ax,4C00h / int 21h
//   name db "C:\ARGS.TXT",0 / crlf db 13,10
const std::string AcadCom(
    "\xBA\x3D\x01\xB8\x01\x3D\xCD\x21\x73\x08\xB4\x3C\x31\xC9\xCD\x21"
    "\x72\x26\x89\xC3\xB8\x02\x42\x31\xC9\x31\xD2\xCD\x21\x8A\x0E\x80"
    "\x00\x30\xED\xBA\x81\x00\xB4\x40\xCD\x21\xBA\x49\x01\xB9\x02\x00"
    "\xB4\x40\xCD\x21\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21"
    "C:\\ARGS.TXT\x00\x0D\x0A",
    75);
// STOP2.COM: int 20h, which ends the program.
const std::string Stop2Com("\xCD\x20", 2);

bool DosboxInstalled() {
  return RunCommand("command -v dosbox >/dev/null 2>&1 && echo yes") == "yes\n";
}

// Runs C:\ACAD\DWGS\PRT.BAT in DOSBox with the drive as C:, the stand-ins
// in C:\ and C:\ as the current folder; the exit status of DOSBox.
int RunBatchInDosbox(const std::filesystem::path& drive) {
  WriteBytes(drive / "ACAD.COM", AcadCom);
  WriteBytes(drive / "STOP2.COM", Stop2Com);
  ScratchFolder home = ScratchDrive({});
  WriteBytes(home.Path / "dosbox.conf",
             "[sdl]\noutput=surface\n[mixer]\nnosound=true\n"
             "[speaker]\npcspeaker=false\n[autoexec]\nmount c \"" +
                 drive.string() +
                 "\"\nc:\nCALL C:\\ACAD\\DWGS\\PRT.BAT\nexit\n");
  std::string status = RunCommand(
      "cd " + ShellQuote(home.Path.string()) +
      " && HOME=" + ShellQuote(home.Path.string()) +
      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf "
      "dosbox.conf >/dev/null 2>&1; echo $?");
  return std::stoi(status);
}

TEST(BatchDosRun, CadProgramReceivesNamesWithPercentSigns) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  ScratchFolder drive = ScratchDrive(
      {{"ACAD/DWGS/50%A.DWG", "a"}, {"ACAD/DWGS/X%PATH%.DWG", "b"}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(ReachChangeQuestion(run));
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  ASSERT_EQ(WaitForExit(run), 0);

  ASSERT_EQ(RunBatchInDosbox(drive.Path), 0);
  // DOS hands the CAD program the names as they are: "%PATH%" is not
  // the interpreter's PATH, and the "%" of "50%A" is not dropped.
  EXPECT_EQ(FileBytes(drive.Path / "ARGS.TXT"),
            " C:\\ACAD\\DWGS\\50%A RX-1\r\n"
            " C:\\ACAD\\DWGS\\X%PATH% RX-1\r\n");
}

}  // namespace
