#include "console/pc/tone.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "console/host.h"
#include "console/pc/keyboard.h"
#include "console/run_error.h"

namespace {

constexpr double SecondsPerTick = 1.0 / 18.2;

using Clock = std::chrono::steady_clock;

// A host that never draws (none started) keeps no more than these.
constexpr size_t MostPendingSounds = 64;

// Everything the speaker knows, in one place.
struct SpeakerState {
  bool Simulated = false;
  bool Present = true;
  Clock::time_point ToneEnds{};
  Clock::time_point LastBeep{};
  uint64_t Started = 0;
  std::vector<SoundRequest> Pending;  // for the host's next frame
  std::vector<ToneRecord> Log;        // with the simulated clock
};
SpeakerState Speaker;

void Request(SoundRequest sound) {
  if (Speaker.Pending.size() < MostPendingSounds)
    Speaker.Pending.push_back(sound);
}

// A bell, unless one rang less than a tick ago and limited says the
// bells are to be thinned out.
void RingBell(bool limited) {
  auto now = Clock::now();
  if (limited &&
      now - Speaker.LastBeep < std::chrono::duration<double>(SecondsPerTick))
    return;
  Speaker.LastBeep = now;
  Request({0, 0});
}

}  // namespace

void ResetSpeaker() { Speaker = SpeakerState{}; }

void UseSimulatedToneClock(bool simulated) {
  ResetSpeaker();
  Speaker.Simulated = simulated;
}

const std::vector<ToneRecord>& ToneLog() { return Speaker.Log; }

void ClearToneLog() { Speaker.Log.clear(); }

void Tone(int frequency, double ticks, CodeLocation where) {
  if (frequency < 0 || (frequency >= 1 && frequency <= 36) ||
      frequency > 32767 || ticks < 0 || std::lround(ticks) >= 65536)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  if (Speaker.Simulated) {
    if (ticks > 0) ++Speaker.Started;
    Speaker.Log.push_back({frequency, ticks});
    return;
  }
  // The previous tone must finish first; the screen is drawn before the
  // program sleeps.  A key of a paste, or one with typed keys behind
  // it, does not wait: the keys go in at once, with no more tones than
  // fit in the time they take.
  if (ToneSounding() && (LastKeyPasted() || TypedKeyWaiting())) return;
  if (ToneSounding()) {
    ActiveHost().Draw();
    std::this_thread::sleep_until(Speaker.ToneEnds);
    ActiveHost().DoneWaiting();
  }
  if (ticks == 0) return;
  auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ticks * SecondsPerTick));
  // The tone starts now: the host sounds it as it brings the terminal up
  // to date.
  ++Speaker.Started;
  Request(
      {frequency,
       std::chrono::duration_cast<std::chrono::milliseconds>(length).count()});
  // With no speaker to wait for, the tone is over as it starts.
  if (!Speaker.Present) return;
  ActiveHost().Draw();
  Speaker.ToneEnds = Clock::now() + length;
}

bool ToneSounding() {
  return !Speaker.Simulated && Clock::now() < Speaker.ToneEnds;
}

uint64_t TonesStarted() { return Speaker.Started; }

void UseSpeaker(bool present) {
  Speaker.Present = present;
  if (!present) Speaker.ToneEnds = {};
}

void WarningTone() {
  // The second pitch is 900 times 0.785 in single precision, as the PC
  // model derived it: 706.500023, which rounds to 707.
  constexpr int first = 900;
  const float factor = 0.785f;
  const double exact = first * static_cast<double>(factor);
  const int second = static_cast<int>(std::nearbyint(exact));
  Tone(first, 1);
  Tone(second, 1);
}

void Beep() {
  if (Speaker.Simulated) {
    Speaker.Log.push_back({0, 0});
    return;
  }
  // Refused keys of a paste, or with typed keys behind them, ring the
  // bell once a tick at the most.
  RingBell(LastKeyPasted() || TypedKeyWaiting());
}

void FullBufferBeep() {
  if (Speaker.Simulated) {
    Speaker.Log.push_back({0, 0});
    return;
  }
  RingBell(true);
}

std::vector<SoundRequest> TakeSoundRequests() {
  std::vector<SoundRequest> sounds;
  sounds.swap(Speaker.Pending);
  return sounds;
}
