/*
 * Pins down two promises of the keyboard buffer: keys leave in the order queued, and a wait that
 * cannot succeed raises an error.
 */
#include "console/keyboard.h"

#include "console/key_codes.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

using KeyboardTest = ConsoleTest;

TEST_F(KeyboardTest, PollKeyReturnsAtOnceAndKeepsTypingOrder) {
  EXPECT_EQ(PollKey(), "");
  QueueKeys({Keys::F1, Keys::Esc, "a"});
  // The explicit length 2 keeps the leading zero byte, at which a plain C string would end.
  EXPECT_EQ(PollKey(), std::string("\0\x3B", 2));
  EXPECT_EQ(PollKey(), "\x1B");
  EXPECT_EQ(WaitKey(), "a");
  EXPECT_EQ(PollKey(), "");
}

TEST_F(KeyboardTest, WaitingWhenNoKeyCanComeIsError62) {
  try {
    WaitKey();
    FAIL() << "WaitKey returned without a key";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, 62);
  }
}
