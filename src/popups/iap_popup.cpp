/*
 * Takes the purchase handler from the model once the base popup is initialised.
 */
#include "popups/iap_popup.h"

namespace fernwake::popups {

void IAPPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _purchaseHandler = model.PurchaseHandler();
}

}  // namespace fernwake::popups
