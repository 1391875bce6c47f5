/*
 * Turns the store's flat record of a product into what the game grants, sorts and saves. Update
 * copies the stored keys into fields, then ReadCustomProperties derives currencies, category,
 * counts, buildings, style and sale variant from the custom property texts. Serialize writes back
 * just the stored part, since the derived part can be rebuilt from it. ToReward and CompareTo work
 * on the derived fields, so a change to CustomProperties shows in them only after the next Update.
 */
#include <array>
#include <utility>

#include "app/device/record_reads.h"
#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "app/shop/store_purchase.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace {

// Names this record to the storage reads and in the reports about bad values.
constexpr std::string_view Owner = "StoreProduct";

// Matching is exact, so both spellings of the content pack need their own row. The array size must
// equal the number of rows: a larger one would add entries with an empty name, which an empty text
// would then match.
constexpr std::array<std::pair<std::string_view, StoreProductCategory>, 12> CategoryTable{{
    {"shop", StoreProductCategory::Shop},
    {"shopSale", StoreProductCategory::ShopSale},
    {"originalPrice", StoreProductCategory::OriginalPrice},
    {"specialDeal", StoreProductCategory::SpecialDeal},
    {"cranes", StoreProductCategory::Cranes},
    {"cardPack", StoreProductCategory::CardPack},
    {"vip", StoreProductCategory::VIP},
    {"zooEntranceStyle", StoreProductCategory::ZooEntranceStyle},
    {"contentPack", StoreProductCategory::ContentPack},
    {"ContentPack", StoreProductCategory::ContentPack},
    {"preregistrationreward", StoreProductCategory::PreRegistrationReward},
    {"goldPass", StoreProductCategory::GoldPass},
}};

// Read in both directions: IAPTypeFromName searches the names and IAPTypeName the values.
constexpr std::array<std::pair<std::string_view, IAPType>, 4> TypeNames{{
    {"Unknown", IAPType::Unknown},
    {"Consumable", IAPType::Consumable},
    {"Subscription", IAPType::Subscription},
    {"NonConsumable", IAPType::NonConsumable},
}};

// Enum names of the "properties" pairs, matched case-sensitively.
constexpr std::array<std::pair<std::string_view, foundation::ZooEntranceStyleType>, 6> StyleNames{{
    {"Default", foundation::ZooEntranceStyleType::Default},
    {"Arctic", foundation::ZooEntranceStyleType::Arctic},
    {"Oriental", foundation::ZooEntranceStyleType::Oriental},
    {"African", foundation::ZooEntranceStyleType::African},
    {"Jungle", foundation::ZooEntranceStyleType::Jungle},
    {"SeaLife", foundation::ZooEntranceStyleType::SeaLife},
}};
constexpr std::array<std::pair<std::string_view, StoreProductSaleType>, 3> SaleNames{{
    {"Default", StoreProductSaleType::Default},
    {"Discount25", StoreProductSaleType::Discount25},
    {"ExtraValue20", StoreProductSaleType::ExtraValue20},
}};

// The first row with exactly this name wins. No match gives nullopt rather than a default, so the
// caller chooses the fallback and can tell an unknown text from a known one.
template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view text) {
  for (const auto& [name, value] : table) {
    if (name == text) return value;
  }
  return std::nullopt;
}

// Folds the letters A to Z alone and leaves other bytes as they are, so the result does not depend
// on the device's locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The pointer leads into the map, so use it before the map is changed. Null means that the key is
// missing, which differs from a key with an empty text.
const std::string* Find(const FERNStoreProduct::TextMap& map, std::string_view key) {
  auto found = map.find(std::string(key));
  return found == map.end() ? nullptr : &found->second;
}

// A missing key and a text that is no number both read as 0. A negative number is passed on as it
// is; ToReward grants counts above 0 only.
int32_t ReadCount(const FERNStoreProduct::TextMap& properties, std::string_view key) {
  int32_t value = 0;
  const std::string* text = Find(properties, key);
  if (text == nullptr || !foundation::ParsingUtility::TryParseInt32(*text, value)) return 0;
  return value;
}

// Keeps empty parts, so the result has at least one element: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part. A trailing comma in "properties" therefore yields an empty last
// pair, which ReadCustomProperties logs and skips.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

int ComparePrices(const foundation::decimal& a, const foundation::decimal& b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

}  // namespace

std::optional<StoreProductCategory> StoreProductCategoryFromText(std::string_view text) {
  return Lookup(CategoryTable, text);
}

std::optional<IAPType> IAPTypeFromName(std::string_view name) {
  for (const auto& [typeName, value] : TypeNames) {
    if (EqualsIgnoringCase(typeName, name)) return value;
  }
  return std::nullopt;
}

// The fallback covers a Type outside the enum, which Update can produce because it casts whatever
// number was stored.
std::string_view IAPTypeName(IAPType type) {
  for (const auto& [name, value] : TypeNames) {
    if (value == type) return name;
  }
  return "Unknown";
}

