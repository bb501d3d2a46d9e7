// Any file bytes in: the lines the channels read, line by line and all
// at once, equal those of a simple reference reader of the same rules
// (CR ends a line and takes a following LF, a lone LF is ordinary, NUL
// is dropped, byte 26 ends the data, an overlong line is cut at 32767
// and its rest skipped; read all at once with LF line ends where the
// data holds no CR, LF ends a line instead).  The
// first input byte chooses whether byte 0xFE stands for a run of 8192
// letters, so that short inputs reach the line length limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/dos/channels.h"
#include "console/run_error.h"
#include "fuzz/fuzz_input.h"

namespace {

std::vector<std::string> ReferenceLines(const std::string& bytes,
                                        bool lfWhenNoCr) {
  std::string data = bytes.substr(0, bytes.find('\x1A'));
  char lineEnd =
      lfWhenNoCr && data.find('\r') == std::string::npos ? '\n' : '\r';
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < data.size()) {
    std::string line;
    while (at < data.size() && data[at] != lineEnd) {
      if (data[at] != '\0') {
        if (line.size() < static_cast<size_t>(MaxLineLength)) line += data[at];
      }
      ++at;
    }
    if (at < data.size()) {
      ++at;  // the line end
      if (lineEnd == '\r' && at < data.size() && data[at] == '\n') ++at;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = FuzzScratch();
  if (size == 0) return 0;
  std::string bytes = FuzzBytes(data, size, 8192);
  FILE* file = std::fopen((dir / "INPUT").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::vector<std::string> lines;
  std::vector<std::string> dosLines;
  std::vector<std::string> lfLines;
  try {
    OpenInput("INPUT", 1);
    while (!AtEndOfFile(1)) lines.push_back(ReadFileLine(1));
    CloseAll();
    OpenInput("INPUT", 1);
    dosLines = ReadAllLines(1, LineEnds::Dos);
    CloseAll();
    OpenInput("INPUT", 1);
    lfLines = ReadAllLines(1, LineEnds::LfWhenNoCr);
    CloseAll();
  } catch (const RunTimeError&) {
    std::abort();
  }
  std::vector<std::string> reference = ReferenceLines(bytes, false);
  if (lines != reference || dosLines != reference) std::abort();
  if (lfLines != ReferenceLines(bytes, true)) std::abort();
  return 0;
}
