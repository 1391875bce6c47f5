/*
 * Keeps one habitat's food balloon or feeding bar in step with its state and answers feeding
 * attempts. Initialize stores the collaborators and subscribes to needs changes, feeding attempts
 * and the class-wide icon switch. UpdateNeedsIcon works everything out from the current state, so
 * triggers may arrive in any order or repeat. While a bar is shown, profit changes trigger it too.
 * Feeding attempts only produce a pling or popup and leave the balloon alone.
 */
#include "views/habitats/modules/habitat_food_needs_building_module_view.h"

#include "app/popups/get_more_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "habitats/habitat_building.h"
#include "host/core/game_object.h"
#include "views/habitats/habitat_grid_tile_icons.h"
#include "views/habitats/modules/habitat_objects_building_module_view.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using island::GamePlayMode;

// Holds a reference, not a copy, so every read gives the timer's current value and the process
// must outlive this object.
class HabitatFoodNeedsBuildingModuleView::ProcessReading final : public island::IStackingProfitProcess {
 public:
  explicit ProcessReading(const buildings::StackingProfitProcess& process) : _process(process) {}
  float CompletionPercentage() const override { return _process.CompletionPercentage(); }
  double TimeLeft() const override { return _process.TimeLeft(); }

 private:
  const buildings::StackingProfitProcess& _process;
};

void HabitatFoodNeedsBuildingModuleView::Initialize(habitats::HabitatBuilding& habitat, GridTileIconManager& iconManager,
                                                    ui::PlingManager* plingManager, OverlayManager* overlayManager,
                                                    app::PopupManager* popupManager) {
  _habitat = &habitat;
  // The raw habitat pointer is read through Habitat(), which yields null once this token has
  // expired.
  _lifetime = habitat.Lifetime();
  _iconManager = &iconManager;
  _plingManager = plingManager;
  _overlayManager = overlayManager;
  if (popupManager != nullptr) _popupManager = host::LifetimePtr<app::PopupManager>(*popupManager);
  habitats::HabitatFoodNeedsBuildingModule& module = habitat.HabitatNeedsModule();
  _needsSubscription = host::EventSubscription<>::WhileAlive(_lifetime, module.NeedsChangedEvent, [this] { UpdateNeedsIcon(); });
  _feedingSubscription = host::EventSubscription<habitats::FeedingResult, foundation::CurrencyType>::WhileAlive(
      _lifetime, module.FeedingAttemptEvent,
      [this](habitats::FeedingResult result, foundation::CurrencyType type) { OnFeedingAttempted(result, type); });
  // This event is shared by the whole class and not bound to the habitat's lifetime. The bool is
  // ignored because UpdateNeedsIcon asks NeedsIconsActive itself.
  _toggleSubscription = host::EventSubscription<bool>(ToggleNeedsIconEvent(), [this](bool) { UpdateNeedsIcon(); });
  // Shows the present state at once, without waiting for a first event.
  UpdateNeedsIcon();
}

