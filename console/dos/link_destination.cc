/*
 * Follows links one hop at a time, since the last may lead to a file not there yet, and resolves
 * only the folder of the final path with realpath. The yes-or-no check builds on that walk and
 * counts an empty result as leading outside.
 */
#include "console/dos/link_destination.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "console/dos/dos_path.h"
#include "console/dos/host_path.h"

namespace {

// As the kernel allows in one path.
constexpr int MostLinks = 40;

// A missing path counts as no link, which ends the walk at a dangling target.
bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::string LinkDestination(const std::string& hostPath) {
  std::string path = hostPath;
  // One pass more than the links allowed: after 40 links, the 41st pass can still return the
  // destination.
  for (int hops = 0; hops <= MostLinks; ++hops) {
    if (!IsLink(path)) {
      char* folder = realpath(FolderOf(path).c_str(), nullptr);
      if (folder == nullptr) return {};
      std::string real = folder;
      std::free(folder);
      if (real != "/") real += '/';
      return real + NameOf(path);
    }
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return {};
    std::string_view next(target, static_cast<size_t>(length));
    if (next.starts_with('/')) {
      path = next;
    } else {
      // A relative target counts from the link's own folder: "/a/l" to "../b" becomes "/a/../b".
      path = FolderOf(path);
      path += '/';
      path += next;
    }
  }
  errno = ELOOP;
  return {};
}

bool LinkLeadsOutOfTheDrives(const std::string& hostPath) {
  if (!IsLink(hostPath)) return false;
  std::string destination = LinkDestination(hostPath);
  return destination.empty() || !LiesInDosFolders(destination);
}
