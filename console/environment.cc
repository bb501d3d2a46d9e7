/*
 * Accepts the command arguments and discards them, keeping no state.
 */
#include "console/environment.h"

void SetCommandArguments(int, const char* const*) {}
