#pragma once
// The buy button of an offer: it follows the offer's watcher, shows the price (and the old price)
// once the store has loaded, and "loading" with a spinner and the non-interactable style until
// then. A click hands the current product (none before the store has loaded) to the caller.

#include <functional>

#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

struct IAPButtonSettings {
  host::Ref<VRNButton> button{};
  // Optional.
  host::Ref<host::GameObject> spinnerIcon{};
  host::Ref<host::GameObject> oldPriceContainer{};
  host::Ref<VRNText> oldPriceLabel{};
  host::Ref<VRNText> priceLabel{};
};

class IAPButton : public host::Behaviour {
 public:
  using ClickedCallback = std::function<void(const StoreProductPtr& product)>;

  explicit IAPButton(IAPButtonSettings settings = {}) : _s(settings) {}

  // Follows the watcher and the button's flag; the first look comes from either of them. The
  // watcher must outlive the binding (until Deinitialize or the button's end).
  void Initialize(IAPWatcher& iapWatcher, ClickedCallback onClickedCallback);
  void Deinitialize();

  bool Interactable() const { return _s.button && _s.button->interactable(); }
  void SetInteractable(bool interactable);

  // With the watcher's current products.
  void UpdateLook();
  void UpdateLook(const StoreProductPtr& product, const StoreProductPtr& oldPriceProduct);
  // Wired to the button's click.
  void OnClicked();

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnIAPsChanged(StoreProductPtr product, StoreProductPtr oldPriceProduct);
  void OnInteractableChanged(bool isInteractable);

  IAPButtonSettings _s;
  // The watcher belongs to the offer's model, which may go first.
  host::LifetimePtr<IAPWatcher> _iapWatcher;
  host::EventSubscription<StoreProductPtr, StoreProductPtr> _iapsChanged;
  host::EventSubscription<bool> _interactableChanged;
  ClickedCallback _onClickedCallback;
};

}  // namespace fernwake::ui::buttons
