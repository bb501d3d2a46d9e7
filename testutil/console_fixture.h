// Shared set-up for tests that drive stages on the console: the DOS
// services' set-up is all they need, since the stages keep no state of
// their own between calls.
#pragma once

#include "testutil/dos_fixture.h"

using ConsoleTest = DosTest;
