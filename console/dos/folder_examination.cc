#include "console/dos/folder_examination.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "console/retry_interrupted.h"

namespace {

long MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000L + now.tv_nsec;
}

}  // namespace

int ExamineHostEntry(int folderFd, const char* hostName, EntryFacts* facts) {
  struct stat info;
  int result =
      RetryInterrupted([&] { return fstatat(folderFd, hostName, &info, 0); });
  if (result != 0) return errno;
  facts->IsFolder = S_ISDIR(info.st_mode);
  facts->Size = static_cast<unsigned long long>(info.st_size);
  facts->Modified = info.st_mtime;
  return 0;
}

ExaminationMode ExaminationModeFromEnvironment() {
  const char* value = std::getenv("RUNPLOT_EXAMINE");
  if (value == nullptr) return ExaminationMode::Automatic;
  if (std::strcmp(value, "serial") == 0) return ExaminationMode::Serial;
  if (std::strcmp(value, "parallel") == 0) return ExaminationMode::Parallel;
  return ExaminationMode::Automatic;
}

// The workers and the entries between the calling thread and them.  An
// entry is added at the back, examined by whichever worker takes it, and
// handed back from the front once it is done, so the order stays the
// folder's.  A deque keeps the references the workers hold valid while
// entries are added at the back and removed at the front.
struct ExaminationPool {
  struct Slot {
    std::string HostName;
    ExaminedEntry Entry;
    bool Done = false;
  };

  ExaminationPool(int folderFd, ExamineFunction examine)
      : FolderFd(folderFd), Examine(examine) {
    Workers.reserve(ExaminationThreads);
  }

  ~ExaminationPool() {
    {
      std::lock_guard<std::mutex> hold(Lock);
      Stopping = true;
    }
    WorkArrived.notify_all();
    for (pthread_t worker : Workers) pthread_join(worker, nullptr);
  }

  void Add(const char* hostName, std::string dosName) {
    bool examineHere = false;
    {
      std::lock_guard<std::mutex> hold(Lock);
      Slots.push_back({hostName, {std::move(dosName), 0, {}}, false});
      ++Added;
      if (Workers.size() < ExaminationThreads && Workers.size() < Added - Taken)
        StartWorker();
      // Without a worker (none could be started) the entry is examined
      // here, as on the serial path.
      examineHere = Workers.empty();
      if (examineHere) ++Taken;
    }
    if (examineHere) {
      Slot& slot = Slots.back();
      slot.Entry.Error =
          Examine(FolderFd, slot.HostName.c_str(), &slot.Entry.Facts);
      slot.Done = true;
      return;
    }
    WorkArrived.notify_one();
  }

  // Moves the front entry into Handed when it is done.  Lock held.
  bool TakeFront() {
    if (Slots.empty() || !Slots.front().Done) return false;
    Handed = std::move(Slots.front().Entry);
    Slots.pop_front();
    ++HandedBack;
    return true;
  }

  const ExaminedEntry* NextReady() {
    std::lock_guard<std::mutex> hold(Lock);
    return TakeFront() ? &Handed : nullptr;
  }

  const ExaminedEntry* NextWaiting() {
    std::unique_lock<std::mutex> hold(Lock);
    if (Slots.empty()) return nullptr;
    Wanted = HandedBack;
    EntryDone.wait(hold, [this] { return Slots.front().Done; });
    Wanted = NoneWanted;
    TakeFront();
    return &Handed;
  }

 private:
  static constexpr size_t NoneWanted = static_cast<size_t>(-1);
  // Enough for an examination and what a sanitizer adds to it.
  static constexpr size_t WorkerStackBytes = 512 * 1024;

  // Lock held.  A worker inherits the signal mask of the thread that
  // creates it, so the mask is set before it exists and it never runs a
  // handler for an asynchronous signal.  A plain pthread with a small
  // stack: a worker allocates nothing, so it never frees anything either
  // (std::thread frees its start record in the new thread, and a
  // thread's first free makes it a malloc arena of its own: a 128 MiB
  // mapping per worker, made as the pool ends, while the caller waits).
  void StartWorker() {
    sigset_t blocked, previous;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
      sigdelset(&blocked, fault);
    if (pthread_sigmask(SIG_BLOCK, &blocked, &previous) != 0) return;
    pthread_attr_t attributes;
    bool sized = pthread_attr_init(&attributes) == 0;
    if (sized) pthread_attr_setstacksize(&attributes, WorkerStackBytes);
    pthread_t worker;
    // Without a new thread the ones running carry on.
    if (pthread_create(&worker, sized ? &attributes : nullptr, RunWorker,
                       this) == 0)
      Workers.push_back(worker);
    if (sized) pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  static void* RunWorker(void* pool) {
    static_cast<ExaminationPool*>(pool)->Work();
    return nullptr;
  }

  void Work() {
    std::unique_lock<std::mutex> hold(Lock);
    for (;;) {
      WorkArrived.wait(hold, [this] { return Stopping || Taken < Added; });
      if (Stopping) return;
      size_t index = Taken++;
      Slot& slot = Slots[index - HandedBack];
      hold.unlock();
      EntryFacts facts;
      int error = Examine(FolderFd, slot.HostName.c_str(), &facts);
      hold.lock();
      slot.Entry.Error = error;
      slot.Entry.Facts = facts;
      slot.Done = true;
      if (index == Wanted) EntryDone.notify_one();
    }
  }

  const int FolderFd;
  const ExamineFunction Examine;
  std::mutex Lock;
  std::condition_variable WorkArrived;  // for the workers
  std::condition_variable EntryDone;    // for the calling thread
  // Entries not yet handed back; the front one's index is HandedBack.
  std::deque<Slot> Slots;
  size_t Added = 0;            // entries added so far
  size_t Taken = 0;            // entries a worker has taken
  size_t HandedBack = 0;       // entries handed back
  size_t Wanted = NoneWanted;  // the index the calling thread waits for
  bool Stopping = false;
  ExaminedEntry Handed;
  std::vector<pthread_t> Workers;
};

FolderExamination::FolderExamination(int folderFd, ExaminationMode mode,
                                     ExamineFunction examine)
    : FolderFd(folderFd), Mode(mode), Examine(examine) {}

// The pool's destructor joins the workers.
FolderExamination::~FolderExamination() = default;

int FolderExamination::ExamineProbed(const char* hostName, EntryFacts* facts) {
  long start = MonotonicNs();
  int error = Examine(FolderFd, hostName, facts);
  ProbeTimes[Probed++] = MonotonicNs() - start;
  if (Probed < ProbedEntries) return error;
  // The median, so that one examination delayed by the scheduler does
  // not start the pool for a fast disk, nor one cached entry keep a slow
  // one serial.
  std::nth_element(ProbeTimes, ProbeTimes + ProbedEntries / 2,
                   ProbeTimes + ProbedEntries);
  // The pool starts with the next entry, if one follows.
  Mode = ProbeTimes[ProbedEntries / 2] >= SlowExaminationNs
             ? ExaminationMode::Parallel
             : ExaminationMode::Serial;
  return error;
}

void FolderExamination::Add(const char* hostName, std::string dosName) {
  if (Pool == nullptr)
    Pool = std::make_unique<ExaminationPool>(FolderFd, Examine);
  Pool->Add(hostName, std::move(dosName));
}

const ExaminedEntry* FolderExamination::NextReady() {
  return Pool ? Pool->NextReady() : nullptr;
}

const ExaminedEntry* FolderExamination::NextWaiting() {
  return Pool ? Pool->NextWaiting() : nullptr;
}
