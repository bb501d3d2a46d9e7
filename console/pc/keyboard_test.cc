#include "console/pc/keyboard.h"

#include "console/pc/key_codes.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "testutil/pc_fixture.h"

using KeyboardTest = PcTest;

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

// Typed and pasted keys alike are kept in order up to the buffer's
// limit; only a flood meets it, and a key that comes while it is full is
// the one dropped.
TEST_F(KeyboardTest, TerminalKeysAreKeptInOrderUpToTheLimit) {
  for (size_t i = 0; i < KeyBufferLimit + 100; ++i)
    OfferTerminalKey(std::string(1, static_cast<char>('A' + i % 26)),
                     i % 3 == 0);
  EXPECT_EQ(KeysWaiting(), KeyBufferLimit);
  EXPECT_FALSE(OfferTerminalKey("z", false));
  EXPECT_EQ(PollKey(), "A");
  EXPECT_TRUE(LastKeyPasted());
  EXPECT_EQ(PollKey(), "B");
  EXPECT_FALSE(LastKeyPasted());
  EXPECT_TRUE(TypedKeyWaiting());
  // With room again, a key is taken, behind the others.
  EXPECT_TRUE(OfferTerminalKey("z", false));
  std::string kept;
  while (KeysWaiting() > 0) kept += PollKey();
  ASSERT_EQ(kept.size(), KeyBufferLimit - 1);
  EXPECT_EQ(kept.substr(0, 3), "CDE");
  EXPECT_EQ(kept.back(), 'z');
  EXPECT_FALSE(TypedKeyWaiting());
}

// Keys from a pipe or a test are never dropped, and are not typed ones.
TEST_F(KeyboardTest, QueuedKeysHaveNoLimit) {
  for (size_t i = 0; i < KeyBufferLimit + 10; ++i) QueueKey("q");
  EXPECT_EQ(KeysWaiting(), KeyBufferLimit + 10);
  EXPECT_FALSE(TypedKeyWaiting());
  EXPECT_FALSE(OfferTerminalKey("t", false));
}

// Keys come from the host only when the program asks for them, and a
// tone the model starts reaches the host with the frame it draws.
TEST_F(KeyboardTest, TheHostsKeysAndFramesGoThroughTheInstalledHost) {
  TestHost.Type("a");
  TestHost.Type("b", true);
  EXPECT_EQ(KeysWaiting(), 0u);
  EXPECT_EQ(WaitKey(), "a");
  EXPECT_FALSE(LastKeyPasted());
  EXPECT_EQ(PollKey(), "b");
  EXPECT_TRUE(LastKeyPasted());
  EXPECT_EQ(TestHost.Waits, 1);

  UseSimulatedToneClock(false);
  UseSpeaker(false);
  Tone(440, 2);
  ASSERT_EQ(TestHost.Frames.size(), 0u)
      << "without a speaker no frame is drawn";
  WriteText("x", false);
  UseSpeaker(true);
  Tone(880, 1);
  ASSERT_EQ(TestHost.Frames.size(), 1u);
  EXPECT_EQ(TestHost.Frames[0].Cells[0][0].Char, 'x');
  ASSERT_EQ(TestHost.Sounds.size(), 2u);
  EXPECT_EQ(TestHost.Sounds[0].Frequency, 440);
  EXPECT_EQ(TestHost.Sounds[1].Frequency, 880);
}
