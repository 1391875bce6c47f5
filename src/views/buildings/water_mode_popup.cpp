/*
 * Turns a drag from the Water button into payments for wilted decorations. HandleDragEvent keeps
 * the floating copy up to date and passes the building under the finger to WaterBuilding, which
 * checks it, asks for the spend and restores it in the answer. The answer may come later, so
 * whatever it touches is checked again there.
 */
#include "views/buildings/water_mode_popup.h"

#include <functional>

#include "buildings/decoration_building.h"
#include "buildings/modules/deterioration_building_module.h"
#include "host/core/log.h"
#include "popups/template_parts.h"
#include "views/buildings/tarn_building_view.h"

namespace fernwake::views {

using foundation::CurrencyType;

// The currency is not looked at; the type of the record alone decides.
bool WaterModePopup::IsValidBuildingForPopup(const app::TARNBuildingProperties& building, CurrencyType) const {
  return dynamic_cast<const app::WaterStorageBuildingProperties*>(&building) != nullptr;
}

void WaterModePopup::HandleDragEvent(NeedButton& button, TARNBuildingView* buildingView, bool isDragging) {
  // The event that ends a drag is dropped, so letting go over a decoration doesn't ask for another
  // spend.
  if (!isDragging) return;
  // Done before the building is checked, so the copy is refreshed over empty ground too.
  CopyToDraggableButton(button);
  if (buildingView == nullptr || buildingView->Building() == nullptr) return;
  WaterBuilding(*buildingView->Building(), &button);
}

bool WaterModePopup::WaterBuilding(buildings::TARNBuilding& building, NeedButton* button) {
  auto* decoration = dynamic_cast<buildings::SpecialDecorationBuilding*>(&building);
  economy::GameState* gameState = GameState();
  if (decoration == nullptr || gameState == nullptr) return false;
  buildings::DeteriorationBuildingModule& module = decoration->DeteriorationModule();
  // A decoration that is not wilted costs nothing.
  if (module.CurrentState() != buildings::SpecialDecorationState::Deteriorated) return false;
  const app::Currency price("Water", 1);
  if (!gameState->CanAfford(price)) return false;
  // The module is captured by reference and belongs to the decoration, so this lifetime must be
  // tested before the answer touches it.
  std::weak_ptr<const void> alive = building.Lifetime();
  host::Ref<WaterModePopup> self(*this);
  host::Ref<NeedButton> shown(button);
  Payment().Spend(*gameState, price, foundation::CurrenciesSpentReason::WaterMode,
                  [gameState, &module, alive, price, self, shown](bool success) {
                    if (!success) return;
                    // Expiry is tested first, so TryRestore never runs on a module that is gone.
                    // If a second drag event asks for a spend before the first is answered, the
                    // first restores the decoration, TryRestore refuses the second, and its 1
                    // Water is earned back.
                    if (alive.expired() || !module.TryRestore()) {
                      // Watered, moved away or gone while the spend was answered: the Water goes back.
                      host::EngineLog::Error(
                          "[WaterModePopup] The decoration was no longer wilted when its Water was paid; the Water "
                          "goes back to the player.");
                      gameState->EarnCurrencies(price, foundation::CurrenciesEarnedReason::Unknown);
                    }
                    // Runs after a refund as well, and only while the popup is still there and
                    // open.
                    if (self && shown && self->IsOpen()) self->CopyToDraggableButton(*shown);
                  });
  return true;
}

WaterModePopup& WaterModePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("WaterModePopup", {500, 260});
  auto& popup = frame.root.Add<WaterModePopup>();
  popups::AttachFrame(popup, frame);
  BuildBar(popup, frame.root, frame.panel, {CurrencyType::Water});
  popups::parts::Button("CloseButton", frame.panel, {90, 90}, {200, 130}, "cancel")
      .onClick.Subscribe([self = host::Ref<WaterModePopup>(popup)] {
        if (self) self->OnCloseClicked();
      });
  return popup;
}

popups::PopupTemplate WaterModePopup::Template() {
  return popups::PopupTemplate::Of<WaterModePopup>(std::function<WaterModePopup&()>(&WaterModePopup::Build));
}

}  // namespace fernwake::views
