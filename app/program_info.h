// What `runplot --help` and `runplot --version` print.
#pragma once

void PrintHelp();
void PrintVersion();
