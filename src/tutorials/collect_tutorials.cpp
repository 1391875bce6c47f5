/*
 * Runs two tutorials that wait until the profit of one building has been collected. Both take the
 * building record from the story quest that names their sequence, hold a building with that record
 * and listen to its profit changes; no stacks left counts as collected. The food run then
 * finishes, while the appeal run moves to a closing dialog that a continue ends. A collection
 * already counted in the game stats finishes either run at Begin. When the island changes or the
 * held building is removed, the run goes on with another matching building or stops.
 */
#include "tutorials/collect_tutorials.h"

#include <string>

#include "economy/stats/game_stats.h"
#include "host/core/log.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

const app::TARNBuildingProperties* FindTriggerBuildingProperties(const quests::StoryChaptersManager& story,
                                                                 foundation::TutorialSequenceType sequence) {
  // Every match overwrites the last: the latest task naming the sequence wins.
  const app::TARNBuildingProperties* found = nullptr;
  for (const auto& chapter : story.StoryChapters()) {
    for (const auto& task : chapter->Tasks()) {
      if (const auto* quest = task->GetQuestWithTutorialTrigger(sequence)) found = quest->BuildingProperties();
    }
  }
  return found;
}

// ---- CollectFirstFoodTutorial

CollectFirstFoodTutorial::CollectFirstFoodTutorial(const TutorialArguments& arguments,
                                                   quests::StoryChaptersManager& storyChaptersManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager) {
  // Only a first value: CanBegin looks the record up again each time it is asked.
  _buildingProperties = FindTriggerBuildingProperties(_storyChaptersManager, Sequence);
  SetState(TutorialState::None);
}

CollectFirstFoodTutorial::~CollectFirstFoodTutorial() { Unsubscribe(); }

bool CollectFirstFoodTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

bool CollectFirstFoodTutorial::BuildingPredicate(buildings::FacilityBuilding& building) {
  return _buildingProperties != nullptr && building.BaseKey() == _buildingProperties->BaseKey();
}

bool CollectFirstFoodTutorial::CanBegin() {
  // Set before the base's CanBegin, whose building search calls BuildingPredicate and would reject
  // every facility while the record is null.
  _buildingProperties = FindTriggerBuildingProperties(_storyChaptersManager, Sequence);
  if (_buildingProperties == nullptr) return false;
  if (!Manager().IsTutorialFinished(foundation::TutorialType::BuildFirstFacility)) return false;
  // The dialog check comes after the search, so a facility may stay held although this returns
  // false.
  return BuildingTutorial::CanBegin() && !DialogManager().HasDialogScheduled();
}

void CollectFirstFoodTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning() || Building() == nullptr) return;
  if (GameStats().Buildings().GetCounter("NumberOfTimesVegetablesCollected").Value() >= 1) {
    Finish();
    return;
  }
  // Set only now because the base's Begin reports the island first: with the flag already set,
  // that report would start the step through Restart before the counter above was checked.
  _begun = true;
  StartOnFacility(*Building());
}

void CollectFirstFoodTutorial::StartOnFacility(buildings::FacilityBuilding& facility) {
  // Restarts come through here too, so the subscriptions to an earlier facility and island are
  // dropped first.
  Unsubscribe();
  buildings::FacilityProfitBuildingModule& profit = facility.ProfitModule();
  // Something to collect at once, also on a facility found in place of one that left.
  if (!profit.HasProfitStacks()) profit.ForceGenerateProfit();
  // Subscribed only after the profit was generated, so a change raised by that is not handled
  // here. The subscription is tied to the facility's lifetime, the one for moves to the island's.
  _profitChanged = host::EventSubscription<>::WhileAlive(facility.Lifetime(), profit.AvailableProfitChangedEvent,
                                                         {this, &CollectFirstFoodTutorial::OnAvailableProfitChanged});
  if (island::Island* current = IslandsManager().CurrentIsland()) {
    _buildingMoved = host::EventSubscription<island::IGridObject&>::WhileAlive(
        current->Lifetime(), current->BuildingMovedEvent, {this, &CollectFirstFoodTutorial::OnBuildingMoved});
  }
  SetState(TutorialState::HighlightFood);
}

// Does nothing before Begin has set the flag, and nothing once the base has stopped the run for
// want of a facility.
void CollectFirstFoodTutorial::Restart() {
  if (_begun && IsRunning() && Building() != nullptr) StartOnFacility(*Building());
}

void CollectFirstFoodTutorial::OnIslandChanged(island::Island* island) {
  Unsubscribe();
  BuildingTutorial::OnIslandChanged(island);
  Restart();
}

void CollectFirstFoodTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) {
  // Noted before the base call, which replaces or clears the held facility; afterwards the
  // comparison could no longer tell.
  const bool held = Building() != nullptr && static_cast<island::IslandBuilding*>(Building()) == &building;
  if (held) Unsubscribe();
  BuildingTutorial::OnBuildingRemoved(building, islandId);
  if (held) Restart();
}

void CollectFirstFoodTutorial::OnBuildingMoved(island::IGridObject& object) {
  // The event covers the whole island, so moves of other objects are ignored.
  if (!IsRunning() || Building() == nullptr || object.AsIslandBuilding() != Building()) return;
  // The arrow and the camera go to where the facility stands now.
  SetState(_state);
}

