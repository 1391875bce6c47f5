/*
 * Turns the drag of a food button into a paid feeding. HandleDragEvent keeps the view the finger
 * last met and passes its building to FeedBuilding, which works out the missing food, asks the
 * habitat whether it would take it, and only then spends. The spend answers through a callback
 * that checks the habitat again before feeding it. Build and Template make the popup itself, with
 * a button for each of three foods and one to close.
 */
#include "views/habitats/feed_mode_popup.h"

#include <algorithm>
#include <functional>

#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "host/core/log.h"
#include "popups/template_parts.h"
#include "ui/ports/habitats.h"
#include "views/buildings/tarn_building_view.h"

namespace fernwake::views {

using foundation::CurrencyType;
using habitats::FeedingResult;

bool FeedModePopup::IsValidBuildingForPopup(const app::TARNBuildingProperties& building,
                                            CurrencyType currencyType) const {
  const auto* store = dynamic_cast<const app::FoodStorageBuildingProperties*>(&building);
  return store != nullptr && store->NeedsType() == currencyType;
}

void FeedModePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  NeedsPopup::OnPopupOpen(request);
  ui::HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(true);
}

void FeedModePopup::HandleDragEvent(NeedButton& button, TARNBuildingView* buildingView, bool isDragging) {
  if (!isDragging) {
    _lastDraggedBuildingView = nullptr;
    return;
  }
  CopyToDraggableButton(button);
  // Drag reports keep coming while the finger rests on one view, so a view already met is passed
  // over. Empty ground returns here too without clearing the memory; the end of the drag clears
  // it.
  if (buildingView == nullptr || buildingView == _lastDraggedBuildingView.get()) return;
  _lastDraggedBuildingView = buildingView;
  buildings::TARNBuilding* building = buildingView->Building();
  if (building == nullptr) return;
  const CurrencyType food = _draggableNeedButton ? _draggableNeedButton->CurrencyType() : button.CurrencyType();
  // A refused habitat stays remembered, so its answer is not repeated at each drag report.
  if (FeedBuilding(*building, food, button.Amount())) _lastDraggedBuildingView = nullptr;
}

bool FeedModePopup::FeedBuilding(buildings::TARNBuilding& building, CurrencyType food, int64_t balance) {
  auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(&building);
  economy::GameState* gameState = GameState();
  if (habitat == nullptr || gameState == nullptr) return false;
  habitats::HabitatFoodNeedsBuildingModule& needs = habitat->HabitatNeedsModule();
  const int64_t missing = needs.MaximumNeeds() - needs.CurrentNeeds();
  // Also keeps the clamp below valid: its upper bound must not lie under 0. With a maximum of 100
  // and 40 held, 60 is missing: a balance of 250 gives 60, a balance of 25 gives 25.
  if (missing < 1 || needs.IsFulfilled()) return false;
  // The module takes an int; no shipped level needs that much, and more is refused as too little.
  const int64_t amount = std::clamp<int64_t>(balance, 0, missing);
  const auto fed = static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
  const app::Currency cost(foundation::EnumExtensions::EnumName(needs.NeedsType()), amount);
  if (!cost.IsValid() || cost.Value() < 0) return false;
  // Asked before anything is spent: a refusal is the habitat's to answer (its pling, a get-more
  // offer), and costs nothing.
  if (needs.WouldAcceptFeeding(food, fed) != FeedingResult::Success) {
    needs.TryFeeding(food, fed);
    return false;
  }
  // The callback holds a reference into the habitat and may run after the habitat is gone, so it
  // carries this token and tests it before it touches the module.
  std::weak_ptr<const void> alive = building.Lifetime();
  Payment().Spend(*gameState, cost, foundation::CurrenciesSpentReason::FeedMode,
                  [gameState, &needs, alive, food, fed, cost](bool success) {
                    if (!success) return;
                    // Fed, levelled or gone while the spend was answered: what it misses now is
                    // not what was paid for.
                    if (alive.expired() || needs.MaximumNeeds() - needs.CurrentNeeds() != fed ||
                        needs.WouldAcceptFeeding(food, fed) != FeedingResult::Success) {
                      host::EngineLog::Error("[FeedModePopup] The habitat no longer takes the food that was paid; " +
                                             cost.ToString() + " goes back to the player.");
                      gameState->EarnCurrencies(cost, foundation::CurrenciesEarnedReason::Unknown);
                      return;
                    }
                    needs.TryFeeding(food, fed);
                  });
  return true;
}

void FeedModePopup::OnPopupClose(bool instant) {
  NeedsPopup::OnPopupClose(instant);
  _lastDraggedBuildingView = nullptr;
}

void FeedModePopup::OnDestroy() {
  _lastDraggedBuildingView = nullptr;
  NeedsPopup::OnDestroy();
}

FeedModePopup& FeedModePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("FeedModePopup", {900, 260});
  auto& popup = frame.root.Add<FeedModePopup>();
  popups::AttachFrame(popup, frame);
  BuildBar(popup, frame.root, frame.panel,
           {CurrencyType::FoodVegetables, CurrencyType::FoodMeat, CurrencyType::FoodFish});
  popups::parts::Button("CloseButton", frame.panel, {90, 90}, {400, 130}, "cancel")
      .onClick.Subscribe([self = host::Ref<FeedModePopup>(popup)] {
        if (self) self->OnCloseClicked();
      });
  return popup;
}

popups::PopupTemplate FeedModePopup::Template() {
  return popups::PopupTemplate::Of<FeedModePopup>(std::function<FeedModePopup&()>(&FeedModePopup::Build));
}

}  // namespace fernwake::views
