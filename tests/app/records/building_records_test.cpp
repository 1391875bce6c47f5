// Derived values of the building records, one table each: multiplied costs and rewards by kind and
// currency, the road rule by surface, the food storages' time groups, and the 32-bit reads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "app/properties/property_override_provider.h"
#include "app/records/building_properties_list.h"
#include "host/core/log.h"
#include "support/minimal_balance.h"

namespace fernwake::app::testing {
namespace {

using foundation::CurrencyType;
using foundation::EventTimeGroupType;
using fernwake::testing::RequiredBuildingRecordsText;
using fernwake::testing::WithoutKeys;

// A record of any kind with the keys every kind requires, plus `extra` lines (without the key).
std::string BuildingText(const std::string& key, const std::string& tag, const std::string& surface,
                         std::initializer_list<std::string> extra = {}) {
  // Lines end up as "b.type = habitat", "b.blocksX = 1" and so on, in the order they are added.
  // The lines in `extra` come last, after the kind's own keys.
  std::string text;
  // Captures `text` and `key` by reference, so each call appends one finished line with the
  // record's key in front. Callers pass only the part after the dot.
  auto line = [&](const std::string& rest) { text += key + "." + rest + "\n"; };
  line("type = " + tag);
  line("blocksX = 1");
  line("blocksY = 1");
  line("surface = " + surface);
  line("constructionDurationSeconds = 1");
  line("demolishDurationSeconds = 1");
  line("stringReference = " + key);
  line("buildingRarity = Common");
  line("availability = Shop");
  // The lines that depend on the kind follow. A habitat also has to name its animal, its food, its
  // species text and its prefab.
  if (tag == "habitat") {
    for (const char* k : {"animalType = Triceratops", "needsType = FoodVegetables", "speciesStringReference = s",
                          "animalPrefabIdentifier = p"}) {
      line(k);
    }
  }
  // Only these three kinds get a staff count here. A test that needs another number has to build
  // its record some other way, as this line would already be in the text.
  if (tag == "commercial" || tag == "foodStorage" || tag == "waterStorage") line("employeesNeeded = 1");
  // A special decoration wears out, so its record carries an interval and the reward for restoring
  // it.
  if (tag == "specialDecoration") {
    line("deteriorationIntervalSeconds = 60");
    line("restoreReward = Appeal,1");
  }
  for (const std::string& rest : extra) line(rest);
  return text;
}

// A balance with the given records and its own multipliers, loaded and kept alive as one object.
// The required text's "multipliers." lines are taken out first, so a factor comes only from
// `multiplierLines`; by default that is the single entry "none = 1".
struct Park {
  explicit Park(const std::string& records, const std::string& multiplierLines = "multipliers.none = 1\n")
      : root(PropertiesFileParser::ParsePropertyFileFormat(
            WithoutKeys(RequiredBuildingRecordsText(), "multipliers.") + multiplierLines + records)),
        multipliers(static_cast<const IPropertyDictionaryRoot&>(*root)),
        list(*root, multipliers) {}
  // Dereferences the lookup without a check, so `key` must be one of the records passed to the
  // constructor or part of the required text.
  const TARNBuildingProperties& Building(const std::string& key) const { return *list.GetBuildingProperties(key); }

