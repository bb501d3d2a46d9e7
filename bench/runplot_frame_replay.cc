// Replays a frame log through the program's own terminal layer, for the
// byte count beside ncurses' (ncurses_frame_replay.cc).
#include <vector>

#include "bench/frame_sync.h"
#include "console/pc/screen.h"
#include "console/terminal/frame_log.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_host.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<FrameRecord> frames = ReadFrameLog(argv[1]);
  if (int status = StartHost()) return status;
  DrawScreen();
  FrameDone();  // start-up is not counted
  for (const FrameRecord& frame : frames) {
    LoadScreen(frame.Model);
    DrawScreen();
    FrameDone();
  }
  StopHost();
  return 0;
}
