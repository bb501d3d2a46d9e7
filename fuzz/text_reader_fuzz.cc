// Any file bytes in: the lines the channels read equal those of a
// simple reference reader of the same rules (CR ends a line and takes a
// following LF, a lone LF is ordinary, NUL is dropped, byte 26 ends the
// data, an overlong line is cut at 32767 and its rest skipped).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/run_error.h"

namespace {

std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < data.size()) {
    std::string line;
    bool cut = false;
    while (at < data.size() && data[at] != '\r') {
      if (data[at] != '\0') {
        if (line.size() < MaxLineLength)
          line += data[at];
        else
          cut = true;
      }
      ++at;
    }
    (void)cut;
    if (at < data.size()) {
      ++at;  // the CR
      if (at < data.size() && data[at] == '\n') ++at;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path dir = [] {
    char pattern[] = "/tmp/runplot-fuzz-XXXXXX";
    std::filesystem::path made = mkdtemp(pattern);
    std::filesystem::current_path(made);
    return made;
  }();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FILE* file = std::fopen((dir / "INPUT").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::vector<std::string> lines;
  try {
    OpenInput("INPUT", 1);
    while (!AtEndOfFile(1)) lines.push_back(ReadFileLine(1));
    CloseAll();
  } catch (const RunTimeError&) {
    std::abort();
  }
  if (lines != ReferenceLines(bytes)) std::abort();
  return 0;
}
