#pragma once
// What the views drive of the store: watchers made for one product (by a predicate over the store's
// products), switched on while their view shows, and the purchase flow that buys a product. The shop
// subsystem (IAPStore, IAPWatcher, PurchaseHandler) implements these; until it lands only tests
// provide them and the game offers no purchase.

#include <functional>
#include <memory>
#include <utility>

#include "app/shop/store_purchase.h"
#include "ui/ports/shop.h"

namespace fernwake::ui {

// A watcher that follows the store only while enabled.
class ToggleableIAPWatcher : public IAPWatcher {
 public:
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

class IAPStoreWatchers {
 public:
  using ProductPredicate = std::function<bool(const app::FERNStoreProduct&)>;
  virtual ~IAPStoreWatchers() = default;
  // A new watcher, disabled, for the first product the offer predicate accepts and, when given, the
  // first the old-price predicate accepts (the price shown struck through).
  virtual std::unique_ptr<ToggleableIAPWatcher> CreateIAPWatcher(ProductPredicate offer,
                                                                 ProductPredicate oldPrice) = 0;
  std::unique_ptr<ToggleableIAPWatcher> CreateIAPWatcher(ProductPredicate offer) {
    return CreateIAPWatcher(std::move(offer), nullptr);
  }
};

class PurchaseHandler {
 public:
  virtual ~PurchaseHandler() = default;
  // Starts the store purchase. Collected runs once the product has been granted, failed when the
  // purchase fails; either may run after the caller went, so callers guard what they capture.
  virtual void InitiatePurchase(const StoreProductPtr& product, std::function<void()> collected,
                                std::function<void()> failed) = 0;
  // The same, telling the collected callback the granted purchase (product and transaction).
  using CollectedPurchase = std::function<void(const app::StorePurchase& purchase)>;
  virtual void InitiatePurchase(const StoreProductPtr& product, CollectedPurchase collected,
                                std::function<void()> failed) = 0;
};

}  // namespace fernwake::ui
