#include "console/pc/tone.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "console/host_link.h"
#include "console/pc/keyboard.h"
#include "console/run_error.h"

std::vector<ToneRecord> ToneLog;

namespace {

constexpr double SecondsPerTick = 1.0 / 18.2;

using Clock = std::chrono::steady_clock;
bool Simulated = false;
bool SpeakerPresent = true;
Clock::time_point ToneEnds{};
Clock::time_point LastBeep{};
uint64_t Started = 0;

// A host that never draws (none started) keeps no more than these.
constexpr size_t MostPendingSounds = 64;
std::vector<SoundRequest> PendingSounds;

void Request(SoundRequest sound) {
  if (PendingSounds.size() < MostPendingSounds) PendingSounds.push_back(sound);
}

// A bell, unless one rang less than a tick ago and limited says the
// bells are to be thinned out.
void RingBell(bool limited) {
  auto now = Clock::now();
  if (limited && now - LastBeep < std::chrono::duration<double>(SecondsPerTick))
    return;
  LastBeep = now;
  Request({0, 0});
}

}  // namespace

void UseSimulatedToneClock(bool simulated) {
  Simulated = simulated;
  SpeakerPresent = true;
  ToneEnds = {};
  LastBeep = {};
  Started = 0;
  ToneLog.clear();
  PendingSounds.clear();
}

void Tone(int frequency, double ticks, CodeLocation where) {
  if (frequency < 0 || (frequency >= 1 && frequency <= 36) ||
      frequency > 32767 || ticks < 0 || std::lround(ticks) >= 65536)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  if (Simulated) {
    if (ticks > 0) ++Started;
    ToneLog.push_back({frequency, ticks});
    return;
  }
  // The previous tone must finish first; the screen is drawn before the
  // program sleeps.  A key of a paste, or one with typed keys behind
  // it, does not wait: the keys go in at once, with no more tones than
  // fit in the time they take.
  if (ToneSounding() && (LastKeyPasted() || TypedKeyWaiting())) return;
  if (ToneSounding()) {
    DrawScreen();
    std::this_thread::sleep_until(ToneEnds);
    DoneWaiting();
  }
  if (ticks == 0) return;
  auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ticks * SecondsPerTick));
  // The tone starts now: the host sounds it as it brings the terminal up
  // to date.
  ++Started;
  Request(
      {frequency,
       std::chrono::duration_cast<std::chrono::milliseconds>(length).count()});
  // With no speaker to wait for, the tone is over as it starts.
  if (!SpeakerPresent) return;
  DrawScreen();
  ToneEnds = Clock::now() + length;
}

bool ToneSounding() { return !Simulated && Clock::now() < ToneEnds; }

uint64_t TonesStarted() { return Started; }

void UseSpeaker(bool present) {
  SpeakerPresent = present;
  if (!present) ToneEnds = {};
}

void WarningTone() {
  // The PC model runs one loop pass with the counter at 900 and derives
  // the second pitch with 0.785 in single precision: 706.500023 -> 707.
  for (int counter = 900; counter <= 900; counter += 900) {
    Tone(counter, 1);
    const float factor = 0.785f;
    const double exact = counter * static_cast<double>(factor);
    const int second = static_cast<int>(std::nearbyint(exact));
    Tone(second, 1);
  }
}

void Beep() {
  if (Simulated) {
    ToneLog.push_back({0, 0});
    return;
  }
  // Refused keys of a paste, or with typed keys behind them, ring the
  // bell once a tick at the most.
  RingBell(LastKeyPasted() || TypedKeyWaiting());
}

void FullBufferBeep() {
  if (Simulated) {
    ToneLog.push_back({0, 0});
    return;
  }
  RingBell(true);
}

std::vector<SoundRequest> TakeSoundRequests() {
  std::vector<SoundRequest> sounds;
  sounds.swap(PendingSounds);
  return sounds;
}
