#pragma once
// The store's product catalogue: every store product, one shared object per identifier, filled
// from the price-point texts and the platform's billing service, in this order, raising
// InitializedEvent after each: the resource text "defaultpricepoints-android", the game API's text
// (when a source exists), then the billing service's availability and localized prices. A newer
// text updates known products in place, so holders of a product see its new values. A text that
// fails is rejected whole and the products stay as they were.
//
// It also keeps, under its save node, the transactions whose products have been granted, so that a
// purchase the billing service delivers again is never granted twice.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shop/store_purchase.h"
#include "foundation/collections/ordered_map.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/ports/store.h"
#include "persistence/storage/storage_dictionary.h"
#include "shop/ports/price_points.h"

namespace fernwake::shop {

// None when the products are usable; any other value means no usable products are loaded.
enum class IAPStoreError : int32_t { None = 0, NotInitialized = 1, NoProducts = 2 };

class IAPStore final : public island::IAPStore {
 public:
  using ProductPtr = std::shared_ptr<app::FERNStoreProduct>;
  using Predicate = std::function<bool(const app::FERNStoreProduct&)>;

  static constexpr const char* StorageKey = "IAPStore";
  static constexpr const char* GrantedTransactionsKey = "GrantedTransactions";
  static constexpr const char* DefaultPricePointsResource = "defaultpricepoints-android";

  // The save node; the game API's source may be none.
  IAPStore(persistence::StorageDictionary storage, IPricePointsSource* gameApi);
  IAPStore(const IAPStore&) = delete;
  IAPStore& operator=(const IAPStore&) = delete;

  // Reads every source in order (the game API's answer may come later).
  void Initialize();
  // One price-point text from `source`; false (logged) when it is rejected.
  bool ApplyPricePoints(std::string_view text, std::string_view source);
  // The billing service's availability and localized prices by identifier: a product the billing
  // service does not sell is unavailable.
  void ApplyBillingProducts();

  // The product with that identifier, available or not.
  ProductPtr FindProduct(std::string_view identifier) const;
  // Every product the predicate accepts (a null predicate accepts all) that is available, or any
  // when asked, in the product order.
  std::vector<ProductPtr> GetProducts(const Predicate& predicate, bool includeUnavailable) const;
  // The first of GetProducts.
  ProductPtr FindProductPtr(const Predicate& predicate, bool includeUnavailable) const;
  IAPStoreError LoadingError() const { return _loadingError; }
  // The game API's source; none without one.
  IPricePointsSource* GameApi() const { return _gameApi; }
  size_t ProductCount() const { return _products.size(); }

  // The crane pool's view.
  std::vector<app::FERNStoreProduct> AvailableProducts() const override;
  std::optional<app::FERNStoreProduct> FindProduct(const ProductPredicate& predicate,
                                                   bool includeUnavailableProducts) const override;

  // The granted transactions.
  bool IsGranted(const std::string& transactionId) const;
  void RecordGranted(const std::string& transactionId);
  persistence::StorageDictionary Serialize();

  host::Event<> InitializedEvent;
  // Expires with the catalogue: watchers that views keep may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void Apply(std::vector<persistence::StorageDictionary> products);
  void OnGameApiPricePoints(std::optional<std::string> text);

  persistence::StorageDictionary _storage;
  IPricePointsSource* _gameApi;
  OrderedMap<std::string, ProductPtr> _products;
  IAPStoreError _loadingError = IAPStoreError::NotInitialized;
  bool _billingApplied = false;
  OrderedSet<std::string> _grantedTransactions;
  std::shared_ptr<IAPStore*> _self;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::shop
