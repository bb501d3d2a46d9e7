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
#include "console/terminal/locale_codeset.h"
#include "console/terminal/mode_defaults.h"
#include "console/terminal/renderer.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_caps.h"
#include "console/write_all.h"

namespace {

// Everything the host knows about the terminal, in one place.
struct TerminalState {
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
TerminalState UserTerminal;

// Where the screen is drawn.
int ScreenFd() {
  return UserTerminal.ScreenFd >= 0 ? UserTerminal.ScreenFd : STDOUT_FILENO;
}

// Output to the terminal, whole however slowly it reads.  A write that
// fails means the terminal has gone (EIO after a hang-up): the run ends
// as a hang-up ends it, unless it is already giving the terminal back.
void WriteTerminal(std::string_view bytes) {
  if (WriteAll(ScreenFd(), bytes) || UserTerminal.Stopping) return;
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
  UserTerminal.Shown->Rows = known ? size.ws_row : ScreenRows;
  UserTerminal.Shown->Columns = known ? size.ws_col : ScreenColumns;
}

// The terminal's contents are no longer known (a child program, a stop,
// a resize): the next frame clears and draws everything.
void ForgetShown() {
  int rows = UserTerminal.Shown->Rows;
  int columns = UserTerminal.Shown->Columns;
  bool styleChanged = UserTerminal.Shown->StyleChanged;
  *UserTerminal.Shown = ShownState{};
  UserTerminal.Shown->Rows = rows;
  UserTerminal.Shown->Columns = columns;
  UserTerminal.Shown->StyleChanged = styleChanged;
}

// The bytes that undo every mode the host set: colours, scroll region,
// cursor style and visibility, bell pitch, keypad mode; after a host
// program, the modes it may have changed too.  With moveBelow, the
// cursor then goes to the line below the last row drawn.
std::string RestoreBytes(bool moveBelow) {
  const TerminalCaps& caps = UserTerminal.Caps;
  // A host program may have left the alternate screen on; ours is the
  // normal one.
  std::string bytes = UserTerminal.ChildRunning ? caps.AltScreenOff : "";
  if (UserTerminal.ProgramHadTerminal) bytes += UserTerminal.ModeDefaults;
  bytes += caps.AttrsOff + caps.AcsOff;
  int rows = UserTerminal.Shown->Rows;
  bytes += Param(caps.ScrollRegion, 0, rows - 1);
  if (UserTerminal.Shown->StyleChanged || UserTerminal.ProgramHadTerminal)
    bytes += caps.CursorStyleReset;
  bytes += caps.CursorNormal;
  if (UserTerminal.ToneChanged) bytes += "\x1b[10]\x1b[11]";
  bytes += caps.KeypadOff + caps.PasteOff;
  if (moveBelow) {
    int below = LastDrawnRow(ScreenContents());  // 0-based row under it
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
  if (!UserTerminal.OutputIsTerminal) {
    ClearSignalRestore();
    return;
  }
  SetSignalRestore(ScreenFd(), RestoreBytes(true),
                   UserTerminal.HaveSaved ? UserTerminal.TtyFd : -1,
                   UserTerminal.HaveSaved ? &UserTerminal.Saved : nullptr);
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
  UserTerminal.ScreenFd = fd;
  UserTerminal.OpenedScreen = true;
}

void CloseControllingTerminal() {
  if (!UserTerminal.OpenedScreen) return;
  close(UserTerminal.ScreenFd);
  UserTerminal.ScreenFd = -1;
  UserTerminal.OpenedScreen = false;
}

}  // namespace

bool LoadTerminfo() {
  const char* term = std::getenv("TERM");
  if (!LoadTerminfoEntry(term)) return false;
  UserTerminal.TermName = term;
  UserTerminal.Caps = ReadTerminalCaps(UserTerminal.TermName, UserCharset(),
                                       NoColorRequested());
  UserTerminal.ModeDefaults = ReadModeDefaults(UserTerminal.TermName);
  UserTerminal.CapsLoaded = true;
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
  if (UserTerminal.Caps.CursorAddress.empty())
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
  if (!UserTerminal.HaveSaved) {
    if (tcgetattr(fd, &UserTerminal.Saved) != 0) return false;
    UserTerminal.HaveSaved = true;
    UserTerminal.TtyFd = fd;
  }
  termios raw = UserTerminal.Saved;
  raw.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~OPOST;
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (RetryInterrupted(
          [&] { return tcsetattr(UserTerminal.TtyFd, TCSADRAIN, &raw); }) != 0)
    return false;
  UserTerminal.Raw = true;
  // Bracketed paste only for the program's own keys from the terminal.
  bool paste = UserTerminal.Started && UserTerminal.InputIsTerminal;
  if (UserTerminal.CapsLoaded && isatty(ScreenFd()))
    WriteTerminal(UserTerminal.Caps.KeypadOn +
                  (paste ? UserTerminal.Caps.PasteOn : ""));
  UpdateSignalRestore();
  return true;
}

void LeaveRawMode() {
  if (!UserTerminal.Raw) return;
  if (UserTerminal.CapsLoaded && isatty(ScreenFd()))
    WriteTerminal(UserTerminal.Caps.KeypadOff + UserTerminal.Caps.PasteOff);
  RetryInterrupted([&] {
    return tcsetattr(UserTerminal.TtyFd, TCSADRAIN, &UserTerminal.Saved);
  });
  UserTerminal.Raw = false;
  UpdateSignalRestore();
}

int StartTerminal(BackgroundAnswers& answers) {
  if (UserTerminal.Started) return 0;
  UserTerminal.InputIsTerminal = isatty(STDIN_FILENO);
  UserTerminal.OutputToFile = !isatty(STDOUT_FILENO);
  if (UserTerminal.OutputToFile && UserTerminal.InputIsTerminal)
    OpenControllingTerminal();
  UserTerminal.OutputIsTerminal =
      !UserTerminal.OutputToFile || UserTerminal.OpenedScreen;
  if (UserTerminal.OutputIsTerminal) {
    std::string problem = TerminalProblem();
    // The screen on the controlling terminal is a help, not a demand:
    // without a usable terminal type the run goes on as one whose output
    // is redirected.
    if (!problem.empty() && UserTerminal.OpenedScreen) {
      CloseControllingTerminal();
      UserTerminal.OutputIsTerminal = false;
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
  UseSpeaker(UserTerminal.OutputIsTerminal);
  UserTerminal.Started = true;
  // The time to the first frame counts from here.
  FrameShown(UserTerminal.Pacer, ScreenContents().Changes, CoarseClockNs());
  if (UserTerminal.OutputIsTerminal) EnterRawMode();
  UpdateSignalRestore();
  answers = {};
  if (UserTerminal.Raw && UserTerminal.InputIsTerminal &&
      BackgroundMatters(UserTerminal.Caps) &&
      (UserTerminal.OpenedScreen ||
       SameTerminal(STDIN_FILENO, STDOUT_FILENO))) {
    answers = AskDefaultBackground(STDIN_FILENO, ScreenFd(), BackgroundWaitMs);
    UserTerminal.Caps.DefaultBackgroundBlack =
        answers.Colour == BackgroundColour::Black;
  }
  return 0;
}

bool TerminalStarted() { return UserTerminal.Started; }

int StopTerminal() {
  if (!UserTerminal.Started) return 0;
  // The last screen closes the frame log, however the run ended.
  RecordFrame();
  UserTerminal.Stopping = true;
  int screenError = 0;
  if (UserTerminal.OutputIsTerminal) {
    DrawScreen();
    WriteTerminal(RestoreBytes(true));
    UserTerminal.ToneChanged = false;
    UserTerminal.Shown->StyleChanged = false;
    LeaveRawMode();
  }
  if (UserTerminal.OutputToFile &&
      !WriteAll(STDOUT_FILENO,
                PlainScreenText(ScreenContents(), UserCharset())))
    screenError = errno;
  ClearSignalRestore();
  CloseControllingTerminal();
  UserTerminal.Started = false;
  UserTerminal.Stopping = false;
  return screenError;
}

namespace {

// The bell for every sound the model asked for; on the Linux console,
// whose bell takes a pitch in hertz and a length in ms, tones at their
// pitch.
std::string SoundBytes(const std::vector<SoundRequest>& sounds) {
  std::string bytes;
  for (const SoundRequest& sound : sounds) {
    if (sound.Frequency > 0 && UserTerminal.Caps.LinuxConsole) {
      bytes += "\x1b[10;" + std::to_string(sound.Frequency) + "]\x1b[11;" +
               std::to_string(std::max(1L, sound.Milliseconds)) + "]";
      UserTerminal.ToneChanged = true;
    }
    bytes += UserTerminal.Caps.Bell;
  }
  if (UserTerminal.ToneChanged) UpdateSignalRestore();
  return bytes;
}

}  // namespace

void DrawScreen() {
  std::vector<SoundRequest> sounds = TakeSoundRequests();
  if (!UserTerminal.Started) return;
  FrameShown(UserTerminal.Pacer, ScreenContents().Changes, CoarseClockNs());
  if (UserTerminal.OutputIsTerminal) {
    std::string frame =
        RenderFrame(*UserTerminal.Shown, ScreenContents(), UserTerminal.Caps);
    frame += SoundBytes(sounds);
    WriteTerminal(frame);
  }
  ScrollsDrawn();
  UpdateSignalRestore();
}

void DrawFrameIfDue() {
  if (!UserTerminal.Pacing || !UserTerminal.Started ||
      ScreenContents().Changes == UserTerminal.Pacer.ShownChanges)
    return;
  if (!FrameDue(UserTerminal.Pacer, ScreenContents().Changes, CoarseClockNs()))
    return;
  RecordFrame(FrameCause::Working);
  DrawScreen();
}

void DrawUnshown() {
  if (!UserTerminal.Started ||
      ScreenContents().Changes == UserTerminal.Pacer.ShownChanges)
    return;
  RecordFrame(FrameCause::Blocking);
  DrawScreen();
}

void FrameBeforeKeyWait() {
  if (RecordFrame(FrameCause::Wait)) {
    FrameShown(UserTerminal.Pacer, ScreenContents().Changes, CoarseClockNs());
    return;
  }
  DrawFrameIfDue();
}

void PaceFromWaitEnd() {
  WaitEnded(UserTerminal.Pacer, ScreenContents().Changes, CoarseClockNs());
}

void SetFramePacing(bool on) { UserTerminal.Pacing = on; }

void SuspendHost() {
  if (!UserTerminal.Started || !UserTerminal.OutputIsTerminal) return;
  DrawScreen();
  // The child writes where the cursor stands, in plain colours.
  std::string bytes =
      UserTerminal.Caps.AttrsOff + UserTerminal.Caps.AcsOff +
      Param(UserTerminal.Caps.ScrollRegion, 0, UserTerminal.Shown->Rows - 1);
  int row = std::min(ScreenContents().Row, UserTerminal.Shown->Rows) - 1;
  int column =
      std::min(ScreenContents().Column, UserTerminal.Shown->Columns) - 1;
  bytes += Param(UserTerminal.Caps.CursorAddress, row, column);
  if (UserTerminal.Shown->StyleChanged)
    bytes += UserTerminal.Caps.CursorStyleReset;
  bytes += UserTerminal.Caps.CursorNormal;
  WriteTerminal(bytes);
  UserTerminal.Shown->StyleChanged = false;
  UserTerminal.ChildRunning = true;
  UserTerminal.ProgramHadTerminal = true;
  LeaveRawMode();
}

// The host program may have changed any mode: raw mode and keypad mode
// come back from the saved modes, the normal screen from rmcup, the
// modes it may have changed at their defaults (before the repaint, which
// insert mode or no autowrap would garble), and the cursor and
// everything else from the full repaint.
void ResumeHost() {
  if (!UserTerminal.Started || !UserTerminal.OutputIsTerminal) return;
  UserTerminal.ChildRunning = false;
  WriteTerminal(UserTerminal.Caps.AltScreenOff + UserTerminal.ModeDefaults +
                UserTerminal.Caps.CursorStyleReset);
  EnterRawMode();
  ReadTerminalSize();
  ForgetShown();
  DrawScreen();
}

void HandlePendingSignals() {
  PendingSignals pending = TakePendingSignals();
  if (!UserTerminal.Started || !UserTerminal.OutputIsTerminal) return;
  if (pending.Continued && UserTerminal.Raw) EnterRawMode();
  if (pending.Continued || pending.Resized) {
    ReadTerminalSize();
    ForgetShown();
    DrawScreen();
  }
}

bool InputRedirected() {
  return UserTerminal.Started && !UserTerminal.InputIsTerminal;
}
bool OutputRedirected() {
  return UserTerminal.Started && !UserTerminal.OutputIsTerminal;
}

void HostErrorLine(const std::string& cp437Text) {
  std::string line = Cp437ToLocaleText(cp437Text, UserCharset());
  // In raw mode a line feed alone does not return the carriage.
  if (UserTerminal.Raw && isatty(STDERR_FILENO)) line += '\r';
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}