void HabitatFoodNeedsBuildingModuleView::UpdateNeedsIcon() {
  habitats::HabitatBuilding* habitat = Habitat();
  GridTileIconManager* icons = _iconManager.get();
  if (habitat == nullptr || icons == nullptr) return;
  const habitats::HabitatFoodNeedsBuildingModule& module = habitat->HabitatNeedsModule();
  // With the switch off, or a maximum need of 0, neither bar nor balloon may stay.
  if (!NeedsIconsActive() || module.MaximumNeeds() < 1) {
    HideProgressOverlay();
    icons->RemoveIcon(GridTileIconType::HabitatNeeds);
    return;
  }
  buildings::StackingProfitProcess& process = habitat->ProfitModule().StackingProfitProcess();
  // The bar needs both conditions: fed and not yet maxed. A hungry habitat loses its bar and goes
  // on to the balloon below; a fed, maxed one loses its bar and stops at the next fulfilled check.
  if (process.IsMaxed() || !module.IsFulfilled()) {
    HideProgressOverlay();
  } else {
    // An existing bar is kept, so repeated profit changes don't stack a second one.
    if (!_profitOverlay && _overlayManager) {
      // Linked to the picture's outline, which the icon manager sits on.
      host::GameObject& linked = _iconManager ? _iconManager->gameObject() : gameObject();
      if (auto* bar = _overlayManager->CreateOverlay<ProfitProgressOverlay>(linked, OverlayType::Profit)) {
        // The bar works from a reference to this adapter, so the adapter is created first and
        // stored in the view.
        _reading = std::make_unique<ProcessReading>(process);
        bar->Initialize(*_reading);
        bar->Show();
        _profitOverlay = bar;
        // Reruns the update as profit grows, which takes the bar down once the process is maxed.
        _profitSubscription = host::EventSubscription<>::WhileAlive(_lifetime, process.CurrentProfitChangedEvent,
                                                                    [this] { UpdateNeedsIcon(); });
      }
    }
    icons->RemoveIcon(GridTileIconType::HabitatNeeds);
  }
  if (module.IsFulfilled()) return;
  // Removed before the animal check, so a hungry habitat with 0 animals ends up without a balloon.
  icons->RemoveIcon(GridTileIconType::HabitatNeeds);
  if (habitat->AnimalCount() < 1) return;
  auto* icon = icons->SetIcon<HabitatNeedsGridTileIcon>(GridTileIconType::HabitatNeeds,
                                                        GamePlayMode::Normal | GamePlayMode::FeedMode);
  if (icon == nullptr) return;
  icon->Initialize(module);
  // Moves the balloon to the first unlocked animal; if there is none, its position is left as it
  // was.
  if (HabitatObjectsBuildingModuleView* objects = _objectsModuleView.get()) {
    for (HabitatAnimalObjectView* animal : objects->GetElementViews<HabitatAnimalObjectView>()) {
      if (!animal->AnimalSlotIsUnlocked()) continue;
      icon->gameObject().transform().SetPosition(animal->gameObject().transform().position());
      break;
    }
  }
}

void HabitatFoodNeedsBuildingModuleView::HideProgressOverlay() {
  // The order matters: updates stop first, then the bar is destroyed, and only then is the adapter
  // it refers to freed. Calling this with no bar does nothing harmful.
  _profitSubscription.Reset();
  // The bar reads the profit timer: it goes at once.
  if (Overlay* bar = _profitOverlay.get()) host::DestroyNow(bar->gameObject());
  _profitOverlay = nullptr;
  _reading.reset();
}

void HabitatFoodNeedsBuildingModuleView::OnFeedingAttempted(habitats::FeedingResult result,
                                                            foundation::CurrencyType type) {
  host::Transform* parent = _overlayManager ? &_overlayManager->gameObject().transform() : nullptr;
  using Key = foundation::Localization::RawKeyString;
  switch (result) {
    case habitats::FeedingResult::Success:
      if (ui::PlingManager* plings = _plingManager.get()) {
        plings->ShowPling(ui::PlingType::Text, parent, std::make_shared<Key>("started_eating"), ui::TextStyleType::GreenShSt);
      }
      break;
    case habitats::FeedingResult::WrongNeedsType:
      if (ui::PlingManager* plings = _plingManager.get()) {
        plings->ShowPling(ui::PlingType::Text, parent,
                          std::make_shared<foundation::FormatString>(std::make_shared<Key>("wrong_0_type"),
                                                                     foundation::LocalizedStrings{std::make_shared<Key>("food")}),
                          ui::TextStyleType::RedShSt);
      }
      break;
    case habitats::FeedingResult::AmountTooLow:
      // A get-more popup that is already requested is not requested again, so repeated failed
      // feedings don't queue duplicates.
      if (app::PopupManager* popups = _popupManager.get(); popups != nullptr && !popups->IsPopupRequested<app::GetMorePopupRequest>()) {
        popups->RequestInActiveSequence(std::make_shared<app::GetMorePopupRequest>(
            std::make_shared<app::CurrencyDealsRequestData>(std::string(foundation::EnumExtensions::EnumName(type)), 0),
            app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency));
      }
      break;
  }
}

// The callbacks capture this view, so they are dropped before it goes. Clearing the habitat makes
// any later UpdateNeedsIcon return early.
void HabitatFoodNeedsBuildingModuleView::OnDestroy() {
  _needsSubscription.Reset();
  _feedingSubscription.Reset();
  _toggleSubscription.Reset();
  HideProgressOverlay();
  _habitat = nullptr;
}

}  // namespace fernwake::views
