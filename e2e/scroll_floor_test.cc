// The byte sequences the benchmarks take for the floor of a one-line
// scroll of the editor's window leave the screen and the cursor as the
// longer sequence the renderer once wrote does, in tmux: printed into
// two panes from the same screen, both panes read back alike.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_harness.h"

namespace {

// A tmux server of its own with one 80 x 25 pane that prints a file and
// waits; the object kills the server however the test ends.
struct PrintingPane {
  ScratchFolder Folder;
  std::string Socket;

  explicit PrintingPane(const std::string& bytes)
      : Folder(MakeScratchPath("runplot-scroll-floor")) {
    WriteBytes(Folder.Path / "bytes", bytes);
    Socket = (Folder.Path / "tmux.sock").string();
    RunCommand("tmux -f /dev/null -S " + ShellQuote(Socket) +
               " new-session -d -x 80 -y 25 " +
               ShellQuote("stty raw -echo; cat " +
                          ShellQuote((Folder.Path / "bytes").string()) +
                          "; exec sleep 600") +
               " 2>&1");
  }
  ~PrintingPane() {
    RunCommand("tmux -S " + ShellQuote(Socket) + " kill-server 2>/dev/null");
  }

  std::string Tmux(const std::string& arguments) const {
    return RunCommand("tmux -S " + ShellQuote(Socket) + " " + arguments);
  }
  // The screen with its colours, and the cursor.
  std::string Shown() const {
    return Tmux("capture-pane -e -p") +
           Tmux("display -p '#{cursor_x},#{cursor_y}'");
  }
};

std::string ScreenOfLines() {
  std::string bytes = "\x1b[H\x1b[2J";
  for (int row = 1; row <= 24; ++row)
    bytes += "\x1b[" + std::to_string(row) + ";1HD" + (row < 10 ? "0" : "") +
             std::to_string(row);
  return bytes + "\x1b[25;1HSTATUS\x1b[24;8H";
}

TEST(ScrollFloor, TheFloorSequencesShowWhatTheLongOnesShow) {
  // What the renderer wrote for each scroll, and the floor: the region
  // set once and left on the window's rows, then a line feed each.
  const std::string longFirst =
      "\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1HD25\x1b[8G";
  const std::string longNext =
      "\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1HD26\x1b[8G";
  const std::string floorFirst = "\x1b[1;24r\x1b[24d\nD25\x1b[8G";
  const std::string floorNext = "\n\rD26\x1b[8G";
  PrintingPane longer(ScreenOfLines() + longFirst + longNext);
  PrintingPane floor(ScreenOfLines() + floorFirst + floorNext);
  std::string shownLonger, shownFloor;
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shownLonger = longer.Shown();
    shownFloor = floor.Shown();
    if (shownLonger.find("D26") != std::string::npos &&
        shownFloor.find("D26") != std::string::npos)
      break;
  }
  ASSERT_NE(shownLonger.find("D26"), std::string::npos) << shownLonger;
  EXPECT_EQ(shownFloor, shownLonger);
  EXPECT_NE(shownFloor.find("STATUS"), std::string::npos);
  EXPECT_EQ(shownFloor.find("D02"), std::string::npos);
  EXPECT_EQ(floor.Tmux("display -p '#{cursor_x},#{cursor_y}'"), "7,23\n");
}

}  // namespace
