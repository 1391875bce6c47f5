#pragma once
// Follows one offer of the catalogue for a view: the product a predicate picks and, optionally, the
// old-price product shown struck through. Off until enabled; enabling fires IAPsChangedEvent with
// both products at once, or, while the catalogue has no usable products, on each of its later
// loads.

#include <memory>

#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "shop/iap_store.h"

namespace fernwake::shop {

class IAPWatcher {
 public:
  using ProductPtr = std::shared_ptr<const app::FERNStoreProduct>;

  // The old-price predicate may be empty. A watcher that outlives the store finds nothing.
  IAPWatcher(IAPStore& store, IAPStore::Predicate offer, IAPStore::Predicate oldPrice = nullptr);
  IAPWatcher(const IAPWatcher&) = delete;
  IAPWatcher& operator=(const IAPWatcher&) = delete;

  // None while the catalogue has a loading error; else the first available product of the offer.
  ProductPtr IAP() const;
  // Likewise for the old-price product; none without its predicate.
  ProductPtr OldPriceIAP() const;
  bool Enabled() const { return _enabled; }
  void Enable();
  void Disable();

  host::Event<ProductPtr, ProductPtr> IAPsChangedEvent;

 private:
  void Fire();

  IAPStore& _store;
  std::weak_ptr<const void> _storeAlive;
  IAPStore::Predicate _offer;
  IAPStore::Predicate _oldPrice;
  bool _enabled = false;
  host::EventSubscription<> _initialized;
};

}  // namespace fernwake::shop
