/*
 * Turns five island totals into the fills, labels and icon of three bars, and animates each bar on
 * its own. A change of any total takes a snapshot of all five, a static function computes a
 * CityBarState from it, and Apply passes that to the bar. The bar stores the targets, and one
 * routine eases the fills towards whatever the targets are at that frame. Tooltips run beside
 * this: opening one starts a timed close and raises an event through which the panel closes the
 * tooltips of the other bars.
 */
#include "views/hud/hud_progress_bars.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/loop/host.h"

namespace fernwake::views {

using foundation::Localization;

namespace {

// Both fills must be closer than this to their targets before the routine snaps them and ends.
constexpr float kFillTolerance = 0.001f;

// Never overshoots: from 0.2 towards 1 by 0.1 gives 0.3, while from 0.95 it returns exactly 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// a / b as a float; 0 when b is 0.
float Ratio(int32_t a, int32_t b) { return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); }

// "a/b" from two integers.
foundation::LocalizedString OutOf(int32_t a, int32_t b) {
  return Localization::Concat({Localization::Integer(a), Localization::Literal("/"), Localization::Integer(b)});
}

}  // namespace

// ---- one bar ----

void HUDProgressBar::Initialize(bool descriptionTooltip, bool valueTooltip) {
  if (_activeTooltipTweener) _activeTooltipTweener->StopAndReset(false);
  _activeTooltipTweener = nullptr;
  _enabledTooltipTweeners.clear();
  // Added before the description, so the value tooltip is the one the first tap opens when both
  // are enabled.
  if (valueTooltip && _valueTooltipTweener) _enabledTooltipTweeners.push_back(_valueTooltipTweener);
  // With the value tooltip the value shows there instead.
  if (_barValueLabel) _barValueLabel->gameObject().SetActive(!valueTooltip);
  if (descriptionTooltip && _descriptionTooltipTweener) _enabledTooltipTweeners.push_back(_descriptionTooltipTweener);
}

void HUDProgressBar::UpdateProgress(float progress, const foundation::LocalizedString& label, bool instant) {
  if (_backgroundBar) _backgroundBar->gameObject().SetActive(false);
  if (_barValueLabel) _barValueLabel->SetLocalizedString(label);
  if (_tooltipValueLabel) _tooltipValueLabel->SetLocalizedString(label);
  SetTargets(progress, 0, instant);
}

void HUDProgressBar::UpdateProgress(float progressOne, float progressTwo, const foundation::LocalizedString& label,
                                    bool instant) {
  if (_backgroundBar) _backgroundBar->gameObject().SetActive(true);
  if (_barValueLabel) _barValueLabel->SetLocalizedString(label);
  if (_tooltipValueLabel) _tooltipValueLabel->SetLocalizedString(label);
  SetTargets(progressOne, progressTwo, instant);
}

// The targets are stored before anything else because a running fill reads them every frame: a new
// value midway only redirects it, and no second routine starts. An inactive bar cannot animate, so
// it takes the targets at once.
void HUDProgressBar::SetTargets(float one, float two, bool instant) {
  _progressBarOneTarget = one;
  _progressBarTwoTarget = two;
  if (instant || !isActiveAndEnabled()) {
    StopFill();
    SetFillsToTargets();
    return;
  }
  if (IsFilling()) return;
  host::Routine routine = FillRoutine();
  // A copy is kept for IsFilling and StopFill, since the local one is moved away on the next line.
  _fillRoutine = routine;
  StartRoutine(std::move(routine));
}

void HUDProgressBar::SetFillsToTargets() {
  if (_foregroundBar) _foregroundBar->SetFillAmount(_progressBarOneTarget);
  if (_backgroundBar) _backgroundBar->SetFillAmount(_progressBarTwoTarget);
}

host::Routine HUDProgressBar::FillRoutine() {
  while (true) {
    co_yield host::EndOfFrame{};
    // An absent bar counts as already at its target, so it cannot keep the loop running.
    const float one = _foregroundBar ? _foregroundBar->fillAmount() : _progressBarOneTarget;
    const float two = _backgroundBar ? _backgroundBar->fillAmount() : _progressBarTwoTarget;
    if (std::fabs(one - _progressBarOneTarget) < kFillTolerance && std::fabs(two - _progressBarTwoTarget) < kFillTolerance) {
      SetFillsToTargets();
      // Forgotten on completion, so the next SetTargets starts a new routine.
      _fillRoutine.reset();
      co_return;
    }
    // Real time: the bars fill at the same pace whatever the game clock's scale.
    const float step = _fillTime > 0 ? host::Host::Get().clocks().unscaledDeltaTime / _fillTime : 1.0f;
    // With _fillTime 2 and a frame of 0.02 seconds the step is 0.01, so a full fill takes about
    // 100 frames. A _fillTime of 0 or less gives a step of 1, which covers the whole bar in one
    // frame.
    if (_foregroundBar) _foregroundBar->SetFillAmount(MoveTowards(one, _progressBarOneTarget, step));
    if (_backgroundBar) _backgroundBar->SetFillAmount(MoveTowards(two, _progressBarTwoTarget, step));
  }
}

