#pragma once
// The store's grants as the interstitials hear of them: each transaction the purchase flow grants
// in this run, once. Built before the purchase flow exists; until Watch, nothing is raised.

#include "ads/ports/store_purchases.h"
#include "host/core/event_subscription.h"
#include "shop/purchase_handler.h"

namespace fernwake::root {

class StorePurchaseEvents final : public ads::IStorePurchases {
 public:
  void Watch(shop::PurchaseHandler& handler) {
    _granted = host::EventSubscription<const app::StorePurchase&>(
        handler.PurchaseGrantedEvent,
        [this](const app::StorePurchase& purchase) { PurchaseSuccessEvent.Raise(purchase.Product); });
  }
  void Release() { _granted.Reset(); }

 private:
  host::EventSubscription<const app::StorePurchase&> _granted;
};

}  // namespace fernwake::root
