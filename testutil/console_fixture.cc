#include "testutil/console_fixture.h"

#include "app/run_state.h"

void ConsoleTest::SetUp() {
  DosTest::SetUp();
  State = {};
}
