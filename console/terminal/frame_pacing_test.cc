#include "console/terminal/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/pc/screen.h"
#include "testutil/dos_fixture.h"

namespace {

constexpr int64_t Ms = 1'000'000;

// One step of the pacer as the terminal layer drives it: a check at a
// time with the model's change count (a frame that is due is drawn at
// once), or the end of a wait for a key.
struct Step {
  enum { Check, WaitEnd } Kind;
  uint64_t Changes;
  int64_t Now;
  bool Due = false;  // for a check
};

struct Scenario {
  const char* Name;
  std::vector<Step> Steps;
};

void RunSteps(const Scenario& scenario) {
  FramePacer pacer;
  FrameShown(pacer, 1, 0);  // drawn at time 0 before a wait for a key
  for (size_t i = 0; i < scenario.Steps.size(); ++i) {
    const Step& step = scenario.Steps[i];
    if (step.Kind == Step::WaitEnd) {
      WaitEnded(pacer, step.Changes, step.Now);
      continue;
    }
    bool due = FrameDue(pacer, step.Changes, step.Now);
    EXPECT_EQ(due, step.Due) << scenario.Name << ", step " << i;
    if (due) FrameShown(pacer, step.Changes, step.Now);
  }
}

TEST(FramePacingTest, DrawsChangesOnceTheLastFrameIsAnIntervalOld) {
  const Scenario scenarios[] = {
      {"nothing changed: never due, however long it runs",
       {{Step::Check, 1, 10 * Ms},
        {Step::Check, 1, 500 * Ms},
        {Step::Check, 1, 60'000 * Ms}}},
      {"a change within the interval waits, then is due",
       {{Step::Check, 2, 39 * Ms, false},
        {Step::Check, 3, 40 * Ms, true},
        {Step::Check, 3, 41 * Ms, false}}},
      {"steady progress: one frame per interval",
       {{Step::Check, 2, 20 * Ms, false},
        {Step::Check, 3, 40 * Ms, true},
        {Step::Check, 4, 60 * Ms, false},
        {Step::Check, 5, 79 * Ms, false},
        {Step::Check, 6, 80 * Ms, true},
        {Step::Check, 7, 120 * Ms, true}}},
      // A change just before a long blocking read is drawn before it as
      // soon as the last frame is old enough.
      {"a change after a quiet stretch is due at once",
       {{Step::Check, 1, 900 * Ms, false}, {Step::Check, 2, 901 * Ms, true}}},
      // The user read the screen for a minute before pressing a key: the
      // stage that follows starts a fresh interval, so one that ends
      // within it sends the frames it always sent.
      {"the end of a wait for a key restarts the interval",
       {{Step::WaitEnd, 1, 60'000 * Ms},
        {Step::Check, 2, 60'001 * Ms, false},
        {Step::Check, 9, 60'039 * Ms, false},
        {Step::Check, 9, 60'040 * Ms, true}}},
      // Keys typed ahead: the wait drew nothing, so the changes before it
      // stay due.
      {"a wait that found the screen changed restarts nothing",
       {{Step::WaitEnd, 2, 60'000 * Ms}, {Step::Check, 3, 60'001 * Ms, true}}},
  };
  for (const Scenario& scenario : scenarios) RunSteps(scenario);
}

TEST(FramePacingTest, TheCoarseClockMovesForward) {
  int64_t first = CoarseClockNs();
  EXPECT_GT(first, 0);
  EXPECT_GE(CoarseClockNs(), first);
}

using ScreenChangeTest = DosTest;

// The terminal layer tells from the count alone whether anything is left
// to draw, so every operation that changes a cell or the cursor counts.
TEST_F(ScreenChangeTest, EveryOperationThatChangesTheModelCounts) {
  struct Case {
    const char* Name;
    void (*Operation)();
    bool Counts;
  } cases[] = {
      {"ClearScreen", [] { ClearScreen(); }, true},
      {"LocateCursor", [] { LocateCursor(5, 5); }, true},
      {"LocateCursor shape", [] { LocateCursor({}, {}, 1, 7, 1); }, true},
      {"WriteText", [] { WriteText("AB", false); }, true},
      {"WriteText line end only", [] { WriteText("", true); }, true},
      {"WriteGlyphs", [] { WriteGlyphs("\x01"); }, true},
      {"LineEnd", [] { LineEnd(); }, true},
      {"ScrollWindow", [] { ScrollWindow(); }, true},
      {"CursorRow", [] { (void)CursorRow(); }, false},
      {"RowText", [] { (void)RowText(1); }, false},
  };
  for (const Case& c : cases) {
    uint64_t before = ScreenContents().Changes;
    c.Operation();
    EXPECT_EQ(ScreenContents().Changes != before, c.Counts) << c.Name;
  }
}

}  // namespace
