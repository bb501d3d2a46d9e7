// Shared set-up for tests of the DOS services: the PC model's set-up,
// and every channel closed and every hold released after the test.
#pragma once

#include "testutil/pc_fixture.h"

class DosTest : public PcTest {
 protected:
  void TearDown() override;
};
