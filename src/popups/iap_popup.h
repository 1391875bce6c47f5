#pragma once
// A popup that can start store purchases: a toggleable popup holding the running game's purchase
// flow, whose buttons are off while a purchase it started runs.

#include "popups/toggleable_interaction_popup.h"
#include "ui/ports/store_purchases.h"

namespace fernwake::popups {

class IAPPopup : public ToggleableInteractionPopup {
 public:
  // The popup's own initialisation, then the purchase flow of the model (none offers no purchase).
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

 protected:
  ui::PurchaseHandler* PurchaseHandler() const { return _purchaseHandler; }

 private:
  ui::PurchaseHandler* _purchaseHandler = nullptr;
};

}  // namespace fernwake::popups
