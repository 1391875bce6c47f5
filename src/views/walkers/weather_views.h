#pragma once
// The island's weather on its view. WeatherManagerView picks the next state by weight, draws its
// duration and hands it to the island's WeatherManager; each WeatherStateView fades its parts in
// when its state starts and out when it ends, and stays until the last particle of its parts is
// gone. A state entered during its fade (a new island view for a running state) starts its parts
// as far into the fade as the state has run. The fades are routines of the state views: they stop
// when their view is disabled or destroyed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/weighted_list.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/fx/particle_system.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "ui/tweening/tweener.h"
#include "walkers/weather/weather_manager.h"

namespace fernwake::views {

// Set with the view.
struct WeatherStateComponentViewParts {
  host::Ref<ui::tweening::Tweener> fadeTweener;
  // The part's own animation while it shows; may be absent.
  host::Ref<ui::tweening::Tweener> loopTweener;
  host::Ref<host::ParticleSystem> particles;
};

class WeatherStateComponentView : public host::Behaviour {
 public:
  explicit WeatherStateComponentView(WeatherStateComponentViewParts parts = {}) : _parts(parts) {}

  // The fade's length in seconds (0 without a fade tweener).
  float AnimationTime() const;
  // No particle system, or none of its particles alive.
  bool CanHide() const;
  // From the start, `offset` seconds into the fade (clamped to it).
  void FadeIn(float offset);
  void FadeOut(float offset);
  void Show();
  void Hide();

 private:
  WeatherStateComponentViewParts _parts;
};

struct WeatherStateViewSettings {
  std::vector<host::Ref<WeatherStateComponentView>> parts;
  float minDuration = 60;
  float maxDuration = 120;
  float weight = 1;
};

class WeatherStateView : public host::Behaviour {
 public:
  explicit WeatherStateView(WeatherStateViewSettings settings = {}) : _settings(std::move(settings)) {}

  // The timing outlives the view. Hides the state at once.
  void Initialize(const foundation::Timing& timing);
  float Weight() const { return _settings.weight; }
  // Between the minimum and the maximum, both included.
  float GetDuration() const;
  double LongestFadeDuration() const { return _longestFadeDuration; }
  const std::vector<host::Ref<WeatherStateComponentView>>& Parts() const { return _settings.parts; }
  // Whether a fade runs.
  bool IsFading() const;

  void EnterWithFade(double startTime);
  void ExitWithFade();
  void EnterImmediately();
  void ExitImmediately();

 private:
  void StopFades();
  host::Routine EnterRoutine(double startTime);
  host::Routine ExitRoutine();

  WeatherStateViewSettings _settings;
  const foundation::Timing* _timing = nullptr;
  double _longestFadeDuration = 0;
  std::optional<host::Routine> _enterRoutine;
  std::optional<host::Routine> _exitRoutine;
};

class WeatherManagerView : public host::Behaviour {
 public:
  explicit WeatherManagerView(std::vector<host::Ref<WeatherStateView>> states = {}) : _states(std::move(states)) {}

  // The manager and the timing outlive the view, or go with the island view that holds it.
  void Initialize(walkers::WeatherManager& weatherManager, const foundation::Timing& timing);

  const std::vector<host::Ref<WeatherStateView>>& States() const { return _states; }
  // None while no state shows.
  WeatherStateView* CurrentState() const { return _currentStateView.get(); }

 protected:
  void OnDestroy() override;

 private:
  void OnEnabledChanged(bool enabled);
  void OnStateChanged(int32_t index);
  void OnStateExpired();
  void ChooseNextState();

  std::vector<host::Ref<WeatherStateView>> _states;
  walkers::WeatherManager* _weatherManager = nullptr;
  const foundation::Timing* _timing = nullptr;
  foundation::WeightedList<int32_t> _weightedStates;
  host::Ref<WeatherStateView> _currentStateView;
  host::EventSubscription<bool> _enabledSubscription;
  host::EventSubscription<int32_t> _changedSubscription;
  host::EventSubscription<> _expiredSubscription;
};

namespace WeatherViewTemplates {
// The name an island setup gives its stand-in weather.
inline constexpr const char* StandInName = "IslandWeather";
// The weather view template of the name; none (logged) for a name this build has not.
const host::Template<WeatherManagerView>* Find(const std::string& name);
}  // namespace WeatherViewTemplates

}  // namespace fernwake::views
