// What `runplot --help` and `runplot --version` print.
#pragma once

#include <string>

std::string HelpText();
std::string VersionText();
