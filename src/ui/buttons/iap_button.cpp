/*
 * Keeps a buy button's look in step with two things that change separately: the products of a
 * watcher and the interactable flag of the inner button. Both subscriptions lead to UpdateLook,
 * which redraws everything from the products and the flag, so the order of the events does not
 * matter. A missing watcher or product gives the loading look.
 */
#include "ui/buttons/iap_button.h"

#include <utility>

#include "foundation/text/localization.h"

namespace fernwake::ui::buttons {

using foundation::Localization;

void IAPButton::Initialize(IAPWatcher& iapWatcher, ClickedCallback onClickedCallback) {
  // Drops the earlier subscriptions first, so a second Initialize does not leave the button
  // following two watchers.
  Deinitialize();
  _iapWatcher = host::LifetimePtr<IAPWatcher>(iapWatcher);
  _onClickedCallback = std::move(onClickedCallback);
  _iapsChanged = decltype(_iapsChanged)::WhileAlive(iapWatcher.Lifetime(), iapWatcher.IAPsChangedEvent,
                                                    {this, &IAPButton::OnIAPsChanged});
  if (VRNButton* button = _s.button.get()) {
    _interactableChanged = host::EventSubscription<bool>::WhileAlive(*button, button->InteractableChangedEvent,
                                                                     {this, &IAPButton::OnInteractableChanged});
  }
}

void IAPButton::Deinitialize() {
  _iapsChanged.Reset();
  _interactableChanged.Reset();
  _iapWatcher.reset();
}

void IAPButton::SetInteractable(bool interactable) {
  if (_s.button) _s.button->SetInteractable(interactable);
  // Called directly because before Initialize there is no subscription that would refresh the
  // look.
  UpdateLook();
}

void IAPButton::UpdateLook() {
  const IAPWatcher* watcher = _iapWatcher.get();
  UpdateLook(watcher != nullptr ? watcher->IAP() : nullptr, watcher != nullptr ? watcher->OldPriceIAP() : nullptr);
}

void IAPButton::UpdateLook(const StoreProductPtr& product, const StoreProductPtr& oldPriceProduct) {
  const bool known = product != nullptr;
  if (_s.button) {
    // The style only: the material stays as the flag last set it.
    _s.button->ApplyStyle(known && _s.button->interactable() ? _s.button->InteractableStyleType()
                                                              : _s.button->UninteractableStyleType());
  }
  if (_s.priceLabel) {
    _s.priceLabel->SetLocalizedString(known ? Localization::Literal(product->FormattedPrice)
                                            : Localization::Key("social_loading"));
  }
  if (_s.oldPriceContainer) _s.oldPriceContainer->SetActive(known);
  if (_s.oldPriceLabel) {
    // A known product without an old price clears the label, so no earlier offer's price stays
    // behind.
    _s.oldPriceLabel->SetLocalizedString(known && oldPriceProduct ? Localization::Literal(oldPriceProduct->FormattedPrice)
                                                                  : Localization::EmptyLocalizedString());
  }
  if (_s.spinnerIcon) _s.spinnerIcon->SetActive(!known);
}

void IAPButton::OnClicked() {
  const IAPWatcher* watcher = _iapWatcher.get();
  if (_onClickedCallback) _onClickedCallback(watcher != nullptr ? watcher->IAP() : nullptr);
}

void IAPButton::OnIAPsChanged(StoreProductPtr product, StoreProductPtr oldPriceProduct) {
  UpdateLook(product, oldPriceProduct);
}

// The argument is not needed, as UpdateLook reads the flag from the button itself.
void IAPButton::OnInteractableChanged(bool) { UpdateLook(); }

}  // namespace fernwake::ui::buttons
