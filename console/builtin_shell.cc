/*
 * Runs nothing, lists nothing and leaves lines in their given order.
 */
#include "console/builtin_shell.h"

std::string RunBuiltinCommand(std::string_view) { return {}; }
std::vector<std::string> DirListing(std::string_view) { return {}; }
void SortLines(std::vector<std::string>&) {}
