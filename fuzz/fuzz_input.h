// What the file-reading fuzz targets share: a scratch folder as the
// current directory, and the input's bytes with a short way to write a
// long run.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path& FuzzScratchPath() {
  static std::filesystem::path path;
  return path;
}

// A folder made once, the current directory from then on, removed when
// the fuzzer exits.
inline const std::filesystem::path& FuzzScratch() {
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/runplot-fuzz-XXXXXX";
    std::filesystem::path made = mkdtemp(pattern);
    std::filesystem::current_path(made);
    FuzzScratchPath() = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzScratchPath(), ignored);
    });
    return made;
  }();
  return dir;
}

// The input after its first byte; when that byte is odd, byte 0xFE
// stands for a run of `run` letters x, so that short inputs reach a
// length limit.
inline std::string FuzzBytes(const uint8_t* data, size_t size, size_t run) {
  std::string bytes;
  for (size_t at = 1; at < size; ++at) {
    if ((data[0] & 1) != 0 && data[at] == 0xFE)
      bytes.append(run, 'x');
    else
      bytes += static_cast<char>(data[at]);
  }
  return bytes;
}
