/*
 * Queues a stage's answers as keys, runs the stage and turns a run-time error into a return value,
 * and splits output bytes into lines. Answers are queued before the stage runs, as it takes them
 * from the keyboard's queue.
 */
#include "testutil/output_stage.h"

#include <gtest/gtest.h>

#include "console/dos/channels.h"
#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

std::filesystem::path UseDefaultWorkDir() {
  // Built on the current directory, so the fixture must have entered its scratch folder first.
  std::filesystem::path folder =
      std::filesystem::current_path() / "ACAD" / "DWGS";
  std::filesystem::create_directories(folder);
  return folder;
}

// Empty input gives no lines. "A\r\n\r\n" gives "A" and an empty line: start goes 0, 3, 5, and 5
// is the size.
std::vector<std::string> CrLfLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "last line without CR LF";
      // Takes the rest as one line; start then lands past the size and the loop ends.
      end = bytes.size();
    }
    std::string line(bytes.substr(start, end - start));
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
        << "lone CR or LF in line " << lines.size() + 1;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

void QueueAnswers(std::initializer_list<std::string_view> answers) {
  for (std::string_view answer : answers) {
    QueueTyping(answer);
    QueueKey(Keys::Enter);
  }
}

int RunStage(const std::function<void()>& stage) {
  return RunStageError(stage).Code;
}

RunTimeError RunStageError(const std::function<void()>& stage) {
  try {
    stage();
  } catch (const RunTimeError& error) {
    // As the error report would: no channel stays open for the next run.
    DiscardUnfinishedOutput();
    return error;
  }
  return {-1, CodeLocation::current()};
}
