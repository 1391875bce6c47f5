/*
 * Turns two module events into what the player sees and hears. A change in available profit sets
 * or removes the collect icon and then reports the result through
 * ProfitIconVisibilityChangedEvent; a collection shows plings and plays a sound. The icon steps
 * are virtual, so a subclass can draw another icon as long as it keeps the shared _hasIcon flag
 * right through SetHasIcon. Module() gives null once the owner's lifetime ends, and the icon's
 * actions go through it for that reason.
 */
#include "views/buildings/modules/profit_building_module_view.h"

#include <string>
#include <utility>

#include "buildings/tarn_building.h"
#include "foundation/text/localized_string.h"
#include "host/core/game_object.h"
#include "ui/audio/audio_manager.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using foundation::CurrencyType;
using island::GamePlayMode;

// Only the building's lifetime is passed on, so both overloads share one path and the view keeps
// no building pointer.
void ProfitBuildingModuleView::Initialize(buildings::TARNBuilding& building, buildings::ProfitBuildingModule& module,
                                          OverlayManager* overlayManager, GridTileIconManager& iconManager,
                                          ui::PlingManager* plingManager, buildings::PowerModule* powerModule) {
  Initialize(building.Lifetime(), module, overlayManager, iconManager, plingManager, powerModule);
}

void ProfitBuildingModuleView::Initialize(std::weak_ptr<const void> ownerLifetime,
                                          buildings::ProfitBuildingModule& module, OverlayManager* overlayManager,
                                          GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                                          buildings::PowerModule* powerModule) {
  // Old handlers go before the pointers change, so none of them can run against a mix of old and
  // new modules.
  Unsubscribe();
  _module = &module;
  _powerModule = powerModule;
  _lifetime = std::move(ownerLifetime);
  _iconManager = &iconManager;
  _plingManager = plingManager;
  // 1
  _plingParent = overlayManager != nullptr ? &overlayManager->gameObject().transform() : nullptr;
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Initialize(&module);
  // 2
  _availableSubscription = host::EventSubscription<>::WhileAlive(_lifetime, module.AvailableProfitChangedEvent,
                                                                 [this] { OnAvailableProfitChanged(); });
  _collectedSubscription = host::EventSubscription<const app::Currencies&, bool>::WhileAlive(
      _lifetime, module.ProfitCollectedEvent,
      [this](const app::Currencies& profit, bool stackable) { OnProfitCollected(profit, stackable); });
  // Profit may already be waiting, and the subscription reports only later changes, so the first
  // icon is set here. This also raises the visibility event once during Initialize.
  OnAvailableProfitChanged();
}

// The event is raised on each call that finds the module alive, even if the flag stays the same:
// going from one stack to two reports true again. It passes _hasIcon and not HasProfitStacks,
// since SetProfitIcon can return without having made an icon.
void ProfitBuildingModuleView::OnAvailableProfitChanged() {
  buildings::ProfitBuildingModule* module = Module();
  if (module == nullptr) return;
  if (module->HasProfitStacks()) {
    SetProfitIcon();
  } else {
    RemoveProfitIcon();
  }
  ProfitIconVisibilityChangedEvent.Raise(_hasIcon);
}

void ProfitBuildingModuleView::SetProfitIcon() {
  buildings::ProfitBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  const CurrencyType main = module->MainProfitCurrencyType();
  // Normal is in the mask whatever the currency. FoodMeat gives Normal and FeedMode, Water gives
  // Normal and WaterMode, and a currency outside both tests leaves Normal alone.
  GamePlayMode mask = GamePlayMode::Normal;
  if (main == CurrencyType::FoodVegetables || main == CurrencyType::FoodMeat || main == CurrencyType::FoodFish ||
      main == CurrencyType::Appeal) {
    mask = mask | GamePlayMode::FeedMode;
  }
  if (main == CurrencyType::Water) mask = mask | GamePlayMode::WaterMode;
  auto* icon = icons->SetIcon<MultiTapCollectGridTileIcon>(GridTileIconType::MultiTapCollect, mask);
  if (icon == nullptr) return;
  // A tap on a released building's icon (still hiding) reaches nothing.
  const host::Ref<ProfitBuildingModuleView> self(this);
  icon->Initialize(
      main, module->ProfitStackAmount(),
      [self] {
        if (buildings::ProfitBuildingModule* m = self.get() != nullptr ? self.get()->Module() : nullptr) m->OnPressed();
      },
      [self](host::Vector2 position) {
        if (buildings::ProfitBuildingModule* m = self.get() != nullptr ? self.get()->Module() : nullptr) {
          m->OnPressDown(position);
        }
      },
      [self] {
        if (buildings::ProfitBuildingModule* m = self.get() != nullptr ? self.get()->Module() : nullptr) m->OnPressUp();
      },
      [self](host::Vector2 position) {
        if (buildings::ProfitBuildingModule* m = self.get() != nullptr ? self.get()->Module() : nullptr) {
          m->OnDrag(position);
        }
      });
  // Reached only when an icon exists. The early returns above leave the flag as it was.
  _hasIcon = true;
}

// The flag guard keeps this from removing a MultiTapCollect icon that the view never set. The flag
// is cleared even if the icon manager has already gone.
void ProfitBuildingModuleView::RemoveProfitIcon() {
  if (!_hasIcon) return;
  if (GridTileIconManager* icons = _iconManager.get()) icons->RemoveIcon(GridTileIconType::MultiTapCollect);
  _hasIcon = false;
}

// Callers must expect null: when the flag is off, when the icon manager has gone, or when the
// manager no longer holds the icon.
host::Transform* ProfitBuildingModuleView::ProfitIconMaskTransform() const {
  GridTileIconManager* icons = _iconManager.get();
  if (!_hasIcon || icons == nullptr) return nullptr;
  GridTileIcon* icon = icons->GetIcon(GridTileIconType::MultiTapCollect);
  return icon != nullptr ? icon->MaskTransform() : nullptr;
}

void ProfitBuildingModuleView::OnProfitCollected(const app::Currencies& profit, bool) {
  if (ui::PlingManager* plings = _plingManager.get()) {
    plings->ShowCurrencyPlings(_plingParent.get(), profit, foundation::decimal(1), foundation::decimal(1));
    // _powerModule is a raw pointer with no lifetime test here. That rests on this method being
    // reached only through a subscription bound to the owner's lifetime, so do not call it from
    // elsewhere without adding a test.
    if (_powerModule != nullptr && _powerModule->PowerType() == foundation::BuildingPowerType::Limited) {
      const std::string text = "-" + std::to_string(profit[0].Value());
      // Waits PowerPlingDelay, 0.5f, so the power pling comes after the currency plings started
      // above.
      plings->ShowPlingDelayed(ui::PlingType::Power, _plingParent.get(),
                               std::make_shared<foundation::RawLiteralString>(text), ui::TextStyleType::None,
                               PowerPlingDelay);
    }
  }
  // Stands outside the pling check, so a collection is heard even where no pling manager exists.
  ui::AudioManager::PlayClip(ui::Clip::CollectCoinsCash, false, 1.0f, 0.0f);
}

// Stops the handlers only. The icon and the animation source stay until OnDestroy.
void ProfitBuildingModuleView::Unsubscribe() {
  _availableSubscription.Reset();
  _collectedSubscription.Reset();
}

// Handlers are dropped first, so no profit event can put the icon back once it has been removed.
void ProfitBuildingModuleView::OnDestroy() {
  Unsubscribe();
  // The icon's actions reach into the module: it goes with the view.
  RemoveProfitIcon();
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Deinitialize();
}

}  // namespace fernwake::views
