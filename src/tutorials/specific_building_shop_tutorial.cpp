/*
 * Turns island, builder and popup notices into the steps of one guided purchase, with _state
 * recording how far the player has come. CanBegin settles which building is wanted, and Begin
 * starts at the shop or hands a standing building to OnBuildingFinished. Popup and tab changes
 * drive the steps up to the build confirmation; the island's and the builder's notices drive those
 * after it. The subscriptions belong to the current island and are replaced when it changes. Steps
 * are compared by their numeric order, so the order of the TutorialState values matters.
 */
#include "tutorials/specific_building_shop_tutorial.h"

#include <string>

#include "app/popups/reward_popup_requests.h"
#include "app/records/building_properties_list.h"
#include "buildings/builder/building_builder.h"
#include "buildings/building_popup_request.h"
#include "buildings/tarn_building.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

namespace {

// The dynamic cast also matches requests derived from R, and an empty pointer matches nothing.
template <class R>
bool Is(const app::PopupManager::RequestPtr& request) {
  return dynamic_cast<const R*>(request.get()) != nullptr;
}

}  // namespace

SpecificBuildingShopTutorial::SpecificBuildingShopTutorial(const TutorialArguments& arguments,
                                                           economy::GameState& gameState,
                                                           quests::StoryChaptersManager& storyChaptersManager,
                                                           bool forceOpenBuilding)
    : Tutorial(arguments),
      _gameState(gameState),
      _storyChaptersManager(&storyChaptersManager),
      _forceOpenBuilding(forceOpenBuilding) {}

// _storyChaptersManager keeps its null default here, which tells FindStoryTask to leave the record
// alone.
SpecificBuildingShopTutorial::SpecificBuildingShopTutorial(const TutorialArguments& arguments,
                                                           economy::GameState& gameState,
                                                           const app::BuildingPropertiesList& buildings,
                                                           std::string_view buildingIdentifier)
    : Tutorial(arguments),
      _gameState(gameState),
      _forceOpenBuilding(false),
      _buildingProperties(buildings.GetBuildingProperties(buildingIdentifier)) {
  // CanBegin answers false for a null record, so an unknown identifier is reported here, once, at
  // construction.
  if (_buildingProperties == nullptr) {
    host::EngineLog::Error("[SpecificBuildingShopTutorial] " + foundation::EnumExtensions::EnumName(TutorialType()) +
                           ": no building \"" + std::string(buildingIdentifier) + "\"; it never begins");
  }
}

SpecificBuildingShopTutorial::~SpecificBuildingShopTutorial() { Unsubscribe(); }

void SpecificBuildingShopTutorial::FindStoryTask() {
  // Without a story the record came from the constructor, and the clearing below would lose it for
  // good.
  if (_storyChaptersManager == nullptr) return;
  // Every match overwrites the last: the latest task naming the sequence wins.
  _storyChapterTask = nullptr;
  _buildingProperties = nullptr;
  for (const auto& chapter : _storyChaptersManager->StoryChapters()) {
    for (const auto& task : chapter->Tasks()) {
      if (const auto* quest = task->GetQuestWithTutorialTrigger(SequenceType())) {
        _storyChapterTask = task.get();
        _buildingProperties = quest->BuildingProperties();
      }
    }
  }
}

bool SpecificBuildingShopTutorial::CanBegin() {
  // The record is looked up first, so that a run started by hand knows its building too.
  FindStoryTask();
  if (!Tutorial::CanBegin() || DialogManager().HasDialogScheduled()) return false;
  if (_buildingProperties == nullptr || !_buildingProperties->IsUnlocked(_gameState.Level())) return false;
  // A null task reaches this line only when the building was given directly: with a story, no task
  // also means no record, which was refused above.
  return _storyChapterTask == nullptr || _storyChapterTask->Active();
}

bool SpecificBuildingShopTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

void SpecificBuildingShopTutorial::Begin() {
  Tutorial::Begin();
  if (!IsRunning()) return;
  island::Island* island = CurrentIsland();
  if (island != nullptr && _buildingProperties != nullptr && island->HasBuilding(*_buildingProperties)) {
    const std::string& key = _buildingProperties->BaseKey();
    // HasBuilding gives no object to work on, so the building is searched by base key. If the
    // search finds none, the run starts at the shop as usual.
    if (auto* standing = island->FindBuilding<buildings::TARNBuilding>(
            [&key](const buildings::TARNBuilding& building) { return building.BaseKey() == key; })) {
      OnBuildingFinished(*standing);
      return;
    }
  }
  SetState(TutorialState::OpenShop);
}

void SpecificBuildingShopTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void SpecificBuildingShopTutorial::SetBuilding(buildings::TARNBuilding* building) {
  // Setting the same building again keeps its construction subscription. A different one, or null,
  // drops it, so the former building can no longer move the state.
  if (_building == building) return;
  _constructionFinished.Reset();
  _building = building;
}

void SpecificBuildingShopTutorial::Unsubscribe() {
  _buildingAdded.Reset();
  _buildingRemoved.Reset();
  _buildingFinished.Reset();
  _constructionFinished.Reset();
  _subscribedToBuilder = nullptr;
}

// The old island's subscriptions and building go before the base handler runs, so none of its
// notices can move the state afterwards. The current island is then read back from the base, and
// without one the run stops.
void SpecificBuildingShopTutorial::OnIslandChanged(island::Island* island) {
  Unsubscribe();
  SetBuilding(nullptr);
  Tutorial::OnIslandChanged(island);
  island::Island* current = CurrentIsland();
  if (current == nullptr) {
    Stop();
    return;
  }
  _buildingAdded = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>(
      current->BuildingAddedEvent, {this, &SpecificBuildingShopTutorial::OnBuildingAdded});
  _buildingRemoved = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>(
      current->BuildingRemovedEvent, {this, &SpecificBuildingShopTutorial::OnBuildingRemoved});
  // The cast gives null when the builder is missing or of another type; then there is no finish
  // notice to listen to.
  if (auto* builder = dynamic_cast<buildings::BuildingBuilder*>(current->BuildingBuilder())) {
    _subscribedToBuilder = builder;
    _buildingFinished = host::EventSubscription<buildings::TARNBuilding&>(
        builder->FinishBuildingEvent, {this, &SpecificBuildingShopTutorial::OnBuildingFinished});
  }
}