void CollectFirstFoodTutorial::OnAvailableProfitChanged() {
  if (!IsRunning() || Building() == nullptr) return;
  // Stacks still present, for example when new profit arrived, show the step again; only an empty
  // facility ends the run.
  if (Building()->ProfitModule().HasProfitStacks()) {
    SetState(TutorialState::HighlightFood);
    return;
  }
  // Dropped before finishing, so that nothing raised meanwhile comes back to these handlers.
  Unsubscribe();
  Finish();
}

void CollectFirstFoodTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void CollectFirstFoodTutorial::Unsubscribe() {
  _profitChanged.Reset();
  _buildingMoved.Reset();
}

void CollectFirstFoodTutorial::Deinitialize() {
  Unsubscribe();
  // Cleared so that the island report of a later run waits for its own Begin again.
  _begun = false;
  BuildingTutorial::Deinitialize();
}

// ---- CollectFirstAppealTutorial

CollectFirstAppealTutorial::CollectFirstAppealTutorial(const TutorialArguments& arguments,
                                                       quests::StoryChaptersManager& storyChaptersManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager) {
  _buildingProperties = FindTriggerBuildingProperties(_storyChaptersManager, Sequence);
  SetState(TutorialState::None);
}

CollectFirstAppealTutorial::~CollectFirstAppealTutorial() { _profitChanged.Reset(); }

bool CollectFirstAppealTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

bool CollectFirstAppealTutorial::BuildingPredicate(habitats::HabitatBuilding& building) {
  return _buildingProperties != nullptr && building.BaseKey() == _buildingProperties->BaseKey();
}

bool CollectFirstAppealTutorial::CanBegin() {
  // As in the food run, the record must be known before the base searches for a habitat that
  // matches it.
  _buildingProperties = FindTriggerBuildingProperties(_storyChaptersManager, Sequence);
  if (_buildingProperties == nullptr) return false;
  if (!Manager().IsTutorialFinished(foundation::TutorialType::FeedFirstAnimal)) return false;
  return BuildingTutorial::CanBegin() && !DialogManager().HasDialogScheduled();
}

void CollectFirstAppealTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning() || Building() == nullptr) return;
  if (GameStats().Buildings().GetCounter("NumberOfTimesAppealCollected").Value() >= 1) {
    Finish();
    return;
  }
  // Set after the counter check, for the same reason as in the food run: the island report inside
  // the base's Begin must not start the step.
  _begun = true;
  StartOnHabitat(*Building());
}

void CollectFirstAppealTutorial::StartOnHabitat(habitats::HabitatBuilding& habitat) {
  // No profit is generated here, unlike for the facility; the step waits for a change that leaves
  // no stacks.
  _profitChanged = host::EventSubscription<>::WhileAlive(habitat.Lifetime(), habitat.ProfitModule().AvailableProfitChangedEvent,
                                                         {this, &CollectFirstAppealTutorial::OnAvailableProfitChanged});
  SetState(TutorialState::HighlightProfitPin);
}

void CollectFirstAppealTutorial::Restart() {
  // Past the pin the habitat is no longer needed: the closing dialog stays.
  if (_begun && IsRunning() && Building() != nullptr && _state == TutorialState::HighlightProfitPin)
    StartOnHabitat(*Building());
}

void CollectFirstAppealTutorial::OnIslandChanged(island::Island* island) {
  // Dropped before the base lets go of the habitat. In the closing dialog it is not made again,
  // yet the base still stops the run when the new island has no matching habitat.
  _profitChanged.Reset();
  BuildingTutorial::OnIslandChanged(island);
  Restart();
}

void CollectFirstAppealTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) {
  const bool held = Building() != nullptr && static_cast<island::IslandBuilding*>(Building()) == &building;
  if (held) _profitChanged.Reset();
  BuildingTutorial::OnBuildingRemoved(building, islandId);
  if (held) Restart();
}

void CollectFirstAppealTutorial::OnAvailableProfitChanged() {
  // The step is checked as well, so that a late profit change cannot show the closing dialog a
  // second time.
  if (!IsRunning() || Building() == nullptr || _state != TutorialState::HighlightProfitPin) return;
  // Remaining stacks keep the pin step without showing it again, where the food run would repeat
  // its step.
  if (Building()->ProfitModule().HasProfitStacks()) return;
  // The habitat's profit no longer matters from here on: only a continue finishes the run.
  _profitChanged.Reset();
  SetState(TutorialState::HighlightAppeal);
}

void CollectFirstAppealTutorial::Continue() {
  if (!IsRunning()) return;
  if (_state == TutorialState::HighlightAppeal) {
    Finish();
  } else {
    host::EngineLog::Warning("[CollectFirstAppealTutorial] Continue at step " +
                             std::to_string(static_cast<int32_t>(_state)) + " ignored: no dialog of this step waits for it");
  }
}

void CollectFirstAppealTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void CollectFirstAppealTutorial::Deinitialize() {
  _profitChanged.Reset();
  _begun = false;
  BuildingTutorial::Deinitialize();
}

}  // namespace fernwake::tutorials
