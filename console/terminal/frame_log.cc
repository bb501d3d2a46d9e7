#include "console/terminal/frame_log.h"

#include <cstdlib>
#include <cstring>

#include "console/pc/keyboard.h"

namespace {

constexpr char Magic[4] = {'R', 'P', 'F', '2'};

// The log, opened at the first record, in one place.
struct FrameLogState {
  bool Opened = false;
  FILE* File = nullptr;  // none when RUNPLOT_FRAME_LOG names no file
  // The model's scroll count at the last wait's record: the terminal
  // layer counts scrolls since it drew, the log since its last record.
  int ScrollsAtLastWait = 0;
};
FrameLogState FrameLog;

FILE* LogFile() {
  if (!FrameLog.Opened) {
    FrameLog.Opened = true;
    if (const char* path = std::getenv("RUNPLOT_FRAME_LOG"); path && *path)
      FrameLog.File = std::fopen(path, "wb");
  }
  return FrameLog.File;
}

}  // namespace

bool RecordFrame(FrameCause cause) {
  FILE* file = LogFile();
  if (!file) return false;
  // Scrolls counts since the terminal last drew; the log wants the
  // scrolls since the previous record (a clear resets the count).  A
  // working or blocking frame is drawn right after it is recorded, which
  // starts the count again.
  ScreenModel model = ScreenContents();
  int& last = FrameLog.ScrollsAtLastWait;
  int scrolls = model.Scrolls;
  model.Scrolls = scrolls >= last ? scrolls - last : scrolls;
  last = cause == FrameCause::Wait ? scrolls : 0;
  uint64_t keys = KeysDelivered();
  std::fwrite(Magic, 1, sizeof Magic, file);
  std::fwrite(&keys, sizeof keys, 1, file);
  std::fwrite(&cause, sizeof cause, 1, file);
  std::fwrite(&model, sizeof model, 1, file);
  std::fflush(file);
  return true;
}

std::vector<FrameRecord> ReadFrameLog(const std::string& path) {
  std::vector<FrameRecord> frames;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return frames;
  char magic[4];
  FrameRecord record;
  while (std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
         std::memcmp(magic, Magic, sizeof magic) == 0 &&
         std::fread(&record.KeysDelivered, sizeof record.KeysDelivered, 1,
                    file) == 1 &&
         std::fread(&record.Cause, sizeof record.Cause, 1, file) == 1 &&
         std::fread(&record.Model, sizeof record.Model, 1, file) == 1)
    frames.push_back(record);
  std::fclose(file);
  return frames;
}
