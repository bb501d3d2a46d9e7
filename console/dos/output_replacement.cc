#include "console/dos/output_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/dos/dos_path.h"
#include "console/dos/file_holds.h"
#include "console/dos/host_errors.h"
#include "console/dos/host_path.h"
#include "console/dos/link_destination.h"
#include "console/dos/regular_file.h"
#include "console/inert_text.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

constexpr int Slots = 256;

// Plain arrays, so that a signal handler can read them without touching
// anything that allocates or locks.
char TempPaths[Slots][PATH_MAX];
volatile sig_atomic_t TempRecorded[Slots];
// The descriptor of a target written in place once it was touched, else
// -1 (0 when never set: slots start unrecorded).
volatile sig_atomic_t InPlaceFd[Slots];
volatile sig_atomic_t InPlaceRecorded[Slots];

// Temporary files are this prefix and mkostemp's six characters.
constexpr char TempPrefix[] = ".runplot-";
constexpr size_t TempNameLength = sizeof TempPrefix - 1 + 6;

// Only this process sets its umask, and it never does but here, to read
// it: read once, as the program starts.
const mode_t UmaskAtStart = [] {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

mode_t NewFileMode() { return 0666 & ~UmaskAtStart; }

bool IsOwnTemp(const std::string& folder, const std::string& name) {
  std::string path = folder;
  path += '/';
  path += name;
  for (int slot = 0; slot < Slots; ++slot)
    if (TempRecorded[slot] && path == TempPaths[slot]) return true;
  return false;
}

// A run killed outright (SIGKILL, a power cut) leaves its unfinished
// temporary file behind.  Whoever holds the folder knows that no live
// run is writing one there, so every such file is a leftover.
// The first folder whose leftovers could not all be looked at.
struct LeftoversNotRemoved {
  std::string Folder;
  int Error = 0;
};
LeftoversNotRemoved LeftoversLeft;

bool IsTempName(const std::string& name) {
  return name.size() == TempNameLength && name.rfind(TempPrefix, 0) == 0;
}

// Removes the leftover of that name in the folder, if it is one.
void RemoveLeftover(int folderFd, const std::string& folder,
                    const std::string& name) {
  if (!IsTempName(name)) return;
  struct stat info;
  if (fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode) || IsOwnTemp(folder, name))
    return;
  RetryInterrupted([&] { return unlinkat(folderFd, name.c_str(), 0); });
}

void RemoveLeftovers(const std::string& folder) {
  int due = LeftoversDue(folder);
  if (due < 0) return;
  // A reading of the folder made afresh in this stage, before it was
  // held, serves: a temporary file still there now that the folder is
  // held is no live run's.  One made since is left for a later run.
  std::vector<std::string> candidates;
  if (ForEachEntryReadAfresh(folder, [&](const std::string& name) {
        if (IsTempName(name)) candidates.push_back(name);
      })) {
    if (!candidates.empty()) {
      int folderFd = RetryInterrupted([&] {
        return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      });
      if (folderFd < 0) return;
      for (const std::string& name : candidates)
        RemoveLeftover(folderFd, folder, name);
      close(folderFd);
    }
    LeftoversSwept(due);
    return;
  }
  DIR* entries = RetryInterrupted([&] { return opendir(folder.c_str()); });
  if (entries == nullptr) return;
  int folderFd = dirfd(entries);
  for (;;) {
    errno = 0;
    const struct dirent* entry = readdir(entries);
    if (entry == nullptr) break;
    RemoveLeftover(folderFd, folder, entry->d_name);
  }
  // The leftovers not seen stay until a later run removes them; the run
  // goes on, since nothing it writes depends on them.
  int readError = errno;
  closedir(entries);
  if (readError == 0) LeftoversSwept(due);
  if (readError != 0 && LeftoversLeft.Folder.empty())
    LeftoversLeft = {folder, readError};
}

