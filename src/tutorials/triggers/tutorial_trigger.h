#pragma once
// The game events that ask the tutorial manager to look for a tutorial that can begin now. Each
// trigger watches one kind of event while it is enabled; the manager switches them all off while
// a tutorial runs and back on when it ends. Enable and Disable act only on a change, so a trigger
// is never subscribed twice. Which tutorial starts is each tutorial's own CanBegin, in the
// manager's priority order.
//
// An event's raise walks the handler list it found, so a trigger switched off by a tutorial that
// another handler of the same event started still hears that raise: a disabled trigger then asks
// for nothing. Main thread only.

#include <vector>

#include "app/currency/currency.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/event_query.h"
#include "host/core/event_subscription.h"
#include "island/ports/island_tiles.h"

namespace fernwake::habitats {
class BreedingManager;
}  // namespace fernwake::habitats

namespace fernwake::island {
class IslandsManager;
}  // namespace fernwake::island

namespace fernwake::tutorials {

class DialogManager;
class IEventDirector;
class TutorialManager;

// Each kind calls Disable in its own destructor, while its DisableImpl can still run.
class TutorialTrigger {
 public:
  // The manager must outlive the trigger.
  explicit TutorialTrigger(TutorialManager& tutorialManager) : _tutorialManager(tutorialManager) {}
  virtual ~TutorialTrigger() = default;
  TutorialTrigger(const TutorialTrigger&) = delete;
  TutorialTrigger& operator=(const TutorialTrigger&) = delete;

  void Enable();
  void Disable();
  bool IsEnabled() const { return _enabled; }

 protected:
  virtual bool CanStart() const = 0;
  virtual void EnableImpl() = 0;
  virtual void DisableImpl() = 0;

  // Asks the manager for a tutorial when enabled and CanStart.
  void TryStartTutorial();
  void TryStartTutorial(foundation::TutorialType type);

  TutorialManager& _tutorialManager;

 private:
  bool _enabled = false;
};

// A dialog changes, updates or finishes.
class DialogTutorialTrigger final : public TutorialTrigger {
 public:
  DialogTutorialTrigger(TutorialManager& tutorialManager, DialogManager& dialogManager);
  ~DialogTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override { return true; }
  void EnableImpl() override;
  void DisableImpl() override;

 private:
  void OnDialogEvent() { TryStartTutorial(); }
  DialogManager& _dialogManager;
  host::EventSubscription<> _changed, _updated, _finished;
};

// A level-up is shown to the player.
class LevelUpTutorialTrigger final : public TutorialTrigger {
 public:
  LevelUpTutorialTrigger(TutorialManager& tutorialManager, economy::GameState& gameState);
  ~LevelUpTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override { return true; }
  void EnableImpl() override;
  void DisableImpl() override { _levelledUp.Reset(); }

 private:
  void OnVisuallyLevelledUp(int32_t) { TryStartTutorial(); }
  economy::GameState& _gameState;
  host::EventSubscription<int32_t> _levelledUp;
};

// A breeding slot changes state.
class BreedingTutorialTrigger final : public TutorialTrigger {
 public:
  BreedingTutorialTrigger(TutorialManager& tutorialManager, habitats::BreedingManager& breedingManager);
  ~BreedingTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override { return true; }
  void EnableImpl() override;
  void DisableImpl() override { _updated.Reset(); }

 private:
  void OnBreedingStateUpdated() { TryStartTutorial(); }
  habitats::BreedingManager& _breedingManager;
  host::EventSubscription<> _updated;
};

// The balance changes.
class BalanceChangedTutorialTrigger final : public TutorialTrigger {
 public:
  BalanceChangedTutorialTrigger(TutorialManager& tutorialManager, economy::GameState& gameState);
  ~BalanceChangedTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override { return true; }
  void EnableImpl() override;
  void DisableImpl() override { _balanceChanged.Reset(); }

 private:
  using BalanceSubscription =
      host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>;
  void OnBalanceChanged(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
    TryStartTutorial();
  }
  economy::GameState& _gameState;
  BalanceSubscription _balanceChanged;
};

// The waiting profit of any habitat changes. While enabled it follows every habitat on all islands:
// those there when it was enabled and those added since; a removed one is let go.
class HabitatProfitTutorialTrigger final : public TutorialTrigger {
 public:
  HabitatProfitTutorialTrigger(TutorialManager& tutorialManager, island::IslandsManager& islandsManager);
  ~HabitatProfitTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override { return true; }
  void EnableImpl() override;
  void DisableImpl() override;

 private:
  void OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId);
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId);
  void OnAvailableProfitChanged() { TryStartTutorial(); }
  host::Event<>::Handler ProfitHandler() { return {this, &HabitatProfitTutorialTrigger::OnAvailableProfitChanged}; }

  island::IslandsManager& _islandsManager;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _added, _removed;
};

// An event is added while an active event of the kind runs.
template <foundation::EventType Kind>
class EventTutorialTrigger final : public TutorialTrigger {
 public:
  EventTutorialTrigger(TutorialManager& tutorialManager, IEventDirector& eventDirector);
  ~EventTutorialTrigger() override { Disable(); }

 protected:
  bool CanStart() const override;
  void EnableImpl() override;
  void DisableImpl() override { _added.Reset(); }

 private:
  void OnEventAdded(foundation::EventBase&) { TryStartTutorial(); }
  IEventDirector& _eventDirector;
  host::EventSubscription<foundation::EventBase&> _added;
};

extern template class EventTutorialTrigger<foundation::EventType::ZovUzid>;
extern template class EventTutorialTrigger<foundation::EventType::ZuderAdazuv>;

}  // namespace fernwake::tutorials
