// A host for unit tests: keys typed at it are handed to the keyboard as
// a terminal's would be, and every frame and sound it is asked to show is
// kept for the test to read.  With nothing typed it behaves as no host:
// a wait for a key ends the run with "Input past end of file".  A host
// program runs as a plain child with the test's descriptors, waited for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"

class FakeHost {
 public:
  // The table to install (ResetConsole, console_reset.h); its calls come
  // to this fake until Remove (or another fake's Table).
  const ConsoleHost* Table();
  void Remove();

  // Keys the user types, handed over at the next fetch.
  void Type(std::string_view key, bool pasted = false);

  std::vector<ScreenModel> Frames;    // the model at every draw
  std::vector<SoundRequest> Sounds;   // the bells and tones of those draws
  std::vector<std::string> Programs;  // host programs asked for
  int Waits = 0;                      // waits for a key begun

 private:
  static const ConsoleHost HostTable;
  static HostKeys FetchKeys(bool wait, bool bufferEmpty);
  static HostKeys FetchTypedAhead();
  // A Ctrl+C typed is seen by work at once when it asks now, and only
  // then; the other keys stay typed ahead.
  static KeysWhileWorking TypedWhileWorking(bool now);
  static KeysWhileWorking AwaitWork(int fd);
  static void Draw();
  static HostProgramEnd RunProgram(const std::string& program,
                                   const std::vector<std::string>& arguments);

  struct TypedKey {
    std::string Text;
    bool Pasted;
  };
  std::vector<TypedKey> Typed;
};
