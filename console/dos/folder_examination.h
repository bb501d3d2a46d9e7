// Examining a folder's entries for a listing (their kind, size and
// time), side by side when the drive is slow.
//
// On a file server each examination waits for the network, so a fixed
// pool of threads examines entries side by side; a local folder does not
// pay for threads, since the pool starts only when the first entries,
// timed one by one, came back slowly.  Results come back in the order
// the entries were added, in the calling thread.  Nothing here draws or
// reads keys: a listing runs aside from the thread that does
// (abandonable_work.h).  The workers block the asynchronous signals, so
// that handlers run elsewhere, and touch nothing but the folder's
// descriptor and their own entries.
#pragma once

#include <ctime>
#include <memory>
#include <string>

// What a listing shows of one entry.
struct EntryFacts {
  bool IsFolder = false;
  unsigned long long Size = 0;
  time_t Modified = 0;
};

// Examines the entry hostName of the folder open on folderFd, following
// a link: 0 with the facts filled in, or the errno of the failure.
// Runs in the worker threads, so it may touch nothing shared.
using ExamineFunction = int (*)(int folderFd, const char* hostName,
                                EntryFacts* facts);
int ExamineHostEntry(int folderFd, const char* hostName, EntryFacts* facts);

enum class ExaminationMode {
  Automatic,  // one by one, unless the first entries came back slowly
  Serial,
  Parallel,
};

// The environment variable RUNPLOT_EXAMINE, a switch for tests and
// benchmarks: "serial" or "parallel" forces that path, anything else
// (or unset) leaves the choice to the timing.
ExaminationMode ExaminationModeFromEnvironment();

// How many entries are examined one by one and timed before the pool may
// start, and the median time per examination above which it starts.
constexpr size_t ProbedEntries = 8;
constexpr long SlowExaminationNs = 100'000;
// The most worker threads, sized for the network's latency.
constexpr size_t ExaminationThreads = 16;

// One entry examined by the pool.
struct ExaminedEntry {
  std::string DosName;
  int Error = 0;  // errno of a failed examination, 0 when it succeeded
  EntryFacts Facts;
};

struct ExaminationPool;

// The examination of one folder's entries, in the order they are added.
// The folder's descriptor must stay open until the object is destroyed;
// destroying it, an exception's unwinding included, stops and joins
// every worker before it returns.
class FolderExamination {
 public:
  FolderExamination(int folderFd, ExaminationMode mode,
                    ExamineFunction examine = ExamineHostEntry);
  ~FolderExamination();
  FolderExamination(const FolderExamination&) = delete;
  FolderExamination& operator=(const FolderExamination&) = delete;

  // Whether the next entry is examined here, at once, with ExamineHere
  // (a folder that answers quickly, or the first entries, which are
  // timed); otherwise it goes to the pool with Add.
  bool ExaminesHere() const { return Mode != ExaminationMode::Parallel; }

  // Examines the entry hostName of the folder in this thread: 0 with the
  // facts, or the errno of the failure.
  int ExamineHere(const char* hostName, EntryFacts* facts) {
    if (Mode == ExaminationMode::Serial)
      return Examine(FolderFd, hostName, facts);
    return ExamineProbed(hostName, facts);
  }

  // Hands the next entry to the pool.
  void Add(const char* hostName, std::string dosName);

  // The next entry the pool has examined, in the order of Add, without
  // waiting; nullptr when it is not done yet.  Valid until the next call
  // on the object.
  const ExaminedEntry* NextReady();

  // After the last entry: the next one the pool examines, in the order
  // of Add, waiting for it; nullptr once every entry has been handed
  // back.  Valid until the next call.
  const ExaminedEntry* NextWaiting();

  // Whether the pool was started (for tests and benchmarks).
  bool Parallel() const { return Pool != nullptr; }

 private:
  int ExamineProbed(const char* hostName, EntryFacts* facts);

  int FolderFd;
  ExaminationMode Mode;
  ExamineFunction Examine;
  // Times of the probed examinations, ns.
  long ProbeTimes[ProbedEntries] = {};
  size_t Probed = 0;
  std::unique_ptr<ExaminationPool> Pool;
};
