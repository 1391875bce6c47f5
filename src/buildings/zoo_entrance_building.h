#pragma once
// The park entrance: a grid tile (no building state) whose profit follows the zoo level. Its
// modules: its own clock ("SuspendableTimingModule"), the zoo-level upgrade module (made but not
// filed, so the tile has no upgrade module of its own), the entrance profit ("ProfitModule") and
// the tap module, which toggles the entrance's buttons overlay. It keeps the park's name
// ("ZooName") and tells the notifications when its profit will be full.
//
// Saved on the tile's node: the tile's keys, "SuspendableTimingModule", "ProfitModule", "ZooName".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/plaza_popup_modules.h"
#include "buildings/modules/suspendable_timing_building_module.h"
#include "buildings/modules/zoo_entrance_profit_building_module.h"
#include "buildings/modules/zoo_entrance_upgrade_building_module.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/grid_tile.h"
#include "island/ports/building_models.h"
#include "island/ports/notifications.h"

namespace fernwake::buildings {

class ZooEntranceBuilding final : public island::GridTile,
                                  public island::IZooEntranceBuilding,
                                  public island::INotificationProvider {
 public:
  static constexpr std::string_view SuspendableTimingModuleKey = "SuspendableTimingModule";
  static constexpr std::string_view ZooNameKey = "ZooName";
  static constexpr size_t MaxNameLength = 24;
  static constexpr std::string_view DefaultNameKey = "my_park";
  static constexpr std::string_view NotificationTextKey = "your_x_collect_notification";
  static constexpr std::string_view NotificationArgumentKey = "park_entrance";

  // Cuts a name to at most MaxNameLength UTF-16 units, never inside a surrogate pair.
  static std::string CutName(std::string_view name);

  // The dependencies must carry the tutorial link and outlive the entrance.
  ZooEntranceBuilding(persistence::StorageDictionary storage, const app::ZooEntranceBuildingProperties& properties,
                      const GridTileDependencies& dependencies, foundation::GridIndex index);
  ~ZooEntranceBuilding() override;

  const std::string& ZooName() const { return _zooName; }
  // A name is taken (cut to MaxNameLength); an empty one keeps the current name, or gives the
  // translated default when there is none.
  void SetName(const std::optional<std::string>& name);
  // The entrance only remembers the last style it was told (not saved), so that a view made or
  // bound after the change still finds it; its views follow the event.
  void ChangeStyle(foundation::ZooEntranceStyleType style) {
    _style = style;
    ZooEntranceStyleChangedEvent.Raise(style);
  }
  // None until the first ChangeStyle.
  std::optional<foundation::ZooEntranceStyleType> Style() const { return _style; }
  // Raises its event only on a change.
  void UpdateZooEntranceButtonOverlay(bool visible) override;
  bool IsButtonsOverlayShown() const { return _overlayShown; }

  ZooEntranceUpgradeBuildingModule& UpgradeModule() { return _upgradeModule; }
  ZooEntranceProfitBuildingModule& ProfitModule() { return _profitModule; }
  ZooEntrancePopupBuildingModule& InputModule() { return _popupModule; }
  SuspendableTimingBuildingModule& TimingModule() { return _timingModule; }

  std::vector<island::NotificationData> GetNotifications() override;

  // Releases the modules and leaves the notifications.
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

  host::Event<foundation::ZooEntranceStyleType> ZooEntranceStyleChangedEvent;
  // (buttons shown)
  host::Event<bool> ZooEntranceButtonsOverlayVisibilityChangedEvent;

 private:
  void OnZooLevelChanged(int32_t level) { _profitModule.SetBuildingLevel(level); }

  const GridTileDependencies& _dependencies;
  SuspendableTimingBuildingModule _timingModule;
  ZooEntranceUpgradeBuildingModule _upgradeModule;
  ZooEntranceProfitBuildingModule _profitModule;
  ZooEntrancePopupBuildingModule _popupModule;
  std::string _zooName;
  bool _overlayShown = false;
  bool _registered = false;
  std::optional<foundation::ZooEntranceStyleType> _style;
  host::EventSubscription<int32_t> _levelSubscription;
  host::EventSubscription<> _clickSubscription;
};

}  // namespace fernwake::buildings
