/*
 * Turns each change of gameplay mode into a grey or coloured look for the island's park buildings
 * and into a request that switches island input off or on. The constructor subscribes to the mode
 * manager and applies the active mode at once; from then on OnActiveModeChanged picks a set of
 * building type flags, and SetObjectOfInterest compares them with each building's type. The
 * builder, the grid view and the input handler are checked before use, since they may be none or
 * gone.
 */
#include "views/buildings/tarn_building_object_of_interest_manager.h"

#include "app/records/building_properties.h"
#include "host/core/fast_cast.h"
#include "views/buildings/tarn_building_view.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

TARNBuildingObjectOfInterestManager::TARNBuildingObjectOfInterestManager(
    buildings::BuildingBuilder* buildingBuilder, IsometricGridView& gridView,
    island::IGameplayModeManager& gameplayModeManager, island::InputDisableRequestHandler* inputDisableRequestHandler)
    : _buildingBuilder(buildingBuilder),
      _builderLifetime(buildingBuilder != nullptr ? static_cast<buildings::IPlacementMode*>(buildingBuilder)->Lifetime() : std::weak_ptr<const void>{}),
      _gridView(&gridView),
      _gameplayModeManager(gameplayModeManager),
      _inputDisableRequestHandler(inputDisableRequestHandler) {
  _modeSubscription = host::EventSubscription<island::GamePlayMode>::WhileAlive(
      gameplayModeManager.Lifetime(), gameplayModeManager.ActiveModeChangedEvent,
      [this](island::GamePlayMode mode) { OnActiveModeChanged(mode); });
  // The event tells only of later changes, so the mode that is already active is applied by hand.
  OnActiveModeChanged(gameplayModeManager.ActiveMode());
}

void TARNBuildingObjectOfInterestManager::Release() { _modeSubscription.Reset(); }

void TARNBuildingObjectOfInterestManager::OnActiveModeChanged(island::GamePlayMode mode) {
  using M = island::GamePlayMode;
  switch (mode) {
    case M::Normal:
      SetObjectOfInterest(foundation::BuildingType::None);
      EnableIslandInput();
      break;
    case M::BuildMode:
      SetBuildModeObjectOfInterest();
      break;
    case M::FeedMode:
      SetFeedModeObjectOfInterest();
      DisableIslandInput();
      break;
    case M::WarehouseMode:
      SetWarehouseModeObjectOfInterest();
      DisableIslandInput();
      break;
    // Only input changes here: the buildings keep the colours the preceding mode gave them.
    case M::VisitorQuestMode:
      DisableIslandInput();
      break;
    case M::WaterMode:
      SetWaterModeObjectOfInterest();
      DisableIslandInput();
      break;
    default:
      break;
  }
}

void TARNBuildingObjectOfInterestManager::SetBuildModeObjectOfInterest() {
  // The builder is a raw pointer, so its lifetime is tested before it is touched.
  if (_buildingBuilder == nullptr || _builderLifetime.expired()) return;
  const app::TARNBuildingProperties* record = _buildingBuilder->BuildingProperties();
  // A lounge shows which buildings its staff would serve; anything else leaves the colours alone.
  if (host::FastCast<const app::EmployeeLoungeBuildingProperties>(record) != nullptr) {
    SetObjectOfInterest(BuildModeLoungeObjectOfInterest);
  }
}

void TARNBuildingObjectOfInterestManager::SetObjectOfInterest(foundation::BuildingType buildingTypes) {
  IsometricGridView* gridView = _gridView.get();
  if (gridView == nullptr) return;
  const auto kept = static_cast<int32_t>(buildingTypes);
  for (GridObjectView* view : gridView->GridObjectViews()) {
    auto* buildingView = host::FastCast<TARNBuildingView>(view);
    if (buildingView == nullptr) continue;
    // None needs its own branch: with kept at 0 the mask below would have every bit set and would
    // grey each building whose type has a flag.
    if (kept == 0) {
      buildingView->SetBuildingGray(false);
      continue;
    }
    const island::GridTile* tile = buildingView->GridTile();
    const auto* record = tile != nullptr ? dynamic_cast<const app::TARNBuildingProperties*>(&tile->Properties()) : nullptr;
    if (record == nullptr) continue;
    const auto type = static_cast<int32_t>(record->BuildingType());
    // Grey means a flag outside the kept set. With kept 10 (8 + 2), type 8 gives 0 and stays in
    // colour, while type 12 (8 + 4) leaves 4 and turns grey.
    buildingView->SetBuildingGray((type & ~kept) != 0);
  }
}

void TARNBuildingObjectOfInterestManager::EnableIslandInput() {
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) handler->RequestEnableInput(_request);
}

void TARNBuildingObjectOfInterestManager::DisableIslandInput() {
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) handler->RequestDisableInput(_request);
}

}  // namespace fernwake::views