FERNStoreProduct::FERNStoreProduct(const persistence::StorageDictionary& storage) { Update(storage); }

// The order matters at two points: ProductId is read before the custom properties because the
// messages about them name it, and ReadCustomProperties comes last because it works from the
// finished CustomProperties map. StorePosition is left as it was.
void FERNStoreProduct::Update(const persistence::StorageDictionary& storage) {
  using foundation::decimal;
  Available = records::Read<bool>(storage, AvailableKey, false, Owner);
  ProductId = records::ReadText(storage, IdentifierKey, std::string(UnknownIdentifier), Owner);
  Title = records::ReadText(storage, TitleKey, "", Owner);
  Description = records::ReadText(storage, DescriptionKey, "", Owner);
  Price = records::Read<decimal>(storage, PriceKey, decimal(0), Owner);
  CurrencyCode = records::ReadText(storage, CurrencyCodeKey, "", Owner);
  FormattedPrice = records::ReadText(storage, FormattedPriceKey, "", Owner);
  DollarPrice = records::Read<decimal>(storage, DollarPriceKey, decimal(0), Owner);
  EuroPrice = records::Read<decimal>(storage, EuroPriceKey, decimal(0), Owner);
  // Emptied first, so that a key absent from the new record does not survive. A record without the
  // child dictionary leaves the map empty.
  CustomProperties.clear();
  if (auto custom = records::OptionalChild(storage, CustomPropertiesKey, Owner)) {
    for (const auto& entry : *custom->InternalDictionary()) {
      if (auto text = entry.second.If<std::string>()) {
        CustomProperties.insert_or_assign(entry.first, *text);
      } else {
        records::LogBadValue(Owner, "The custom property '" + entry.first + "' of '" + ProductId + "' is no text.");
      }
    }
  }
  Type = static_cast<IAPType>(records::Read<int32_t>(storage, TypeKey, static_cast<int32_t>(IAPType::Unknown), Owner));
  ReadCustomProperties();
}

// Works in two levels. The currencies and the category have custom properties of their own, while
// the rest is packed into the one text "properties". For example "level_count:2,buildings:a&b"
// first becomes two entries of Properties, then LevelCount 2 and the Buildings "a" and "b".
void FERNStoreProduct::ReadCustomProperties() {
  // Everything derived starts from a new product's defaults, so that an updated text never keeps a
  // grant (buildings, a style, a sale variant) that it no longer names.
  Currencies = app::Currencies();
  Properties.clear();
  GameProductName.clear();
  LevelCount = 0;
  CraneCount = 0;
  Buildings.clear();
  ZooEntranceStyleType = foundation::ZooEntranceStyleType::Default;
  SaleType = StoreProductSaleType::Default;

  for (auto [key, currency] : {std::pair<std::string_view, foundation::CurrencyType>{"gold_value", foundation::CurrencyType::Gold},
                               {"cash_value", foundation::CurrencyType::Cash}}) {
    int64_t amount = 0;
    const std::string* text = Find(CustomProperties, key);
    // A missing amount or one that is no number is skipped without a message; the currency then
    // stays unset.
    if (text == nullptr || !foundation::ParsingUtility::TryParseInt64(*text, amount)) continue;
    // A product never takes money away: a non-positive amount grants nothing.
    if (amount <= 0) {
      host::EngineLog::Warning("[StoreProduct]: Ignoring the non-positive " + std::string(key) + " '" + *text +
                               "' of StoreProduct '" + ProductId + "'");
      continue;
    }
    Currencies.SetValue(currency, amount);
  }

  const std::string* category = Find(CustomProperties, "game_category");
  // Kept as an optional so that the warning below can tell a failed mapping from a found one. A
  // missing "game_category" takes the same path as an unknown text and is logged with empty
  // quotes.
  const std::optional<StoreProductCategory> mapped =
      category != nullptr ? StoreProductCategoryFromText(*category) : std::nullopt;
  Category = mapped.value_or(StoreProductCategory::Unknown);
  if (!mapped) {
    host::EngineLog::Warning("Missing mapping of StoreProductCategory '" + (category ? *category : std::string()) +
                             "' for StoreProduct '" + ProductId + "'");
  }

  if (const std::string* properties = Find(CustomProperties, "properties")) {
    for (const std::string& part : Split(*properties, ',')) {
      std::vector<std::string> pair = Split(part, ':');
      // A pair needs exactly one colon: "a:b:c" splits into three parts and is dropped, and the
      // pairs after it are still read. Blanks are not trimmed, so they become part of the key or
      // the value.
      if (pair.size() != 2) {
        host::EngineLog::Error("Cannot split IAP property pair '" + part + "' into key/value.");
        continue;
      }
      // When a key occurs twice, the later pair wins.
      Properties.insert_or_assign(std::move(pair[0]), std::move(pair[1]));
    }
  }
  if (const std::string* name = Find(Properties, "game_product_name")) GameProductName = *name;
  LevelCount = ReadCount(Properties, "level_count");
  CraneCount = ReadCount(Properties, "crane_count");
  if (const std::string* buildings = Find(Properties, "buildings")) Buildings = Split(*buildings, '&');
  // A style name that the table does not know leaves the Default set above, without a message; the
  // sale variant below behaves the same way.
  if (const std::string* style = Find(Properties, "zoo_entrance_style")) {
    if (auto value = Lookup(StyleNames, *style)) ZooEntranceStyleType = *value;
  }
  if (const std::string* sale = Find(Properties, "store_product_sale_type")) {
    if (auto value = Lookup(SaleNames, *sale)) SaleType = *value;
  }
}

