// The host that shows the PC model and feeds it keys.
//
// The PC model (console/pc/) and the DOS services (console/dos/) are
// memory and files only; the few things only a host can do go through
// the one host installed here.  The terminal host (console/terminal/)
// installs itself when it starts; until then, and in unit tests that
// install nothing, the null host draws nothing and has no keys.  Tests
// that want to see frames and tones install a fake one
// (testutil/fake_host.h).
#pragma once

#include <string>
#include <vector>

enum class HostProgramEnd { Ran, CannotStart, OutOfMemory };

// A table of functions rather than a class with virtual functions: a
// call through it needs no look at the object's type, which matters
// where a run has no descriptor left for a sanitizer to check one with.
struct ConsoleHost {
  // Moves keys from the host into the keyboard buffer.  With wait, the
  // screen is drawn first and the call blocks in the operating system
  // until a key has come.  False when no key can come any more.
  bool (*FetchKeys)(bool wait);

  // Moves keys the user has already typed into the buffer, without
  // waiting; a pipe is not read (what it holds was not typed ahead).
  void (*FetchTypedAhead)();

  // Brings what the user sees up to date with the model, with the bells
  // and tones requested since (tone.h).
  void (*Draw)();

  // For long work: draws when changes have waited a frame interval, so
  // that progress shows at a bounded rate.  Cheap when nothing changed.
  // Work asks for no key, so this is also where it notices the user:
  // what was typed meanwhile is taken in (BreakTyped) and Ctrl+C raises
  // *Break*.
  void (*DrawIfDue)();

  // Before a call that may block for long: draws changes not yet shown,
  // so that the screen tells what the program waits for.
  void (*DrawBeforeBlocking)();

  // Around a wait (for a key, for a tone), so that the frame interval
  // counts from the wait's end and a wait's frame is not drawn twice.
  void (*AboutToWaitForKey)();
  void (*DoneWaiting)();

  // While a stage works: takes in what the user has typed meanwhile,
  // which stays typed ahead for the next question, and tells whether
  // Ctrl+C was among it (it is then not kept).  Unless now, the terminal
  // is looked at no more often than every few milliseconds, so that the
  // call is cheap enough for every record of long work.
  bool (*BreakTyped)(bool now);

  // While work that may block for long runs in another thread: waits
  // until fd is readable (the work has ended), drawing when a frame is
  // due and taking in what the user types.  False as soon as Ctrl+C is
  // typed.
  bool (*AwaitWork)(int fd);

  // Runs a host program (COMSPEC) on the user's terminal and gives the
  // model's picture back afterwards.
  HostProgramEnd (*RunProgram)(const std::string& program,
                               const std::vector<std::string>& arguments);
};

// The host every call below goes to; the null host until one is
// installed.  InstallHost(nullptr) puts the null host back.  The table
// must outlive its installation.
const ConsoleHost& ActiveHost();
void InstallHost(const ConsoleHost* host);
