#include "app/program_info.h"

#include <cstdio>

void PrintHelp() {
  std::fputs(
      "Usage: runplot [LISTFILE]\n"
      "       runplot --show-keys | --show-drives | --help | --version\n"
      "\n"
      "Prepares an unattended plotting run of CAD drawings for a DOS machine:\n"
      "searches a folder for .DWG drawings, lets you review the list, and\n"
      "writes the batch file PRT.BAT and the plot script RX-1.SCR.\n"
      "\n"
      "  LISTFILE     DOS name of the list file to edit instead of QUE.\n"
      "  --show-keys  show the codes of the keys you press (Esc twice ends)\n"
      "  --show-drives  show each DOS drive's host folder and where it came\n"
      "               from, then exit\n"
      "  --help       show this help and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "The options count only as the sole argument.\n"
      "\n"
      "Environment: DRAWINGS (folder of the drawings and output files),\n"
      "RUNPLOT_DRIVE_C .. RUNPLOT_DRIVE_Z (host folders of the DOS drives),\n"
      "RUNPLOT_DOSBOX_CONF (a DOSBox configuration whose mount lines give\n"
      "the drives; unset: ./dosbox.conf, else ~/.dosbox/dosbox-0.74-3.conf,\n"
      "as dosbox reads; empty: none), RUNPLOT_DOS_NAMES (dosbox or 8.3: the\n"
      "DOS names of host files),\n"
      "COMSPEC (a command shell to run instead of the built-in one).\n"
      "\n"
      "Exit status: 0 at the end of a run or after Esc in the editor; the\n"
      "error number after a run-time error (53 File not found, ...); 130\n"
      "after *Break*; 1 when the program cannot start.\n"
      "\n"
      "See runplot(1) for the screens, the keys and the files.\n",
      stdout);
}

void PrintVersion() {
  std::fputs("runplot " RUNPLOT_VERSION
             "\n"
             "Prepares plotting runs of CAD drawings for a DOS machine.\n",
             stdout);
}
