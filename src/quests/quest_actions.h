#pragma once
// The "go to" actions of story and event task quests: pressing the button closes the open popups
// and, unless a tutorial runs, takes the player to where the quest can be advanced: the camera
// glides to a fitting building on the islands and that building's popup or mode opens, or a stored
// building in the warehouse, the shop on a fitting building, a feature popup or the nearest land
// expansion is shown. Each action runs as a routine on the game's runner and ends in its first
// step; a second press starts it again from the beginning.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties_list.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "economy/state/game_state.h"
#include "foundation/routines/routine_runner.h"
#include "host/routines/routine.h"
#include "island/islands_manager.h"
#include "quests/ports/quest_actions.h"
#include "walkers/walker.h"

namespace fernwake::quests {

class QuestActions : public IQuestActions {
 public:
  QuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
               app::TutorialIntermediary& tutorialIntermediary)
      : _routineRunner(routineRunner), _popupManager(popupManager), _tutorialIntermediary(tutorialIntermediary) {}
  ~QuestActions() override { Release(); }
  QuestActions(const QuestActions&) = delete;
  QuestActions& operator=(const QuestActions&) = delete;

  // Stops a running action, closes the open popups and, unless a tutorial runs, starts the action.
  void Perform() override;
  void Release() override;

 protected:
  // The action's steps.
  virtual host::Routine PerformActions() = 0;

  foundation::RoutineRunner& _routineRunner;
  app::PopupManager& _popupManager;
  app::TutorialIntermediary& _tutorialIntermediary;

 private:
  std::optional<host::Routine> _performRoutine;
};

// Scrolls the current island's camera to the object over the usual duration.
void ScrollToOnCurrentIsland(const island::IslandsManager& islandsManager, const island::IGridObject& target);

// A building of class T on the islands that passes both predicates (none passes anything), else
// one that passes the base predicate; found, the camera glides to it and the successful action
// runs on it. Else a stored one of the fallback kind opens the warehouse, or the shop opens on the
// fallback record or type; without a fallback nothing happens.
template <class T>
class ShowBuildingOnIslandQuestActions final : public QuestActions {
 public:
  using Predicate = std::function<bool(const T&)>;
  using Action = std::function<void(T&)>;

  ShowBuildingOnIslandQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                                   app::TutorialIntermediary& tutorialIntermediary,
                                   island::IslandsManager& islandsManager, Predicate basePredicate,
                                   Predicate strictPredicate, Action successfulAction)
      : QuestActions(routineRunner, popupManager, tutorialIntermediary),
        _islandsManager(islandsManager),
        _basePredicate(std::move(basePredicate)),
        _strictPredicate(std::move(strictPredicate)),
        _successfulAction(std::move(successfulAction)) {}
  ShowBuildingOnIslandQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                                   app::TutorialIntermediary& tutorialIntermediary,
                                   island::IslandsManager& islandsManager,
                                   buildings::BuildingWarehouseManager* warehouseManager,
                                   foundation::BuildingType buildingType, Predicate basePredicate,
                                   Predicate strictPredicate, Action successfulAction)
      : ShowBuildingOnIslandQuestActions(routineRunner, popupManager, tutorialIntermediary, islandsManager,
                                         std::move(basePredicate), std::move(strictPredicate),
                                         std::move(successfulAction)) {
    _warehouseManager = warehouseManager;
    _buildingType = buildingType;
    _warehousePredicate = [buildingType](const buildings::BuildingWarehouseSlot& slot) {
      return slot.BuildingProperties() != nullptr && slot.BuildingProperties()->BuildingType() == buildingType;
    };
  }
  ShowBuildingOnIslandQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                                   app::TutorialIntermediary& tutorialIntermediary,
                                   island::IslandsManager& islandsManager,
                                   buildings::BuildingWarehouseManager* warehouseManager,
                                   const app::TARNBuildingProperties& buildingProperties, Predicate basePredicate,
                                   Predicate strictPredicate, Action successfulAction)
      : ShowBuildingOnIslandQuestActions(routineRunner, popupManager, tutorialIntermediary, islandsManager,
                                         std::move(basePredicate), std::move(strictPredicate),
                                         std::move(successfulAction)) {
    _warehouseManager = warehouseManager;
    _buildingProperties = &buildingProperties;
    _warehousePredicate = [key = buildingProperties.BaseKey()](const buildings::BuildingWarehouseSlot& slot) {
      return slot.BuildingProperties() != nullptr && slot.BuildingProperties()->BaseKey() == key;
    };
  }

 protected:
  host::Routine PerformActions() override {
    const Predicate strict = [this](const T& building) {
      return (!_basePredicate || _basePredicate(building)) && (!_strictPredicate || _strictPredicate(building));
    };
    T* found = Find(strict);
    if (found == nullptr) found = Find(_basePredicate);
    if (found == nullptr) {
      ShowFallback();
      co_return;
    }
    ScrollToOnCurrentIsland(_islandsManager, *found);
    if (_successfulAction) _successfulAction(*found);
    co_return;
  }

 private:
  T* Find(const Predicate& predicate) const {
    if (island::Island* current = _islandsManager.CurrentIsland()) {
      if (T* building = current->FindBuilding<T>(predicate)) return building;
    }
    return _islandsManager.FindBuilding<T>(predicate);
  }
  void ShowFallback() {
    const bool hasFallback = _buildingType.has_value() || _buildingProperties != nullptr;
    if (_warehouseManager != nullptr && hasFallback) {
      if (buildings::BuildingWarehouseSlot* slot = _warehouseManager->FindBuilding(_warehousePredicate);
          slot != nullptr && slot->BuildingProperties() != nullptr) {
        _popupManager.RequestInActiveSequence(
            std::make_shared<app::BuildingWarehousePopupRequest>(slot->BuildingProperties()->BuildingType()));
        return;
      }
    }
    if (_buildingProperties != nullptr) {
      _popupManager.RequestInActiveSequence(std::make_shared<app::ShopPopupRequest>(*_buildingProperties, true));
    } else if (_buildingType) {
      _popupManager.RequestInActiveSequence(std::make_shared<app::ShopPopupRequest>(*_buildingType, true));
    }
  }

  island::IslandsManager& _islandsManager;
  buildings::BuildingWarehouseManager* _warehouseManager = nullptr;
  Predicate _basePredicate;
  Predicate _strictPredicate;
  buildings::BuildingWarehouseManager::SlotPredicate _warehousePredicate;
  std::optional<foundation::BuildingType> _buildingType;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  Action _successfulAction;
};

