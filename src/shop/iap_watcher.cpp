#include "shop/iap_watcher.h"

#include <utility>

namespace fernwake::shop {

IAPWatcher::IAPWatcher(IAPStore& store, IAPStore::Predicate offer, IAPStore::Predicate oldPrice)
    : _store(store), _offer(std::move(offer)), _oldPrice(std::move(oldPrice)) {}

IAPWatcher::ProductPtr IAPWatcher::IAP() const {
  if (_store.LoadingError() != IAPStoreError::None) return nullptr;
  return _store.FindProductPtr(_offer, false);
}

IAPWatcher::ProductPtr IAPWatcher::OldPriceIAP() const {
  if (_store.LoadingError() != IAPStoreError::None || !_oldPrice) return nullptr;
  return _store.FindProductPtr(_oldPrice, false);
}

void IAPWatcher::Enable() {
  if (_enabled) return;
  if (_store.LoadingError() != IAPStoreError::None) {
    _initialized = host::EventSubscription<>(_store.InitializedEvent, {this, &IAPWatcher::Fire});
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
