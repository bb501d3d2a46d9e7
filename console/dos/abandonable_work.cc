#include "console/dos/abandonable_work.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "console/host.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

// Shared by the caller and the work's thread, freed by whichever lets
// go last: an abandoned work still has it.
struct WorkRecord {
  std::function<void()> Work;
  std::exception_ptr Failure;
  int DoneFd = -1;  // readable once the work has ended
  ~WorkRecord() {
    if (DoneFd >= 0) close(DoneFd);
  }
};

void Perform(const std::shared_ptr<WorkRecord>& record) {
  try {
    record->Work();
  } catch (...) {
    record->Failure = std::current_exception();
  }
  uint64_t one = 1;
  RetryInterrupted([&] { return write(record->DoneFd, &one, sizeof one); });
}

// The thread, started with every asynchronous signal blocked (a thread
// inherits its creator's mask); not joinable when none could be had.
std::thread StartThread(const std::shared_ptr<WorkRecord>& record) {
  sigset_t blocked, previous;
  sigfillset(&blocked);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    sigdelset(&blocked, fault);
  if (pthread_sigmask(SIG_BLOCK, &blocked, &previous) != 0) return {};
  std::thread thread;
  try {
    thread = std::thread([record] { Perform(record); });
  } catch (const std::system_error&) {
    // No thread now: the work runs in the caller.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace

void RunAbandonable(std::function<void()> work) {
  auto record = std::make_shared<WorkRecord>();
  record->Work = std::move(work);
  record->DoneFd = eventfd(0, EFD_CLOEXEC);
  std::thread thread;
  if (record->DoneFd >= 0) thread = StartThread(record);
  if (!thread.joinable()) {
    record->Work();
    return;
  }
  if (!ActiveHost().AwaitWork(record->DoneFd)) {
    thread.detach();
    RaiseBreak();
  }
  thread.join();
  if (record->Failure) std::rethrow_exception(record->Failure);
}
