#include "console/dos/abandonable_work.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "console/pc/keyboard.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

// Shared by the caller and the work's thread, freed by whichever lets
// go last: an abandoned work still has it.  Counted by hand and run on
// a plain pthread: neither a shared_ptr's control block nor std::thread
// makes a virtual call, which a sanitizer checks with a descriptor a
// run may not have left.
struct WorkRecord {
  std::function<std::string()> Work;
  std::string Result;
  std::exception_ptr Failure;
  int DoneFd = -1;  // readable once the work has ended
  std::atomic<int> Holders{1};

  ~WorkRecord() {
    if (DoneFd >= 0) close(DoneFd);
  }
};

void LetGo(WorkRecord* record) {
  if (record->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete record;
}

void Perform(WorkRecord* record) {
  try {
    record->Result = record->Work();
  } catch (...) {
    record->Failure = std::current_exception();
  }
}

void* WorkThread(void* argument) {
  auto* record = static_cast<WorkRecord*>(argument);
  Perform(record);
  uint64_t one = 1;
  RetryInterrupted([&] { return write(record->DoneFd, &one, sizeof one); });
  LetGo(record);
  return nullptr;
}

// Starts the thread with every asynchronous signal blocked (a thread
// inherits its creator's mask); false when none could be had.
bool StartThread(WorkRecord* record, pthread_t* thread) {
  sigset_t blocked, previous;
  sigfillset(&blocked);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    sigdelset(&blocked, fault);
  if (pthread_sigmask(SIG_BLOCK, &blocked, &previous) != 0) return false;
  record->Holders.fetch_add(1, std::memory_order_relaxed);
  bool started = pthread_create(thread, nullptr, WorkThread, record) == 0;
  if (!started) record->Holders.fetch_sub(1, std::memory_order_relaxed);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

}  // namespace

std::string RunAbandonable(std::function<std::string()> work) {
  auto* record = new WorkRecord;
  record->Work = std::move(work);
  record->DoneFd = eventfd(0, EFD_CLOEXEC);
  pthread_t thread;
  if (record->DoneFd < 0 || !StartThread(record, &thread)) {
    // Freed however the work ends.
    struct Owner {
      WorkRecord* Record;
      ~Owner() { LetGo(Record); }
    } owner{record};
    return record->Work();
  }
  if (!AwaitWorkOrBreak(record->DoneFd)) {
    pthread_detach(thread);
    LetGo(record);
    RaiseBreak();
  }
  pthread_join(thread, nullptr);
  std::string result = std::move(record->Result);
  std::exception_ptr failure = record->Failure;
  LetGo(record);
  if (failure) std::rethrow_exception(failure);
  return result;
}
