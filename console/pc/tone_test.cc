#include "console/pc/tone.h"

#include "console/pc/screen.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

using ToneTest = ConsoleTest;

TEST_F(ToneTest, WarningToneIs900Then707OneTickEach) {
  WarningTone();
  ASSERT_EQ(ToneLog.size(), 2u);
  EXPECT_EQ(ToneLog[0].Frequency, 900);
  EXPECT_EQ(ToneLog[0].Ticks, 1);
  EXPECT_EQ(ToneLog[1].Frequency, 707);
  EXPECT_EQ(ToneLog[1].Ticks, 1);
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
  EXPECT_TRUE(ToneLog.empty());
  EXPECT_EQ(ScreenLine(1), "") << "BEL sounds, it is not shown";
}
