// The price-point text into product dictionaries (or its whole rejection), and what a product
// record reads from one: custom properties, categories, the order of products, rewards and the
// stored form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/multiplier_properties.h"
#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "app/shop/store_purchase.h"
#include "host/core/log.h"
#include "shop/price_points_parser.h"
#include "support/minimal_balance.h"

namespace fernwake::shop {
namespace {

using app::FERNStoreProduct;
using app::StoreProductCategory;
using foundation::decimal;
using persistence::StorageDictionary;

// One row of the parser's table. For a rejected text the identifiers are not compared, because the
// product list has to be empty.
struct TextCase {
  const char* name;
  std::string text;
  // Empty: the text is accepted; else the error it logs.
  std::string error;
  // The identifiers of the products read, in order ("unknown" for a dictionary without one).
  std::vector<std::string> identifiers;
};

// The fallback makes a dictionary without an identifier show up in the compared list instead of
// passing unnoticed.
std::string Identifier(const StorageDictionary& product) {
  return product.Get<std::string>(FERNStoreProduct::IdentifierKey, "unknown");
}

TEST(PricePointsParserTest, TextsGiveProductsOrFailWhole) {
  // The first product is held to more than the later ones. It needs an identifier, a price and at
  // least one custom property, or the whole text is rejected. A later product needs an identifier
  // and a price: p2 with a name and a dollar price is read without custom properties, while p2
  // with a name and x = 1 but no price is left out and the text still stands. A value that cannot
  // be converted rejects everything, as with the price '1,9x'.
  const std::vector<TextCase> cases = {
      {"two products", "version = 3\np1.name = a\np1.dollar = 1.99\np1.x = 1\np2.name = b\np2.euro = 2\n", "", {"a", "b"}},
      {"carriage returns and blanks", "version=3\r\n  p1.name   =  a \r\np1.dollar= 1\r\np1.x=1\r\n", "", {"a"}},
      {"lines without = are ignored", "hello\np1.name = a\np1.dollar = 1\np1.x = y\n# comment\n", "", {"a"}},
      {"empty text", "", "Failed to parse pricepoints: Empty response", {}},
      {"only a version", "version = 4\n", "Failed to parse pricepoints: Non-empty response contains no pricepoints\nReponse=version = 4\n", {}},
      {"a duplicate key", "p1.name = a\np1.dollar = 1\np1.name = b\n", "Failed to parse pricepoints: Duplicate key 'p1.name'", {}},
      {"one field of two products", "p1.name = a\np1.dollar = 1\np1.x = 1\np2.name = b\np2.dollar = 1\n", "", {"a", "b"}},
      {"a version with a fraction", "version = 1.5\np1.name = a\n", "Failed to parse pricepoints: Cannot convert version '1.5' to int.", {}},
      {"a version with group separators", "version = 1,000\np1.name = a\np1.dollar = 1\np1.x = 1\n", "", {"a"}},
      {"a bad dollar price", "p1.name = a\np1.dollar = 1,9x\n", "Failed to parse pricepoints: Cannot convert dollar price '1,9x' to decimal", {}},
      {"a negative price", "p1.name = a\np1.euro = -1\n", "Failed to parse pricepoints: Cannot convert euro price '-1' to decimal", {}},
      {"available in capitals", "p1.name = a\np1.dollar = 1\np1.available = TRUE\np1.x = 1\n", "", {"a"}},
      {"available yes", "p1.name = a\np1.dollar = 1\np1.available = yes\n", "Failed to parse pricepoints: Cannot convert available 'yes' to bool", {}},
      {"first product without custom properties", "p1.name = a\np1.dollar = 1\n", "Failed to parse pricepoints: First product is missing data", {}},
      {"first product without an identifier", "p1.dollar = 1\np1.x = 1\np2.name = b\np2.dollar = 1\n", "Failed to parse pricepoints: First product is missing data", {}},
      // p1 comes back after p2: its last lines make a third dictionary of their own, without an
      // identifier, which is skipped rather than read as a product "unknown".
      {"a token that comes back", "p1.name = a\np1.dollar = 1\np1.x = 1\np2.name = b\np2.dollar = 2\np1.euro = 3\n", "", {"a", "b"}},
      {"a later product without a price", "p1.name = a\np1.dollar = 1\np1.x = 1\np2.name = b\np2.x = 1\n", "", {"a"}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row, so an error logged by an earlier row cannot satisfy a later one.
    host::LogCapture log;
    std::vector<StorageDictionary> products;
    int32_t version = 0;
    const bool read = PricePointsParser::TryReadProducts(c.text, products, version);
    EXPECT_EQ(read, c.error.empty());
    if (!c.error.empty()) {
      // A rejected text must not leave the products read before the fault in the list.
      EXPECT_TRUE(products.empty());
      EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.error)) << "logged instead: " << ::testing::PrintToString(log.Texts(host::LogLevel::Error));
      continue;
    }
    std::vector<std::string> identifiers;
    for (const StorageDictionary& product : products) identifiers.push_back(Identifier(product));
    EXPECT_EQ(identifiers, c.identifiers);
  }
}

TEST(PricePointsParserTest, ATokenThatComesBackStartsADictionaryOfItsOwn) {
  std::vector<StorageDictionary> products;
  int32_t version = 0;
  // This is the step before products are judged: it returns every dictionary it built, complete or
  // not. The token changes from p1 to p2 and back to p1, which gives three dictionaries, where
  // TryReadProducts would drop the incomplete ones.
  ASSERT_TRUE(PricePointsParser::TryParsePricePoints("p1.name = a\np1.x = 1\np2.name = b\np1.dollar = 3\n", products, version));
  ASSERT_EQ(products.size(), 3u);
  EXPECT_FALSE(products[2].Contains(FERNStoreProduct::IdentifierKey));
  // The returning p1 line carries its price into the third dictionary and is not merged into the
  // first. The fallback of 0 cannot be mistaken for the 3 in the text.
  EXPECT_EQ(products[2].Get<decimal>(FERNStoreProduct::PriceKey, decimal(0)), decimal(3));
  // Without a version line the result is -1. The variable started at 0, so the parser must have
  // written it.
  EXPECT_EQ(version, -1);
}

TEST(PricePointsParserTest, FieldsFillTheRecordsKeys) {
  host::LogCapture log;
  std::vector<StorageDictionary> products;
  int32_t version = 0;
  // The euro line comes before the dollar line, so both prices are kept but the dollar decides the
  // general one: price 3, currency USD. The type is accepted in capitals.
  ASSERT_TRUE(PricePointsParser::TryParsePricePoints(
      "version = 7\np.name = id\np.euro = 2.5\np.dollar = 3\np.description = Gold\np.type = SUBSCRIPTION\n"
      "p.gold_value = 10\nq.name = other\nq.type = monthly\n",
      products, version));
  EXPECT_EQ(version, 7);
  const FERNStoreProduct product(products[0]);
  // The later price line decides the price, its text and currency.
  EXPECT_EQ(product.Price, decimal(3));
  EXPECT_EQ(product.DollarPrice, decimal(3));
  EXPECT_EQ(product.EuroPrice, decimal::Parse("2.5").value());
  EXPECT_EQ(product.CurrencyCode, "USD");
  // rfind with position 0 finds the text at the very start or not at all, so this checks the
  // beginning and leaves the digits that may follow open.
  EXPECT_EQ(product.FormattedPrice.rfind("$ 3", 0), 0u) << product.FormattedPrice;
  EXPECT_EQ(product.Description, "Gold");
  EXPECT_EQ(product.Type, app::IAPType::Subscription);
  // A field that is not one of the record's own becomes a custom property, named by what follows
  // the token: p.gold_value is stored as gold_value.
  EXPECT_EQ(product.CustomProperties.at("gold_value"), "10");
  // An unknown type falls back with a warning; the text stands.
  EXPECT_EQ(FERNStoreProduct(products[1]).Type, app::IAPType::Unknown);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "Failed to parse pricepoints: Cannot convert type 'monthly' to IAPType. Fallback to Unknown"));
}