// Opens the shop on one building: a fixed one, or the shop building that passes the predicate and
// unlocks first. The game state is taken as the other actions take theirs; the shop reads the
// player's level itself.
class ShowShopPopupQuestActions final : public QuestActions {
 public:
  using BuildingPredicate = app::BuildingPropertiesList::BuildingPredicate;

  ShowShopPopupQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                            app::TutorialIntermediary& tutorialIntermediary, economy::GameState& gameState,
                            const app::BuildingPropertiesList& buildingPropertiesList, BuildingPredicate predicate);
  ShowShopPopupQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                            app::TutorialIntermediary& tutorialIntermediary, economy::GameState& gameState,
                            const app::TARNBuildingProperties& buildingProperties);

 protected:
  host::Routine PerformActions() override;

 private:
  std::vector<const app::TARNBuildingProperties*> _allBuildingProperties;
  BuildingPredicate _buildingPredicate;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
};

// Opens a popup. A fresh request is made for every press: a request whose popup already closed is
// not asked for again. A maker that gives none opens nothing.
class ShowPopupQuestActions final : public QuestActions {
 public:
  using RequestMaker = std::function<app::PopupManager::RequestPtr()>;

  ShowPopupQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                        app::TutorialIntermediary& tutorialIntermediary, RequestMaker makeRequest)
      : QuestActions(routineRunner, popupManager, tutorialIntermediary), _makeRequest(std::move(makeRequest)) {}

 protected:
  host::Routine PerformActions() override;

 private:
  RequestMaker _makeRequest;
};

// Scrolls the current island's camera to the closest land expansion.
class ShowExpansionOnIslandQuestAction final : public QuestActions {
 public:
  ShowExpansionOnIslandQuestAction(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                                   app::TutorialIntermediary& tutorialIntermediary,
                                   island::IslandsManager& islandsManager)
      : QuestActions(routineRunner, popupManager, tutorialIntermediary), _islandsManager(islandsManager) {}

 protected:
  host::Routine PerformActions() override;

 private:
  island::IslandsManager& _islandsManager;
};

// A walker of the given kinds, one with a balloon first: on the current island, then on any
// unlocked island. Found, the camera glides to it; else, on a player island, the road selection
// opens on the road type of the first kind. Built and tested, though no quest type uses it.
class ShowRoadAgentOnIslandQuestActions final : public QuestActions {
 public:
  static constexpr float ScrollDuration = 0.6f;

  ShowRoadAgentOnIslandQuestActions(foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                                    app::TutorialIntermediary& tutorialIntermediary,
                                    island::IslandsManager& islandsManager,
                                    std::vector<foundation::WalkerType> walkerTypes)
      : QuestActions(routineRunner, popupManager, tutorialIntermediary),
        _islandsManager(islandsManager),
        _walkerTypes(std::move(walkerTypes)) {}

  // The first walker that passes the predicate on the unlocked islands, in island order.
  static walkers::Walker* FindWalker(const island::IslandsManager& islandsManager,
                                     const std::function<bool(const walkers::Walker&)>& predicate);

 protected:
  host::Routine PerformActions() override;

 private:
  island::IslandsManager& _islandsManager;
  std::vector<foundation::WalkerType> _walkerTypes;
};

}  // namespace fernwake::quests
