// Running a host program (COMSPEC) on the terminal, as a job-control
// shell runs a job.
#pragma once

#include <string>
#include <vector>

#include "console/host.h"

// The program gets the terminal as a shell's job would (its own process
// group, the foreground, normal mode, the signal dispositions we started
// with), so that its keys and signals are its own; afterwards the
// terminal and the model's picture come back.  A signal that ends us
// meanwhile ends its whole group first, so that nothing is left running.
HostProgramEnd RunHostProgram(const std::string& program,
                              const std::vector<std::string>& arguments);