// Builds the stored form of a product out of an identifier and its custom properties. The values
// are text, as they would be after parsing.
StorageDictionary Custom(std::initializer_list<std::pair<std::string, std::string>> properties,
                         std::string identifier = "id") {
  StorageDictionary storage;
  storage.Set(FERNStoreProduct::IdentifierKey, identifier);
  // What is set on this dictionary has to appear in the returned storage. The tests rely on it
  // being the nested dictionary itself and not a separate copy.
  StorageDictionary custom = storage.GetStorageDict(FERNStoreProduct::CustomPropertiesKey);
  for (const auto& [key, value] : properties) custom.Set(key, value);
  return storage;
}

TEST(StoreProductTest, CustomPropertiesGiveWhatTheProductGrants) {
  host::LogCapture log;
  // The properties text holds pairs split by commas, each with a name and a value split by a
  // colon. bad:pair:here has three parts, so it is logged and skipped, and the pairs after it are
  // still read: game_product_name and the sale type arrive as written. level_count:many is not a
  // number and leaves the count at 0.
  const FERNStoreProduct product(Custom({{"gold_value", "50"},
                                         {"cash_value", "x"},
                                         {"game_category", "cranes"},
                                         {"properties", "crane_count:2,level_count:many,bad:pair:here,"
                                                        "game_product_name:crane_pack_1,store_product_sale_type:Discount25,"
                                                        "zoo_entrance_style:arctic"}}));
  EXPECT_EQ(product.Currencies.GetValue(foundation::CurrencyType::Gold), 50);
  // An amount that cannot be read leaves no entry at all, which is not the same as an entry of 0.
  EXPECT_FALSE(product.Currencies.Contains(foundation::CurrencyType::Cash));
  EXPECT_EQ(product.Category, StoreProductCategory::Cranes);
  EXPECT_EQ(product.CraneCount, 2);
  EXPECT_EQ(product.LevelCount, 0);
  EXPECT_EQ(product.GameProductName, "crane_pack_1");
  EXPECT_EQ(product.SaleType, app::StoreProductSaleType::Discount25);
  // Enum names are matched exactly.
  EXPECT_EQ(product.ZooEntranceStyleType, foundation::ZooEntranceStyleType::Default);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Cannot split IAP property pair 'bad:pair:here' into key/value."));
}