// Creates the temporary file beside target with signals held, so that
// a signal never finds the file created but not yet recorded.
int CreateBeside(const std::string& target, int slot) {
  RemoveLeftovers(FolderOf(target));
  std::string pattern = FolderOf(target) + "/" + TempPrefix + "XXXXXX";
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  int fd = RetryInterrupted([&] {
    std::memcpy(TempPaths[slot], pattern.c_str(), pattern.size() + 1);
    return mkostemp(TempPaths[slot], O_CLOEXEC);
  });
  int error = errno;
  TempRecorded[slot] = fd >= 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

void ForgetTemp(int slot) { TempRecorded[slot] = 0; }

void ForgetInPlace(int slot) { InPlaceRecorded[slot] = 0; }

// Best effort on the way out of a failure, when there is nothing left to
// report a second failure to.  Async-signal-safe.
void EmptyFile(int fd) {
  if (RetryInterrupted([&] { return ftruncate(fd, 0); }) != 0) return;
}

BegunOutput Refused(int error) {
  BegunOutput refused;
  refused.Error = error;
  return refused;
}

BegunOutput Begun(int fd, const std::string& target, bool beside,
                  OnFailure onFailure) {
  BegunOutput begun;
  begun.Output.Fd = fd;
  begun.Output.Target = target;
  begun.Output.Beside = beside;
  begun.Output.EmptyFirst = !beside;
  begun.Output.Failure = onFailure;
  return begun;
}

// A new file beside target, to be renamed onto it.
BegunOutput BesideTarget(const std::string& target, int slot, mode_t mode,
                         OnFailure onFailure) {
  int fd = CreateBeside(target, slot);
  if (fd < 0) {
    int error = errno;
    return Refused(error == ENOENT ? ErrorNumber::PathNotFound
                                   : ErrorNumberOfErrno(error));
  }
  fchmod(fd, mode);
  return Begun(fd, target, true, onFailure);
}

// Empties the temporary file and puts it in the target's place: the
// target is then empty, its old contents gone as the failure requires.
void ReplaceWithEmpty(int slot, const PendingOutput& output) {
  if (RetryInterrupted([&] { return truncate(TempPaths[slot], 0); }) != 0 ||
      RetryInterrupted(
          [&] { return rename(TempPaths[slot], output.Target.c_str()); }) != 0)
    RetryInterrupted([&] { return unlink(TempPaths[slot]); });
  else
    NoteHostFileMade(output.Target);
}

}  // namespace

BegunOutput BeginOutput(const std::string& hostPath, int slot,
                        OnFailure onFailure, const std::string& realPath,
                        bool absent) {
  if (absent) return BesideTarget(hostPath, slot, NewFileMode(), onFailure);
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) {
    if (errno != ENOENT) return Refused(ErrorNumberOfErrno(errno));
    struct stat link;
    // A link to a file not yet there: that file is made beside where the
    // link leads, and the link then finds it.  A known real path is no
    // link.
    if (realPath.empty() && lstat(hostPath.c_str(), &link) == 0) {
      std::string destination = LinkDestination(hostPath);
      if (destination.empty()) return Refused(ErrorNumberOfErrno(errno));
      return BesideTarget(destination, slot, NewFileMode(), onFailure);
    }
    return BesideTarget(hostPath, slot, NewFileMode(), onFailure);
  }
  if (!S_ISREG(info.st_mode)) return Refused(ErrorNumber::PathFileAccessError);
  // The owner's write permission stands for the DOS read-only mark,
  // which holds whoever runs the program.
  if ((info.st_mode & S_IWUSR) == 0)
    return Refused(ErrorNumber::PathFileAccessError);

  std::string target = realPath;
  if (target.empty()) {
    char* real = realpath(hostPath.c_str(), nullptr);
    target = real ? real : hostPath;
    std::free(real);
  }
  // Just looked at: an ordinary file, and no link when realPath is known.
  auto [checkError, check] =
      OpenRegularFile(target, O_WRONLY, !realPath.empty());
  if (checkError != 0) return Refused(checkError);
  int fd = CreateBeside(target, slot);
  if (fd < 0) {
    int error = errno;
    if (error != EACCES && error != EPERM) {
      close(check);
      return Refused(ErrorNumberOfErrno(error));
    }
    // The folder takes no new file: only an output that may be left
    // empty can be written in place without being left cut short.
    if (onFailure != OnFailure::LeaveEmpty) {
      close(check);
      return Refused(ErrorNumber::PathFileAccessError);
    }
    return Begun(check, target, false, onFailure);
  }
  close(check);
  fchmod(fd, info.st_mode & 07777);
  if (info.st_uid != geteuid() || info.st_gid != getegid()) {
    // Best effort: only the owner or root may hand a file to others.
    if (fchown(fd, info.st_uid, info.st_gid) != 0) {
      fchmod(fd, info.st_mode & 0777);
    }
  }
  return Begun(fd, target, true, onFailure);
}

