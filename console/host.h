// The host that shows the PC model and hands it the keys that come.
//
// The PC model (console/pc/) and the DOS services (console/dos/) are
// memory and files only; the few things only a host can do go through
// the one host installed here.  The terminal host (console/terminal/)
// installs itself when it starts; until then, and in unit tests that
// install nothing, the null host draws nothing and has no keys.  Tests
// that want to see frames and tones install a fake one
// (testutil/fake_host.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class HostProgramEnd { Ran, CannotStart, OutOfMemory };

// A key as the host read it: its key text (console/pc/key_codes.h), one
// character or 0 and a scan code, and where it came from.
struct HostKey {
  char Text[2] = {};
  uint8_t Length = 0;
  bool Pasted = false;  // between a paste's markers
  bool Typed = false;   // at the terminal, not from a pipe

  HostKey() = default;
  HostKey(std::string_view text, bool pasted, bool typed)
      : Length(static_cast<uint8_t>(std::min<size_t>(text.size(), 2))),
        Pasted(pasted),
        Typed(typed) {
    text.copy(Text, Length);
  }
  std::string_view View() const { return {Text, Length}; }
};

// What came from the host in one call, in the order it came.  The host
// keeps none of it: the PC model's keyboard takes it, with its bound.
// Of a flood, no more typed keys are listed than the keyboard buffer
// holds at all (KeyBufferLimit); those after them, which it could not
// take however empty, are counted, so that a flood costs no memory on
// its way and each is still refused with the bell.
struct HostKeys {
  std::vector<HostKey> Keys;
  size_t TypedPastLimit = 0;
  bool Ended = false;  // no key can come any more
};

// What a look at the host while work goes on gave.
struct KeysWhileWorking {
  HostKeys Came;  // Ctrl+C typed meanwhile is not among them
  // The terminal was looked at this time, so that a Ctrl+C typed before
  // the work began, waiting in the keyboard buffer, counts too.
  bool Looked = false;
  bool BreakTyped = false;  // Ctrl+C was typed meanwhile
  bool WorkDone = false;    // AwaitWork: the work's descriptor is readable
};

// A table of functions rather than a class with virtual functions: a
// call through it needs no look at the object's type, which matters
// where a run has no descriptor left for a sanitizer to check one with.
struct ConsoleHost {
  // The keys that have come: every key a terminal has sent, or, from a
  // pipe, the next bytes' keys once the keyboard buffer has run empty
  // (bufferEmpty), so that a pipe that never ends costs no memory.  With
  // wait, the screen is drawn first and the call blocks in the operating
  // system until a key has come or none can.
  HostKeys (*FetchKeys)(bool wait, bool bufferEmpty);

  // The keys the user has already typed, without waiting; a pipe is not
  // read (what it holds was not typed ahead).
  HostKeys (*FetchTypedAhead)();

  // Brings what the user sees up to date with the model, with the bells
  // and tones requested since (tone.h).
  void (*Draw)();

  // For long work: draws when changes have waited a frame interval, so
  // that progress shows at a bounded rate.  Cheap when nothing changed.
  void (*DrawIfDue)();

  // Before a call that may block for long: draws changes not yet shown,
  // so that the screen tells what the program waits for.
  void (*DrawBeforeBlocking)();

  // Around a wait (for a key, for a tone), so that the frame interval
  // counts from the wait's end and a wait's frame is not drawn twice.
  void (*AboutToWaitForKey)();
  void (*DoneWaiting)();

  // While a stage works: what the user has typed meanwhile, which stays
  // typed ahead for the next question, with Ctrl+C set apart (it is then
  // not kept).  Unless now, the terminal is looked at no more often than
  // every few milliseconds, so that the call is cheap enough for every
  // record of long work.
  KeysWhileWorking (*TypedWhileWorking)(bool now);

  // While work that may block for long runs in another thread: one wait
  // until fd is readable (the work has ended), a key comes or a frame is
  // due, with what the user typed meanwhile (Ctrl+C set apart).
  KeysWhileWorking (*AwaitWork)(int fd);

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
