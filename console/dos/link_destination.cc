#include "console/dos/link_destination.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "console/dos/dos_path.h"

namespace {

// As the kernel allows in one path.
constexpr int MostLinks = 40;

std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::string LinkDestination(const std::string& hostPath) {
  std::string path = hostPath;
  for (int hops = 0; hops <= MostLinks; ++hops) {
    if (!IsLink(path)) {
      char* folder = realpath(FolderPart(path).c_str(), nullptr);
      if (folder == nullptr) return {};
      std::string real = folder;
      std::free(folder);
      if (real != "/") real += '/';
      return real + NamePart(path);
    }
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return {};
    std::string_view next(target, static_cast<size_t>(length));
    if (next.starts_with('/')) {
      path = next;
    } else {
      path = FolderPart(path);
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
