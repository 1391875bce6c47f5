/*
 * Starts and stops the go-to actions and holds the steps of those that open the shop, a popup or
 * the road selection, or move the camera. Perform closes the popups first, then gives the
 * coroutine from PerformActions to the routine runner. The steps here never wait: each picks its
 * target, scrolls or queues a popup request, and ends.
 */
#include "quests/quest_actions.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "island/requests/road_selection_popup_request.h"
#include "walkers/spawning/walker_spawner_manager.h"

namespace fernwake::quests {

void QuestActions::Perform() {
  // Nothing clears _performRoutine when an action ends, so a second press may stop a routine that
  // is already done.
  if (_performRoutine) {
    _routineRunner.StopRoutine(*_performRoutine);
    _performRoutine.reset();
  }
  // The popup that holds the button goes away.
  _popupManager.CloseAllOpenPopups(false);
  // Asked after the closing, so a press during a tutorial still closes the popups but leaves no
  // routine to stop.
  if (_tutorialIntermediary.HasActiveTutorial()) return;
  _performRoutine = PerformActions();
  _routineRunner.StartRoutine(*_performRoutine);
}

// The base destructor calls this too, when the derived members the steps use are already gone, so
// it may stop the routine but must not run it.
void QuestActions::Release() {
  if (!_performRoutine) return;
  _routineRunner.StopRoutine(*_performRoutine);
  _performRoutine.reset();
}

// Without a current island the camera stays and the caller goes on. The target may stand on
// another island; it is still the current island's camera that moves.
void ScrollToOnCurrentIsland(const island::IslandsManager& islandsManager, const island::IGridObject& target) {
  if (island::Island* current = islandsManager.CurrentIsland()) {
    current->CameraOperator().ScrollTo(target, island::IslandCameraOperator::DefaultAnimationDuration);
  }
}

namespace {

// Takes the first level listed, not the smallest; a building without levels counts as 0 and so
// sorts ahead of one at level 1.
int32_t FirstUnlockLevel(const app::TARNBuildingProperties& building) {
  return building.UnlockLevels().empty() ? 0 : building.UnlockLevels().front();
}

}  // namespace

// Leaves _buildingProperties null, which is what makes PerformActions search the list fetched
// here.
ShowShopPopupQuestActions::ShowShopPopupQuestActions(foundation::RoutineRunner& routineRunner,
                                                     app::PopupManager& popupManager,
                                                     app::TutorialIntermediary& tutorialIntermediary,
                                                     economy::GameState& /*gameState*/,
                                                     const app::BuildingPropertiesList& buildingPropertiesList,
                                                     BuildingPredicate predicate)
    : QuestActions(routineRunner, popupManager, tutorialIntermediary),
      _allBuildingProperties(
          buildingPropertiesList.GetBuildings(foundation::BuildingAvailability::Shop, foundation::BuildingType::AllBuildings)),
      _buildingPredicate(std::move(predicate)) {}

ShowShopPopupQuestActions::ShowShopPopupQuestActions(foundation::RoutineRunner& routineRunner,
                                                     app::PopupManager& popupManager,
                                                     app::TutorialIntermediary& tutorialIntermediary,
                                                     economy::GameState& /*gameState*/,
                                                     const app::TARNBuildingProperties& buildingProperties)
    : QuestActions(routineRunner, popupManager, tutorialIntermediary),
      _buildingProperties(&buildingProperties) {}

host::Routine ShowShopPopupQuestActions::PerformActions() {
  const app::TARNBuildingProperties* building = _buildingProperties;
  if (building == nullptr) {
    std::vector<const app::TARNBuildingProperties*> candidates;
    for (const app::TARNBuildingProperties* b : _allBuildingProperties) {
      if (!_buildingPredicate || _buildingPredicate(*b)) candidates.push_back(b);
    }
    // The earliest to unlock; balance order among equals.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
      // With levels 7, 3 and 3 the first of the two 3s is shown.
      return FirstUnlockLevel(*a) < FirstUnlockLevel(*b);
    });
    if (!candidates.empty()) building = candidates.front();
  }
  if (building != nullptr) {
    _popupManager.RequestInActiveSequence(std::make_shared<app::ShopPopupRequest>(*building, true));
  }
  // With no co_await above, this is what makes the function a coroutine.
  co_return;
}

host::Routine ShowPopupQuestActions::PerformActions() {
  if (_makeRequest) {
    if (app::PopupManager::RequestPtr request = _makeRequest()) _popupManager.RequestInActiveSequence(std::move(request));
  }
  co_return;
}

host::Routine ShowExpansionOnIslandQuestAction::PerformActions() {
  if (island::Island* current = _islandsManager.CurrentIsland()) current->CameraOperator().ScrollToClosestExpansion();
  co_return;
}

namespace {
walkers::Walker* FindOnIsland(const island::Island& island,
                              const std::function<bool(const walkers::Walker&)>& predicate) {
  // Null when the island has no spawner manager or one of another type; both count as no walker
  // found.
  const auto* spawners = dynamic_cast<const walkers::WalkerSpawnerManager*>(island.WalkerSpawnerManager());
  return spawners != nullptr ? spawners->FindWalker(predicate) : nullptr;
}
}  // namespace

walkers::Walker* ShowRoadAgentOnIslandQuestActions::FindWalker(
    const island::IslandsManager& islandsManager, const std::function<bool(const walkers::Walker&)>& predicate) {
  for (const auto& island : islandsManager.Islands()) {
    if (!islandsManager.IsUnlocked(island->IslandId())) continue;
    if (walkers::Walker* walker = FindOnIsland(*island, predicate)) return walker;
  }
  return nullptr;
}

// Up to four searches, the current island first: there a walker without a balloon wins over one
// with a balloon elsewhere. The last two cover all unlocked islands.
host::Routine ShowRoadAgentOnIslandQuestActions::PerformActions() {
  const auto ofKind = [this](const walkers::Walker& walker) {
    return std::find(_walkerTypes.begin(), _walkerTypes.end(), walker.WalkerType()) != _walkerTypes.end();
  };
  const auto withBalloon = [&ofKind](const walkers::Walker& walker) {
    return ofKind(walker) && walker.GetWalkerBalloon() != nullptr;
  };
  island::Island* current = _islandsManager.CurrentIsland();
  walkers::Walker* found = nullptr;
  if (current != nullptr) {
    found = FindOnIsland(*current, withBalloon);
    if (found == nullptr) found = FindOnIsland(*current, ofKind);
  }
  if (found == nullptr) found = FindWalker(_islandsManager, withBalloon);
  if (found == nullptr) found = FindWalker(_islandsManager, ofKind);
  if (found != nullptr) {
    if (current != nullptr) current->CameraOperator().ScrollTo(found->Position(), ScrollDuration);
    co_return;
  }
  // front() needs at least one kind. With none, ofKind matches no walker and the press ends here
  // without a popup.
  if (current != nullptr && !_walkerTypes.empty())
    _popupManager.RequestInActiveSequence(std::make_shared<island::RoadSelectionPopupRequest>(
        current->GetRoadBuilder(), foundation::EnumExtensions::ToRoadType(_walkerTypes.front())));
  co_return;
}

}  // namespace fernwake::quests
