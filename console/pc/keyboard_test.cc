#include "console/pc/keyboard.h"

#include "console/pc/key_codes.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

using KeyboardTest = ConsoleTest;

TEST_F(KeyboardTest, PollKeyReturnsAtOnceAndKeepsTypingOrder) {
  EXPECT_EQ(PollKey(), "");
  QueueKeys({Keys::F1, Keys::Esc, "a"});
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

TEST_F(KeyboardTest, TerminalKeysBeyondTheBufferAreDroppedWithoutATone) {
  for (int i = 0; i < 40; ++i)
    OfferTerminalKey(std::string(1, static_cast<char>('A' + i % 26)), false);
  EXPECT_EQ(KeysWaiting(), KeyBufferSize);
  EXPECT_TRUE(ToneLog.empty());
  // The first ones typed are kept, in order; with room again, a key is
  // taken.
  EXPECT_EQ(PollKey(), "A");
  EXPECT_TRUE(OfferTerminalKey("z", false));
  EXPECT_FALSE(OfferTerminalKey("y", false));
  std::string kept;
  while (KeysWaiting() > 0) kept += PollKey();
  EXPECT_EQ(kept, "BCDEFGHIJKLMNOz");
}

TEST_F(KeyboardTest, APasteFillsTheBufferUpToItsLimit) {
  for (size_t i = 0; i < PasteLimit + 100; ++i) OfferTerminalKey("p", true);
  EXPECT_EQ(KeysWaiting(), PasteLimit);
  // Typing while a paste waits finds the buffer full.
  EXPECT_FALSE(OfferTerminalKey("t", false));
  EXPECT_EQ(PollKey(), "p");
  EXPECT_TRUE(LastKeyPasted());
  // Keys from a pipe or a test are never dropped.
  QueueKey("q");
  EXPECT_EQ(KeysWaiting(), PasteLimit);
}