// The index is worked out before CloseTooltip, which clears the active tooltip. With two enabled,
// the first tap opens index 0, the second closes it and opens 1, the third closes 1 and stops at
// index 2, and the fourth begins again at 0.
void HUDProgressBar::OnOpenNextTooltipClicked(bool instant) {
  size_t index = 0;
  if (_activeTooltipTweener) {
    const auto it = std::find(_enabledTooltipTweeners.begin(), _enabledTooltipTweeners.end(), _activeTooltipTweener);
    index = static_cast<size_t>(it - _enabledTooltipTweeners.begin()) + 1;
    CloseTooltip(instant);
  }
  // A tap after the last tooltip only closes it.
  if (index >= _enabledTooltipTweeners.size()) return;
  ui::tweening::Tweener* tooltip = _enabledTooltipTweeners[index].get();
  if (tooltip == nullptr) return;
  // It may still be playing its closing animation from an earlier tap.
  tooltip->StopIfPlaying();
  if (instant) {
    tooltip->Reset(true);
  } else {
    tooltip->Play();
  }
  _activeTooltipTweener = tooltip;
  StopClose();
  if (isActiveAndEnabled()) {
    host::Routine routine = CloseRoutine();
    _closeRoutine = routine;
    StartRoutine(std::move(routine));
  }
  // Raised last, when this bar's tooltip is already the active one; the panel answers by closing
  // those of the other bars.
  OnTooltipOpened.Raise(*this);
}

host::Routine HUDProgressBar::CloseRoutine() {
  co_yield host::RealSeconds{_closeTooltipDelay};
  // Must come before CloseTooltip, which calls StopClose: with the handle still set, the routine
  // would stop itself while it runs.
  _closeRoutine.reset();
  CloseTooltip(false);
}

void HUDProgressBar::CloseTooltip(bool instant) {
  ui::tweening::Tweener* tooltip = _activeTooltipTweener.get();
  if (tooltip == nullptr) return;
  const bool wasPlaying = tooltip->IsPlaying();
  // How far its opening got: all of it once it rests at its end.
  const float elapsed = wasPlaying && !tooltip->IsPlaybackReversed() ? tooltip->Time() : tooltip->AnimationTime();
  tooltip->StopIfPlaying();
  if (instant) {
    tooltip->Reset(false);
  } else {
    // The second argument is how far into the reversed animation to start. For an animation of 0.5
    // seconds closed 0.2 seconds into its opening, it is 0.3, so the tooltip turns back from where
    // it stands; a fully opened one starts at 0.
    tooltip->Play(true, std::clamp(tooltip->AnimationTime() - elapsed, 0.0f, tooltip->AnimationTime()));
  }
  _activeTooltipTweener = nullptr;
  StopClose();
}

void HUDProgressBar::StopFill() {
  if (_fillRoutine) StopRoutine(*_fillRoutine);
  _fillRoutine.reset();
}

void HUDProgressBar::StopClose() {
  if (_closeRoutine) StopRoutine(*_closeRoutine);
  _closeRoutine.reset();
}

void HUDProgressBar::OnEnable() {
  HUDRegionElement::OnEnable();
  // Both tooltips are reset, whether or not Initialize enabled them.
  for (ui::tweening::Tweener* tooltip : {_valueTooltipTweener.get(), _descriptionTooltipTweener.get()}) {
    if (tooltip != nullptr) tooltip->StopAndReset(false);
  }
}

void HUDProgressBar::OnDisable() {
  // The object's routines stop with it: forget them, and show the targets when it comes back.
  StopFill();
  StopClose();
  // Closed at once, and with no active tooltip left the next tap after the bar returns opens the
  // first one.
  CloseTooltip(true);
  SetFillsToTargets();
  HUDRegionElement::OnDisable();
}

// ---- the three bars ----

