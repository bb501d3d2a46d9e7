// Shared set-up for tests that drive the PC model: a fresh console, a
// fake host and a scratch folder as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "testutil/fake_host.h"
#include "testutil/scratch_files.h"

// The file's bytes; a file that cannot be read fails the test.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return FileBytes(path);
}

// Puts the screen, keyboard and tones in their start-up state (tones on
// the simulated clock), installs a fake host (TestHost) and runs the
// test in a fresh scratch folder as the current directory (drive C:
// unless the test sets RUNPLOT_DRIVE_C), with HOME a folder below it
// that does not exist, so that no file of the machine's is read.
class PcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Scratch;
  FakeHost TestHost;

 private:
  std::filesystem::path OldDirectory;
  std::string OldHome;
  bool HadHome = false;
};

// Queues key texts (see console/pc/key_codes.h), and plain characters
// one key each.
void QueueKeys(std::initializer_list<std::string> keys);
void QueueTyping(std::string_view characters);

// The row's text without trailing blanks.
std::string ScreenLine(int row);
// The attribute of one cell.
int CellAttribute(int row, int column);
