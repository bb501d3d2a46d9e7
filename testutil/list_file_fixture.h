// Tests of the drawing list: no command tail, so the list edited is the
// list file "QUE." in the test's scratch folder.
#pragma once

#include "console/dos/environment.h"
#include "testutil/console_fixture.h"

class ListFileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    const char* args[] = {"runplot"};
    SetCommandArguments(1, args);
  }

  // The list file the search writes.
  static constexpr const char* ListFile = "QUE.";
};