void SpecificBuildingShopTutorial::OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId) {
  if (_buildingProperties != nullptr && building.BaseKey() == _buildingProperties->BaseKey()) {
    // The building is set before the state, so Building() already answers it when StateChanged
    // announces the step.
    SetBuilding(dynamic_cast<buildings::TARNBuilding*>(&building));
    SetState(TutorialState::WaitForBuildingBuilt);
    return;
  }
  SetState(TutorialState::OpenShop);
}

void SpecificBuildingShopTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId) {
  // The held building leaves the island (demolished or stored): never point at it again; the
  // player builds it anew from the shop.
  if (_building == nullptr || static_cast<island::IslandBuilding*>(_building) != &building) return;
  SetBuilding(nullptr);
  SetState(TutorialState::OpenShop);
}

// Serves both the builder's notice and a building already standing at Begin. Without
// _forceOpenBuilding, or in state Normal, the run finishes at once. Otherwise a building in
// WaitingForConstructionFinish goes straight to OpenBuilding, and one in another state waits for
// its construction notice.
void SpecificBuildingShopTutorial::OnBuildingFinished(buildings::TARNBuilding& building) {
  island::Island* island = CurrentIsland();
  if (island == nullptr || _buildingProperties == nullptr || !island->HasBuilding(*_buildingProperties)) return;
  if (!_forceOpenBuilding || building.State() == island::BuildingState::Normal) {
    Finish();
    return;
  }
  SetBuilding(&building);
  if (building.State() == island::BuildingState::WaitingForConstructionFinish) {
    SetState(TutorialState::OpenBuilding);
    return;
  }
  // Must come after SetBuilding, which resets this subscription when the building changes.
  _constructionFinished =
      host::EventSubscription<>(building.ConstructionFinishedEvent, {this, &SpecificBuildingShopTutorial::OnConstructionFinished});
}

void SpecificBuildingShopTutorial::OnConstructionFinished() {
  // Dropped at the first notice, so that a later one cannot announce OpenBuilding again.
  _constructionFinished.Reset();
  SetState(TutorialState::OpenBuilding);
}

void SpecificBuildingShopTutorial::UpdateTabSelected(std::optional<foundation::BuildingType> shopTab,
                                                     foundation::BuildingType contentBuildingType) {
  // Relies on the enum's order: WaitForBuildingBuilt (7) and OpenBuilding (8) ignore tab changes,
  // while ConfirmBuild (6) and the steps before it are still recomputed.
  if (_state >= TutorialState::WaitForBuildingBuilt || _buildingProperties == nullptr) return;
  using foundation::EnumExtensions::Contains;
  const foundation::BuildingType type = _buildingProperties->BuildingType();
  TutorialState next = TutorialState::SelectTab;
  // The tab is tested before its content. No tab, or one without the building's type, gives
  // SelectTab (2); the right tab with other content gives SelectContentTab (3); both right give
  // HighlightBuyButton (4).
  if (shopTab.has_value() && Contains(*shopTab, type)) {
    next = Contains(contentBuildingType, type) ? TutorialState::HighlightBuyButton : TutorialState::SelectContentTab;
  }
  SetState(next);
}

// A derived tutorial can override this to narrow the area; ShopTutorialPlacementRules passes the
// answer on to the shop.
bool SpecificBuildingShopTutorial::CanPlace(const app::TARNBuildingProperties&, const foundation::GridArea&) {
  return true;
}

bool ShopTutorialPlacementRules::CanPlace(const app::TARNBuildingProperties& buildingProperties,
                                          const foundation::GridArea& previewArea) const {
  auto* tutorial = _manager.GetActiveTutorial<SpecificBuildingShopTutorial>();
  return tutorial == nullptr || tutorial->CanPlace(buildingProperties, previewArea);
}

void SpecificBuildingShopTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  Tutorial::OnPopupOpened(request);
  if (Is<buildings::BuildingPopupRequest>(request)) {
    SetState(TutorialState::ConfirmBuilding);
  } else if (Is<island::BuildConfirmPopupRequest>(request)) {
    // Virtual, so a derived tutorial can do more at this step. An override has to reach
    // ConfirmBuild itself, or the currency popup below no longer stops the run.
    SetConfirmBuild();
  } else if (_state == TutorialState::ConfirmBuild && Is<app::GetMoreCurrencyIAPPopupRequest>(request)) {
    // Nothing was built: the run ends incomplete and begins again at the next chance.
    Stop();
  }
}

void SpecificBuildingShopTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  // Falls back to the shop button only when no popup is left showing, so closing one of several
  // keeps the step. With the building placed, states 7 and 8 are past ConfirmBuild (6) and stay as
  // they are.
  if (IsRunning() && !PopupManager().IsShowingPopup() && _state <= TutorialState::ConfirmBuild) {
    SetState(TutorialState::OpenShop);
  }
  Tutorial::OnPopupClosed(request, instant);
}

// Subscriptions and building are released before the base cleans up, so no island or builder
// notice arrives during or after it.
void SpecificBuildingShopTutorial::Deinitialize() {
  Unsubscribe();
  SetBuilding(nullptr);
  Tutorial::Deinitialize();
}

}  // namespace fernwake::tutorials
