// Any configuration file bytes in: reading never fails other than by a
// problem, keeps its bounds, and what it mounts is what DOSBox would
// take: a folder that exists, or an image file that does.  The scratch
// folder holds A/ and B/ and disk.img for the mount lines to find; the
// first input byte chooses whether byte 0xFE stands for a run of 4096
// letters, so that short inputs reach the line limit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/dos/dosbox_conf.h"
#include "fuzz/fuzz_input.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path& made = FuzzScratch();
    std::filesystem::create_directories(made / "A");
    std::filesystem::create_directories(made / "B");
    std::fclose(std::fopen((made / "disk.img").c_str(), "wb"));
    setenv("HOME", made.c_str(), 1);
    return made;
  }();
  if (size == 0) return 0;
  std::string bytes = FuzzBytes(data, size, 4096);
  FILE* file = std::fopen((dir / "test.conf").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  DosBoxConf conf;
  conf.Path = conf.Shown = (dir / "test.conf").string();
  ReadDosBoxConf(conf);
  if (conf.Failed) {
    if (conf.Problem.Echo.size() > ConfLineLimit) std::abort();
    for (const ConfDrive& drive : conf.Drives)
      if (drive.Mounted) std::abort();
    return 0;
  }
  if (conf.Warnings.size() > ConfWarningLimit) std::abort();
  if (bytes.size() > ConfFileLimit) std::abort();
  for (const ConfDrive& drive : conf.Drives) {
    if (!drive.Mounted) continue;
    if (drive.Line < 1) std::abort();
    if (!drive.Image && !IsFolder(drive.Folder)) std::abort();
    if (drive.Image && !std::filesystem::exists(drive.Folder)) std::abort();
  }
  if (conf.Drives['Z' - 'A'].Mounted) std::abort();
  return 0;
}
