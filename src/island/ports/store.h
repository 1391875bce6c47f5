#pragma once
// The store as the crane manager reads it: the products on offer and a search among them. The shop
// subsystem (13) implements it over the platform's store; until it lands the game has the store as
// it is before the platform answers: not initialised, with no product.

#include <functional>
#include <optional>
#include <vector>

#include "app/shop/store_purchase.h"

namespace fernwake::island {

class IAPStore {
 public:
  using ProductPredicate = std::function<bool(const app::FERNStoreProduct&)>;

  virtual ~IAPStore() = default;
  // The products the player can buy now.
  virtual std::vector<app::FERNStoreProduct> AvailableProducts() const = 0;
  // The first product the predicate accepts, among the available ones or, when asked, all the store
  // knows; none when no product is accepted.
  virtual std::optional<app::FERNStoreProduct> FindProduct(const ProductPredicate& predicate,
                                                           bool includeUnavailableProducts) const = 0;
};

// A store that has not been initialised: it offers nothing and finds nothing.
class UninitializedIAPStore final : public IAPStore {
 public:
  std::vector<app::FERNStoreProduct> AvailableProducts() const override { return {}; }
  std::optional<app::FERNStoreProduct> FindProduct(const ProductPredicate&, bool) const override {
    return std::nullopt;
  }
};

}  // namespace fernwake::island
