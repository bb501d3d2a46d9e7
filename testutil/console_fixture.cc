/*
 * Gives each test a reset console and a scratch current directory, then removes both the open
 * files and the folder. The helpers queue keys and read back rows and cells of the screen model.
 */
#include "testutil/console_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/dos/channels.h"
#include "console/dos/file_holds.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"

void ConsoleTest::SetUp() {
  ResetScreen();
  ResetKeyboard();
  UseSimulatedToneClock(true);
  // Cleared so that values from the developer's shell cannot change a test's result.
  unsetenv("DRAWINGS");
  unsetenv("COMSPEC");
  unsetenv("RUNPLOT_DRIVE_C");
  OldDirectory = std::filesystem::current_path();
  Scratch = MakeScratchPath("runplot-test");
  std::filesystem::current_path(Scratch);
}

void ConsoleTest::TearDown() {
  CloseAll();
  ReleaseHolds();
  // Leaves the scratch folder before it is deleted.
  std::filesystem::current_path(OldDirectory);
  std::error_code ignored;
  // Restores owner access that a test may have taken away, without which the removal could fail.
  std::filesystem::permissions(Scratch, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(Scratch, ignored);
}

void QueueKeys(std::initializer_list<std::string> keys) {
  for (const std::string& key : keys) QueueKey(key);
}

void QueueTyping(std::string_view characters) {
  for (char c : characters) QueueKey(std::string(1, c));
}

std::string ScreenLine(int row) {
  std::string text(RowText(row));
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int CellAttribute(int row, int column) {
  return Screen.Cells[row - 1][column - 1].Attr;
}
