/*
 * Adds icons and plings for collected trash to the range underlay of the base view. UpdateIcons
 * picks at most one of two icons from the tiles-hidden switch and the module's fill: a count on
 * the map view, or a collect icon once full. Trash and reward events show their pling and then run
 * UpdateIcons again. Initialize must run the base one as well, since the building's lifetime and
 * the underlay's handlers live there.
 */
#include "views/buildings/modules/trash_collector_building_module_view.h"

#include "buildings/tarn_building.h"
#include "foundation/text/localized_string.h"
#include "ui/collections/ui_sprite_collection.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

using buildings::BuilderMode;
using island::GamePlayMode;

void TrashCollectorBuildingModuleView::Initialize(buildings::TARNBuilding& building,
                                                  buildings::TrashCollectorBuildingModule& module,
                                                  buildings::BuildingBuilder* builder, IsometricGridView* gridView,
                                                  host::Color color, GridTileIconManager& iconManager,
                                                  ui::PlingManager* plingManager, host::Transform* plingParent) {
  // Clears this class's handlers and the base's before any pointer changes. The qualified name
  // keeps the call on this version even if a further subclass overrides it.
  TrashCollectorBuildingModuleView::Unsubscribe();
  _module = &module;
  _iconManager = &iconManager;
  _plingManager = plingManager;
  _plingParent = plingParent;
  RangeBuildingModuleView::Initialize(building, builder, gridView, color);
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Initialize(&module);
  // The base listens to the same event for the underlay, but its subscription is private and
  // updates no icons, so this view needs a second one. The event is static, so UpdateIcons has to
  // test the module itself.
  _iconTilesHiddenSubscription =
      host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent, [this](bool) { UpdateIcons(); });
  _collectedSubscription = host::EventSubscription<int32_t>::WhileAlive(building.Lifetime(), module.TrashCollectedEvent,
                                                                        [this](int32_t) { OnTrashCollected(); });
  _rewardSubscription = host::EventSubscription<const app::Currencies&>::WhileAlive(
      building.Lifetime(), module.RewardCollectedEvent,
      [this](const app::Currencies& reward) { OnRewardCollected(reward); });
  // The module may already hold trash or be full, and the handlers report only later changes, so
  // the icons are set once here.
  UpdateIcons();
}

bool TrashCollectorBuildingModuleView::ShouldShowUnderlay(BuilderMode mode,
                                                          const app::TARNBuildingProperties* record) const {
  if (IsometricGridView::TilesHidden()) return true;
  if (mode != BuilderMode::Building && mode != BuilderMode::Moving) return false;
  // Only a trash can being placed or moved shows the range. Another kind of record, or none, makes
  // the cast null and returns false.
  return dynamic_cast<const app::TrashCanBuildingProperties*>(record) != nullptr;
}

foundation::GridArea TrashCollectorBuildingModuleView::GetAreaOfEffect() const {
  buildings::TrashCollectorBuildingModule* module = Module();
  return module != nullptr ? module->AreaOfEffect() : foundation::GridArea{};
}

void TrashCollectorBuildingModuleView::UpdateIcons() {
  buildings::TrashCollectorBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  // Only the icon not wanted goes: the wanted one is updated where it is, so a count change does
  // not replay its show animation.
  const bool showCount = IsometricGridView::TilesHidden() && !module->IsFull();
  // With a capacity of 10, a count of 3 shows the count icon if tiles are hidden and nothing
  // otherwise. At 10 IsFull holds, and the collect icon shows whether or not tiles are hidden.
  const bool showCollect = !showCount && module->IsFull();
  if (!showCollect) icons->RemoveIcon(GridTileIconType::MultiTapCollect);
  if (!showCount) icons->RemoveIcon(GridTileIconType::XYAmount);
  if (showCount) {
    if (auto* icon = icons->SetIcon<XYAmountButtonGridTileIcon>(GridTileIconType::XYAmount, GamePlayMode::Normal)) {
      // Membership is tested before the sprite is fetched; if the collection lacks it, the icon is
      // given a null sprite.
      std::shared_ptr<host::Sprite> sprite = ui::UISpriteAssetCollection::ContainsAsset(ui::UISpriteType::TrashIcon)
                                                 ? ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::TrashIcon)
                                                 : nullptr;
      icon->Initialize(module->TrashCollectedCount(), module->Capacity(), std::move(sprite), true, nullptr);
    }
    return;
  }
  if (showCollect) {
    if (auto* icon =
            icons->SetIcon<MultiTapCollectGridTileIcon>(GridTileIconType::MultiTapCollect, GamePlayMode::Normal)) {
      const host::Ref<TrashCollectorBuildingModuleView> self(this);
      // The currency and amount are fixed here and not read from the module. Only a tap is
      // handled: the press-down, press-up and drag actions are null, so holding this icon passes
      // nothing on to the module.
      icon->Initialize(
          foundation::CurrencyType::Appeal, 1,
          [self] {
            TrashCollectorBuildingModuleView* view = self.get();
            // The module is looked up at tap time through the view, so a tap after either has gone
            // does nothing.
            if (buildings::TrashCollectorBuildingModule* m = view != nullptr ? view->Module() : nullptr) m->OnPressed();
          },
          nullptr, nullptr, nullptr);
    }
  }
}

void TrashCollectorBuildingModuleView::OnTrashCollected() {
  if (ui::PlingManager* plings = _plingManager.get()) {
    plings->ShowPling(ui::PlingType::TrashCollected, _plingParent.get(),
                      std::make_shared<foundation::RawLiteralString>("+1"), ui::TextStyleType::None);
  }
  // Runs even without a pling manager. The piece that fills the module is where the count icon
  // gives way to the collect icon.
  UpdateIcons();
}

void TrashCollectorBuildingModuleView::OnRewardCollected(const app::Currencies& reward) {
  if (ui::PlingManager* plings = _plingManager.get()) {
    plings->ShowCurrencyPlings(_plingParent.get(), reward, foundation::decimal(1), foundation::decimal(1));
  }
  // Once the module is no longer full, this takes the collect icon away, and on the map view it
  // brings the count back.
  UpdateIcons();
}

void TrashCollectorBuildingModuleView::Unsubscribe() {
  _iconTilesHiddenSubscription.Reset();
  _collectedSubscription.Reset();
  _rewardSubscription.Reset();
  // The base version must be called too, or its underlay handlers would outlive this call.
  RangeBuildingModuleView::Unsubscribe();
}

// Unsubscribing comes first, so no later event can run UpdateIcons and put the collect icon back
// after its removal.
void TrashCollectorBuildingModuleView::OnDestroy() {
  Unsubscribe();
  // The collect icon's tap reaches into the module: it goes with the view.
  if (GridTileIconManager* icons = _iconManager.get()) icons->RemoveIcon(GridTileIconType::MultiTapCollect);
  // Undoes the source's Initialize, which gave it a pointer to the module. The source is optional
  // in both places.
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Deinitialize();
}

}  // namespace fernwake::views
