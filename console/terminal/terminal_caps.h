// The terminal's control strings, read once from terminfo.
//
// The renderer works only from this record, so tests can build it from
// any terminfo entry (or by hand) and check the bytes a frame costs.
#pragma once

#include <array>
#include <string>

#include "console/terminal/locale_codeset.h"

struct TerminalCaps {
  // Templates for tparm; empty when the terminal lacks them.
  std::string CursorAddress;  // cup
  std::string ScrollRegion;   // csr
  std::string ColumnAddress;  // hpa
  std::string RowAddress;     // vpa
  std::string CursorRightBy;  // cuf
  std::string CursorLeftBy;   // cub
  std::string EraseChars;     // ech
  std::string Foreground;     // setaf, ANSI colour order
  std::string Background;     // setab
  std::string ForegroundPc;   // setf, PC colour order
  std::string BackgroundPc;   // setb
  std::string CursorStyle;    // Ss (DECSCUSR), or a known equivalent

  // Plain strings, padding removed.
  std::string CursorRight;       // cuf1
  std::string CursorLeft;        // cub1
  std::string CursorDown;        // cud1
  std::string CursorUp;          // cuu1
  std::string CarriageReturn;    // cr
  std::string ScrollForward;     // ind
  std::string Clear;             // clear
  std::string ClearToLineEnd;    // el
  std::string ClearToScreenEnd;  // ed
  std::string AttrsOff;          // sgr0
  std::string Bold;
  std::string Blink;
  std::string Reverse;
  std::string CursorHidden;      // civis
  std::string CursorNormal;      // cnorm
  std::string CursorStyleReset;  // Se, or a known equivalent
  std::string AcsOn;             // smacs
  std::string AcsOff;            // rmacs
  std::string AcsEnable;         // enacs
  std::string KeypadOn;          // smkx
  std::string KeypadOff;         // rmkx
  std::string PasteOn;           // BE: bracketed paste, or xterm's
  std::string PasteOff;          // BD
  std::string Bell;              // bel
  std::string AltScreenOff;      // rmcup

  // Line-drawing letter (acsc) -> the byte that draws it; 0 when absent.
  char AcsMap[128] = {};

  int Colors = 0;
  bool BackColorErase = false;    // bce: clearing fills with the background
  bool AutoMargin = false;        // am
  bool EatNewlineGlitch = false;  // xenl
  // The Linux console: cursor sizes through ESC[?n c, bell pitch codes.
  bool LinuxConsole = false;
  // Cells are written as UTF-8 glyphs; otherwise in the locale's own
  // set where it has the glyph, else line drawing or ASCII.
  bool Utf8 = false;
  // An 8-bit locale's byte for each code page 437 code; 0: none.
  std::array<unsigned char, 256> LocaleGlyphs{};
  // Learned from the terminal, not terminfo: its default background is
  // black, so PC black may be the default background, which a terminal
  // without bce clears to.
  bool DefaultBackgroundBlack = false;
};

// Reads the loaded terminfo entry (after setupterm) for the terminal
// named termName, to speak the locale's character set.  With noColor
// the terminal is drawn as a monochrome one (bold and reverse video).
TerminalCaps ReadTerminalCaps(const std::string& termName,
                              const LocaleCharset& charset,
                              bool noColor = false);

// NO_COLOR is set and not empty.
bool NoColorRequested();

// Loads terminfo for termName without touching any terminal (fd -1).
bool LoadTerminfoEntry(const char* termName);

// Terminals known to follow xterm in DECSCUSR cursor styles, bracketed
// paste and its private modes even where their terminfo entry does not
// list them.
bool FollowsXterm(const std::string& name);

// The template with its parameters filled in, padding removed.
std::string Param(const std::string& pattern, int a, int b = 0);
