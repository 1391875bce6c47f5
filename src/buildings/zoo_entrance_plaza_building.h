#pragma once
// The tiles of the park entrance's plaza: the plain plaza tile and its gift shop, visitor center and
// festival terrain. Each unlocks with the player level (the base never waits: level -1) and, until
// then, answers a tap with the plaza-locked notice (its level-locked module, filed first); after
// that the kind's own popup module takes the tap. Like the entrance extension, a plaza tile finds
// the entrance on its island when the island is evaluated and raises EntranceKnownEvent once, so a
// view made earlier can follow the entrance's style; unlike it, the tile keeps the entrance when it
// leaves the island. No building state; saved with the tile's keys only.
//
// Without the later subsystems they read: the gift shop without its manager is not enabled (not
// clickable, as with its feature flag off); the visitor center on an island without visitor quests
// waits for no level; the festival terrain without the events balance waits for a level no player
// reaches.

#include <cstdint>

#include "app/ads/ads_manager.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/plaza_popup_modules.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/grid_tile.h"
#include "island/ports/building_models.h"

namespace fernwake::buildings {

class ZooEntranceBuilding;

class ZooEntrancePlazaBuilding : public island::GridTile, public island::IZooEntrancePlazaBuilding {
 public:
  static constexpr int32_t BaseUnlockLevel = -1;
  static constexpr float BasePreviewWidth = 280;

  // The record and the dependencies must outlive the tile.
  ZooEntrancePlazaBuilding(persistence::StorageDictionary storage,
                           const app::ZooEntrancePlazaBuildingProperties& properties,
                           const GridTileDependencies& dependencies, foundation::GridIndex index);

  int32_t UnlockLevel() const override { return BaseUnlockLevel; }
  bool IsUnlocked() const { return !IsLevelLocked(); }
  // The player level is below the unlock level.
  bool IsLevelLocked() const override;
  bool IsClickable() const override { return true; }
  float BuildingPreviewWidth() const override { return BasePreviewWidth; }
  const app::ZooEntrancePlazaBuildingProperties& BuildingProperties() const override { return _plazaProperties; }
  // None until found on the island, and once the entrance is gone.
  buildings::ZooEntranceBuilding* ZooEntranceBuilding() const { return _entrance.get(); }

  void EvaluateIsland(island::BaseIsland& island) override;

  host::Event<> EntranceKnownEvent;

 protected:
  economy::GameState& _gameState;
  app::PopupManager& _popupManager;

 private:
  const app::ZooEntrancePlazaBuildingProperties& _plazaProperties;
  ZooEntrancePlazaBuildingLevelLockedModule _levelLockedModule;
  host::LifetimePtr<buildings::ZooEntranceBuilding> _entrance;
};

class GiftShopBuilding final : public ZooEntrancePlazaBuilding {
 public:
  GiftShopBuilding(persistence::StorageDictionary storage, const app::GiftShopBuildingProperties& properties,
                   const GridTileDependencies& dependencies, foundation::GridIndex index);

  // The gift shop manager's; the base's while there is none.
  int32_t UnlockLevel() const override;
  // The feature flag "giftShopEnabled", and only with a gift shop manager.
  bool IsClickable() const override;

 private:
  const app::FeatureFlagProperties* _featureFlags;
  IGiftShopManager* _giftShopManager;
  // Stands in for the video budget while the game has none: never ready.
  app::AbsentVideoAdsManager _absentVideoAds;
  GiftShopBuildingPopupModule _popupModule;
};

class VisitorCenterBuilding final : public ZooEntrancePlazaBuilding {
 public:
  VisitorCenterBuilding(persistence::StorageDictionary storage, const app::VisitorCenterBuildingProperties& properties,
                        const GridTileDependencies& dependencies, foundation::GridIndex index);

  // That of the visitor quests of the island the tile stands on; the base's without them.
  int32_t UnlockLevel() const override;

 private:
  VisitorCenterBuildingPopupModule _popupModule;
};

class FestivalTerrainBuilding final : public ZooEntrancePlazaBuilding {
 public:
  static constexpr float TerrainPreviewWidth = 360;

  FestivalTerrainBuilding(persistence::StorageDictionary storage,
                          const app::FestivalTerrainBuildingProperties& properties,
                          const GridTileDependencies& dependencies, foundation::GridIndex index);

  int32_t UnlockLevel() const override;
  // How many days ahead the event calendar looks; 0 without the events balance.
  double EventCalendarDaysLimit() const;
  float BuildingPreviewWidth() const override { return TerrainPreviewWidth; }

 private:
  const app::AllEventsProperties* _allEventsProperties;
  FestivalTerrainBuildingPopupModule _popupModule;
};

}  // namespace fernwake::buildings
