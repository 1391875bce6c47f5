/*
 * Runs a coroutine that holds the countdown at its full length until the budget is ready, then
 * lowers it once per second and finally calls back.
 */
#include "views/economy/ad_countdown.h"

#include <utility>

namespace fernwake::views {

int32_t AdCountdown::SecondsLeft(const Budget& budget) const {
  // With a countdown of 5 and 2 seconds passed this gives 3.
  return budget ? budget->CountdownSeconds() - _secondsPassed : 0;
}

host::Routine AdCountdown::Run(const Budget& budget, const host::Ref<ui::buttons::WatchCountdownVideoButton>& button,
                               std::function<void()> done) {
  ui::buttons::WatchCountdownVideoButton* countdown = button.get();
  if (countdown != nullptr) countdown->UpdateButton(false);
  _secondsPassed = 0;
  if (countdown != nullptr) {
    countdown->StartProgressBarAnimation(SecondsLeft(budget));
    countdown->UpdateTimer(SecondsLeft(budget));
  }
  while (budget && !budget->IsReady()) co_yield host::NextFrame{};
  // Read anew on each pass, so dropping the budget during a wait ends the loop.
  while (budget && _secondsPassed < budget->CountdownSeconds()) {
    co_yield host::RealSeconds{1};
    ++_secondsPassed;
    if (countdown != nullptr) countdown->UpdateTimer(SecondsLeft(budget));
  }
  if (done) done();
}

}  // namespace fernwake::views