  // The order of these members matters. They are initialised from top to bottom: the tree first,
  // then the multipliers read from it, then the list, which takes both. Moving `list` up would
  // hand it objects that do not exist yet.
  std::unique_ptr<PropertyDictionary> root;
  MultiplierProperties multipliers;
  BuildingPropertiesList list;
};

TEST(BuildingRecordsTest, ConstructionCostsAndRewardsTakeTheMultiplierOfTheirKindAndCurrency) {
  // The factors are all different within a currency, so a cost that took the factor of another
  // kind would show a wrong number. Combinations missing here, such as gold for a facility, are
  // left out on purpose to reach the fallback of 1.
  const std::string multipliers =
      "multipliers.none = 1\nmultipliers.buildingXP = 4\nmultipliers.habitatConstructionCashCost = 2\n"
      "multipliers.habitatConstructionGoldCost = 3\nmultipliers.habitatConstructionInstantGoldCost = 1.25\n"
      "multipliers.facilityConstructionCashCost = 5\nmultipliers.facilityConstructionInstantGoldCost = 0.5\n"
      "multipliers.specialFacilityConstructionGoldCost = 7\nmultipliers.decorationConstructionCashCost = 11\n"
      "multipliers.specialDecorationConstructionGoldCost = 13\n";
  struct Case {
    const char* tag;
    const char* cost;  // none: no "constructionCost"
    const char* reward;
    // Expected values are those after multiplying. For a habitat, "Cash,10" times 2 gives 20, and
    // the reward "XP,5" times the buildingXP factor 4 gives 20. A cash or gold reward has no
    // factor and stays as written.
    Currency expectedCost;
    int64_t expectedInstantGold;  // of a written 7
    Currency expectedReward;
  };
  // The instant price is a written 7 throughout: 7 * 1.25 = 8.75 for the habitat and 7 * 0.5 = 3.5
  // for the shop. The other kinds have no instant factor in this text and keep 7. Halves go to the
  // even neighbour, which 3.5 alone would not tell apart from rounding up.
  const Case cases[] = {
      {"habitat", "Cash,10", "XP,5", Currency("Cash", 20), 9, Currency("XP", 20)},  // 8.75 rounds to 9
      {"habitat", "Gold,10", "Cash,5", Currency("Gold", 30), 9, Currency("Cash", 5)},
      {"commercial", "Cash,10", "XP,1", Currency("Cash", 50), 4, Currency("XP", 4)},  // 3.5 rounds to the even 4
      {"commercial", "Gold,10", "XP,1", Currency("Gold", 10), 4, Currency("XP", 4)},  // no such multiplier: 1
      {"trashCan", "Gold,10", "XP,2", Currency("Gold", 70), 7, Currency("XP", 8)},
      {"movieTheater", "Cash,10", "XP,2", Currency("Cash", 10), 7, Currency("XP", 8)},
      {"decoration", "Cash,10", "XP,3", Currency("Cash", 110), 7, Currency("XP", 12)},
      {"decoration", "Gold,10", "XP,3", Currency("Gold", 10), 7, Currency("XP", 12)},
      {"specialDecoration", "Gold,10", "Gold,3", Currency("Gold", 130), 7, Currency("Gold", 3)},
      {"breedingCenter", nullptr, "XP,1", Currency::Invalid(), 7, Currency("XP", 4)},
  };
  for (const Case& c : cases) {
    // The list of extra lines has a fixed length, so a case without a cost puts a neutral line in
    // that place. The record then has no "constructionCost" at all, and its cost must read as the
    // invalid currency.
    std::string extra = c.cost ? std::string("constructionCost = ") + c.cost : "isLimitedBuilding = false";
    const Park park(BuildingText("b", c.tag, "Grass",
                                 {extra, "constructionInstantGold = 7", std::string("constructionReward = ") + c.reward}),
                    multipliers);
    const TARNBuildingProperties& building = park.Building("b");
    EXPECT_EQ(building.ConstructionCost(), c.expectedCost) << c.tag << " " << (c.cost ? c.cost : "-");
    EXPECT_EQ(building.ConstructionInstantGoldCost(), c.expectedInstantGold) << c.tag;
    EXPECT_EQ(building.ConstructionReward(), c.expectedReward) << c.tag << " " << c.reward;
    // The base value stays the written 7 whatever the factor, which shows that the multiplier is
    // applied on the way out and not stored over the balance value.
    EXPECT_EQ(building.BaseConstructionInstantGoldCost(), 7);
  }
}

TEST(BuildingRecordsTest, OnlyABuildingWhollyOnLandChecksForARoad) {
  struct Case {
    const char* surface;
    // Empty means that the key is absent from the record, which is a different case from a written
    // false. With "Grass" the absent key reads as true.
    std::optional<bool> checkForRoad;
    bool expected;
  };
  // The surface has the last word: one water part, as in "Grass,Water" or "All", turns an explicit
  // true into false. "None" gives false too, since it contains no land. On land the written value
  // counts, so "Grass" with false stays false.
  for (const Case& c : {
           Case{"Grass", std::nullopt, true},
           Case{"Grass", false, false},
           Case{"Grass,Beach,Sand", true, true},
           Case{"AnyTypeOfLand", true, true},
           Case{"Plaza", std::nullopt, true},
           Case{"Water", true, false},
           Case{"Grass,Water", true, false},
           Case{"All", true, false},
           Case{"None", true, false},
       }) {
    // As above, a line without influence on the road rule fills the slot when "checkForRoad" is to
    // be missing.
    const Park park(BuildingText("b", "decoration", c.surface,
                                 {c.checkForRoad ? std::string("checkForRoad = ") + (*c.checkForRoad ? "true" : "false")
                                                 : std::string("destructible = true")}));
    EXPECT_EQ(park.Building("b").CheckForRoad(), c.expected) << c.surface;
  }
}

TEST(BuildingRecordsTest, AFoodStorageTakesTheTimeGroupOfItsFirstLevelsFood) {
  // One complete facility level under the short key "l1", lacking only "profitPerStack", which
  // each case adds. The key is rewritten below to sit under the storage record.
  const std::string level = "l1.type = facilityLevel\nl1.instantUpgradeCost = Gold,1\nl1.instantUpgradeReward = XP,1\n"
                            "l1.timedUpgradeCost = Cash,1\nl1.timedUpgradeReward = XP,1\nl1.upgradeDurationSeconds = 1\n"
                            "l1.profitMaxStacks = 1\nl1.profitIntervalSeconds = 1\n";
  struct Case {
    const char* profit;  // none: no level
    CurrencyType food;
    std::optional<EventTimeGroupType> group;
  };
  // The group follows the food of the level's profit. Meat listed with fish gives the meat group;
  // water is taken as the storage's type but has no group; and with no level the type is Unknown
  // and the group empty.
  for (const Case& c : {
           Case{"[FoodVegetables,5]", CurrencyType::FoodVegetables, EventTimeGroupType::FoodStorageVegetablesProfit},
           Case{"[FoodMeat,5,FoodFish,1]", CurrencyType::FoodMeat, EventTimeGroupType::FoodStorageMeatProfit},
           Case{"[FoodFish,5]", CurrencyType::FoodFish, EventTimeGroupType::FoodStorageFishProfit},
           Case{"[Water,5]", CurrencyType::Water, std::nullopt},
           Case{nullptr, CurrencyType::Unknown, std::nullopt},
       }) {
    std::string text = BuildingText("store", "foodStorage", "Grass");
    if (c.profit) {
      std::string levelLines = level + "l1.profitPerStack = " + c.profit + "\n";
      // Moves each line under "store" by turning "l1." into "store.l1.". The step of 9 is the
      // length of the new text: after a replacement at 0 the search goes on at 9. Without it the
      // next search would find the "l1." inside the text just written, at position 6, and the loop
      // would never end.
      for (size_t at = 0; (at = levelLines.find("l1.", at)) != std::string::npos; at += 9) {
        levelLines.replace(at, 3, "store.l1.");
      }
      text += levelLines;
    }
    const Park park(text);
    // The cast to a reference throws std::bad_cast if the tag made some other kind of record, so
    // the test fails here and not on a wrong value later.
    const auto& store = dynamic_cast<const FoodStorageBuildingProperties&>(park.Building("store"));
    EXPECT_EQ(store.NeedsType(), c.food) << (c.profit ? c.profit : "no level");
    EXPECT_EQ(store.BuildingEventTimeGroupType(), c.group) << (c.profit ? c.profit : "no level");
  }
}

// Stands in for a server: it hands out a fixed set of overrides, as a fresh copy on each call,
// under the context name "Test".
class Overrides final : public IPropertyOverrideProvider {
 public:
  explicit Overrides(PropertyOverrides overrides) : _overrides(std::move(overrides)) {}
  std::optional<PropertyOverrides> GetPropertyOverrides() const override { return _overrides; }
  std::string ContextName() const override { return "Test"; }

