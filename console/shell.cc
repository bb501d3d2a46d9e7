#include "console/shell.h"

volatile pid_t ShellChildPid = 0;

void RunShell(std::string_view) {}
