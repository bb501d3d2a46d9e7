// Shared set-up for tests that drive stages on the console: the DOS
// services' set-up, and the run state at its start-up value.
#pragma once

#include "testutil/dos_fixture.h"

class ConsoleTest : public DosTest {
 protected:
  void SetUp() override;
};
