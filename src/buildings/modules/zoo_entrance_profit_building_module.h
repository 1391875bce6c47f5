#pragma once
// The park entrance's profit: the zoo level records of the game state are its levels and the zoo
// level is its level, on the entrance's own clock and without power. Taps on the entrance go on to
// its popup; it is collected only through its icons (CollectProfit). Until the initial tutorial
// ends it holds the entrance suspended, so the entrance's clock stands still and nothing is
// earned; the entrance is never moved.

#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/facility_profit_building_module.h"
#include "host/core/event.h"

namespace fernwake::buildings {

class ZooEntranceProfitBuildingModule final : public FacilityProfitBuildingModule,
                                              public island::IBuildingSuspensionModule {
 public:
  // The game state's zoo level records are the levels; everything given must outlive the module.
  ZooEntranceProfitBuildingModule(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                                  economy::GameState& gameState, economy::GameStats& gameStats,
                                  const foundation::IBaseTimeGroup& timeGroup,
                                  app::TutorialIntermediary& tutorialIntermediary);
  ~ZooEntranceProfitBuildingModule() override;

  // The icons' collection; its result is kept as HasCollectedProfit.
  bool CollectProfit();
  bool HasCollectedProfit() const { return _hasCollectedProfit; }
  bool TutorialConditionMet() const { return _tutorialIntermediary.InitialTutorialFinished(); }

  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  bool OnPressed() override { return false; }

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  bool IsSuspended() const override { return !TutorialConditionMet(); }
  bool CanMoveBuilding() const override { return false; }

  // Also stops waiting for the tutorial.
  void Release() override;

 protected:
  // Only the entrance statistic, with whether the timer was full.
  void OnProfitCollected(const app::Currencies& profit, bool wasMaxed) override;

 private:
  void OnTutorialStateChanged();
  void OnTutorialFinished(foundation::TutorialType) { OnTutorialStateChanged(); }
  void StopWaitingForTutorial();

  app::TutorialIntermediary& _tutorialIntermediary;
  bool _waitingForTutorial = false;
  bool _hasCollectedProfit = false;
  host::Event<> _suspensionChangedEvent;
};

}  // namespace fernwake::buildings
