#include "console/dos/file_holds.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

struct Hold {
  dev_t Device;
  ino_t Inode;
  int Fd;
  bool Swept = false;  // its leftovers looked for since it is held
};

// A flock belongs to one open file description: a second descriptor of
// a folder this run holds would conflict with the run itself, so each
// folder is opened once and found again by its identity.  The open
// descriptor keeps the folder's inode from being reused while held.
std::vector<Hold> HeldFolders;

bool Held(const struct stat& info) {
  for (const Hold& hold : HeldFolders)
    if (hold.Device == info.st_dev && hold.Inode == info.st_ino) return true;
  return false;
}

}  // namespace

int HoldFolder(const std::string& hostFolder) {
  // A folder held already costs one look.
  struct stat named;
  if (stat(hostFolder.c_str(), &named) == 0 && Held(named)) return 0;
  int fd = RetryInterrupted([&] {
    return open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (fd < 0)
    return errno == EMFILE || errno == ENFILE ? ErrorNumber::TooManyFiles : 0;
  struct stat info;
  if (fstat(fd, &info) != 0 || Held(info)) {
    close(fd);
    return 0;
  }
  int locked = RetryInterrupted([&] { return flock(fd, LOCK_EX | LOCK_NB); });
  if (locked != 0) {
    int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? ErrorNumber::PermissionDenied : 0;
  }
  HeldFolders.push_back({info.st_dev, info.st_ino, fd, false});
  return 0;
}

bool HoldsFolder(const std::string& hostFolder) {
  struct stat info;
  return stat(hostFolder.c_str(), &info) == 0 && Held(info);
}

namespace {

// The hold of the folder at hostFolder; nullptr when this run holds none.
Hold* HoldOf(const std::string& hostFolder) {
  struct stat info;
  if (stat(hostFolder.c_str(), &info) != 0) return nullptr;
  for (Hold& hold : HeldFolders)
    if (hold.Device == info.st_dev && hold.Inode == info.st_ino) return &hold;
  return nullptr;
}

}  // namespace

int LeftoversDue(const std::string& hostFolder) {
  Hold* hold = HoldOf(hostFolder);
  if (hold == nullptr || hold->Swept) return -1;
  return static_cast<int>(hold - HeldFolders.data());
}

void LeftoversSwept(int due) {
  if (due >= 0 && static_cast<size_t>(due) < HeldFolders.size())
    HeldFolders[static_cast<size_t>(due)].Swept = true;
}

void ReleaseHolds() {
  for (const Hold& hold : HeldFolders) close(hold.Fd);
  HeldFolders.clear();
}
