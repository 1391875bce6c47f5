/*
 * Runs every event specs class through the same checks by way of one table of factories, then
 * covers a few behaviours by hand. Each table row can build a reference object, build near copies
 * that must compare unequal, and rebuild the object from its stored form. The round trip test
 * builds, serializes, restores and compares, and sets each row against the other rows. The
 * remaining tests start from hand-made dictionaries or objects to pin down defaults, the neutral
 * multiplier and the keeping of unknown keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/model/event_specs.h"

namespace fernwake::events {
namespace {

using foundation::CurrencyType;
using foundation::decimal;
using foundation::EmergencyExpansionsDiscountType;
using foundation::MunchingMadnessFoodType;
using app::StoreProductSaleType;
using Make = std::function<std::unique_ptr<EventSpecs>()>;
using Restore = std::function<std::unique_ptr<EventSpecs>(persistence::StorageDictionary)>;

// T can't be deduced, so each row has to name its class. The returned function takes the
// dictionary by value and moves it into the constructor, which lets classes with different
// constructors share one Restore signature.
template <class T>
Restore RestoreAs() {
  return [](persistence::StorageDictionary storage) { return std::make_unique<T>(std::move(storage)); };
}

// Rows hold factories instead of finished objects because the vectors are filled from initializer
// lists, which copy their elements, and a unique_ptr can't be copied. Each call also gives a fresh
// object, so no comparison depends on an earlier one.
struct SpecsCase {
  const char* name;
  Make make;
  // The same class with each own field changed in turn; none of them equals the original.
  std::vector<Make> variants;
  Restore restore;
  // Order matters here: the names are appended to the two parent keys and compared as a sequence,
  // so they must be listed in the order in which the class stores them.
  std::vector<std::string> ownKeys;
};

// Every reference object uses "R-1" and "a", so rows differ only by class and own fields. The
// parent fields are varied just once, in the expansions row. The pass row also swaps the list
// order, shortens the list and puts the same values into a second class, and all three must count
// as different.
std::vector<SpecsCase> Cases() {
  // The lambdas run after this function has returned, so they capture this value by copy; a
  // reference would dangle.
  const decimal eighty = decimal::FromDouble(0.8);
  return {
      {"expansions",
       [=] { return std::make_unique<EmergencyExpansionsEventSpecs>("R-1", "a", eighty, EmergencyExpansionsDiscountType::CashCost); },
       {[=] { return std::make_unique<EmergencyExpansionsEventSpecs>("R-1", "a", decimal(2), EmergencyExpansionsDiscountType::CashCost); },
        [=] { return std::make_unique<EmergencyExpansionsEventSpecs>("R-1", "a", eighty, EmergencyExpansionsDiscountType::ShovelCost); },
        [=] { return std::make_unique<EmergencyExpansionsEventSpecs>("R-2", "a", eighty, EmergencyExpansionsDiscountType::CashCost); },
        [=] { return std::make_unique<EmergencyExpansionsEventSpecs>("R-1", "b", eighty, EmergencyExpansionsDiscountType::CashCost); }},
       RestoreAs<EmergencyExpansionsEventSpecs>(),
       {"Multiplier", "DiscountType"}},
      {"food",
       [] { return std::make_unique<MunchingMadnessEventSpecs>("R-1", "a", decimal(3), MunchingMadnessFoodType::FoodFish); },
       {[] { return std::make_unique<MunchingMadnessEventSpecs>("R-1", "a", decimal(2), MunchingMadnessFoodType::FoodFish); },
        [] { return std::make_unique<MunchingMadnessEventSpecs>("R-1", "a", decimal(3), MunchingMadnessFoodType::FoodMeat); }},
       RestoreAs<MunchingMadnessEventSpecs>(),
       {"Multiplier", "FoodType"}},
      {"content pack",
       [] { return std::make_unique<PropertiesEventSpecs>("R-1", "a", "pack1"); },
       {[] { return std::make_unique<PropertiesEventSpecs>("R-1", "a", "pack2"); }},
       RestoreAs<PropertiesEventSpecs>(),
       {"BaseKey"}},
      {"pass",
       [] { return std::make_unique<ZovUzidEventSpecs>("R-1", "a", std::vector<std::string>{"m1", "m2"}); },
       {[] { return std::make_unique<ZovUzidEventSpecs>("R-1", "a", std::vector<std::string>{"m2", "m1"}); },
        [] { return std::make_unique<ZovUzidEventSpecs>("R-1", "a", std::vector<std::string>{"m1"}); },
        [] { return std::make_unique<ZuderAdazuvEventSpecs>("R-1", "a", std::vector<std::string>{"m1", "m2"}); }},
       RestoreAs<ZovUzidEventSpecs>(),
       {"EventProperties"}},
      {"single sale",
       [] { return std::make_unique<SingleIAPSaleEventSpecs>("R-1", "a", "gold_1", StoreProductSaleType::Discount25); },
       {[] { return std::make_unique<SingleIAPSaleEventSpecs>("R-1", "a", "gold_2", StoreProductSaleType::Discount25); },
        [] { return std::make_unique<SingleIAPSaleEventSpecs>("R-1", "a", "gold_1", StoreProductSaleType::ExtraValue20); }},
       RestoreAs<SingleIAPSaleEventSpecs>(),
       {"GameProductName", "SaleType"}},
      {"currency sale",
       [] { return std::make_unique<CurrencyIAPSaleEventSpecs>("R-1", "a", CurrencyType::Gold, StoreProductSaleType::ExtraValue20); },
       {[] { return std::make_unique<CurrencyIAPSaleEventSpecs>("R-1", "a", CurrencyType::Cash, StoreProductSaleType::ExtraValue20); },
        [] { return std::make_unique<CurrencyIAPSaleEventSpecs>("R-1", "a", CurrencyType::Gold, StoreProductSaleType::Default); }},
       RestoreAs<CurrencyIAPSaleEventSpecs>(),
       {"CurrencyType", "SaleType"}},
  };
}

TEST(EventSpecsTest, EveryClassRoundTripsAndTellsItsFieldsApart) {
  const auto cases = Cases();
  // Iterates by reference because the inner loop recognises the current row by its address; a copy
  // would never match, and the row would be compared with itself and fail.
  for (const SpecsCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto specs = c.make();
    persistence::StorageDictionary stored = specs->Serialize();
    // Parent keys come first, then the class's own.
    std::vector<std::string> keys;
    // Comparing vectors checks the order as well as the names. Sorted keys would fail, since
    // "AssetKey" would then come before "Identifier".
    for (const auto& [key, value] : *stored.InternalDictionary()) keys.push_back(key);
    std::vector<std::string> expected = {"Identifier", "AssetKey"};
    expected.insert(expected.end(), c.ownKeys.begin(), c.ownKeys.end());
    EXPECT_EQ(keys, expected);

    auto restored = c.restore(stored);
    EXPECT_TRUE(restored->Equals(*specs));
    EXPECT_TRUE(specs->Equals(*restored));
    for (size_t i = 0; i < c.variants.size(); ++i) {
      SCOPED_TRACE("variant " + std::to_string(i));
      // Equality is asked from both sides because each object answers with its own class's Equals,
      // and a check missing on one side would otherwise go unnoticed.
      EXPECT_FALSE(specs->Equals(*c.variants[i]()));
      EXPECT_FALSE(c.variants[i]()->Equals(*specs));
    }
    // Same identifier and content key in another class is never equal.
    for (const SpecsCase& other : cases)
      if (&other != &c) {
        // One direction is enough here, as the outer loop reaches each pair again with the roles
        // swapped.
        EXPECT_FALSE(specs->Equals(*other.make())) << other.name;
      }
  }
}

// Reading must work on an empty dictionary and on one with a value of the wrong kind, each field
// falling back on its own. The defaults differ by class: TimerDuration for the discount,
// FoodVegetables for the food.
TEST(EventSpecsTest, MissingKeysTakeTheirDefaults) {
  persistence::StorageDictionary empty;
  EmergencyExpansionsEventSpecs expansions(empty);
  EXPECT_EQ(expansions.DiscountType, EmergencyExpansionsDiscountType::TimerDuration);
  EXPECT_EQ(expansions.Multiplier, decimal(0));
  // Braces are needed: with parentheses this line would declare a function instead of an object.
  MunchingMadnessEventSpecs food{persistence::StorageDictionary()};
  EXPECT_EQ(food.FoodType, MunchingMadnessFoodType::FoodVegetables);
  CurrencyIAPSaleEventSpecs sale{persistence::StorageDictionary()};
  EXPECT_EQ(sale.CurrencyType, CurrencyType::Unknown);
  EXPECT_EQ(sale.SaleType, StoreProductSaleType::Default);
  // The dictionary is a named variable so it can be inspected afterwards: constructing the specs
  // from it also writes the missing EventProperties key back into it.
  persistence::StorageDictionary pass;
  ZuderAdazuvEventSpecs passSpecs(pass);
  EXPECT_TRUE(passSpecs.EventProperties.empty());
  EXPECT_TRUE(pass.Contains("EventProperties"));

  // A value of another kind loses only that key.
  persistence::StorageDictionary wrong;
  wrong.Set("Identifier", std::string("R-4"));
  wrong.Set("Multiplier", std::string("lots"));
  // Enums are stored as numbers, and 2 reads back as FoodMeat even though the multiplier beside it
  // can't be read.
  wrong.Set("FoodType", 2);
  MunchingMadnessEventSpecs partly(wrong);
  EXPECT_EQ(partly.Identifier, "R-4");
  EXPECT_EQ(partly.Multiplier, decimal(0));
  EXPECT_EQ(partly.FoodType, MunchingMadnessFoodType::FoodMeat);
}

// A multiplier applies only to the aspect named in the specs. With ShovelCost at 0.5, asking for
// CashCost gives 1, so a caller can multiply without checking the kind first; 0 would wipe out the
// amount.
TEST(EventSpecsTest, AnotherAspectGetsExactlyOne) {
  const EmergencyExpansionsEventSpecs expansions("R-1", "", decimal::FromDouble(0.5), EmergencyExpansionsDiscountType::ShovelCost);
  EXPECT_EQ(expansions.GetMultiplier(EmergencyExpansionsDiscountType::ShovelCost), decimal::FromDouble(0.5));
  EXPECT_EQ(expansions.GetMultiplier(EmergencyExpansionsDiscountType::CashCost), decimal(1));
  EXPECT_EQ(expansions.GetMultiplier(EmergencyExpansionsDiscountType::TimerDuration), decimal(1));
  const MunchingMadnessEventSpecs food("R-1", "", decimal(3), MunchingMadnessFoodType::FoodMeat);
  EXPECT_EQ(food.GetMultiplier(MunchingMadnessFoodType::FoodMeat), decimal(3));
  EXPECT_EQ(food.GetMultiplier(MunchingMadnessFoodType::FoodFish), decimal(1));
}

// Serialize has to hand back entries the class doesn't know, or loading and saving would drop
// them. The fallback of 0 differs from the stored 7, so a lost key makes the test fail.
TEST(EventSpecsTest, KeysOfANewerSaveSurviveARoundTrip) {
  persistence::StorageDictionary stored;
  stored.Set("Identifier", std::string("R-9"));
  stored.Set("Later", 7);
  PropertiesEventSpecs specs(stored);
  EXPECT_EQ(specs.Serialize().Get<int32_t>("Later", 0), 7);
}

}  // namespace
}  // namespace fernwake::events
