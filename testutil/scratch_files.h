// Scratch folders and the bytes of files, for the unit tests, the
// end-to-end tests and the benchmarks alike (header only, and without
// the test framework: the end-to-end tests and the benchmarks do not
// link the program's code).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// A folder that the object removes, with everything in it, when it ends,
// however the test ends.
struct ScratchFolder {
  std::filesystem::path Path;

  explicit ScratchFolder(std::filesystem::path path) : Path(std::move(path)) {}
  ScratchFolder(ScratchFolder&& other) noexcept
      : Path(std::exchange(other.Path, {})) {}
  ScratchFolder& operator=(ScratchFolder&& other) noexcept {
    if (this != &other) {
      ScratchFolder old(std::move(*this));
      Path = std::exchange(other.Path, {});
    }
    return *this;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    if (Path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
};

// A new empty folder in the temporary folder, named prefix-XXXXXX.
inline std::filesystem::path MakeScratchPath(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() /
                         (std::string(prefix) + "-XXXXXX"))
                            .string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a folder like " + pattern);
  return pattern;
}

// The file's bytes; empty when it cannot be read (a missing file).
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes the file anew, making its folders as needed.
inline void WriteBytes(const std::filesystem::path& path,
                       std::string_view bytes) {
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