void HUDCityProgressBars::Initialize(const app::FeatureFlagProperties& featureFlags) {
  _useAlternativeCalculation = featureFlags.HudBarsAlternativeCalculation();
  if (_layoutElement) {
    _layoutElement->SetPreferredWidth(featureFlags.HudBarsCompactView() ? _compactWidth : _normalWidth);
  }
  // Dropped first, so a repeated Initialize does not leave a bar subscribed twice.
  _tooltipOpened.clear();
  for (HUDProgressBar* bar : {_happinessProgressBar.get(), _populationProgressBar.get(), _jobsProgressBar.get()}) {
    if (bar == nullptr) continue;
    // The compact view moves the value into a tooltip, whatever the tooltip flag says; that flag
    // governs the description only.
    bar->Initialize(featureFlags.HudBarsEnableTooltips(), featureFlags.HudBarsCompactView());
    _tooltipOpened.push_back(host::EventSubscription<HUDProgressBar&>::WhileAlive(
        *bar, bar->OnTooltipOpened, {this, &HUDCityProgressBars::OnBarTooltipOpened}));
  }
}

// CloseTooltip raises no event and does nothing on a bar without an open tooltip, so this cannot
// loop back.
void HUDCityProgressBars::OnBarTooltipOpened(HUDProgressBar& opened) {
  for (HUDProgressBar* bar : {_happinessProgressBar.get(), _populationProgressBar.get(), _jobsProgressBar.get()}) {
    if (bar != nullptr && bar != &opened) bar->CloseTooltip(false);
  }
}

CityStatistics HUDCityProgressBars::Statistics() const {
  return CityStatistics{Happiness(), Population(), Housing(), Employees(), Jobs()};
}

namespace {

// The shared scale of the three bars in the standard form, which keeps their lengths comparable.
// When all four are 0, Ratio yields an empty fill.
int32_t Largest(const CityStatistics& s) { return std::max({s.housing, s.jobs, s.happiness, s.population}); }

}  // namespace

// In the standard form the fill and the label use different divisors. Happiness 60, population 70,
// housing 80 and jobs 100 fill the bar to 60/100 = 0.6, while the label and icon use 60/80 = 0.75,
// which is Medium since only values below 0.75 are Low. Without housing the ratio counts as 1,
// also Medium.
CityBarState HUDCityProgressBars::Happiness(const CityStatistics& s, bool alternative) {
  CityBarState state;
  if (!alternative) {
    state.one = std::min(1.0f, Ratio(s.happiness, Largest(s)));
    const float r = s.housing == 0 ? 1.0f : std::max(0.0f, Ratio(s.happiness, s.housing));
    state.label = Localization::Percentage(r, 0);
    state.icon = r < 0.75f ? HappinessLevel::Low : r > 1.0f ? HappinessLevel::High : HappinessLevel::Medium;
    return state;
  }
  const float d = Ratio(s.happiness, std::max(s.housing, s.jobs));
  state.one = Clamp01(d);
  state.label = Localization::Format("{0} ({1})", {Localization::Integer(s.happiness), Localization::Percentage(state.one, 0)});
  // A ratio of exactly 1 is High here but Medium in the standard form. The totals above give
  // 60/100 = 0.6, so Low.
  state.icon = d < 0.75f ? HappinessLevel::Low : d >= 1.0f ? HappinessLevel::High : HappinessLevel::Medium;
  return state;
}

CityBarState HUDCityProgressBars::Population(const CityStatistics& s, bool alternative) {
  CityBarState state;
  if (!alternative) {
    state.one = Ratio(s.population, Largest(s));
    state.label = OutOf(s.population, s.housing);
    return state;
  }
  // Happiness is the capacity here: 60 with population 30 and housing 80 gives fills of 0.5 and 1
  // (clamped from 1.33) and the label 30/60. Below 1 both fills are 0, but two is still set, so
  // Apply keeps the two-bar form.
  const int32_t h = s.happiness;
  state.one = h >= 1 ? Clamp01(Ratio(s.population, h)) : 0.0f;
  state.two = h >= 1 ? Clamp01(Ratio(s.housing, h)) : 0.0f;
  state.label = OutOf(s.population, h);
  return state;
}

