/*
 * Adds a tutorial condition and its own profit statistics to the facility profit module, using the
 * zoo level records as its levels. When the condition is unmet at construction, it listens to two
 * tutorial events until the condition holds, then drops both subscriptions and announces a
 * suspension change.
 */
#include "buildings/modules/zoo_entrance_profit_building_module.h"

#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "app/records/game_state_properties.h"

namespace fernwake::buildings {

ZooEntranceProfitBuildingModule::ZooEntranceProfitBuildingModule(persistence::StorageDictionary storage,
                                                                 foundation::RoutineRunner& routineRunner,
                                                                 economy::GameState& gameState,
                                                                 economy::GameStats& gameStats,
                                                                 const foundation::IBaseTimeGroup& timeGroup,
                                                                 app::TutorialIntermediary& tutorialIntermediary)
    : FacilityProfitBuildingModule(std::move(storage), routineRunner, gameState, gameStats,
                                   Levels(gameState.Properties().AllZooLevelProperties()), timeGroup),
      _tutorialIntermediary(tutorialIntermediary) {
  // With the condition already met nothing is subscribed, so later tutorial events do not reach
  // this module.
  if (TutorialConditionMet()) return;
  _waitingForTutorial = true;
  _tutorialIntermediary.TutorialFinishedEvent.Subscribe({this, &ZooEntranceProfitBuildingModule::OnTutorialFinished});
  _tutorialIntermediary.TutorialManagerSetEvent.Subscribe(
      {this, &ZooEntranceProfitBuildingModule::OnTutorialStateChanged});
}

// Also covers destruction without a prior Release; the events would otherwise keep a pointer to a
// freed module.
ZooEntranceProfitBuildingModule::~ZooEntranceProfitBuildingModule() { StopWaitingForTutorial(); }

void ZooEntranceProfitBuildingModule::Release() {
  StopWaitingForTutorial();
  FacilityProfitBuildingModule::Release();
}

void ZooEntranceProfitBuildingModule::StopWaitingForTutorial() {
  // The flag pairs each subscription with one removal, as the destructor, Release and the met
  // condition may all come here.
  if (!_waitingForTutorial) return;
  _waitingForTutorial = false;
  _tutorialIntermediary.TutorialFinishedEvent.Unsubscribe(
      {this, &ZooEntranceProfitBuildingModule::OnTutorialFinished});
  _tutorialIntermediary.TutorialManagerSetEvent.Unsubscribe(
      {this, &ZooEntranceProfitBuildingModule::OnTutorialStateChanged});
}

void ZooEntranceProfitBuildingModule::OnTutorialStateChanged() {
  // An event alone is not enough: while the condition is unmet, both subscriptions stay.
  if (!TutorialConditionMet()) return;
  StopWaitingForTutorial();
  // Raised after unsubscribing, so a listener that triggers a tutorial event does not bring the
  // module back here.
  _suspensionChangedEvent.Raise();
}

bool ZooEntranceProfitBuildingModule::CollectProfit() {
  // Holds the result of the latest attempt only; a failed one after a success sets it back to
  // false.
  _hasCollectedProfit = TryCollectProfit();
  return _hasCollectedProfit;
}

// The collected amounts are not needed here; only whether the profit had reached its maximum is
// counted.
void ZooEntranceProfitBuildingModule::OnProfitCollected(const app::Currencies&, bool wasMaxed) {
  GameStats().Buildings().ZooEntranceProfitCollected(wasMaxed);
}

}  // namespace fernwake::buildings
