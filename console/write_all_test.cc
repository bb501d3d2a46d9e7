/*
 * Sends buffers through real pipes to check that WriteAll delivers the bytes in order or reports
 * why it cannot. A slow or sleeping reader thread lets the pipe fill, so the writer has to wait
 * for room and resume part-way. The write end is closed before the reader is joined, because the
 * reader's loop ends at end of file.
 */
#include "console/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(WriteAll, FinishesOnANonBlockingDescriptorThatIsReadSlowly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  std::string bytes;
  // Running numbers (0 to 11 give 01234567891011) make a lost or reordered piece show, and 1 MiB
  // is far more than a Linux pipe holds by default.
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += std::to_string(i);
  std::string received;
  std::thread reader([&] {
    char buffer[8192];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<size_t>(got));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  EXPECT_TRUE(WriteAll(fds[1], bytes));
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received, bytes);
}

TEST(WriteAll, ReportsADescriptorThatCannotTakeBytes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  struct sigaction ignore {
  }, previous{};
  // The default action of SIGPIPE would end the test process before write() could return EPIPE.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  errno = 0;
  EXPECT_FALSE(WriteAll(fds[1], "frame"));
  EXPECT_EQ(errno, EPIPE);
  sigaction(SIGPIPE, &previous, nullptr);
  close(fds[1]);
  EXPECT_FALSE(WriteAll(fds[1], "frame"));
  EXPECT_EQ(errno, EBADF);
}

// A signal that comes while the write waits for room (a handler runs,
// poll fails with EINTR) costs no byte: the write waits again.
TEST(WriteAll, ASignalWhileWaitingForRoomLosesNothing) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  struct sigaction wake {
  }, previous{};
  wake.sa_handler = [](int) {};
  sigaction(SIGUSR1, &wake, &previous);  // no SA_RESTART: poll fails
  const std::string bytes(1u << 20, 'x');
  // The signal has to reach the thread inside WriteAll; one sent to the whole process could be
  // handled on the reader.
  const pthread_t writer = pthread_self();
  std::string received;
  std::thread reader([&] {
    // The writer is blocked in poll by now, the pipe full.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(writer, SIGUSR1);
    // Nothing is read yet, so after the signal the writer finds the pipe still full and has to
    // poll again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buffer[65536];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
      received.append(buffer, static_cast<size_t>(got));
  });
  EXPECT_TRUE(WriteAll(fds[1], bytes));
  close(fds[1]);
  reader.join();
  close(fds[0]);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(received.size(), bytes.size());
}

}  // namespace