CityBarState HUDCityProgressBars::Jobs(const CityStatistics& s, bool alternative) {
  CityBarState state;
  if (!alternative) {
    state.one = Ratio(s.employees, Largest(s));
    state.label = OutOf(s.employees, s.jobs);
    return state;
  }
  // The scarcer of happiness and housing limits the workers: with 60 and 80 the divisor is 60, so
  // 45 employees and 100 jobs give fills of 0.75 and 1, and the label 45/60.
  const int32_t c = std::min(s.happiness, s.housing);
  state.one = c >= 1 ? Clamp01(Ratio(s.employees, c)) : 0.0f;
  state.two = c >= 1 ? Clamp01(Ratio(s.jobs, c)) : 0.0f;
  state.label = OutOf(s.employees, c);
  return state;
}

void HUDCityProgressBars::Apply(HUDProgressBar* bar, const CityBarState& state, bool instant) {
  if (bar == nullptr) return;
  // Tests whether a second fill is present, not its size; a second fill of 0 still shows the
  // background bar.
  if (state.two) {
    bar->UpdateProgress(state.one, *state.two, state.label, instant);
  } else {
    bar->UpdateProgress(state.one, state.label, instant);
  }
}

void HUDCityProgressBars::UpdateHappiness(bool instant) {
  const CityBarState state = Happiness(Statistics(), _useAlternativeCalculation);
  Apply(_happinessProgressBar.get(), state, instant);
  if (host::Image* image = _happinessImage.get(); image != nullptr && state.icon) {
    switch (*state.icon) {
      case HappinessLevel::Low: image->SetSprite(_happinessLowSprite); break;
      case HappinessLevel::Medium: image->SetSprite(_happinessMediumSprite); break;
      case HappinessLevel::High: image->SetSprite(_happinessHighSprite); break;
    }
  }
}

void HUDCityProgressBars::UpdatePopulation(bool instant) {
  Apply(_populationProgressBar.get(), Population(Statistics(), _useAlternativeCalculation), instant);
}

void HUDCityProgressBars::UpdateJobs(bool instant) {
  Apply(_jobsProgressBar.get(), Jobs(Statistics(), _useAlternativeCalculation), instant);
}

void HUDCityProgressBars::OnDestroy() {
  _tooltipOpened.clear();
  Behaviour::OnDestroy();
}

// ---- over the game state ----

void HUDGameStateCityProgressBars::Initialize(economy::GameState& gameState,
                                              const app::FeatureFlagProperties& featureFlags) {
  _gameState = &gameState;
  _gameLifetime = gameState.Lifetime();
  // Must precede the updates below, which read the calculation form it sets.
  HUDCityProgressBars::Initialize(featureFlags);
  _counterChanged.clear();
  for (economy::TrackedPropertyReadOnly<int32_t>* counter :
       {&gameState.GlobalEmployees(), &gameState.GlobalJobs(), &gameState.GlobalHousing(),
        &gameState.GlobalPopulation(), &gameState.GlobalHappiness()}) {
    _counterChanged.push_back(host::EventSubscription<const int32_t&, const int32_t&>::WhileAlive(
        gameState.Lifetime(), counter->ValueChangedEvent, {this, &HUDGameStateCityProgressBars::OnCounterChanged}));
  }
  // Instant, so the panel opens on the current totals instead of growing from empty.
  UpdateHappiness(true);
  UpdatePopulation(true);
  UpdateJobs(true);
}

// Every bar is refreshed whichever total changed, because they share divisors: a rise in jobs
// alone can rescale the happiness and population fills.
void HUDGameStateCityProgressBars::OnCounterChanged(const int32_t&, const int32_t&) {
  UpdatePopulation(false);
  UpdateHappiness(false);
  UpdateJobs(false);
}

// Like the four getters below, reads 0 once the game state is gone, so a late update does not
// touch a dead object.
int32_t HUDGameStateCityProgressBars::Happiness() const {
  return GameStateAlive() ? _gameState->GlobalHappiness().Value() : 0;
}
int32_t HUDGameStateCityProgressBars::Population() const {
  return GameStateAlive() ? _gameState->GlobalPopulation().Value() : 0;
}
int32_t HUDGameStateCityProgressBars::Housing() const {
  return GameStateAlive() ? _gameState->GlobalHousing().Value() : 0;
}
int32_t HUDGameStateCityProgressBars::Employees() const {
  return GameStateAlive() ? _gameState->GlobalEmployees().Value() : 0;
}
int32_t HUDGameStateCityProgressBars::Jobs() const {
  return GameStateAlive() ? _gameState->GlobalJobs().Value() : 0;
}

void HUDGameStateCityProgressBars::OnDestroy() {
  _counterChanged.clear();
  _gameState = nullptr;
  HUDCityProgressBars::OnDestroy();
}

}  // namespace fernwake::views
