/*
 * Looks both products up in the store again on every call and every firing, caching neither, and
 * tests the lifetime token before it touches the store reference, which may dangle.
 */
#include "shop/iap_watcher.h"

#include <utility>

namespace fernwake::shop {

IAPWatcher::IAPWatcher(IAPStore& store, IAPStore::Predicate offer, IAPStore::Predicate oldPrice)
    : _store(store), _storeAlive(store.Lifetime()), _offer(std::move(offer)), _oldPrice(std::move(oldPrice)) {}

IAPWatcher::ProductPtr IAPWatcher::IAP() const {
  if (_storeAlive.expired() || _store.LoadingError() != IAPStoreError::None) return nullptr;
  return _store.FindProductPtr(_offer, false);
}

IAPWatcher::ProductPtr IAPWatcher::OldPriceIAP() const {
  if (_storeAlive.expired() || _store.LoadingError() != IAPStoreError::None || !_oldPrice) return nullptr;
  return _store.FindProductPtr(_oldPrice, false);
}

void IAPWatcher::Enable() {
  if (_enabled || _storeAlive.expired()) return;
  if (_store.LoadingError() != IAPStoreError::None) {
    // This subscription lasts until Disable, so each later load fires again. A store that is
    // already usable fires once below and is not subscribed to.
    _initialized = host::EventSubscription<>::WhileAlive(_storeAlive, _store.InitializedEvent, {this, &IAPWatcher::Fire});
  } else {
    Fire();
  }
  _enabled = true;
}

void IAPWatcher::Disable() {
  if (!_enabled) return;
  _initialized.Reset();
  _enabled = false;
}

void IAPWatcher::Fire() { IAPsChangedEvent.Raise(IAP(), OldPriceIAP()); }

}  // namespace fernwake::shop
