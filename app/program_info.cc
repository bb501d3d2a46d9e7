/*
 * Holds the two texts that the information options print, each a literal returned as a new string.
 */
#include "app/program_info.h"

// The exit statuses listed here repeat what main returns and must change with it. The 130 is how a
// shell reports an end by SIGINT, 128 + 2, which main brings about through EndBySignal.
std::string HelpText() {
  // A raw literal prints as it stands: the backslash of .\-NAME needs no escape, and indenting a
  // line would show. The text starts right after the parenthesis because the test wants "Usage:"
  // as its first bytes, and the test allows no line over 79 bytes.
  return R"(Usage: runplot [[--] LISTFILE]
       runplot --show-keys | --show-drives | -h | --help | -V | --version

Prepares an unattended plotting run of CAD drawings for a DOS machine:
searches a folder for .DWG drawings, lets you review the list, and
writes the batch file PRT.BAT and the plot script RX-1.SCR.

  LISTFILE       DOS name of the list file to edit instead of QUE; one
                 that begins with - follows -- or is written .\-NAME
  --show-keys    show the codes of the keys you press (Esc twice ends)
  --show-drives  show each DOS drive's host folder and where it came
                 from, then exit
  -h, --help     show this help and exit
  -V, --version  show the version and exit

The options count only as the sole argument; any other first argument
that begins with - is refused.

Environment:
  DRAWINGS             folder of the drawings and output files
  RUNPLOT_DRIVE_C .. RUNPLOT_DRIVE_Z
                       host folders of the DOS drives
  RUNPLOT_DOSBOX_CONF  a DOSBox configuration whose mount lines give
                       the drives; unset: ./dosbox.conf, else
                       ~/.dosbox/dosbox-0.74-3.conf, as dosbox reads;
                       empty: none
  RUNPLOT_DOS_NAMES    dosbox or 8.3: the DOS names of host files
  COMSPEC              a command shell to run instead of the built-in one
  RUNPLOT_EXAMINE      serial or parallel: how DIR examines a folder
  ESCDELAY             milliseconds to wait after Esc for the rest of a key
  NO_COLOR             set and not empty: no colour
  LC_ALL, LC_CTYPE, LANG
                       the locale, whose character set is the terminal's
  TERM                 the terminal type

Exit status: 0 at the end of a run or after Esc in the editor; the
error number after a run-time error (53 File not found, ...); 61 or 57
when standard output does not take the last screen or this help; 130
after *Break*; 1 when the program cannot start; 2 for an unknown option.

See runplot(1) for the screens, the keys and the files.
)";
}

std::string VersionText() {
  // RUNPLOT_VERSION must expand to a string literal, since neighbouring literals are joined at
  // compile time: "1.2.3" gives "runplot 1.2.3". The line break that opens the raw literal ends
  // that first line.
  return "runplot " RUNPLOT_VERSION R"(
Prepares plotting runs of CAD drawings for a DOS machine.
Copyright (c) 2026 the runplot authors.
MIT License: free to use, copy, modify and pass on, with no warranty.
)";
}
