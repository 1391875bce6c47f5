#pragma once
// What the views read of the shop and offers: the products a price button shows, the watcher of an
// offer's product and its old-price product, the VIP perk, and the shop's running sales. The shop subsystem implements these;
// until it lands only tests provide them.

#include <memory>

#include "app/shop/store_purchase.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::ui {

// A store product as the views hold it; none while the store has not loaded it.
using StoreProductPtr = std::shared_ptr<const app::FERNStoreProduct>;

// Follows one offer product and its old-price product in the store.
class IAPWatcher {
 public:
  virtual ~IAPWatcher() = default;
  // The first store product matching the offer; none while the store has a loading error.
  virtual StoreProductPtr IAP() const = 0;
  // The same for the old-price product; none when the offer has none.
  virtual StoreProductPtr OldPriceIAP() const = 0;
  // (product, old-price product): when the watcher is enabled after the store has loaded, or when
  // the store finishes loading.
  host::Event<StoreProductPtr, StoreProductPtr> IAPsChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class VIPGameManager {
 public:
  virtual ~VIPGameManager() = default;
  // The VIP subscription or its trial is active.
  virtual bool IsVIP() const = 0;
  // The VIP offer exists: the player may subscribe.
  virtual bool VIPEnabled() const = 0;
  // Raised with the new state.
  host::Event<bool> IsVIPChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The shop's sale events, as the currency bars show their banner.
class ShopManager {
 public:
  virtual ~ShopManager() = default;
  // True with the timer of a running currency sale for the currency, else of a running sale of one
  // of its bundles; false when none runs. The timer belongs to the shop.
  virtual bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType currencyType,
                                               foundation::IRoutineAction*& process) = 0;
  // A shop sale event changed state.
  host::Event<> EventStateChangedEvent;
};

}  // namespace fernwake::ui
