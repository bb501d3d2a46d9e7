// The PC speaker: tones that play in the background while the program
// goes on, each waiting for the one before it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/pc/sound_requests.h"
#include "console/run_error.h"

// Frequency in hertz (37..32767), duration in clock ticks of 1/18.2 s
// (0 <= ticks < 65536; 0 stops a sounding tone); out of range is error
// 5.  Waits for the tone before, then starts this one and returns.  A
// tone that would wait is left out while a pasted key is handled or
// typed keys wait, so that refused keys are worked off at typing speed.
void Tone(int frequency, double ticks,
          CodeLocation where = CodeLocation::current());

// Whether a tone the program started is still sounding.
bool ToneSounding();

// How many tones the program has started so far, left-out ones not
// counted.
uint64_t TonesStarted();

// Where nothing can sound (the host's output is not a terminal), tones
// are still requested in order but take no time.  On by default.
void UseSpeaker(bool present);

// The system's warning sound: 900 Hz then 707 Hz, one tick each.
void WarningTone();

// A short beep for refused keys in line input (not a tone request).  For
// keys of a paste, or while typed keys wait, at most one a tick.
void Beep();

// The speaker as at start-up (ResetConsole): none sounding, none
// counted, a speaker present, no requests waiting.  Tests pick the
// simulated clock: then no call sleeps, and every tone and beep is
// recorded in ToneLog (sound_requests.h).
void UseSimulatedToneClock(bool simulated);
