#pragma once
// The currency shop's bundles: the cash, gold and combined offers of the balance joined with the
// store's products, each bundle knowing which of its products a running sale puts on offer. The
// shop manager also grants every bought Shop and ShopSale product, with the bonus event currencies
// of its offer while an event that earns them runs.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "economy/rewards/product_consumer.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "shop/iap_store.h"
#include "shop/ports/shop_events.h"

namespace fernwake::shop {

using StoreProductPtr = std::shared_ptr<app::FERNStoreProduct>;

class ShopProductBundleBase {
 public:
  explicit ShopProductBundleBase(StoreProductPtr normalStoreProduct)
      : _normalStoreProduct(std::move(normalStoreProduct)) {}
  virtual ~ShopProductBundleBase() = default;
  const StoreProductPtr& NormalStoreProduct() const { return _normalStoreProduct; }
  // The product to sell now.
  virtual StoreProductPtr ActiveProduct() const { return _normalStoreProduct; }
  bool IsValid() const { return _normalStoreProduct != nullptr; }

 private:
  StoreProductPtr _normalStoreProduct;
};

class CurrencyShopProductBundle final : public ShopProductBundleBase {
 public:
  CurrencyShopProductBundle(StoreProductPtr normal, std::vector<StoreProductPtr> discountStoreProducts,
                            std::vector<StoreProductPtr> multipliedStoreProducts,
                            const app::CurrencyIapProperties& properties, const IShopEvents& shopEvents);
  const std::vector<StoreProductPtr>& DiscountStoreProducts() const { return _discountStoreProducts; }
  const std::vector<StoreProductPtr>& MultipliedStoreProducts() const { return _multipliedStoreProducts; }
  const app::CurrencyIapProperties& CurrencyIapProperties() const { return *_properties; }
  // Evaluated on every read: a running currency sale first (discount, then extra value), then a
  // sale of this offer; a sale whose variant is missing falls through to the normal product.
  StoreProductPtr ActiveProduct() const override;
  app::Currency NormalCurrency() const;
  app::Currency ActiveCurrency() const;

 private:
  static StoreProductPtr WithSaleType(const std::vector<StoreProductPtr>& products, app::StoreProductSaleType type);
  std::vector<StoreProductPtr> _discountStoreProducts;
  std::vector<StoreProductPtr> _multipliedStoreProducts;
  const app::CurrencyIapProperties* _properties;
  const IShopEvents* _shopEvents;
};

class CombiDealShopProductBundle final : public ShopProductBundleBase {
 public:
  CombiDealShopProductBundle(StoreProductPtr normal, const app::CombiDealIapProperties& properties)
      : ShopProductBundleBase(std::move(normal)), _properties(&properties) {}
  const app::CombiDealIapProperties& CombiDealIapProperties() const { return *_properties; }

 private:
  const app::CombiDealIapProperties* _properties;
};

class ShopManager final : public economy::IProductConsumer {
 public:
  static constexpr std::array<app::StoreProductCategory, 2> Categories = {app::StoreProductCategory::Shop,
                                                                          app::StoreProductCategory::ShopSale};

  ShopManager(IAPStore& store, app::PopupManager& popupManager, const app::Properties& properties,
              IShopEvents& shopEvents);
  ShopManager(const ShopManager&) = delete;
  ShopManager& operator=(const ShopManager&) = delete;
  void Release();

  const std::vector<CurrencyShopProductBundle>& CashBundles() const { return _cashBundles; }
  const std::vector<CurrencyShopProductBundle>& GoldBundles() const { return _goldBundles; }
  const std::vector<CombiDealShopProductBundle>& CombiDealBundles() const { return _combiDealBundles; }
  // Cash or Gold; any other type is logged and gives an empty list.
  const std::vector<CurrencyShopProductBundle>& GetShopBundles(foundation::CurrencyType currencyType) const;
  std::optional<foundation::CurrencyType> GetCurrencyType(std::string_view gameProductName) const;
  bool HasAnyActiveSaleEvent(foundation::CurrencyType currencyType) const;
  // A currency sale wins over sales of single offers; only sales with an end timer count.
  bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType currencyType,
                                       foundation::IRoutineAction*& process) const;
  // The running event with the least time left that earns one of the currencies, with the first
  // of them it earns; none and the invalid currency otherwise.
  std::pair<const foundation::EventBase*, app::Currency> GetFirstBonusCurrency(
      std::span<const app::Currency> bonusCurrencies) const;

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override;
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;

  // Rebuilds the three lists from the store's current products.
  void CreateProductBundles();

  host::Event<> ShopProductBundlesChangedEvent;
  host::Event<> EventStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  IAPStore& _store;
  app::PopupManager& _popupManager;
  const app::Properties& _properties;
  IShopEvents& _shopEvents;
  std::vector<CurrencyShopProductBundle> _cashBundles;
  std::vector<CurrencyShopProductBundle> _goldBundles;
  std::vector<CombiDealShopProductBundle> _combiDealBundles;
  host::EventSubscription<> _eventAdded;
  host::EventSubscription<> _eventRemoved;
  host::EventSubscription<> _storeInitialized;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::shop
