/*
 * Checks how RunAbandonable ends: with the work's text, with the work's own error, or with *Break*
 * while the work still blocks. For the last, the work reads from an empty pipe, so that only a
 * typed Ctrl+C can end the wait. The test then writes a byte to let the abandoned thread finish.
 */
#include "console/dos/abandonable_work.h"

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/run_error.h"
#include "testutil/dos_fixture.h"

namespace {

using AbandonableWork = DosTest;

// A pipe whose reading blocks until the test writes to it.
struct Gate {
  int Fds[2] = {-1, -1};
  Gate() { EXPECT_EQ(pipe(Fds), 0); }
  ~Gate() {
    close(Fds[0]);
    close(Fds[1]);
  }
  void Open() { EXPECT_EQ(write(Fds[1], "x", 1), 1); }
};

TEST_F(AbandonableWork, GivesWhatTheWorkMadeAndRaisesWhatItRaised) {
  EXPECT_EQ(RunAbandonable([] { return std::string("listing"); }), "listing");
  try {
    RunAbandonable(
        []() -> std::string { RaiseError(ErrorNumber::DeviceIoError); });
    FAIL() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, ErrorNumber::DeviceIoError);
  }
}

TEST_F(AbandonableWork, CtrlCEndsTheWaitForWorkThatNeverEnds) {
  // Shared with the work's lambda, because the thread may still be reading after the test returns;
  // a plain local would close the pipe under it.
  auto gate = std::make_shared<Gate>();
  TestHost.Type("a");
  TestHost.Type(Keys::CtrlC);
  TestHost.Type("b");
  auto started = std::chrono::steady_clock::now();
  try {
    RunAbandonable([gate] {
      char byte;
      EXPECT_EQ(read(gate->Fds[0], &byte, 1), 1);
      return std::string();
    });
    FAIL() << "no *Break*";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, ErrorNumber::Break);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            std::chrono::seconds(2));
  // The other keys stay typed ahead, in their order.
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), "b");
  // The abandoned work ends once its call returns.
  gate->Open();
}

TEST_F(AbandonableWork, CtrlCTypedBeforeTheWorkBeganCounts) {
  TestHost.Type(Keys::CtrlC);
  // Makes sure the key has arrived before the work starts.
  ASSERT_TRUE(TypedKeyWaiting());
  auto gate = std::make_shared<Gate>();
  EXPECT_THROW(RunAbandonable([gate] {
                 char byte;
                 EXPECT_EQ(read(gate->Fds[0], &byte, 1), 1);
                 return std::string();
               }),
               RunTimeError);
  // The break uses up the Ctrl+C, so it is not left behind as a key.
  EXPECT_EQ(KeysWaiting(), 0u);
  gate->Open();
}

}  // namespace
