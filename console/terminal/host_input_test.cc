#include "console/terminal/host_input.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/pc/console_reset.h"
#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "console/terminal/terminal_host.h"

namespace {

// Standard input stand-in: the read end of a pipe, attached as a pipe or
// as a terminal (for the escape delay).
class HostInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsole({.Host = &TerminalHost(), .SimulatedTones = true});
    ASSERT_EQ(pipe(Fds), 0);
  }
  void TearDown() override {
    ResetConsole();
    DetachHostInput();
    unsetenv("ESCDELAY");
    close(Fds[0]);
    if (Fds[1] >= 0) close(Fds[1]);
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(write(Fds[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(Fds[1]);
    Fds[1] = -1;
  }
  std::vector<std::string> TakeKeys() {
    std::vector<std::string> keys;
    while (KeysWaiting() > 0) keys.push_back(PollKey());
    return keys;
  }

  int Fds[2] = {-1, -1};
};

TEST_F(HostInputTest, NothingAttachedMeansNoKeysCanCome) {
  DetachHostInput();
  EXPECT_FALSE(TakeKeysFromHost(false));
  EXPECT_FALSE(TakeKeysFromHost(true));
  EXPECT_EQ(PollKey(), "");
}

TEST_F(HostInputTest, PollingTakesWhatIsThereWithoutWaiting) {
  AttachHostInput(Fds[0], false);
  EXPECT_EQ(PollKey(), "");
  Send("a\x1b[21~\x1b");
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), Keys::F10);
  // A pipe's ESC waits for the next byte or the end, never for a clock;
  // a byte that starts no sequence is a key of its own.
  EXPECT_EQ(PollKey(), "");
  Send("x");
  EXPECT_EQ(PollKey(), Keys::Esc);
  EXPECT_EQ(PollKey(), "x");
}

TEST_F(HostInputTest, PipedInputEndsWithError62WhenUsedUp) {
  AttachHostInput(Fds[0], false);
  Send("ab\x1b");
  EndInput();
  EXPECT_EQ(WaitKey(), "a");
  EXPECT_EQ(WaitKey(), "b");
  EXPECT_EQ(WaitKey(), Keys::Esc);
  try {
    WaitKey();
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, 62);
  }
  EXPECT_FALSE(TakeKeysFromHost(false));
}

TEST_F(HostInputTest, TerminalEscIsReportedAfterTheEscapeDelay) {
  setenv("ESCDELAY", "5", 1);
  AttachHostInput(Fds[0], true);
  Send("\x1b");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{Keys::Esc});
  // The rest of a sequence that comes in time still makes the key.
  Send("\x1b[");
  EXPECT_EQ(PollKey(), "");
  Send("B\x1bq");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(),
            (std::vector<std::string>{Keys::Down, ExtendedKey(16)}));
}

// An answer to the background query that comes after its wait, cut
// short, is none of the keys typed around it; a lone Esc held as the
// possible start of one is a key after the quiet time.
TEST_F(HostInputTest, LateBackgroundAnswerIsNoKeys) {
  setenv("ESCDELAY", "5", 1);
  AttachHostInput(Fds[0], true);
  LateAnswers late;
  late.Expected = true;
  AwaitLateAnswers(late);
  Send("a\x1b]11;rgb:00");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{"a"});
  std::this_thread::sleep_for(
      std::chrono::milliseconds(LateAnswerQuietMs + 20));
  Send("b\x1b");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{"b"});
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(LateAnswerQuietMs - 20));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{Keys::Esc});
  // Once the DA1 answer has come, ESC ] is a key sequence again.
  Send("\x1b[?6c\x1b]11;rgb:0/0/0\ac");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{"c"});
}

TEST_F(HostInputTest, UnknownSequencesDoNotEndTheWait) {
  AttachHostInput(Fds[0], true);
  Send("\x1b[99z");
  std::vector<DecodedKey> keys = WaitDecodedKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Key, "");
  EXPECT_EQ(keys[0].Bytes, "\x1b[99z");
  Send("\x1b[99zQ");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), std::vector<std::string>{"Q"});
}

