/*
 * Tracks flyers from start to landing and turns their number into a single playing or idle state
 * for listeners. A landing moves a flyer from the list to the punch flag, and the end of the punch
 * clears that flag. Each of these steps drops dead handles and then compares the state with the
 * one last announced.
 */
#include "popups/hud/hud_currency_tween_helper.h"

#include <algorithm>

namespace fernwake::popups {

int32_t HUDCurrencyTweenHelper::FlyingCurrenciesPlaying() const {
  // Dead handles are skipped, not erased, so the count is right even before a cleanup. Two live
  // flyers and a running punch give 3.
  const auto inTheAir = std::count_if(_flyersInTheAir.begin(), _flyersInTheAir.end(),
                                      [](const host::Ref<ui::FlyingCurrency>& flyer) { return static_cast<bool>(flyer); });
  return static_cast<int32_t>(inTheAir) + (_punchCounted ? 1 : 0);
}

void HUDCurrencyTweenHelper::Initialize(ui::tweening::Tweener* activeTweener) {
  _activeTweener = activeTweener;
  _activeTweenerFinished.Reset();
  if (activeTweener != nullptr) {
    _activeTweenerFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *activeTweener, activeTweener->FinishedPlaying, {this, &HUDCurrencyTweenHelper::OnActiveTweenerFinished});
  }
  if (ui::CurrencyAnimationTarget* target = _animationTarget.get()) target->AddTarget(*this);
}

void HUDCurrencyTweenHelper::FlyingCurrencyStartedPlaying(ui::FlyingCurrency& flyingCurrency) {
  // Before the new flyer is added: if the old ones were all lost, their count must end and
  // OnFlyersLost run, which the newcomer would otherwise prevent.
  ForgetLostFlyers();
  _flyersInTheAir.emplace_back(&flyingCurrency);
  NotifyCount();
}

void HUDCurrencyTweenHelper::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency&,
                                                           bool animateHudElement) {
  if (!animateHudElement) {
    ForgetLostFlyers();
    return;
  }
  if (flyingCurrency != nullptr) {
    const auto it = std::find_if(_flyersInTheAir.begin(), _flyersInTheAir.end(),
                                 [&](const host::Ref<ui::FlyingCurrency>& f) { return f.get() == flyingCurrency; });
    if (it != _flyersInTheAir.end()) _flyersInTheAir.erase(it);
  }
  // The punch of an earlier landing is cut short: that flyer stops counting, this one takes its place.
  ui::tweening::Tweener* tween = _activeTweener.get();
  if (tween != nullptr) {
    tween->StopIfPlaying();
    tween->Play();
  }
  // Without a punch to wait for, a landing ends the flyer's count.
  _punchCounted = tween != nullptr && tween->IsPlaying();
  // The punch flag is already up to date, so dropping dead flyers cannot end the count while a
  // punch plays.
  ForgetLostFlyers();
  NotifyCount();
}

void HUDCurrencyTweenHelper::OnActiveTweenerFinished(ui::tweening::Tweener&) {
  _punchCounted = false;
  ForgetLostFlyers();
  NotifyCount();
}

void HUDCurrencyTweenHelper::ForgetLostFlyers() {
  const auto lost = std::erase_if(_flyersInTheAir, [](const host::Ref<ui::FlyingCurrency>& f) { return !f; });
  if (lost == 0) return;
  // Worked out before NotifyCount, which overwrites _toldPlaying.
  const bool endsTheCount = _toldPlaying && !FlyingCurrencyIsPlaying();
  NotifyCount();
  if (endsTheCount) OnFlyersLost();
}

void HUDCurrencyTweenHelper::NotifyCount() {
  const bool playing = FlyingCurrencyIsPlaying();
  if (playing == _toldPlaying) return;
  // Stored before the event, so a listener that calls back in does not cause the same state to be
  // raised twice.
  _toldPlaying = playing;
  FlyingCurrencyPlayingChangedEvent.Raise(playing);
}

void HUDCurrencyTweenHelper::OnFrame() {
  TweenHelper::OnFrame();
  if (!_flyersInTheAir.empty()) ForgetLostFlyers();
}

void HUDCurrencyTweenHelper::OnDestroy() {
  _activeTweenerFinished.Reset();
  _flyersInTheAir.clear();
  TweenHelper::OnDestroy();
}

}  // namespace fernwake::popups
