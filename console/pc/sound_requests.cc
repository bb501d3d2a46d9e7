#include "console/pc/sound_requests.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A host that never draws (none started) keeps no more than these.
constexpr size_t MostPendingSounds = 64;

// What is asked of the speaker and not yet sounded, in one place.
struct SoundRequestState {
  bool Simulated = false;
  Clock::time_point LastBell{};
  std::vector<SoundRequest> Pending;  // for the host's next frame
  std::vector<ToneRecord> Log;        // with the simulated clock
};
SoundRequestState SoundsAsked;

}  // namespace

void RequestSound(SoundRequest sound) {
  if (SoundsAsked.Pending.size() < MostPendingSounds)
    SoundsAsked.Pending.push_back(sound);
}

void RingBell(bool limited) {
  if (SoundsAsked.Simulated) {
    SoundsAsked.Log.push_back({0, 0});
    return;
  }
  auto now = Clock::now();
  if (limited && now - SoundsAsked.LastBell <
                     std::chrono::duration<double>(SecondsPerTick))
    return;
  SoundsAsked.LastBell = now;
  RequestSound({0, 0});
}

void FullBufferBeep() { RingBell(true); }

std::vector<SoundRequest> TakeSoundRequests() {
  std::vector<SoundRequest> sounds;
  sounds.swap(SoundsAsked.Pending);
  return sounds;
}

bool ToneClockSimulated() { return SoundsAsked.Simulated; }

void RecordTone(ToneRecord tone) { SoundsAsked.Log.push_back(tone); }

const std::vector<ToneRecord>& ToneLog() { return SoundsAsked.Log; }

void ClearToneLog() { SoundsAsked.Log.clear(); }

void ResetSoundRequests(bool simulated) {
  SoundsAsked = SoundRequestState{};
  SoundsAsked.Simulated = simulated;
}
