#pragma once
// The trash can's range underlay (map view, or while a trash can is placed or moved), its fill
// count while the map view hides the tiles, the collect icon while it is full, and the plings of
// each trash item caught and of each emptying.
//
// The range is not followed as it changes: the underlay catches up on the next builder or map-view
// event. The collect icon acts on the module: it is removed when the view goes.

#include <memory>

#include "app/currency/currency.h"
#include "buildings/modules/trash_collector_building_module.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"
#include "views/buildings/modules/range_building_module_view.h"

namespace fernwake::views {

class GridTileIconManager;

class TrashCollectorBuildingModuleView : public RangeBuildingModuleView {
 public:
  // Set in the template: where the emptying's currencies fly from; may be absent.
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;

  void Initialize(buildings::TARNBuilding& building, buildings::TrashCollectorBuildingModule& module,
                  buildings::BuildingBuilder* builder, IsometricGridView* gridView, host::Color color,
                  GridTileIconManager& iconManager, ui::PlingManager* plingManager, host::Transform* plingParent);
  void UpdateIcons();
  void Unsubscribe() override;

 protected:
  bool ShouldShowUnderlay(buildings::BuilderMode mode, const app::TARNBuildingProperties* record) const override;
  foundation::GridArea GetAreaOfEffect() const override;
  void OnDestroy() override;

 private:
  buildings::TrashCollectorBuildingModule* Module() const { return BuildingAlive() ? _module : nullptr; }
  void OnTrashCollected();
  void OnRewardCollected(const app::Currencies& reward);

  buildings::TrashCollectorBuildingModule* _module = nullptr;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<host::Transform> _plingParent;
  host::EventSubscription<bool> _iconTilesHiddenSubscription;
  host::EventSubscription<int32_t> _collectedSubscription;
  host::EventSubscription<const app::Currencies&> _rewardSubscription;
};

}  // namespace fernwake::views
