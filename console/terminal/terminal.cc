#include "console/terminal/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/inert_text.h"
#include "console/pc/cp437.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/retry_interrupted.h"
#include "console/terminal/background_query.h"
#include "console/terminal/frame_log.h"
#include "console/terminal/frame_pacing.h"
#include "console/terminal/host_input.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/mode_defaults.h"
#include "console/terminal/renderer.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_caps.h"
#include "console/write_all.h"

namespace {

// Everything the host knows about the terminal, in one place.
struct HostState {
  bool Started = false;
  bool InputIsTerminal = false;
  // The screen is drawn on a terminal: standard output, or, when only
  // standard input is one, the controlling terminal opened as ScreenFd.
  bool OutputIsTerminal = false;
  int ScreenFd = -1;          // -1: standard output
  bool OpenedScreen = false;  // ScreenFd is ours to close
  // Standard output is no terminal: the last screen goes there as text.
  bool OutputToFile = false;
  std::string TermName;
  TerminalCaps Caps;
  bool CapsLoaded = false;
  std::unique_ptr<ShownState> Shown = std::make_unique<ShownState>();
  // The terminal whose modes raw mode changed, and how it was before.
  int TtyFd = -1;
  termios Saved{};
  bool HaveSaved = false;
  bool Raw = false;
  bool ChildRunning = false;  // a host program has the terminal
  // Once a host program has had the terminal, the modes it may have
  // changed are set to these defaults after it and at the end.
  bool ProgramHadTerminal = false;
  std::string ModeDefaults;
  bool ToneChanged = false;  // the Linux console's bell pitch was set
  bool Stopping = false;     // giving the terminal back
  FramePacer Pacer;
  bool Pacing = true;
};
HostState Host;

// Where the screen is drawn.
int ScreenFd() { return Host.ScreenFd >= 0 ? Host.ScreenFd : STDOUT_FILENO; }

// Output to the terminal, whole however slowly it reads.  A write that
// fails means the terminal has gone (EIO after a hang-up): the run ends
// as a hang-up ends it, unless it is already giving the terminal back.
void WriteTerminal(std::string_view bytes) {
  if (WriteAll(ScreenFd(), bytes) || Host.Stopping) return;
  raise(SIGHUP);
}

void StartMessage(const std::string& text) {
  std::string line = "runplot: " + text + "\n";
  WriteAll(STDERR_FILENO, line);
}

// TERM as a start-up message echoes it, where an escape would be obeyed.
std::string ShownTerm(const char* term) {
  return InertText(term, LocaleIsUtf8(), EchoedTextLimit);
}

void ReadTerminalSize() {
  winsize size{};
  bool known = ioctl(ScreenFd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
               size.ws_col > 0;
  Host.Shown->Rows = known ? size.ws_row : ScreenRows;
  Host.Shown->Columns = known ? size.ws_col : ScreenColumns;
}

// The terminal's contents are no longer known (a child program, a stop,
// a resize): the next frame clears and draws everything.
void ForgetShown() {
  int rows = Host.Shown->Rows;
  int columns = Host.Shown->Columns;
  bool styleChanged = Host.Shown->StyleChanged;
  *Host.Shown = ShownState{};
  Host.Shown->Rows = rows;
  Host.Shown->Columns = columns;
  Host.Shown->StyleChanged = styleChanged;
}

// The bytes that undo every mode the host set: colours, scroll region,
// cursor style and visibility, bell pitch, keypad mode; after a host
// program, the modes it may have changed too.  With moveBelow, the
// cursor then goes to the line below the last row drawn.
std::string RestoreBytes(bool moveBelow) {
  const TerminalCaps& caps = Host.Caps;
  // A host program may have left the alternate screen on; ours is the
  // normal one.
  std::string bytes = Host.ChildRunning ? caps.AltScreenOff : "";
  if (Host.ProgramHadTerminal) bytes += Host.ModeDefaults;
  bytes += caps.AttrsOff + caps.AcsOff;
  int rows = Host.Shown->Rows;
  bytes += Param(caps.ScrollRegion, 0, rows - 1);
  if (Host.Shown->StyleChanged || Host.ProgramHadTerminal)
    bytes += caps.CursorStyleReset;
  bytes += caps.CursorNormal;
  if (Host.ToneChanged) bytes += "\x1b[10]\x1b[11]";
  bytes += caps.KeypadOff + caps.PasteOff;
  if (moveBelow) {
    int below = LastDrawnRow(Screen);  // 0-based row under it
    if (below < rows) {
      bytes += Param(caps.CursorAddress, below, 0);
    } else {
      bytes += Param(caps.CursorAddress, rows - 1, 0);
      bytes += caps.CarriageReturn + "\n";
    }
  }
  return bytes;
}

// Keeps the signal handlers' copy of the restore bytes current.  The
// modes to give back are the user's from before the program, in raw
// mode as while a host program runs that may have changed them.
void UpdateSignalRestore() {
  if (!Host.OutputIsTerminal) {
    ClearSignalRestore();
    return;
  }
  SetSignalRestore(ScreenFd(), RestoreBytes(true),
                   Host.HaveSaved ? Host.TtyFd : -1,
                   Host.HaveSaved ? &Host.Saved : nullptr);
}

// Standard output is no terminal but standard input is: the screen is
// drawn on the controlling terminal, so that the user sees what is
// typed at, when it is the terminal the keys come from.  Left unopened
// otherwise, and the run goes on as one with its output redirected.
void OpenControllingTerminal() {
  // Standard input is the controlling terminal when its session is ours.
  if (tcgetsid(STDIN_FILENO) != getsid(0)) return;
  int fd = RetryInterrupted(
      [] { return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) return;
  Host.ScreenFd = fd;
  Host.OpenedScreen = true;
}

void CloseControllingTerminal() {
  if (!Host.OpenedScreen) return;
  close(Host.ScreenFd);
  Host.ScreenFd = -1;
  Host.OpenedScreen = false;
}

}  // namespace

bool LoadTerminfo() {
  const char* term = std::getenv("TERM");
  if (!LoadTerminfoEntry(term)) return false;
  Host.TermName = term;
  Host.Caps =
      ReadTerminalCaps(Host.TermName, UserCharset(), NoColorRequested());
  Host.ModeDefaults = ReadModeDefaults(Host.TermName);
  Host.CapsLoaded = true;
  return true;
}

namespace {

// Why the screen cannot be drawn on this terminal; empty when it can.
// Loads terminfo on the way.
std::string TerminalProblem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "TERM is not set; cannot use this terminal";
  if (!LoadTerminfo())
    return "unknown terminal type \"" + ShownTerm(term) + "\"";
  if (Host.Caps.CursorAddress.empty())
    return "terminal type \"" + ShownTerm(term) +
           "\" cannot address the cursor";
  return {};
}

}  // namespace

// Raw mode, as the PC keyboard model needs it: every key byte at once
// (no line editing, ICANON off), nothing echoed (ECHO off), Ctrl+C,
// Ctrl+Z and Ctrl+\ as ordinary codes 3, 26 and 28 rather than signals
// (ISIG off), Ctrl+S/Ctrl+Q and CR as typed (IXON, ICRNL off), Ctrl+V
// typed as itself (IEXTEN off), and output unchanged, so that a line
// feed moves down without a carriage return (OPOST off).  read()
// returns with what is there (VMIN 0, VTIME 0); waiting is done in
// poll().  The terminal is standard input's, or standard output's when
// input comes from elsewhere (so typing does not echo over the screen).
bool EnterRawMode() {
  int fd = isatty(STDIN_FILENO)    ? STDIN_FILENO
           : isatty(STDOUT_FILENO) ? STDOUT_FILENO
                                   : -1;
  if (fd < 0) return false;
  if (!Host.HaveSaved) {
    if (tcgetattr(fd, &Host.Saved) != 0) return false;
    Host.HaveSaved = true;
    Host.TtyFd = fd;
  }
  termios raw = Host.Saved;
  raw.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~OPOST;
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (RetryInterrupted(
          [&] { return tcsetattr(Host.TtyFd, TCSADRAIN, &raw); }) != 0)
    return false;
  Host.Raw = true;
  // Bracketed paste only for the program's own keys from the terminal.
  bool paste = Host.Started && Host.InputIsTerminal;
  if (Host.CapsLoaded && isatty(ScreenFd()))
    WriteTerminal(Host.Caps.KeypadOn + (paste ? Host.Caps.PasteOn : ""));
  UpdateSignalRestore();
  return true;
}

void LeaveRawMode() {
  if (!Host.Raw) return;
  if (Host.CapsLoaded && isatty(ScreenFd()))
    WriteTerminal(Host.Caps.KeypadOff + Host.Caps.PasteOff);
  RetryInterrupted(
      [&] { return tcsetattr(Host.TtyFd, TCSADRAIN, &Host.Saved); });
  Host.Raw = false;
  UpdateSignalRestore();
}

int StartHost() {
  if (Host.Started) return 0;
  Host.InputIsTerminal = isatty(STDIN_FILENO);
  Host.OutputToFile = !isatty(STDOUT_FILENO);
  if (Host.OutputToFile && Host.InputIsTerminal) OpenControllingTerminal();
  Host.OutputIsTerminal = !Host.OutputToFile || Host.OpenedScreen;
  if (Host.OutputIsTerminal) {
    std::string problem = TerminalProblem();
    // The screen on the controlling terminal is a help, not a demand:
    // without a usable terminal type the run goes on as one whose output
    // is redirected.
    if (!problem.empty() && Host.OpenedScreen) {
      CloseControllingTerminal();
      Host.OutputIsTerminal = false;
    } else if (!problem.empty()) {
      StartMessage(problem);
      return 1;
    } else {
      ReadTerminalSize();
      ForgetShown();
    }
  }
  InstallSignalHandlers();
  // Output that is no terminal sounds nothing, so no tone waits.
  UseSpeaker(Host.OutputIsTerminal);
  Host.Started = true;
  InstallHost(&TerminalHost());
  // The time to the first frame counts from here.
  FrameShown(Host.Pacer, Screen.Changes, CoarseClockNs());
  if (Host.OutputIsTerminal) EnterRawMode();
  UpdateSignalRestore();
  BackgroundAnswers answers;
  if (Host.Raw && Host.InputIsTerminal && BackgroundMatters(Host.Caps) &&
      (Host.OpenedScreen || SameTerminal(STDIN_FILENO, STDOUT_FILENO))) {
    answers = AskDefaultBackground(STDIN_FILENO, ScreenFd(), BackgroundWaitMs);
    Host.Caps.DefaultBackgroundBlack =
        answers.Colour == BackgroundColour::Black;
  }
  AttachHostInput(STDIN_FILENO, Host.InputIsTerminal);
  TakeEarlyInput(answers.Keys);
  std::atexit([] { StopHost(); });
  return 0;
}

int StopHost() {
  if (!Host.Started) return 0;
  // The last screen closes the frame log, however the run ended.
  RecordFrame();
  Host.Stopping = true;
  int screenError = 0;
  if (Host.OutputIsTerminal) {
    DrawScreen();
    WriteTerminal(RestoreBytes(true));
    Host.ToneChanged = false;
    Host.Shown->StyleChanged = false;
    LeaveRawMode();
  }
  if (Host.OutputToFile &&
      !WriteAll(STDOUT_FILENO, PlainScreenText(Screen, UserCharset())))
    screenError = errno;
  ClearSignalRestore();
  CloseControllingTerminal();
  DetachHostInput();
  InstallHost(nullptr);
  Host.Started = false;
  Host.Stopping = false;
  return screenError;
}

namespace {

// The bell for every sound the model asked for; on the Linux console,
// whose bell takes a pitch in hertz and a length in ms, tones at their
// pitch.
std::string SoundBytes(const std::vector<SoundRequest>& sounds) {
  std::string bytes;
  for (const SoundRequest& sound : sounds) {
    if (sound.Frequency > 0 && Host.Caps.LinuxConsole) {
      bytes += "\x1b[10;" + std::to_string(sound.Frequency) + "]\x1b[11;" +
               std::to_string(std::max(1L, sound.Milliseconds)) + "]";
      Host.ToneChanged = true;
    }
    bytes += Host.Caps.Bell;
  }
  if (Host.ToneChanged) UpdateSignalRestore();
  return bytes;
}

}  // namespace

void DrawScreen() {
  std::vector<SoundRequest> sounds = TakeSoundRequests();
  if (!Host.Started) return;
  FrameShown(Host.Pacer, Screen.Changes, CoarseClockNs());
  if (Host.OutputIsTerminal) {
    std::string frame = RenderFrame(*Host.Shown, Screen, Host.Caps);
    frame += SoundBytes(sounds);
    WriteTerminal(frame);
  }
  Screen.Scrolls = 0;
  UpdateSignalRestore();
}

void DrawIfDue() {
  if (!Host.Pacing || !Host.Started ||
      Screen.Changes == Host.Pacer.ShownChanges)
    return;
  if (!FrameDue(Host.Pacer, Screen.Changes, CoarseClockNs())) return;
  RecordFrame(FrameCause::Working);
  DrawScreen();
}

void DrawBeforeBlocking() {
  if (!Host.Started || Screen.Changes == Host.Pacer.ShownChanges) return;
  RecordFrame(FrameCause::Blocking);
  DrawScreen();
}

void AboutToWaitForKey() {
  if (RecordFrame(FrameCause::Wait)) {
    FrameShown(Host.Pacer, Screen.Changes, CoarseClockNs());
    return;
  }
  DrawIfDue();
}

void DoneWaiting() { WaitEnded(Host.Pacer, Screen.Changes, CoarseClockNs()); }

void SetFramePacing(bool on) { Host.Pacing = on; }

void SuspendHost() {
  if (!Host.Started || !Host.OutputIsTerminal) return;
  DrawScreen();
  // The child writes where the cursor stands, in plain colours.
  std::string bytes = Host.Caps.AttrsOff + Host.Caps.AcsOff +
                      Param(Host.Caps.ScrollRegion, 0, Host.Shown->Rows - 1);
  int row = std::min(Screen.Row, Host.Shown->Rows) - 1;
  int column = std::min(Screen.Column, Host.Shown->Columns) - 1;
  bytes += Param(Host.Caps.CursorAddress, row, column);
  if (Host.Shown->StyleChanged) bytes += Host.Caps.CursorStyleReset;
  bytes += Host.Caps.CursorNormal;
  WriteTerminal(bytes);
  Host.Shown->StyleChanged = false;
  Host.ChildRunning = true;
  Host.ProgramHadTerminal = true;
  LeaveRawMode();
}

// The host program may have changed any mode: raw mode and keypad mode
// come back from the saved modes, the normal screen from rmcup, the
// modes it may have changed at their defaults (before the repaint, which
// insert mode or no autowrap would garble), and the cursor and
// everything else from the full repaint.
void ResumeHost() {
  if (!Host.Started || !Host.OutputIsTerminal) return;
  Host.ChildRunning = false;
  WriteTerminal(Host.Caps.AltScreenOff + Host.ModeDefaults +
                Host.Caps.CursorStyleReset);
  EnterRawMode();
  ReadTerminalSize();
  ForgetShown();
  DrawScreen();
}

void HandlePendingSignals() {
  PendingSignals pending = TakePendingSignals();
  if (!Host.Started || !Host.OutputIsTerminal) return;
  if (pending.Continued && Host.Raw) EnterRawMode();
  if (pending.Continued || pending.Resized) {
    ReadTerminalSize();
    ForgetShown();
    DrawScreen();
  }
}

bool InputRedirected() { return Host.Started && !Host.InputIsTerminal; }
bool OutputRedirected() { return Host.Started && !Host.OutputIsTerminal; }

void HostErrorLine(const std::string& cp437Text) {
  std::string line = Cp437ToLocaleText(cp437Text, UserCharset());
  // In raw mode a line feed alone does not return the carriage.
  if (Host.Raw && isatty(STDERR_FILENO)) line += '\r';
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}
