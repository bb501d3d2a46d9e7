// Shared set-up for tests of the DOS services: the PC model's set-up,
// and the DOS services back at their start-up state after the test
// (ResetDosServices).
#pragma once

#include "testutil/pc_fixture.h"

class DosTest : public PcTest {
 protected:
  void TearDown() override;
};