// The derived fields are left out because Update builds them again from CustomProperties. Type is
// written as the int32 that Update reads.
persistence::StorageDictionary FERNStoreProduct::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(AvailableKey, Available);
  storage.Set(IdentifierKey, ProductId);
  storage.Set(TitleKey, Title);
  storage.Set(DescriptionKey, Description);
  storage.Set(PriceKey, Price);
  storage.Set(CurrencyCodeKey, CurrencyCode);
  storage.Set(FormattedPriceKey, FormattedPrice);
  storage.Set(DollarPriceKey, DollarPrice);
  storage.Set(EuroPriceKey, EuroPrice);
  persistence::StorageDictionary custom;
  for (const auto& [key, value] : CustomProperties) custom.Set(key, value);
  storage.Set(CustomPropertiesKey, custom);
  storage.Set(TypeKey, static_cast<int32_t>(Type));
  return storage;
}

std::string FERNStoreProduct::ToString() const {
  return "[StoreProduct: " + ProductId + "; Available: " + (Available ? "True" : "False") + "]";
}

// Compares in one price column: the first of local, euro and dollar price that is above zero in
// this product. If none is, the price counts as a tie. With equal prices, a product with 100 Gold
// comes after one with 500 Cash alone, because having Gold is checked before the sums are.
int FERNStoreProduct::CompareTo(const FERNStoreProduct& other) const {
  const foundation::decimal zero(0);
  int byPrice = 0;
  if (Price > zero) {
    byPrice = ComparePrices(Price, other.Price);
  } else if (EuroPrice > zero) {
    byPrice = ComparePrices(EuroPrice, other.EuroPrice);
  } else if (DollarPrice > zero) {
    byPrice = ComparePrices(DollarPrice, other.DollarPrice);
  }
  if (byPrice != 0) return byPrice;
  const bool gold = Currencies.GetValue(foundation::CurrencyType::Gold) > 0;
  const bool otherGold = other.Currencies.GetValue(foundation::CurrencyType::Gold) > 0;
  if (gold != otherGold) return gold ? 1 : -1;
  const int64_t sum = Currencies.SumValues();
  const int64_t otherSum = other.Currencies.SumValues();
  return sum < otherSum ? -1 : (sum > otherSum ? 1 : 0);
}

// Buildings are checked first, so an unknown key ends the call before anything is granted and no
// partial reward gets out. A product that grants nothing still gives a reward, an empty one;
// nullopt stands for the failed lookup alone.
std::optional<Reward> FERNStoreProduct::ToReward(const BuildingPropertiesList& buildingPropertiesList,
                                                 const std::vector<Currency>* bonusCurrencies) const {
  Reward reward;
  if (!Buildings.empty()) {
    std::vector<const TARNBuildingProperties*> buildings = buildingPropertiesList.GetAllBuildingProperties(Buildings);
    // Fewer results than keys means that at least one key was not found.
    if (buildings.size() < Buildings.size()) {
      host::EngineLog::Warning("Special Offer Product could not be consumed, not all building keys are valid");
      return std::nullopt;
    }
    reward.AddBuildings(buildings);
  }
  if (!Currencies.IsEmpty()) reward.AddCurrencies(Currencies);
  // Cranes and level-ups come from the counts in "properties", not from Currencies, so they are
  // collected separately. With CraneCount 3 and LevelCount 0 only 3 cranes are added.
  app::Currencies special;
  if (CraneCount > 0) special.SetValue(foundation::CurrencyType::Crane, CraneCount);
  if (LevelCount > 0) special.SetValue(foundation::CurrencyType::LevelUp, LevelCount);
  if (!special.IsEmpty()) reward.AddCurrencies(special);
  // The bonus goes into the reward alone; the product's own Currencies stay unchanged. A null
  // pointer means no bonus.
  if (bonusCurrencies != nullptr) {
    for (const Currency& bonus : *bonusCurrencies) reward.AddCurrency(bonus);
  }
  return reward;
}

}  // namespace fernwake::app