TEST(StoreProductTest, CategoriesAreMatchedExactly) {
  // The first letter counts: Shop is unknown, although the price-point texts use shop with
  // success. ContentPack and contentPack are both listed because both spellings are mapped.
  const std::vector<std::pair<std::string, StoreProductCategory>> cases = {
      {"shopSale", StoreProductCategory::ShopSale}, {"ContentPack", StoreProductCategory::ContentPack},
      {"contentPack", StoreProductCategory::ContentPack}, {"preregistrationreward", StoreProductCategory::PreRegistrationReward},
      {"goldPass", StoreProductCategory::GoldPass}, {"Shop", StoreProductCategory::Unknown}, {"", StoreProductCategory::Unknown}};
  for (const auto& [text, category] : cases) {
    host::LogCapture log;
    EXPECT_EQ(FERNStoreProduct(Custom({{"game_category", text}})).Category, category) << text;
    // Comparing the two truth values checks both directions: an unknown category must be logged,
    // and a known one must not be. The empty text counts as unknown and is logged too.
    EXPECT_EQ(log.Contains(host::LogLevel::Warning, "Missing mapping of StoreProductCategory '" + text + "' for StoreProduct 'id'"),
              category == StoreProductCategory::Unknown);
  }
}

TEST(StoreProductTest, NonPositiveAmountsGrantNothing) {
  host::LogCapture log;
  // Neither amount makes an entry, so a product cannot take currency away through a negative value
  // such as -500.
  const FERNStoreProduct product(Custom({{"gold_value", "-500"}, {"cash_value", "0"}}));
  EXPECT_TRUE(product.Currencies.IsEmpty());
  EXPECT_FALSE(product.Currencies.Contains(foundation::CurrencyType::Gold));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "non-positive gold_value '-500'"));
}

TEST(StoreProductTest, AnUpdatedProductKeepsNothingTheNewTextOmits) {
  // Every field checked below starts with a value other than its default. Buildings are joined by
  // &, so bench&lamp gives two.
  FERNStoreProduct product(Custom({{"gold_value", "10"},
                                   {"properties", "buildings:bench&lamp,zoo_entrance_style:Arctic,"
                                                  "store_product_sale_type:ExtraValue20,crane_count:1"}}));
  // Without these two checks the later ones could pass on a product that never read its
  // properties.
  ASSERT_EQ(product.Buildings.size(), 2u);
  ASSERT_EQ(product.ZooEntranceStyleType, foundation::ZooEntranceStyleType::Arctic);
  // The new text names cash alone. The store updates its products in place, so anything not reset
  // here would go on being granted from the older text.
  product.Update(Custom({{"cash_value", "5"}}));
  EXPECT_TRUE(product.Buildings.empty());
  EXPECT_EQ(product.ZooEntranceStyleType, foundation::ZooEntranceStyleType::Default);
  EXPECT_EQ(product.SaleType, app::StoreProductSaleType::Default);
  EXPECT_EQ(product.CraneCount, 0);
  EXPECT_FALSE(product.Currencies.Contains(foundation::CurrencyType::Gold));
  EXPECT_EQ(product.Currencies.GetValue(foundation::CurrencyType::Cash), 5);
}

