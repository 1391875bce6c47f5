#pragma once
// The checkers the live events gate their steps with. Each takes the change delegate last, watches
// its signal only while enabled, and reports through UpdateConditionMet.

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "app/popups/popup_manager.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/tracked/tracked_property.h"
#include "events/conditions/condition_utility.h"
#include "events/ports/live_events.h"
#include "events/ports/requestable_assets.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "island/islands_manager.h"

namespace fernwake::events {

using ChangeDelegate = std::function<void()>;

// Met once the player has played the given number of days since a clean game. Waits on one timer
// that ends at first play + the days, instead of on a signal.
class DaysPlayedConditionChecker final : public ConditionUtilityBase {
 public:
  DaysPlayedConditionChecker(int32_t minDaysPlayed, economy::GameStats& gameStats, foundation::RoutineRunner* runner,
                             ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _minDaysPlayed(minDaysPlayed), _gameStats(gameStats), _runner(runner) {}
  bool Conditions() const override { return _gameStats.TotalDaysSinceCleanGame() >= _minDaysPlayed; }
  void Release() override { DropTimer(); }
  // The running timer, or none.
  const foundation::RoutineAction* Timer() const { return _timer.get(); }

 protected:
  void OnEnable() override { Check(); }
  void OnDisable() override { DropTimer(); }

 private:
  void Check();
  void DropTimer();

  int32_t _minDaysPlayed;
  economy::GameStats& _gameStats;
  foundation::RoutineRunner* _runner;
  std::unique_ptr<foundation::RoutineAction> _timer;
  // A completed timer, kept until the next one replaces it: it is not destroyed from inside itself.
  std::unique_ptr<foundation::RoutineAction> _finishedTimer;
};

// Met at the given player level or above.
class PlayerLevelConditionChecker final : public ConditionUtilityBase {
 public:
  PlayerLevelConditionChecker(int32_t minLevel, economy::GameState& gameState, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _minLevel(minLevel), _gameState(gameState) {}
  bool Conditions() const override { return _gameState.Level() >= _minLevel; }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelUp();

  int32_t _minLevel;
  economy::GameState& _gameState;
};

// Met while the initial tutorial is done and no tutorial runs; watches both ways.
class NoActiveTutorialConditionChecker final : public ConditionUtilityBase {
 public:
  NoActiveTutorialConditionChecker(app::TutorialIntermediary& tutorials, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _tutorials(tutorials) {}
  bool Conditions() const override { return _tutorials.InitialTutorialFinished() && !_tutorials.HasActiveTutorial(); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe(bool met);
  void OnSignal();

  app::TutorialIntermediary& _tutorials;
};

// Met while some expansion is still locked.
class UnlockableExpansionConditionChecker final : public ConditionUtilityBase {
 public:
  UnlockableExpansionConditionChecker(island::IslandsManager& islands, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _islands(islands) {}
  bool Conditions() const override;
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExpansionUnlocked();

  island::IslandsManager& _islands;
};

// Met while some island is still locked.
class UnlockableIslandConditionChecker final : public ConditionUtilityBase {
 public:
  UnlockableIslandConditionChecker(island::IslandsManager& islands, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _islands(islands) {}
  bool Conditions() const override;
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnIslandUnlocked();

  island::IslandsManager& _islands;
};

// Met when some plaza building of class T on any island is unlocked by the player's level.
template <class T>
class ZooEntrancePlazaBuildingUnlockedConditionChecker final : public ConditionUtilityBase {
 public:
  ZooEntrancePlazaBuildingUnlockedConditionChecker(economy::GameState& gameState, island::IslandsManager& islands,
                                                   ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _gameState(gameState), _islands(islands) {}
  bool Conditions() const override {
    for (const T* building : _islands.template FindAllBuildingsOfType<T>())
      if (building != nullptr && building->IsUnlocked()) return true;
    return false;
  }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override {
    const bool met = Conditions();
    if (!met) _gameState.LevelUpEvent.Subscribe(Handler());
    UpdateConditionMet(met);
  }
  void OnDisable() override { _gameState.LevelUpEvent.Unsubscribe(Handler()); }

 private:
  host::Delegate<void(int32_t, int32_t)> Handler() {
    return Guard<int32_t, int32_t>("PlazaUnlockedLevelUp", &ZooEntrancePlazaBuildingUnlockedConditionChecker::OnLevelUp);
  }
  void OnLevelUp() {
    if (!Conditions()) return;
    OnDisable();
    UpdateConditionMet(true);
  }

  economy::GameState& _gameState;
  island::IslandsManager& _islands;
};

// Met once the asset is downloaded; enabling asks for the download.
class RequestableAssetDownloadedConditionChecker final : public ConditionUtilityBase {
 public:
  RequestableAssetDownloadedConditionChecker(RequestableAsset& asset, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _asset(asset) {}
  bool Conditions() const override { return _asset.Downloaded(); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDownloaded();

  RequestableAsset& _asset;
};

// Met while the event's state passes the predicate; watches both ways.
class EventStateConditionChecker final : public ConditionUtilityBase {
 public:
  using StatePredicate = std::function<bool(EventState)>;
  EventStateConditionChecker(IEventBase& event, StatePredicate stateChecker, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _event(event), _stateChecker(std::move(stateChecker)) {}
  bool Conditions() const override { return _stateChecker && _stateChecker(_event.State()); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStateChanged();

  IEventBase& _event;
  StatePredicate _stateChecker;
};

// Met while no popup request of class T is open, active or queued; watches both ways.
template <class T>
class PopupClosedConditionChecker final : public ConditionUtilityBase {
 public:
  PopupClosedConditionChecker(app::PopupManager& popups, ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _popups(popups) {}
  bool Conditions() const override { return !_popups.template IsPopupRequested<T>(); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override {
    const bool met = Conditions();
    Subscribe(met);
    UpdateConditionMet(met);
  }
  void OnDisable() override {
    _popups.PopupOpenedEvent.Unsubscribe(OpenedHandler());
    _popups.PopupClosedEvent.Unsubscribe(ClosedHandler());
  }

 private:
  host::Delegate<void(app::PopupManager::RequestPtr)> OpenedHandler() {
    return Guard<app::PopupManager::RequestPtr>("PopupOpened", &PopupClosedConditionChecker::OnSignal);
  }
  host::Delegate<void(app::PopupManager::RequestPtr, bool)> ClosedHandler() {
    return Guard<app::PopupManager::RequestPtr, bool>("PopupClosed", &PopupClosedConditionChecker::OnSignal);
  }
  void Subscribe(bool met) {
    OnDisable();
    if (met)
      _popups.PopupOpenedEvent.Subscribe(OpenedHandler());
    else
      _popups.PopupClosedEvent.Subscribe(ClosedHandler());
  }
  void OnSignal() {
    const bool met = Conditions();
    if (met == ConditionsMet()) return;
    Subscribe(met);
    UpdateConditionMet(met);
  }

  app::PopupManager& _popups;
};

// Met when the predicate holds for the property; watches it until met.
template <class T>
class TrackedPropertyConditionChecker : public ConditionUtilityBase {
 public:
  using TrackedPropertyDelegate = std::function<bool(const economy::TrackedPropertyReadOnly<T>&)>;
  TrackedPropertyConditionChecker(economy::TrackedPropertyReadOnly<T>& property, TrackedPropertyDelegate predicate,
                                  ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)), _property(property), _predicate(std::move(predicate)) {}
  bool Conditions() const override { return _predicate && _predicate(_property); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override {
    const bool met = Conditions();
    if (!met) _property.ValueChangedEvent.Subscribe(Handler());
    UpdateConditionMet(met);
  }
  void OnDisable() override { _property.ValueChangedEvent.Unsubscribe(Handler()); }

 private:
  host::Delegate<void(const T&, const T&)> Handler() {
    return this->template Guard<const T&, const T&>("TrackedValueChanged", &TrackedPropertyConditionChecker::OnChanged);
  }
  void OnChanged() {
    const bool met = Conditions();
    if (met) OnDisable();
    UpdateConditionMet(met);
  }

  economy::TrackedPropertyReadOnly<T>& _property;
  TrackedPropertyDelegate _predicate;
};

// Met when the flag equals the required value.
class TrackedBoolPropertyConditionChecker final : public TrackedPropertyConditionChecker<bool> {
 public:
  TrackedBoolPropertyConditionChecker(economy::TrackedPropertyReadOnly<bool>& property, bool requiredCondition,
                                      ChangeDelegate changed)
      : TrackedPropertyConditionChecker<bool>(
            property,
            [requiredCondition](const economy::TrackedPropertyReadOnly<bool>& p) { return p.Value() == requiredCondition; },
            std::move(changed)) {}
};

// Met while the player has consumed no store product.
class NoIAPsConsumedConditionChecker final : public TrackedPropertyConditionChecker<int32_t> {
 public:
  NoIAPsConsumedConditionChecker(economy::GameStats& gameStats, ChangeDelegate changed)
      : TrackedPropertyConditionChecker<int32_t>(
            gameStats.IAP().NumberOfIAPsConsumed(),
            [](const economy::TrackedPropertyReadOnly<int32_t>& p) { return p.Value() == 0; }, std::move(changed)) {}
};

// Met once the game was started the given number of times.
class SessionsPlayedConditionChecker final : public TrackedPropertyConditionChecker<int32_t> {
 public:
  SessionsPlayedConditionChecker(int32_t minSessionsPlayed, economy::GameStats& gameStats, ChangeDelegate changed)
      : TrackedPropertyConditionChecker<int32_t>(
            gameStats.NumberOfTimesPlayed(),
            [minSessionsPlayed](const economy::TrackedPropertyReadOnly<int32_t>& p) {
              return p.Value() >= minSessionsPlayed;
            },
            std::move(changed)) {}
};

// Met once the initial tutorial is finished; without the flag it only looks when enabled.
class InitialTutorialFinishedConditionChecker final : public ConditionUtilityBase {
 public:
  InitialTutorialFinishedConditionChecker(app::TutorialIntermediary& tutorials, bool updateConditionUponTutorialFinish,
                                          ChangeDelegate changed)
      : ConditionUtilityBase(std::move(changed)),
        _tutorials(tutorials),
        _updateConditionUponTutorialFinish(updateConditionUponTutorialFinish) {}
  bool Conditions() const override { return _tutorials.InitialTutorialFinished(); }
  void Release() override { OnDisable(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTutorialFinished();

  app::TutorialIntermediary& _tutorials;
  bool _updateConditionUponTutorialFinish;
};

// Builds a checker of class T from the arguments before the change delegate, for AddCondition.
// Lvalue arguments are held by reference (the services outlive the owner's collections).
template <class T, class... Args>
ConditionUtilityConstructor MakeCondition(Args&&... args) {
  return [held = std::tuple<Args...>(std::forward<Args>(args)...)](
             ChangeDelegate changed) -> std::shared_ptr<ConditionUtilityBase> {
    return std::apply([&](auto&&... a) { return std::make_shared<T>(a..., std::move(changed)); }, held);
  };
}

}  // namespace fernwake::events
