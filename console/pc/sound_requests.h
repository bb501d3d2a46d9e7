// What the PC speaker is asked to sound, kept until the host carries it
// out when it next draws (host.h), and the bell of a refused key.
#pragma once

#include <vector>

// The PC clock's tick, the unit of tones and of the bells' spacing.
inline constexpr double SecondsPerTick = 1.0 / 18.2;

// A tone of Milliseconds, or the bell (Frequency 0) of a refused key.
struct SoundRequest {
  int Frequency;
  long Milliseconds;
};

struct ToneRecord {
  int Frequency;  // 0 for a bell
  double Ticks;
};

// Keeps a request for the host's next frame; a host that never draws
// (none started) is kept no more than a few.
void RequestSound(SoundRequest sound);

// The bell, unless limited and one rang less than a tick ago.
void RingBell(bool limited);

// The bell for a key the keyboard buffer had no room for, as the PC's
// full buffer beeped: at most one a tick, however many are dropped.
void FullBufferBeep();

// The requests not yet sounded, oldest first; the host takes them.
std::vector<SoundRequest> TakeSoundRequests();

// With the simulated clock (tone.h) nothing is requested: every tone and
// bell is recorded in ToneLog instead.
bool ToneClockSimulated();
void RecordTone(ToneRecord tone);
const std::vector<ToneRecord>& ToneLog();
void ClearToneLog();

// No requests and an empty log, on the simulated clock or the real one
// (UseSimulatedToneClock).
void ResetSoundRequests(bool simulated);
