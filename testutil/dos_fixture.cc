/*
 * Resets the DOS services before the base class deletes the scratch folder.
 */
#include "testutil/dos_fixture.h"

#include "console/dos/dos_reset.h"

void DosTest::TearDown() {
  ResetDosServices();
  PcTest::TearDown();
}