TEST(StoreProductTest, SerializeThenUpdateGivesTheSameRecord) {
  StorageDictionary empty;
  const FERNStoreProduct blank(empty);
  // Starts with another identifier and some gold, so that updating it from the blank record has
  // something to erase.
  FERNStoreProduct copy(Custom({{"gold_value", "3"}}, "other"));
  copy.Update(blank.Serialize());
  // The blank record had no identifier and stores the fallback, which then replaces "other".
  EXPECT_EQ(copy.ProductId, "unknown");
  EXPECT_EQ(copy.Type, app::IAPType::Unknown);
  EXPECT_TRUE(copy.Title.empty() && copy.Description.empty() && copy.CustomProperties.empty());
  EXPECT_TRUE(copy.Currencies.IsEmpty());

  StorageDictionary full = Custom({{"gold_value", "3"}, {"properties", "level_count:2"}}, "gold");
  full.Set(FERNStoreProduct::AvailableKey, true);
  full.Set(FERNStoreProduct::PriceKey, decimal::Parse("4.99").value());
  full.Set(FERNStoreProduct::TitleKey, std::string("Gold"));
  // The type is stored as a number, and 2 reads back as NonConsumable.
  full.Set(FERNStoreProduct::TypeKey, 2);
  const FERNStoreProduct original(full);
  const FERNStoreProduct again(original.Serialize());
  // Counts the top-level entries of the stored form after one round trip. Storing one more field
  // or one fewer changes this number.
  EXPECT_EQ(again.Serialize().InternalDictionary()->size(), 11u);
  EXPECT_EQ(again.ToString(), "[StoreProduct: gold; Available: True]");
  EXPECT_EQ(again.Price, original.Price);
  EXPECT_EQ(again.Type, app::IAPType::NonConsumable);
  EXPECT_EQ(again.LevelCount, 2);
  EXPECT_EQ(again.CustomProperties, original.CustomProperties);
}

// The field argument chooses the key the price is stored under. Passing the euro key leaves the
// general price unset, which is how the fallback to euro prices is reached.
FERNStoreProduct Priced(const char* price, int64_t gold, int64_t cash, const char* field = "ProductPrice") {
  StorageDictionary storage = Custom({{"gold_value", std::to_string(gold)}, {"cash_value", std::to_string(cash)}});
  storage.Set(field, decimal::Parse(price).value());
  return FERNStoreProduct(storage);
}

TEST(StoreProductTest, ProductOrder) {
  struct OrderCase {
    const char* name;
    FERNStoreProduct first;
    FERNStoreProduct second;
  };
  // Each row is decided by a later rule than the one before. A price of 1.99 beats 4.99 whatever
  // the gold. At 4.99 each, 5000 cash comes before 50 gold, so the kind of currency decides before
  // the amount. With the same price and kind, 10 comes before 20.
  const std::vector<OrderCase> cases = {
      {"the lower price", Priced("1.99", 100, 0), Priced("4.99", 10, 0)},
      {"cash before gold at one price", Priced("4.99", 0, 5000), Priced("4.99", 50, 0)},
      {"the smaller sum", Priced("4.99", 0, 10), Priced("4.99", 0, 20)},
      {"euro prices when there is no price", Priced("1", 0, 0, "ProductEuroPrice"), Priced("2", 0, 0, "ProductEuroPrice")},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both directions are compared, since sorting needs the two answers to agree on which product
    // is first.
    EXPECT_LT(c.first.CompareTo(c.second), 0);
    EXPECT_GT(c.second.CompareTo(c.first), 0);
  }
  // Equal products must compare as 0, because a sort needs neither to come before the other.
  EXPECT_EQ(Priced("0", 0, 0).CompareTo(Priced("0", 0, 0)), 0);
}

TEST(StoreProductTest, ARewardNeedsEveryBuildingItNames) {
  // The balance gets a record for bench and none for throne, which decides which of the two names
  // can be resolved below. The root is declared first, so it outlives the multipliers and
  // buildings built from it.
  const std::unique_ptr<app::PropertyDictionary> root = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench"));
  const app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  const app::BuildingPropertiesList buildings{*root, multipliers};

  const FERNStoreProduct known(Custom({{"gold_value", "5"}, {"properties", "buildings:bench,crane_count:1,level_count:2"}}));
  const std::optional<app::Reward> reward = known.ToReward(buildings);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Buildings().size(), 1u);
  EXPECT_EQ(reward->Currencies().GetValue(foundation::CurrencyType::Gold), 5);
  // Cranes and levels are not kept apart in the reward: crane_count:1 and level_count:2 become
  // amounts of the Crane and LevelUp currencies beside the gold.
  EXPECT_EQ(reward->Currencies().GetValue(foundation::CurrencyType::Crane), 1);
  EXPECT_EQ(reward->Currencies().GetValue(foundation::CurrencyType::LevelUp), 2);

  host::LogCapture log;
  // bench is known and throne is not. One unknown name refuses the whole reward, including the 5
  // gold, so a product is never granted in part.
  const FERNStoreProduct unknown(Custom({{"gold_value", "5"}, {"properties", "buildings:bench&throne"}}));
  EXPECT_FALSE(unknown.ToReward(buildings));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "Special Offer Product could not be consumed, not all building keys are valid"));
}

}  // namespace
}  // namespace fernwake::shop