int ReplacementRefused(const std::string& hostPath) {
  std::string target = hostPath;
  struct stat link;
  if (lstat(hostPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = realpath(hostPath.c_str(), nullptr);
    target = real ? std::string(real) : LinkDestination(hostPath);
    std::free(real);
    if (target.empty()) return 0;
  }
  // A new file there needs the right to write and to search the folder,
  // for whoever runs the program (its effective ids).
  if (faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) ==
      0)
    return 0;
  return errno == EACCES || errno == EPERM ? ErrorNumber::PathFileAccessError
                                           : 0;
}

int PrepareWrite(int slot, PendingOutput& output) {
  if (!output.EmptyFirst) return 0;
  // Recorded first: a signal between the two must find the file to
  // empty.
  InPlaceFd[slot] = output.Fd;
  InPlaceRecorded[slot] = 1;
  output.EmptyFirst = false;
  if (RetryInterrupted([&] { return ftruncate(output.Fd, 0); }) != 0)
    return ErrorNumberOfErrno(errno);
  return 0;
}

int FinishOutput(int slot, PendingOutput& output) {
  int error = PrepareWrite(slot, output);
  // The data must be on disk before the name points at it, or a crash
  // could leave an empty file where the old one was.
  if (output.Beside && error == 0 &&
      RetryInterrupted([&] { return fsync(output.Fd); }) != 0 &&
      errno != EINVAL) {
    error = ErrorNumberOfErrno(errno);
  }
  if (close(output.Fd) != 0 && error == 0 && errno != EINTR) {
    error = ErrorNumberOfErrno(errno);
  }
  output.Fd = -1;
  if (error != 0) {
    AbandonOutput(slot, output, output.Failure);
    return error;
  }
  ForgetInPlace(slot);
  if (output.Beside) {
    if (RetryInterrupted([&] {
          return rename(TempPaths[slot], output.Target.c_str());
        }) != 0) {
      error = ErrorNumberOfErrno(errno);
      RetryInterrupted([&] { return unlink(TempPaths[slot]); });
      if (output.Failure == OnFailure::LeaveEmpty &&
          RetryInterrupted(
              [&] { return truncate(output.Target.c_str(), 0); }) != 0) {
        // Nothing more can be done for it.
      }
    } else {
      NoteHostFileMade(output.Target);
    }
    ForgetTemp(slot);
  }
  return error;
}

void AbandonOutput(int slot, PendingOutput& output, OnFailure leaves) {
  bool empty = leaves == OnFailure::LeaveEmpty;
  if (output.Fd >= 0) {
    if (!output.Beside && (empty || !output.EmptyFirst)) EmptyFile(output.Fd);
    close(output.Fd);
  } else if (!output.Beside && (empty || !output.EmptyFirst) &&
             RetryInterrupted(
                 [&] { return truncate(output.Target.c_str(), 0); }) != 0) {
    // Nothing more can be done for it.
  }
  output.Fd = -1;
  ForgetInPlace(slot);
  if (output.Beside && TempRecorded[slot]) {
    if (empty) {
      ReplaceWithEmpty(slot, output);
    } else {
      RetryInterrupted([&] { return unlink(TempPaths[slot]); });
    }
    ForgetTemp(slot);
  }
}

void AbandonOutputsFromSignal() {
  for (int slot = 0; slot < Slots; ++slot) {
    if (TempRecorded[slot])
      RetryInterrupted([&] { return unlink(TempPaths[slot]); });
    if (InPlaceRecorded[slot]) EmptyFile(InPlaceFd[slot]);
  }
}

std::string LeftoversNotice(bool utf8) {
  if (LeftoversLeft.Folder.empty()) return {};
  return "runplot: leftovers of an earlier run stay in " +
         InertText(LeftoversLeft.Folder, utf8) + ": " +
         std::strerror(LeftoversLeft.Error) + "\n";
}