TEST_F(HostInputTest, APipeIsReadOnlyAsKeysAreNeeded) {
  AttachHostInput(Fds[0], false);
  std::string typed;
  for (int i = 0; i < 60000; ++i) typed += static_cast<char>('a' + i % 26);
  Send(typed);
  EXPECT_EQ(PollKey(), "a");
  // One read's worth is waiting; the rest stays in the pipe.
  EXPECT_LE(KeysWaiting(), 512u);
  int unread = 0;
  ASSERT_EQ(ioctl(Fds[0], FIONREAD, &unread), 0);
  EXPECT_GE(unread, 60000 - 512);
  // Still, no key of a pipe is ever dropped.
  EndInput();
  std::string delivered = "a";
  try {
    for (;;) delivered += WaitKey();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, 62);
  }
  EXPECT_EQ(delivered, typed);
}

// Typing ahead and pasting lose nothing: a held key, a paste and the
// typing after it all wait in order.  Only a flood beyond the buffer's
// limit is dropped, with the bell once a tick at the most.
TEST_F(HostInputTest, ATerminalKeepsEveryKeyUpToTheLimit) {
  UseSimulatedToneClock(false);
  AttachHostInput(Fds[0], true);
  std::string held;
  for (int i = 0; i < 100; ++i) held += "\x1b[A";
  std::string pasted;
  for (int i = 0; i < 1000; ++i) pasted += "NAME\r";
  Send(held + "\x1b[200~" + pasted + "\x1b[201~x");
  EXPECT_TRUE(TakeKeysFromHost(true));
  std::vector<std::string> keys = TakeKeys();
  ASSERT_EQ(keys.size(), 100u + 5000u + 1u);
  EXPECT_EQ(keys[99], Keys::Up);
  EXPECT_EQ(keys[100], "N");
  EXPECT_EQ(keys[5099], Keys::Enter);
  EXPECT_EQ(keys.back(), "x");
  EXPECT_TRUE(TakeSoundRequests().empty());

  auto started = std::chrono::steady_clock::now();
  const size_t flood = KeyBufferLimit + 3000;
  std::string typed;
  for (size_t i = 0; i < flood; ++i) typed += static_cast<char>('a' + i % 26);
  Send(typed);
  TakeKeysFromHost(false);
  TakeKeysFromHost(false);
  double ticks =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count() *
      18.2;
  keys = TakeKeys();
  ASSERT_EQ(keys.size(), KeyBufferLimit);
  EXPECT_EQ(keys[KeyBufferLimit - 1],
            std::string(1, static_cast<char>('a' + (KeyBufferLimit - 1) % 26)));
  size_t bells = TakeSoundRequests().size();
  EXPECT_GE(bells, 1u);
  EXPECT_LE(bells, static_cast<size_t>(ticks) + 1);
  UseSimulatedToneClock(true);
}

// However far a flood runs past the buffer, every key it drops is refused
// with the bell: those the buffer had no room for and those past what
// one hand-over lists alike.
TEST_F(HostInputTest, EveryDroppedKeyOfAFloodRingsTheBell) {
  AttachHostInput(Fds[0], true);
  QueueKey("q");
  const size_t flood = KeyBufferLimit + 3000;
  Send(std::string(flood, 'k'));
  EXPECT_TRUE(TakeKeysFromHost(false));
  EXPECT_EQ(KeysWaiting(), KeyBufferLimit);
  EXPECT_EQ(ToneLog().size(), flood - (KeyBufferLimit - 1));
}

// A paste whose end marker never comes is over once the terminal has
// been quiet for half a second: the keys after it act again.
TEST_F(HostInputTest, AnUnterminatedPasteEndsWhenTheTerminalGoesQuiet) {
  AttachHostInput(Fds[0], true);
  Send("\x1b[200~AB");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(LastKeyPasted());
  // Soon after, an F10 is still part of the paste and no key.
  Send("\x1b[21~C");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"[", "2", "1", "~", "C"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Send("\x1b[21~D");
  EXPECT_TRUE(TakeKeysFromHost(true));
  EXPECT_EQ(TakeKeys(), (std::vector<std::string>{Keys::F10, "D"}));
  EXPECT_FALSE(LastKeyPasted());
}

}  // namespace
