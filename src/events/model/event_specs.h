#pragma once
// What the live-ops feed says of one event: its identifier and its downloadable content's key. Each
// kind adds its own fields; the node is kept whole so keys a newer version wrote survive a save.
// Specs are immutable once built: the feed's newer specs replace them whole.

#include <string>
#include <vector>

#include "app/shop/store_purchase.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/event_query.h"
#include "foundation/values/decimal.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

class EventSpecs {
 public:
  static constexpr const char* IdentifierKey = "Identifier";
  static constexpr const char* AssetKeyKey = "AssetKey";

  EventSpecs() = default;
  EventSpecs(std::string identifier, std::string assetKey)
      : Identifier(std::move(identifier)), AssetKey(std::move(assetKey)) {}
  // Both read as empty when missing or of the wrong kind (logged).
  explicit EventSpecs(persistence::StorageDictionary storage);
  virtual ~EventSpecs() = default;

  // Same identifier and asset key; kinds add their fields.
  virtual bool Equals(const EventSpecs& other) const {
    return Identifier == other.Identifier && AssetKey == other.AssetKey;
  }
  virtual persistence::StorageDictionary Serialize() const;

  std::string Identifier;
  std::string AssetKey;

 protected:
  persistence::StorageDictionary _storage;
};

// The base of the kinds that scale one aspect of the park by a factor. The factor itself lives in
// the kind's port values (foundation/time/event_query.h), which the clocks and prices read.
class MultiplierEventSpecs : public EventSpecs {
 public:
  static constexpr const char* MultiplierKey = "Multiplier";

  using EventSpecs::EventSpecs;
  virtual foundation::decimal MultiplierValue() const = 0;
  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;

 protected:
  // "Multiplier", 0 when missing or of another kind (logged).
  static foundation::decimal ReadMultiplier(const persistence::StorageDictionary& storage);
};

// An expansion-discount event: one aspect of buying land (timer, shovels, cash) and its factor.
class EmergencyExpansionsEventSpecs final : public MultiplierEventSpecs,
                                            public foundation::EmergencyExpansionsEventSpecs {
 public:
  static constexpr const char* DiscountTypeKey = "DiscountType";
  using Values = foundation::EmergencyExpansionsEventSpecs;

  EmergencyExpansionsEventSpecs(std::string identifier, std::string assetKey, foundation::decimal multiplier,
                                foundation::EmergencyExpansionsDiscountType discountType);
  explicit EmergencyExpansionsEventSpecs(persistence::StorageDictionary storage);

  foundation::decimal MultiplierValue() const override { return Multiplier; }
  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;
};

// A food-multiplier event: one food type and the factor its production runs at.
class MunchingMadnessEventSpecs final : public MultiplierEventSpecs, public foundation::MunchingMadnessEventSpecs {
 public:
  static constexpr const char* FoodTypeKey = "FoodType";
  using Values = foundation::MunchingMadnessEventSpecs;

  MunchingMadnessEventSpecs(std::string identifier, std::string assetKey, foundation::decimal multiplier,
                            foundation::MunchingMadnessFoodType foodType);
  explicit MunchingMadnessEventSpecs(persistence::StorageDictionary storage);

  foundation::decimal MultiplierValue() const override { return Multiplier; }
  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;
};

// A kind whose details are one balance entry, named by its base key (the content packs).
class PropertiesEventSpecs final : public EventSpecs {
 public:
  static constexpr const char* BaseKeyKey = "BaseKey";

  PropertiesEventSpecs(std::string identifier, std::string assetKey, std::string propertiesBaseKey)
      : EventSpecs(std::move(identifier), std::move(assetKey)), PropertiesBaseKey(std::move(propertiesBaseKey)) {}
  explicit PropertiesEventSpecs(persistence::StorageDictionary storage);

  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;

  std::string PropertiesBaseKey;
};

// The milestone kinds: the base keys of the balance entries they carry, in order.
class EventPropertiesSpecs : public EventSpecs {
 public:
  static constexpr const char* EventPropertiesKey = "EventProperties";

