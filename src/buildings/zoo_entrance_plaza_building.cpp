/*
 * Finds the park entrance for the plaza tiles and decides from which player level each kind is
 * open. The base class compares the player level with the virtual UnlockLevel(), which the derived
 * kinds override to read a manager, the island's quests or the events balance. Those sources are
 * optional and are tested at each call, so each kind has its own fallback. Each constructor files
 * its popup module after the base has filed the level-locked one.
 */
#include "buildings/zoo_entrance_plaza_building.h"

#include "app/records/building_properties.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "island/base_island.h"

namespace fernwake::buildings {

ZooEntrancePlazaBuilding::ZooEntrancePlazaBuilding(persistence::StorageDictionary storage,
                                                   const app::ZooEntrancePlazaBuildingProperties& properties,
                                                   const GridTileDependencies& dependencies,
                                                   foundation::GridIndex index)
    : GridTile(std::move(storage), properties, index),
      _gameState(dependencies.GameState),
      _popupManager(dependencies.PopupManager),
      _plazaProperties(properties),
      _levelLockedModule(dependencies.PopupManager, *this) {
  // The base constructor runs before the derived ones, which is what puts this module ahead of the
  // kind's popup module. The derived part does not exist yet, so a call to UnlockLevel() from here
  // would reach the base version.
  AddModule(_levelLockedModule);
}

// With an unlock level of 5, player level 4 is locked and 5 is open. Nothing is cached, so a level
// gained counts at the next call.
bool ZooEntrancePlazaBuilding::IsLevelLocked() const { return _gameState.Level() < UnlockLevel(); }

void ZooEntrancePlazaBuilding::EvaluateIsland(island::BaseIsland& island) {
  GridTile::EvaluateIsland(island);
  // While the entrance is known, further evaluations neither search nor raise the event; once it
  // is gone the pointer reads as null and the search runs again.
  if (_entrance) return;
  // A null result from the search passes through the cast as null, so one test covers both no
  // entrance and another type. The namespace is spelled out because the method
  // ZooEntranceBuilding() hides the class name here.
  auto* entrance = dynamic_cast<buildings::ZooEntranceBuilding*>(FindZooEntrance(island));
  if (!entrance) return;
  _entrance = host::LifetimePtr<buildings::ZooEntranceBuilding>(
      *entrance, static_cast<const island::IZooEntranceBuilding&>(*entrance).Lifetime());
  // Raised after the pointer is set, so handlers can already read the entrance.
  EntranceKnownEvent.Raise();
}

GiftShopBuilding::GiftShopBuilding(persistence::StorageDictionary storage,
                                   const app::GiftShopBuildingProperties& properties,
                                   const GridTileDependencies& dependencies, foundation::GridIndex index)
    : ZooEntrancePlazaBuilding(std::move(storage), properties, dependencies, index),
      _featureFlags(dependencies.FeatureFlagProperties),
      _giftShopManager(dependencies.GiftShopManager),
      _popupModule(dependencies.PopupManager, *this,
                   dependencies.VideoAdsManager ? *dependencies.VideoAdsManager
                                                : static_cast<app::BaseVideoAdsManager&>(_absentVideoAds)) {
  AddModule(_popupModule);
}

int32_t GiftShopBuilding::UnlockLevel() const {
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this override without end.
  return _giftShopManager ? _giftShopManager->UnlockLevel() : ZooEntrancePlazaBuilding::UnlockLevel();
}

bool GiftShopBuilding::IsClickable() const {
  return _giftShopManager && _featureFlags && _featureFlags->GiftShopEnabled();
}

VisitorCenterBuilding::VisitorCenterBuilding(persistence::StorageDictionary storage,
                                             const app::VisitorCenterBuildingProperties& properties,
                                             const GridTileDependencies& dependencies, foundation::GridIndex index)
    : ZooEntrancePlazaBuilding(std::move(storage), properties, dependencies, index),
      _popupModule(dependencies.PopupManager, *this) {
  AddModule(_popupModule);
}

int32_t VisitorCenterBuilding::UnlockLevel() const {
  // The island is looked up at each call because the tile can be without one, and the quests
  // belong to the island.
  const island::BaseIsland* island = Island();
  const island::IVisitorQuestManager* quests = island ? island->VisitorQuestManager() : nullptr;
  return quests ? quests->UnlockLevel() : ZooEntrancePlazaBuilding::UnlockLevel();
}

FestivalTerrainBuilding::FestivalTerrainBuilding(persistence::StorageDictionary storage,
                                                 const app::FestivalTerrainBuildingProperties& properties,
                                                 const GridTileDependencies& dependencies, foundation::GridIndex index)
    : ZooEntrancePlazaBuilding(std::move(storage), properties, dependencies, index),
      _allEventsProperties(dependencies.AllEventsProperties),
      _popupModule(dependencies.PopupManager) {
  AddModule(_popupModule);
}

// The fallback is not the base's -1 as in the other two kinds, since that would open the terrain
// to everyone.
int32_t FestivalTerrainBuilding::UnlockLevel() const {
  return _allEventsProperties ? _allEventsProperties->FestivalTerrainUnlockLevel()
                              : app::TARNBuildingProperties::NoUnlockLevel;
}

double FestivalTerrainBuilding::EventCalendarDaysLimit() const {
  return _allEventsProperties ? _allEventsProperties->EventCalendarDaysLimit() : 0;
}

}  // namespace fernwake::buildings
