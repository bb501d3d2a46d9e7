#include "console/pc/tone.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "console/host.h"
#include "console/pc/keyboard.h"
#include "console/pc/sound_requests.h"
#include "console/run_error.h"

namespace {

using Clock = std::chrono::steady_clock;

// The speaker's tones, in one place; the requests and the bells are
// sound_requests.cc's.
struct SpeakerState {
  bool Present = true;
  Clock::time_point ToneEnds{};
  uint64_t Started = 0;
};
SpeakerState ToneTimes;

}  // namespace

void UseSimulatedToneClock(bool simulated) {
  ToneTimes = SpeakerState{};
  ResetSoundRequests(simulated);
}

void Tone(int frequency, double ticks, CodeLocation where) {
  if (frequency < 0 || (frequency >= 1 && frequency <= 36) ||
      frequency > 32767 || ticks < 0 || std::lround(ticks) >= 65536)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  if (ToneClockSimulated()) {
    if (ticks > 0) ++ToneTimes.Started;
    RecordTone({frequency, ticks});
    return;
  }
  // The previous tone must finish first; the screen is drawn before the
  // program sleeps.  A key of a paste, or one with typed keys behind
  // it, does not wait: the keys go in at once, with no more tones than
  // fit in the time they take.
  if (ToneSounding() && (LastKeyPasted() || TypedKeyWaiting())) return;
  if (ToneSounding()) {
    ActiveHost().Draw();
    std::this_thread::sleep_until(ToneTimes.ToneEnds);
    ActiveHost().DoneWaiting();
  }
  if (ticks == 0) return;
  auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(ticks * SecondsPerTick));
  // The tone starts now: the host sounds it as it brings the terminal up
  // to date.
  ++ToneTimes.Started;
  RequestSound(
      {frequency,
       std::chrono::duration_cast<std::chrono::milliseconds>(length).count()});
  // With no speaker to wait for, the tone is over as it starts.
  if (!ToneTimes.Present) return;
  ActiveHost().Draw();
  ToneTimes.ToneEnds = Clock::now() + length;
}

bool ToneSounding() {
  return !ToneClockSimulated() && Clock::now() < ToneTimes.ToneEnds;
}

uint64_t TonesStarted() { return ToneTimes.Started; }

void UseSpeaker(bool present) {
  ToneTimes.Present = present;
  if (!present) ToneTimes.ToneEnds = {};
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
  if (ToneClockSimulated()) {
    RingBell(false);
    return;
  }
  // Refused keys of a paste, or with typed keys behind them, ring the
  // bell once a tick at the most.
  RingBell(LastKeyPasted() || TypedKeyWaiting());
}
