/*
 * Leads the player from the start button to the event's food, and registers both multiplier kinds
 * with the factory. A click first looks on the current island for a facility that earns the
 * matching currency, scrolls to it and requests its popup. Only when none is found does it turn to
 * the shop, with the matching storage that unlocks earliest. The click relies on three pointers
 * that AddKindConditions fills, from the constructor for a new organizer and from
 * ResolveDependencies for a restored one.
 */
#include "events/kinds/munching_madness_event.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "app/records/building_properties.h"
#include "app/records/building_properties_list.h"
#include "buildings/building_popup_request.h"
#include "buildings/facility_building.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "events/director/event_factory.h"
#include "events/kinds/emergency_expansions_event.h"
#include "foundation/text/enum_extensions.h"
#include "island/islands_manager.h"

namespace fernwake::events {

MunchingMadnessEventOrganizer::MunchingMadnessEventOrganizer(MunchingMadnessEventOrganizerSpecs specs,
                                                             const Dependencies& dependencies)
    : RequestableAssetEventOrganizer(std::move(specs), dependencies) {
  AddKindConditions(dependencies);
}

void MunchingMadnessEventOrganizer::ResolveDependencies(const Dependencies& dependencies) {
  RequestableAssetEventOrganizer::ResolveDependencies(dependencies);
  AddKindConditions(dependencies);
}

void MunchingMadnessEventOrganizer::AddKindConditions(const Dependencies& dependencies) {
  _islandsManager = dependencies.IslandsManager;
  _buildingPropertiesList = dependencies.BuildingPropertiesList;
  _popupManager = dependencies.PopupManager;
  // Both the islands manager and the game state are needed. A call that lacks either leaves the
  // flag unset, so a later one can still add the condition; once it is set, calls only refresh the
  // pointers above.
  if (_kindConditionsAdded || _islandsManager == nullptr || dependencies.GameState == nullptr) return;
  _kindConditionsAdded = true;
  TryPreStartConditions().AddCondition(
      MakeCondition<ZooEntrancePlazaBuildingUnlockedConditionChecker<buildings::FestivalTerrainBuilding>>(
          *dependencies.GameState, *_islandsManager));
}

void MunchingMadnessEventOrganizer::OnStartButtonClicked() {
  // The food types share their names with the food currencies.
  foundation::CurrencyType currency{};
  const std::string name = foundation::EnumExtensions::EnumName(Specs().Specs.FoodType);
  // Tracks the match separately, because the default currency value alone could not be told from a
  // real result.
  bool parsed = false;
  for (const auto& [valueName, value] : foundation::EnumInfo<foundation::CurrencyType>::Values)
    if (valueName == name) currency = value, parsed = true;
  // With no currency of that name, or no popup manager, the click does nothing at all, not even a
  // scroll.
  if (!parsed || _popupManager == nullptr) return;

  if (_islandsManager != nullptr) {
    if (island::Island* current = _islandsManager->CurrentIsland()) {
      buildings::FacilityBuilding* facility = nullptr;
      for (island::IslandBuilding* building : current->FindBuildings(
               [](const island::IslandBuilding& b) { return dynamic_cast<const buildings::FacilityBuilding*>(&b) != nullptr; })) {
        auto* candidate = dynamic_cast<buildings::FacilityBuilding*>(building);
        // The first match in the order FindBuildings returns wins; distance from the camera plays
        // no part.
        if (candidate != nullptr && candidate->ProfitModule().MainProfitCurrencyType() == currency) {
          facility = candidate;
          break;
        }
      }
      if (facility != nullptr) {
        current->CameraOperator().ScrollTo(*facility, ScrollDurationSeconds);
        _popupManager->RequestInActiveSequence(std::make_shared<buildings::BuildingPopupRequest>(
            *facility, facility->Lifetime(), facility->BuildingProperties(), false, std::nullopt));
        // Keeps the shop from being requested on top of the facility's popup.
        return;
      }
    }
  }
  // Also reached without an islands manager or a current island, so the shop can still be offered
  // then.
  if (_buildingPropertiesList == nullptr) return;
  const app::FoodStorageBuildingProperties* first = nullptr;
  int32_t firstLevel = 0;
  for (const app::TARNBuildingProperties* properties : _buildingPropertiesList->AllBuildings()) {
    auto* storage = dynamic_cast<const app::FoodStorageBuildingProperties*>(properties);
    if (storage == nullptr || storage->NeedsType() != currency) continue;
    // A record without unlock levels sorts last.
    const int32_t level = storage->UnlockLevels().empty() ? INT32_MAX : storage->UnlockLevels().front();
    // The strict comparison keeps the earlier record on a tie. With first unlock levels 7, none, 3
    // and 3, the 7 is taken first, the record without levels loses as INT32_MAX, the first 3
    // replaces the 7 and the second 3 is not lower. A record without levels is still chosen when
    // it is the only match.
    if (first == nullptr || level < firstLevel) first = storage, firstLevel = level;
  }
  if (first != nullptr) _popupManager->RequestSinglePopup(std::make_shared<app::ShopPopupRequest>(*first, false));
}

void RegisterMultiplierEventKinds() {
  EventFactory::RegisterTypes<EmergencyExpansionsEventOrganizer, EmergencyExpansionsEvent>();
  EventFactory::RegisterTypes<MunchingMadnessEventOrganizer, MunchingMadnessEvent>();
}

}  // namespace fernwake::events
