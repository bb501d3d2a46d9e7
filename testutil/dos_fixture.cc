/*
 * Releases channels and holds before PcTest::TearDown removes the scratch folder.
 */
#include "testutil/dos_fixture.h"

#include "console/dos/channels.h"
#include "console/dos/file_holds.h"

void DosTest::TearDown() {
  CloseAll();
  ReleaseHolds();
  PcTest::TearDown();
}
