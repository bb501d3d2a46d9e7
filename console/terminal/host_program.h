// Running a host program (COMSPEC) on the terminal, as a job-control
// shell runs a job.
#pragma once

#include <string>
#include <vector>

#include "console/host.h"

// The program runs in its own process group, given the terminal's
// foreground when the program has it, in the terminal's normal mode
// with the cursor shown and the signal dispositions the program started
// with; Ctrl+C and Ctrl+\ are its business meanwhile.  Afterwards raw
// mode, keypad mode, the normal screen and the model's picture come
// back.  A signal that ends the program meanwhile ends the host
// program's whole group first.
HostProgramEnd RunHostProgram(const std::string& program,
                              const std::vector<std::string>& arguments);
