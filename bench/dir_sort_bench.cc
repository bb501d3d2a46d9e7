// DIR and SORT of the built-in interpreter on a folder of drawings.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/dos/dir_command.h"
#include "console/dos/sort_command.h"

namespace {

// A scratch folder of n empty drawings, mapped as drive C:.
std::filesystem::path DrawingFolder(int n) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "runplot-dirbench-XXXXXX")
          .string();
  // mkdtemp fills in the X's inside pattern itself, so the string must be writable and end in
  // them.
  std::filesystem::path dir = mkdtemp(pattern.data());
  for (int i = 0; i < n; ++i) {
    // The name takes 12 characters and its terminator, as in D0000042.DWG, up to i = 9999999.
    char name[16];
    std::snprintf(name, sizeof name, "D%07d.DWG", i);
    close(open((dir / name).c_str(), O_WRONLY | O_CREAT, 0644));
  }
  // Overwrites the mapping left by the previous run, whose folder is already deleted.
  setenv("RUNPLOT_DRIVE_C", dir.c_str(), 1);
  return dir;
}

void BM_DirListing(benchmark::State& state) {
  std::filesystem::path dir = DrawingFolder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DirListing("C:\\*.DWG"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DirListing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortText(benchmark::State& state) {
  std::string text;
  // Counting down gives the sort reversed input: for 1000 the text starts at d0001000 and ends at
  // d0000001. A line is 41 characters with its line end, so it fits in 48 bytes.
  for (int i = static_cast<int>(state.range(0)); i > 0; --i) {
    char line[48];
    std::snprintf(line, sizeof line, "d%07d DWG         0 12-22-26   3:15p\r\n",
                  i);
    text += line;
  }
  for (auto _ : state) benchmark::DoNotOptimize(SortText(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
