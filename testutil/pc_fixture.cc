/*
 * Gives a test its own console, folder and environment, and afterwards puts back the current
 * directory and HOME before deleting the folder. The helpers below queue keys and read the screen
 * model.
 */
#include "testutil/pc_fixture.h"

#include <cstdlib>

#include "console/host.h"
#include "console/pc/console_reset.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"

void PcTest::SetUp() {
  ResetConsole({.Host = TestHost.Table(), .SimulatedTones = true});
  unsetenv("DRAWINGS");
  unsetenv("COMSPEC");
  unsetenv("RUNPLOT_DRIVE_C");
  unsetenv("RUNPLOT_DOS_NAMES");
  unsetenv("RUNPLOT_DOSBOX_CONF");
  OldDirectory = std::filesystem::current_path();
  Scratch = MakeScratchPath("runplot-test");
  std::filesystem::current_path(Scratch);
  const char* home = std::getenv("HOME");
  HadHome = home != nullptr;
  // Copied before setenv below, which may invalidate the pointer getenv returned.
  if (HadHome) OldHome = home;
  setenv("HOME", (Scratch / "home").c_str(), 1);
}

void PcTest::TearDown() {
  TestHost.Remove();
  // Leaves the scratch folder before it is deleted.
  std::filesystem::current_path(OldDirectory);
  if (HadHome)
    setenv("HOME", OldHome.c_str(), 1);
  else
    unsetenv("HOME");
  std::error_code ignored;
  // A test may have taken away rights on the folder that deleting its contents needs. Errors here
  // are ignored and do not fail the test.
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
  // Rows and columns count from 1, the cell arrays from 0.
  return ScreenContents().Cells[row - 1][column - 1].Attr;
}
