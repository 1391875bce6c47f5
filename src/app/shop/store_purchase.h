#pragma once
// A store product as the shop, the popups and the economy pass it on: the store's flat record
// (identifier, prices, texts, availability, free-form custom properties) and what the game reads
// from the custom properties (what it grants, its category and sale variant), with the store's
// transaction id once bought. The shop's catalogue fills it from the price-point text and the
// platform's store; the economy hands it through unchanged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class BuildingPropertiesList;
class Reward;

// What kind of product the store sells; consumers pick their products by it.
enum class StoreProductCategory : int32_t {
  Unknown = 0, Shop = 1, ShopSale = 2, OriginalPrice = 3, Cranes = 4, SpecialDeal = 5, CardPack = 6, VIP = 7,
  ZooEntranceStyle = 8, ContentPack = 9, PreRegistrationReward = 10, GoldPass = 11,
};

enum class IAPType : int32_t { Unknown = -1, Consumable = 0, Subscription = 1, NonConsumable = 2 };

// Discount25 is a cheaper variant of a product, ExtraValue20 one that grants more for the price.
enum class StoreProductSaleType : int32_t { Default = 0, Discount25 = 1, ExtraValue20 = 2 };

// The "game_category" texts, matched exactly (case included).
std::optional<StoreProductCategory> StoreProductCategoryFromText(std::string_view text);
// An IAPType name in any letter case.
std::optional<IAPType> IAPTypeFromName(std::string_view name);
std::string_view IAPTypeName(IAPType type);

struct FERNStoreProduct {
  using TextMap = OrderedMap<std::string, std::string>;

  // The storage keys of the store's record.
  static constexpr std::string_view AvailableKey = "Available";
  static constexpr std::string_view IdentifierKey = "ProductIdentifier";
  static constexpr std::string_view TitleKey = "ProductTitle";
  static constexpr std::string_view DescriptionKey = "ProductDescription";
  static constexpr std::string_view PriceKey = "ProductPrice";
  static constexpr std::string_view CurrencyCodeKey = "ProductCurrencyCode";
  static constexpr std::string_view FormattedPriceKey = "ProductFormattedPrice";
  static constexpr std::string_view DollarPriceKey = "ProductDollarPrice";
  static constexpr std::string_view EuroPriceKey = "ProductEuroPrice";
  static constexpr std::string_view CustomPropertiesKey = "CustomProperties";
  static constexpr std::string_view TypeKey = "Type";
  static constexpr std::string_view UnknownIdentifier = "unknown";

  FERNStoreProduct() = default;
  // A product read from a storage dictionary (Update).
  explicit FERNStoreProduct(const persistence::StorageDictionary& storage);

  // The store's record. `ProductId` is the identifier.
  std::string ProductId{UnknownIdentifier};
  // Zero when the store does not know it.
  foundation::decimal DollarPrice;
  // What the product grants: "gold_value" and "cash_value" of the custom properties.
  app::Currencies Currencies;
  // The store's localized price text.
  std::string FormattedPrice{};
  // In the store's local currency and in euros; zero when the store does not know them.
  foundation::decimal Price{};
  foundation::decimal EuroPrice{};
  StoreProductCategory Category = StoreProductCategory::Unknown;
  // The game's own name of the product, which the balance data refers to.
  std::string GameProductName{};
  std::string Title{};
  // The cranes a crane product grants; 0 for every other product.
  int32_t CraneCount = 0;
  bool Available = false;
  std::string Description{};
  std::string CurrencyCode{};
  TextMap CustomProperties{};
  IAPType Type = IAPType::Unknown;
  // The product's place in the platform store's list, for analytics; not stored, and 0 where the
  // store gives none.
  int32_t StorePosition = 0;

  // Derived from the custom properties on every Update.
  TextMap Properties{};
  int32_t LevelCount = 0;
  std::vector<std::string> Buildings{};
  foundation::ZooEntranceStyleType ZooEntranceStyleType = foundation::ZooEntranceStyleType::Default;
  StoreProductSaleType SaleType = StoreProductSaleType::Default;

  const std::string& Identifier() const { return ProductId; }

  // Re-reads every field from the dictionary (missing keys give the defaults) and derives the rest
  // anew, as a new product would: nothing of an earlier text survives.
  void Update(const persistence::StorageDictionary& storage);
  // All eleven stored keys; Update with it gives the same record.
  persistence::StorageDictionary Serialize() const;
  // "[StoreProduct: <identifier>; Available: <True|False>]".
  std::string ToString() const;
  // The product order: lower price first; on a tie no Gold before Gold, then the smaller sum.
  int CompareTo(const FERNStoreProduct& other) const;
  // What the product grants, buildings looked up in the list; none (logged) when a building key is
  // unknown.
  std::optional<Reward> ToReward(const BuildingPropertiesList& buildingPropertiesList,
                                 const std::vector<Currency>* bonusCurrencies = nullptr) const;

 private:
  void ReadCustomProperties();
};

template <class P>
struct Purchase {
  P Product;
  std::string TransactionId;
  // The store's proof of the purchase; empty when the store gives none (the billing stand-in).
  std::string Receipt{};
};

using StorePurchase = Purchase<FERNStoreProduct>;

// Told whether the purchase succeeded, with the price paid and the purchase (both none on failure).
using PurchaseCallback =
    std::function<void(bool success, const std::optional<Currencies>& currencies, const std::optional<StorePurchase>& purchase)>;

}  // namespace fernwake::app
