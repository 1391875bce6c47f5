/*
 * Reads event specs from storage nodes, writes them back and compares them. Constructors take each
 * field through ReadOr, so one bad value costs only that field; Serialize and Equals call the base
 * version and add the kind's own fields. A new field therefore belongs in all three: left out of
 * Equals, a change to it alone would not make UpdateSpecs replace the specs.
 */
#include "events/model/event_specs.h"

#include <exception>

#include "host/core/log.h"

namespace fernwake::events {
namespace {

// A stored value of the wrong kind reads as the default, logged, so one bad key loses no others.
template <class F, class V>
V ReadOr(const char* key, V fallback, F read) {
  // V comes from the fallback, so what the read returns must convert to that type. Only a read
  // that throws is logged here; a missing key is left to the default the read itself passes on.
  try {
    return read();
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("EventSpecs: ") + error.what() + "; \"" + key + "\" reads as its default");
    return fallback;
  }
}

std::string ReadText(const persistence::StorageDictionary& storage, const char* key) {
  // The empty text is given twice: Get returns it for a missing key, ReadOr for a read that
  // throws.
  return ReadOr(key, std::string(), [&] { return storage.Get<std::string>(key, std::string()); });
}

template <class E>
E ReadEnum(const persistence::StorageDictionary& storage, const char* key, E fallback) {
  return ReadOr(key, fallback, [&] { return storage.GetEnum<E>(key, fallback); });
}

}  // namespace

// Members are initialised in declaration order, and _storage comes last, so both texts are read
// before the node is moved away. Moving _storage above them in the class would break this.
EventSpecs::EventSpecs(persistence::StorageDictionary storage)
    : Identifier(ReadText(storage, IdentifierKey)), AssetKey(ReadText(storage, AssetKeyKey)), _storage(std::move(storage)) {}

persistence::StorageDictionary EventSpecs::Serialize() const {
  // Starts from the node the specs were read from, so keys unknown here are written back. Specs
  // built from plain values start from an empty node.
  persistence::StorageDictionary storage = _storage;
  storage.Set(IdentifierKey, Identifier);
  storage.Set(AssetKeyKey, AssetKey);
  return storage;
}

// Called by the kinds' constructors, because the factor is a field of their second base and cannot
// be set from here.
foundation::decimal MultiplierEventSpecs::ReadMultiplier(const persistence::StorageDictionary& storage) {
  return ReadOr(MultiplierKey, foundation::decimal(0),
                [&] { return storage.Get<foundation::decimal>(MultiplierKey, foundation::decimal(0)); });
}

bool MultiplierEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const MultiplierEventSpecs*>(&other);
  // The null test must precede the use of specs. This level compares only the factor, so two
  // different multiplier kinds with equal keys and factor would match; the kinds' overrides rule
  // that out with their own cast.
  return EventSpecs::Equals(other) && specs != nullptr && specs->MultiplierValue() == MultiplierValue();
}

persistence::StorageDictionary MultiplierEventSpecs::Serialize() const {
  persistence::StorageDictionary storage = EventSpecs::Serialize();
  // Goes through the virtual getter, so the kind's own factor is stored.
  storage.Set(MultiplierKey, MultiplierValue());
  return storage;
}

EmergencyExpansionsEventSpecs::EmergencyExpansionsEventSpecs(std::string identifier, std::string assetKey,
                                                             foundation::decimal multiplier,
                                                             foundation::EmergencyExpansionsDiscountType discountType)
    : MultiplierEventSpecs(std::move(identifier), std::move(assetKey)) {
  // Assigned in the body because both fields are inherited from the values base, and an
  // initialiser list cannot name a base's members.
  Multiplier = multiplier;
  DiscountType = discountType;
}

EmergencyExpansionsEventSpecs::EmergencyExpansionsEventSpecs(persistence::StorageDictionary storage)
    : MultiplierEventSpecs(storage) {
  Multiplier = ReadMultiplier(storage);
  // The fallback is a real discount type, not an unknown marker: a node without this key behaves
  // as a timer discount.
  DiscountType = ReadEnum(storage, DiscountTypeKey, foundation::EmergencyExpansionsDiscountType::TimerDuration);
}

bool EmergencyExpansionsEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const EmergencyExpansionsEventSpecs*>(&other);
  return specs != nullptr && MultiplierEventSpecs::Equals(other) && specs->DiscountType == DiscountType;
}

persistence::StorageDictionary EmergencyExpansionsEventSpecs::Serialize() const {
  persistence::StorageDictionary storage = MultiplierEventSpecs::Serialize();
  storage.Set(DiscountTypeKey, DiscountType);
  return storage;
}

MunchingMadnessEventSpecs::MunchingMadnessEventSpecs(std::string identifier, std::string assetKey,
                                                     foundation::decimal multiplier,
                                                     foundation::MunchingMadnessFoodType foodType)
    : MultiplierEventSpecs(std::move(identifier), std::move(assetKey)) {
  Multiplier = multiplier;
  FoodType = foodType;
}

