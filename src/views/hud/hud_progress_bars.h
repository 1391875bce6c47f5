#pragma once
// The HUD's statistics bars: HUDProgressBar shows one or two overlaid fills with a value label,
// eases its fills towards new targets on real time, and opens its value and description tooltips
// in turn when tapped, each closing itself after a delay. HUDCityProgressBars puts three of them
// together (happiness, population, jobs); HUDGameStateCityProgressBars follows the game state's
// island totals. The HUD view does not show this panel.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/records/feature_flag_properties.h"
#include "economy/state/game_state.h"
#include "foundation/text/localized_string.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "popups/hud/hud_region_element.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

class HUDProgressBar : public popups::HUDRegionElement {
 public:
  // Authored; each may be absent.
  host::Ref<ui::VRNText> _barValueLabel;
  host::Ref<ui::VRNText> _tooltipValueLabel;
  host::Ref<host::Image> _foregroundBar;
  host::Ref<host::Image> _backgroundBar;
  // Seconds for a full fill.
  float _fillTime = 1;
  host::Ref<ui::tweening::Tweener> _descriptionTooltipTweener;
  host::Ref<ui::tweening::Tweener> _valueTooltipTweener;
  // Seconds of real time before an open tooltip closes itself.
  float _closeTooltipDelay = 10;

  void Initialize(bool descriptionTooltip, bool valueTooltip);
  void UpdateProgress(float progress, const foundation::LocalizedString& label, bool instant);
  void UpdateProgress(float progressOne, float progressTwo, const foundation::LocalizedString& label, bool instant);

  // Bound to tapping the bar: the next enabled tooltip, none after the last.
  void OnOpenNextTooltipClicked(bool instant);
  void CloseTooltip(bool instant);

  float ProgressBarOneTarget() const { return _progressBarOneTarget; }
  float ProgressBarTwoTarget() const { return _progressBarTwoTarget; }
  const ui::tweening::Tweener* ActiveTooltip() const { return _activeTooltipTweener.get(); }
  bool IsFilling() const { return _fillRoutine && IsRunningRoutine(*_fillRoutine); }

  host::Event<HUDProgressBar&> OnTooltipOpened;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTargets(float one, float two, bool instant);
  void SetFillsToTargets();
  host::Routine FillRoutine();
  host::Routine CloseRoutine();
  void StopFill();
  void StopClose();

  float _progressBarOneTarget = 0;
  float _progressBarTwoTarget = 0;
  std::optional<host::Routine> _fillRoutine;
  std::optional<host::Routine> _closeRoutine;
  std::vector<host::Ref<ui::tweening::Tweener>> _enabledTooltipTweeners;
  host::Ref<ui::tweening::Tweener> _activeTooltipTweener;
};

// What the happiness icon shows.
enum class HappinessLevel { Low, Medium, High };

// One bar's fills, label and (for happiness) icon, from the five island totals.
struct CityBarState {
  float one = 0;
  // Set for the two-bar forms.
  std::optional<float> two;
  foundation::LocalizedString label;
  std::optional<HappinessLevel> icon;
};

struct CityStatistics {
  int32_t happiness = 0;
  int32_t population = 0;
  int32_t housing = 0;
  int32_t employees = 0;
  int32_t jobs = 0;
};

class HUDCityProgressBars : public host::Behaviour {
 public:
  // Authored.
  host::Ref<HUDProgressBar> _happinessProgressBar;
  host::Ref<HUDProgressBar> _populationProgressBar;
  host::Ref<HUDProgressBar> _jobsProgressBar;
  host::Ref<host::LayoutElement> _layoutElement;
  float _normalWidth = 200;
  float _compactWidth = 150;
  host::Ref<host::Image> _happinessImage;
  std::shared_ptr<host::Sprite> _happinessLowSprite;
  std::shared_ptr<host::Sprite> _happinessMediumSprite;
  std::shared_ptr<host::Sprite> _happinessHighSprite;
  bool _useAlternativeCalculation = false;

  void Initialize(const app::FeatureFlagProperties& featureFlags);
  void UpdateHappiness(bool instant);
  void UpdatePopulation(bool instant);
  void UpdateJobs(bool instant);

  // The two forms of each bar. The alternative happiness divides by the larger of housing and jobs:
  // with both 0 its quotient is 0, so no fill or label is NaN.
  static CityBarState Happiness(const CityStatistics& statistics, bool alternative);
  static CityBarState Population(const CityStatistics& statistics, bool alternative);
  static CityBarState Jobs(const CityStatistics& statistics, bool alternative);

 protected:
  virtual int32_t Happiness() const = 0;
  virtual int32_t Population() const = 0;
  virtual int32_t Housing() const = 0;
  virtual int32_t Employees() const = 0;
  virtual int32_t Jobs() const = 0;

  void OnDestroy() override;

 private:
  CityStatistics Statistics() const;
  void Apply(HUDProgressBar* bar, const CityBarState& state, bool instant);
  void OnBarTooltipOpened(HUDProgressBar& bar);

  std::vector<host::EventSubscription<HUDProgressBar&>> _tooltipOpened;
};

class HUDGameStateCityProgressBars final : public HUDCityProgressBars {
 public:
  // The game state must outlive the panel's subscriptions (they go when it is destroyed).
  void Initialize(economy::GameState& gameState, const app::FeatureFlagProperties& featureFlags);

 protected:
  int32_t Happiness() const override;
  int32_t Population() const override;
  int32_t Housing() const override;
  int32_t Employees() const override;
  int32_t Jobs() const override;

  void OnDestroy() override;

 private:
  void OnCounterChanged(const int32_t& oldValue, const int32_t& newValue);
  bool GameStateAlive() const { return _gameState != nullptr && !_gameLifetime.expired(); }

  economy::GameState* _gameState = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  std::vector<host::EventSubscription<const int32_t&, const int32_t&>> _counterChanged;
};

}  // namespace fernwake::views
