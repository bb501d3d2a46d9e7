#include "console/pc/tone.h"

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/run_error.h"
#include "testutil/pc_fixture.h"

using ToneTest = PcTest;

TEST_F(ToneTest, WarningToneIs900Then707OneTickEach) {
  WarningTone();
  ASSERT_EQ(ToneLog().size(), 2u);
  EXPECT_EQ(ToneLog()[0].Frequency, 900);
  EXPECT_EQ(ToneLog()[0].Ticks, 1);
  EXPECT_EQ(ToneLog()[1].Frequency, 707);
  EXPECT_EQ(ToneLog()[1].Ticks, 1);
}

TEST_F(ToneTest, OutOfRangeArgumentsAreError5) {
  struct Case {
    int Frequency;
    double Ticks;
    bool Refused;
  } cases[] = {{36, 1, true},     {37, 1, false},        {1, 1, true},
               {-1, 1, true},     {32767, 1, false},     {32768, 1, true},
               {440, -0.5, true}, {440, 65535.4, false}, {440, 65535.5, true},
               {440, 0, false}};
  for (const Case& c : cases) {
    bool refused = false;
    try {
      Tone(c.Frequency, c.Ticks);
    } catch (const RunTimeError& error) {
      refused = error.Code == 5;
    }
    EXPECT_EQ(refused, c.Refused) << c.Frequency << " Hz, " << c.Ticks;
  }
}

// Without the test clock, bells are requests that wait for the host's
// next frame: the refused key's beep and a BEL written on the screen,
// in order, taken once.
TEST_F(ToneTest, BellsWaitAsRequestsForTheHost) {
  UseSimulatedToneClock(false);
  Beep();
  WriteText("\a", false);
  std::vector<SoundRequest> sounds = TakeSoundRequests();
  ASSERT_EQ(sounds.size(), 2u);
  for (const SoundRequest& sound : sounds) {
    EXPECT_EQ(sound.Frequency, 0);
    EXPECT_EQ(sound.Milliseconds, 0);
  }
  EXPECT_TRUE(TakeSoundRequests().empty());
  EXPECT_TRUE(ToneLog().empty());
  EXPECT_EQ(ScreenLine(1), "") << "BEL sounds, it is not shown";
}

// With the real clock: a refused key with typed keys behind it does not
// wait for the tone before, its own is left out; a key from a pipe or a
// test waits and sounds both, as the PC did.
TEST_F(ToneTest, ATypedKeysToneIsLeftOutWhileTypedKeysWait) {
  UseSimulatedToneClock(false);
  for (int i = 0; i < 3; ++i) OfferTerminalKey("x", false);
  PollKey();
  WarningTone();
  EXPECT_EQ(TonesStarted(), 1u);
  EXPECT_TRUE(ToneSounding());
  PollKey();
  WarningTone();
  EXPECT_EQ(TonesStarted(), 1u);
  // The last typed key: nothing waits behind it, so both tones sound.
  PollKey();
  WarningTone();
  EXPECT_EQ(TonesStarted(), 3u);

  UseSimulatedToneClock(false);
  QueueKey("p");
  QueueKey("p");
  PollKey();
  WarningTone();
  EXPECT_EQ(TonesStarted(), 2u);
}

// Refused keys with typed keys behind them, and keys the full buffer
// drops, ring the bell once a tick at the most.
TEST_F(ToneTest, BellsOfAFloodAreThinnedToOneATick) {
  UseSimulatedToneClock(false);
  for (int i = 0; i < 12; ++i) OfferTerminalKey("x", false);
  for (int i = 0; i < 10; ++i) {
    PollKey();
    Beep();
  }
  EXPECT_EQ(TakeSoundRequests().size(), 1u);
  UseSimulatedToneClock(false);
  for (int i = 0; i < 1000; ++i) FullBufferBeep();
  EXPECT_EQ(TakeSoundRequests().size(), 1u);
  // A refused key with nothing behind it always rings.
  ResetKeyboard();
  UseSimulatedToneClock(false);
  Beep();
  Beep();
  EXPECT_EQ(TakeSoundRequests().size(), 2u);
}

// Without a speaker every tone is started and counted in order, and none
// is still sounding for the next to wait for, however long it is.
TEST_F(ToneTest, WithoutASpeakerTonesTakeNoTime) {
  UseSimulatedToneClock(false);
  UseSpeaker(false);
  Tone(440, 60000);
  EXPECT_FALSE(ToneSounding());
  for (int i = 0; i < 40; ++i) WarningTone();
  EXPECT_EQ(TonesStarted(), 81u);
  EXPECT_FALSE(ToneSounding());
}
