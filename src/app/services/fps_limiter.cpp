/*
 * Keeps one set of requesters and two rates for the whole process, created on first use. The host
 * is told a rate when that state is created, on each push, and on a pop that finds no requester
 * left. The rate setters only store their number, which the host gets at the next such moment.
 */
#include "app/services/fps_limiter.h"

#include <optional>

#include "host/loop/host.h"

namespace fernwake::app {

namespace {

struct LimiterState {
  std::set<FPSLimitRequestSource> unlimitedFPSRequesters;
  int limitedFPS = FPSLimiter::LimitedFPSDefault;
  int unlimitedFPS = FPSLimiter::UnlimitedFPSDefault;
};

std::optional<LimiterState>& Slot() {
  static std::optional<LimiterState> state;
  return state;
}

LimiterState& State() {
  std::optional<LimiterState>& state = Slot();
  // Also true again after ResetForTesting has emptied the slot, so the default limited rate is
  // applied anew.
  if (!state) {
    state.emplace();
    host::Host::Get().SetTargetFrameRate(state->limitedFPS);
  }
  return *state;
}

}  // namespace

int FPSLimiter::LimitedFPS() { return State().limitedFPS; }
void FPSLimiter::SetLimitedFPS(int fps) { State().limitedFPS = fps; }
int FPSLimiter::UnlimitedFPS() { return State().unlimitedFPS; }
void FPSLimiter::SetUnlimitedFPS(int fps) { State().unlimitedFPS = fps; }

void FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource requester) {
  LimiterState& s = State();
  // Being a set, it does not count: one pop cancels any number of pushes by the same requester.
  s.unlimitedFPSRequesters.insert(requester);
  host::Host::Get().SetTargetFrameRate(s.unlimitedFPS);
}

void FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource requester) {
  LimiterState& s = State();
  s.unlimitedFPSRequesters.erase(requester);
  // With the defaults, when BasePopup and CameraOperator both ask, popping one leaves 60 in force
  // and popping the other brings back 30.
  if (s.unlimitedFPSRequesters.empty()) host::Host::Get().SetTargetFrameRate(s.limitedFPS);
}

void FPSLimiter::ResetForTesting() { Slot().reset(); }

}  // namespace fernwake::app