  EventPropertiesSpecs(std::string identifier, std::string assetKey, std::vector<std::string> eventProperties)
      : EventSpecs(std::move(identifier), std::move(assetKey)), EventProperties(std::move(eventProperties)) {}
  // A missing list reads (and is stored) as empty.
  explicit EventPropertiesSpecs(persistence::StorageDictionary storage);

  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;

  std::vector<std::string> EventProperties;
};

class ZovUzidEventSpecs final : public EventPropertiesSpecs {
 public:
  using EventPropertiesSpecs::EventPropertiesSpecs;
  bool Equals(const EventSpecs& other) const override {
    return dynamic_cast<const ZovUzidEventSpecs*>(&other) != nullptr && EventPropertiesSpecs::Equals(other);
  }
};

class ZuderAdazuvEventSpecs final : public EventPropertiesSpecs {
 public:
  using EventPropertiesSpecs::EventPropertiesSpecs;
  bool Equals(const EventSpecs& other) const override {
    return dynamic_cast<const ZuderAdazuvEventSpecs*>(&other) != nullptr && EventPropertiesSpecs::Equals(other);
  }
};

// A sale of one store product.
class SingleIAPSaleEventSpecs final : public EventSpecs {
 public:
  static constexpr const char* GameProductNameKey = "GameProductName";
  static constexpr const char* SaleTypeKey = "SaleType";

  SingleIAPSaleEventSpecs(std::string identifier, std::string assetKey, std::string gameProductName,
                          app::StoreProductSaleType saleType)
      : EventSpecs(std::move(identifier), std::move(assetKey)),
        GameProductName(std::move(gameProductName)),
        SaleType(saleType) {}
  explicit SingleIAPSaleEventSpecs(persistence::StorageDictionary storage);

  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;

  std::string GameProductName;
  app::StoreProductSaleType SaleType = app::StoreProductSaleType::Default;
};

// A sale of the bundles of one currency.
class CurrencyIAPSaleEventSpecs final : public EventSpecs {
 public:
  static constexpr const char* CurrencyTypeKey = "CurrencyType";
  static constexpr const char* SaleTypeKey = "SaleType";

  CurrencyIAPSaleEventSpecs(std::string identifier, std::string assetKey, foundation::CurrencyType currencyType,
                            app::StoreProductSaleType saleType)
      : EventSpecs(std::move(identifier), std::move(assetKey)), CurrencyType(currencyType), SaleType(saleType) {}
  // A missing currency reads as Unknown.
  explicit CurrencyIAPSaleEventSpecs(persistence::StorageDictionary storage);

  bool Equals(const EventSpecs& other) const override;
  persistence::StorageDictionary Serialize() const override;

  foundation::CurrencyType CurrencyType = foundation::CurrencyType::Unknown;
  app::StoreProductSaleType SaleType = app::StoreProductSaleType::Default;
};

}  // namespace fernwake::events

namespace fernwake::foundation {
// The member names the feed gives the kinds' enumerations by.
template <>
struct EnumInfo<MunchingMadnessFoodType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, MunchingMadnessFoodType> Values[] = {
      {"FoodVegetables", MunchingMadnessFoodType::FoodVegetables},
      {"FoodMeat", MunchingMadnessFoodType::FoodMeat},
      {"FoodFish", MunchingMadnessFoodType::FoodFish}};
};
template <>
struct EnumInfo<EmergencyExpansionsDiscountType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, EmergencyExpansionsDiscountType> Values[] = {
      {"TimerDuration", EmergencyExpansionsDiscountType::TimerDuration},
      {"ShovelCost", EmergencyExpansionsDiscountType::ShovelCost},
      {"CashCost", EmergencyExpansionsDiscountType::CashCost}};
};
template <>
struct EnumInfo<app::StoreProductSaleType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::StoreProductSaleType> Values[] = {
      {"Default", app::StoreProductSaleType::Default},
      {"Discount25", app::StoreProductSaleType::Discount25},
      {"ExtraValue20", app::StoreProductSaleType::ExtraValue20}};
};
}  // namespace fernwake::foundation