MunchingMadnessEventSpecs::MunchingMadnessEventSpecs(persistence::StorageDictionary storage)
    : MultiplierEventSpecs(storage) {
  Multiplier = ReadMultiplier(storage);
  // As with the discount type, a missing or unreadable food becomes a usable value, vegetables.
  FoodType = ReadEnum(storage, FoodTypeKey, foundation::MunchingMadnessFoodType::FoodVegetables);
}

bool MunchingMadnessEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const MunchingMadnessEventSpecs*>(&other);
  // With the same keys and a factor of 2, FoodMeat against FoodFish is unequal, so UpdateSpecs
  // goes on to replace the specs.
  return specs != nullptr && MultiplierEventSpecs::Equals(other) && specs->FoodType == FoodType;
}

persistence::StorageDictionary MunchingMadnessEventSpecs::Serialize() const {
  persistence::StorageDictionary storage = MultiplierEventSpecs::Serialize();
  storage.Set(FoodTypeKey, FoodType);
  return storage;
}

PropertiesEventSpecs::PropertiesEventSpecs(persistence::StorageDictionary storage)
    : EventSpecs(storage), PropertiesBaseKey(ReadText(storage, BaseKeyKey)) {}

bool PropertiesEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const PropertiesEventSpecs*>(&other);
  return specs != nullptr && EventSpecs::Equals(other) && specs->PropertiesBaseKey == PropertiesBaseKey;
}

persistence::StorageDictionary PropertiesEventSpecs::Serialize() const {
  persistence::StorageDictionary storage = EventSpecs::Serialize();
  // The stored name is "BaseKey", shorter than the field's; the constructor reads the same
  // constant.
  storage.Set(BaseKeyKey, PropertiesBaseKey);
  return storage;
}

EventPropertiesSpecs::EventPropertiesSpecs(persistence::StorageDictionary storage)
    : EventSpecs(storage),
      EventProperties(ReadOr(EventPropertiesKey, std::vector<std::string>(),
                             [&] { return storage.GetList<std::string>(EventPropertiesKey); })) {}

bool EventPropertiesSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const EventPropertiesSpecs*>(&other);
  // Vector equality respects order: {a, b} and {b, a} differ, so a mere reordering in the feed
  // counts as new specs.
  return specs != nullptr && EventSpecs::Equals(other) && specs->EventProperties == EventProperties;
}

persistence::StorageDictionary EventPropertiesSpecs::Serialize() const {
  persistence::StorageDictionary storage = EventSpecs::Serialize();
  storage.Set(EventPropertiesKey, EventProperties);
  return storage;
}

SingleIAPSaleEventSpecs::SingleIAPSaleEventSpecs(persistence::StorageDictionary storage)
    : EventSpecs(storage),
      GameProductName(ReadText(storage, GameProductNameKey)),
      SaleType(ReadEnum(storage, SaleTypeKey, app::StoreProductSaleType::Default)) {}

bool SingleIAPSaleEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const SingleIAPSaleEventSpecs*>(&other);
  // The class is final, so the cast succeeds only for this exact kind, and the comparison gives
  // the same answer from either side.
  return specs != nullptr && EventSpecs::Equals(other) && specs->GameProductName == GameProductName &&
         specs->SaleType == SaleType;
}

persistence::StorageDictionary SingleIAPSaleEventSpecs::Serialize() const {
  persistence::StorageDictionary storage = EventSpecs::Serialize();
  storage.Set(GameProductNameKey, GameProductName);
  storage.Set(SaleTypeKey, SaleType);
  return storage;
}

CurrencyIAPSaleEventSpecs::CurrencyIAPSaleEventSpecs(persistence::StorageDictionary storage)
    : EventSpecs(storage),
      CurrencyType(ReadEnum(storage, CurrencyTypeKey, foundation::CurrencyType::Unknown)),
      SaleType(ReadEnum(storage, SaleTypeKey, app::StoreProductSaleType::Default)) {}

bool CurrencyIAPSaleEventSpecs::Equals(const EventSpecs& other) const {
  auto* specs = dynamic_cast<const CurrencyIAPSaleEventSpecs*>(&other);
  return specs != nullptr && EventSpecs::Equals(other) && specs->CurrencyType == CurrencyType &&
         specs->SaleType == SaleType;
}

persistence::StorageDictionary CurrencyIAPSaleEventSpecs::Serialize() const {
  // The keys written here do not name the kind; on restore that comes from "EventType" in the
  // event's own node, so a specs node means little apart from its event.
  persistence::StorageDictionary storage = EventSpecs::Serialize();
  storage.Set(CurrencyTypeKey, CurrencyType);
  storage.Set(SaleTypeKey, SaleType);
  return storage;
}

}  // namespace fernwake::events
