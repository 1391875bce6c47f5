#pragma once
// The modules that answer a tap on the entrance and its plaza tiles: the entrance hands the tap to
// its building, which opens its popup; the festival terrain, the gift shop and the visitor center
// open theirs; a plaza tile the player level has not unlocked yet shows its notice first. They take
// only the tap: press down, press up, long press and drag go on to the next module. None of them
// saves anything.

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "island/ports/building_models.h"

namespace fernwake::buildings {

// An input module that answers the tap alone.
class TapBuildingInputModule : public island::IBuildingInputModule {
 public:
  explicit TapBuildingInputModule(island::BuildingInputPriority priority) : _priority(priority) {}
  island::BuildingInputPriority Priority() const override { return _priority; }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

 private:
  island::BuildingInputPriority _priority;
};

// The entrance's tap: raises ZooEntranceClickedEvent, on which the entrance opens its popup.
class ZooEntrancePopupBuildingModule final : public TapBuildingInputModule {
 public:
  ZooEntrancePopupBuildingModule() : TapBuildingInputModule(island::BuildingInputPriority::ZooEntrancePopup) {}
  bool OnPressed() override;

  host::Event<> ZooEntranceClickedEvent;
};

// Opens the event calendar.
class FestivalTerrainBuildingPopupModule final : public TapBuildingInputModule {
 public:
  // The popup manager must outlive the module.
  explicit FestivalTerrainBuildingPopupModule(app::PopupManager& popupManager)
      : TapBuildingInputModule(island::BuildingInputPriority::BuildingPopup), _popupManager(popupManager) {}
  bool OnPressed() override;

 private:
  app::PopupManager& _popupManager;
};

// Opens the gift shop while the building is clickable (the gift shop's feature flag); takes the
// tap either way, so nothing behind it opens instead.
class GiftShopBuildingPopupModule final : public TapBuildingInputModule {
 public:
  // All three must outlive the module. The budget is the absent one until the ads arrive: its
  // videos are never ready.
  GiftShopBuildingPopupModule(app::PopupManager& popupManager, const island::IZooEntrancePlazaBuilding& building,
                              app::BaseVideoAdsManager& videoAdsManager)
      : TapBuildingInputModule(island::BuildingInputPriority::BuildingPopup),
        _popupManager(popupManager),
        _building(building),
        _videoAdsManager(videoAdsManager) {}
  bool OnPressed() override;

 private:
  app::PopupManager& _popupManager;
  const island::IZooEntrancePlazaBuilding& _building;
  app::BaseVideoAdsManager& _videoAdsManager;
};

// Opens the visitor center's popup.
class VisitorCenterBuildingPopupModule final : public TapBuildingInputModule {
 public:
  VisitorCenterBuildingPopupModule(app::PopupManager& popupManager, const island::IZooEntrancePlazaBuilding& building)
      : TapBuildingInputModule(island::BuildingInputPriority::BuildingPopup),
        _popupManager(popupManager),
        _building(building) {}
  bool OnPressed() override;

 private:
  app::PopupManager& _popupManager;
  const island::IZooEntrancePlazaBuilding& _building;
};

// Filed by every plaza tile before its own popup module (the same priority): while the tile is
// level-locked and clickable a tap shows the locked notice and goes no further; otherwise it goes on
// to the tile's own popup.
class ZooEntrancePlazaBuildingLevelLockedModule final : public TapBuildingInputModule {
 public:
  ZooEntrancePlazaBuildingLevelLockedModule(app::PopupManager& popupManager,
                                            const island::IZooEntrancePlazaBuilding& building)
      : TapBuildingInputModule(island::BuildingInputPriority::BuildingPopup),
        _popupManager(popupManager),
        _building(building) {}
  bool OnPressed() override;

 private:
  app::PopupManager& _popupManager;
  const island::IZooEntrancePlazaBuilding& _building;
};

}  // namespace fernwake::buildings