 private:
  PropertyOverrides _overrides;
};

// The four 64-bit fields read as 32-bit values: a server value out of that range is logged and the
// file's value kept (a file value out of range fails the build, see the records test).
TEST(BuildingRecordsTest, AThirtyTwoBitReadKeepsTheFileValueOverAnOutOfRangeOverride) {
  // Created before anything is parsed, so errors logged at any later step, whether while adding
  // the overrides or building the records, are counted.
  host::LogCapture log;
  const std::string text = BuildingText("shop", "commercial", "Grass") +
                           "shop.l1.type = facilityLevel\nshop.l1.instantUpgradeCost = Gold,1\n"
                           "shop.l1.instantUpgradeReward = XP,1\nshop.l1.timedUpgradeCost = Cash,1\n"
                           "shop.l1.timedUpgradeReward = XP,1\nshop.l1.upgradeDurationSeconds = 1\n"
                           "shop.l1.profitMaxStacks = 4\nshop.l1.profitIntervalSeconds = 1\n"
                           "shop.l1.profitPerStack = [Cash,1]\nshop.l1.powerCost = 2\nshop.l1.maxPower = 30\n"
                           "shop.l1.powerReplenishCashCost = 150\n";
  auto root = PropertiesFileParser::ParsePropertyFileFormat(RequiredBuildingRecordsText() + text);
  // The first two values miss the 32-bit range by one: its limits are 2147483647 and -2147483648.
  // The third is far outside, and 160 fits. Each differs from the file's value, so the checks can
  // tell which of the two was read.
  const Overrides overrides({{"shop.l1.profitMaxStacks", "2147483648"},
                             {"shop.l1.powerCost", "-2147483649"},
                             {"shop.l1.maxPower", "9000000000"},
                             {"shop.l1.powerReplenishCashCost", "160"}});
  // The overrides go onto the tree before the list is built, so the records are made from a tree
  // that already has them.
  root->AddPropertyOverrides(overrides);
  MultiplierProperties multipliers(static_cast<const IPropertyDictionaryRoot&>(*root));
  BuildingPropertiesList list(*root, multipliers);
  const auto& shop = dynamic_cast<const CommercialBuildingProperties&>(*list.GetBuildingProperties("shop"));
  const FacilityBuildingLevelProperties& level = shop.LevelPropertiesList().at(0);
  EXPECT_EQ(level.ProfitMaxStacks(), 4);
  EXPECT_EQ(level.PowerCost(), 2);
  EXPECT_EQ(level.MaxPower(), 30);
  EXPECT_EQ(level.PowerReplenishCashCost(), 160);  // in range: the server's value
  // One error for each of the three refused values. The accepted 160 logs nothing, and a record
  // that reported the same value twice would break this count.
  EXPECT_EQ(log.Count(host::LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Failed to parse '2147483648' to 'int32_t'"));
}

}  // namespace
}  // namespace fernwake::app::testing
