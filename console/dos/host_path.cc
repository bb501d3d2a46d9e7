/*
 * Splits host paths as text so that JoinHost can rebuild them: "a" becomes "." and "a", then
 * "./a".
 */
#include "console/dos/host_path.h"

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinHost(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // An empty folder yields "/name", in the root, not a relative name.
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}
