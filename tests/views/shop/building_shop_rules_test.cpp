// The building shop's rules without a UI tree: the filter, the order, the new and extra banners,
// an item's buttons, the info panel's purchase area and the grid's columns.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "foundation/collections/query_support.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/text/culture.h"
#include "support/minimal_balance.h"
#include "views/shop/building_shop_rules.h"

namespace fernwake::views {
namespace {

using app::TARNBuildingProperties;

// The shipped balance plus decorations unlocked at the levels given, named by their key.
struct ShopRulesBalance {
  // Starts from the shared decoration text and drops its stringReference, so the record carries
  // the one name passed in here.
  static std::string Decoration(const std::string& key, const std::string& unlocks, const std::string& name) {
    std::string text = testing::WithoutKeys(testing::DecorationRecordText(key), key + ".stringReference");
    text += key + ".stringReference = " + name + "\n";
    // With no levels given, the unlocks key is left out altogether rather than written as an empty
    // list. alwaysDeco is such a record, and the filter cases expect it to be available from level
    // 1.
    if (!unlocks.empty()) text += key + ".unlocks = [" + unlocks + "]\n";
    return text;
  }
  static std::string Text() {
    // The line break after the shipped text keeps its last line from running into the first added
    // key. appleDeco and zebraDeco share unlock level 2, and their names differ in the case of the
    // first letter: a plain character comparison would put "Zebra_deco" before "apple_deco", so
    // this pair shows whether the sort really collates.
    return *::host::Resources::LoadText("fern.objects.properties") + "\n" + Decoration("alwaysDeco", "", "always_deco") +
           Decoration("threeSixDeco", "3,6", "three_six_deco") + Decoration("lateDeco", "25", "late_deco") +
           Decoration("appleDeco", "2", "apple_deco") + Decoration("zebraDeco", "2", "Zebra_deco") +
           Decoration("noNameDeco", "", "");
  }
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Text()), "Resources"};

  const TARNBuildingProperties& Get(const std::string& key) const {
    const TARNBuildingProperties* record = properties.BuildingPropertiesList().GetBuildingProperties(key);
    if (record == nullptr) ADD_FAILURE() << key;
    return *record;
  }
  // The pointers lead into this object's own properties, so they stay valid as long as the balance
  // does. Results come in the order of the keys, which lets a test index them.
  std::vector<const TARNBuildingProperties*> All(std::initializer_list<const char*> keys) const {
    std::vector<const TARNBuildingProperties*> records;
    for (const char* key : keys) records.push_back(&Get(key));
    return records;
  }
};

// Parsed on first use and then shared by the tests in this file. It is const and lives until the
// process ends, so record pointers and elements built from it cannot outlive it.
const ShopRulesBalance& Balance() {
  static const ShopRulesBalance balance;
  return balance;
}

// "available", "locked N", or absent for a skipped building.
std::map<std::string, std::string> Listed(const std::vector<BuildingShopItemElementPtr>& elements) {
  // Keying by building makes the comparison independent of the order in which the filter returns
  // elements; order is checked with the comparer further down. A building the filter skips leaves
  // no key, so an expected map without it fails if it does turn up.
  std::map<std::string, std::string> listed;
  for (const auto& e : elements) {
    // The level goes into the text, so a single map comparison checks both the state and the level
    // announced for it.
    listed[e->BuildingProperties().BaseKey()] =
        e->IsLocked() ? "locked " + std::to_string(e->NextUnlockLevel()) : "available";
  }
  return listed;
}

// Each case runs the same five records through the filter, and the settings alone change. A
// building with several levels is locked until the first of them: threeSixDeco, with 3 and 6, is
// "locked 3" at level 2 and available from level 3 on.
TEST(BuildingShopFilterTest, ListsUnlockedBuildingsAvailableAndTheOthersLockedAtTheirFirstUnlockLevel) {
  struct Case {
    const char* what;
    // In order: the player's level, the maximum player level, whether trash is on and whether the
    // theater is on, as the case names show.
    ShopFilterSettings settings;
    std::map<std::string, std::string> listed;
  };
  const Case cases[] = {
      {"level 1", {1, 20, true, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "locked 3"}, {"trashBin", "locked 3"}, {"cinema", "locked 11"}}},
      // Unlocked at its first level, though a further one lies ahead.
      {"level 3", {3, 20, true, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "available"}, {"trashBin", "available"}, {"cinema", "locked 11"}}},
      // Unlocked with no further level: still listed.
      {"level 7", {7, 20, true, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "available"}, {"trashBin", "available"}, {"cinema", "locked 11"}}},
      // A first unlock level above the maximum player level is never listed.
      {"level 25, max 30", {25, 30, true, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "available"}, {"lateDeco", "available"},
        {"trashBin", "available"}, {"cinema", "available"}}},
      {"level 2, max 24", {2, 24, true, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "locked 3"}, {"trashBin", "locked 3"}, {"cinema", "locked 11"}}},
      {"trash off", {3, 20, false, true},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "available"}, {"cinema", "locked 11"}}},
      {"theater off", {3, 20, true, false},
       {{"alwaysDeco", "available"}, {"threeSixDeco", "available"}, {"trashBin", "available"}}},
  };
  // lateDeco unlocks at 25, so it is missing from the expected maps with a maximum of 20 or 24 and
  // appears just in the case with a maximum of 30.
  const auto records = Balance().All({"alwaysDeco", "threeSixDeco", "lateDeco", "trashBin", "cinema"});
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(FilterShopBuildings(records, Balance().properties.AllAnimalProperties(), c.settings)), c.listed)
        << c.what;
  }
}

TEST(BuildingShopFilterTest, AHabitatTakesItsSpeciesAndBadRecordsAreListedWithOneLoggedErrorEach) {
  const auto records = Balance().All({"triceratopsHabitat", "noNameDeco"});
  // This first pass has the animal records, so the habitat finds its species. The size is asserted
  // before the elements are indexed, as a shorter list would be read past its end.
  const auto withAnimals = FilterShopBuildings(records, Balance().properties.AllAnimalProperties(), {1, 20, true, true});
  ASSERT_EQ(withAnimals.size(), 2u);
  ASSERT_NE(withAnimals[0]->AnimalProperties(), nullptr);
  EXPECT_EQ(withAnimals[0]->AnimalProperties()->AnimalType(), foundation::AnimalType::Triceratops);
  EXPECT_EQ(ShopBuildingName(withAnimals[1]->BuildingProperties())->Translate(), "noNameDeco");

  // Capturing starts after the pass with animals, so the count below covers the two passes without
  // them and nothing logged earlier.
  host::LogCapture logs;
  const std::vector<app::AnimalProperties> noAnimals;
  // Two passes over the same records must log one error in total, not two. The memory of what was
  // already reported therefore has to outlast a single filter call. The habitat stays listed both
  // times, with a null species.
  for (int i = 0; i < 2; ++i) {
    const auto listed = FilterShopBuildings(records, noAnimals, {1, 20, true, true});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->AnimalProperties(), nullptr);
  }
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u) << ::testing::PrintToString(logs.Texts(host::LogLevel::Error));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "triceratopsHabitat"));
}

TEST(BuildingShopComparerTest, OrdersUnlockedFirstThenByLevelThenByNameInTheLanguagesCollation) {
  // Sets the comparison used for text keys, so the name order does not depend on the culture of
  // the machine. It has to come before the first comparison by name.
  foundation::SetTextKeyComparison(::host::Cultures::Comparison("en-US"));
  // A next level of 0 builds an unlocked element, and other values a locked one that opens at that
  // level.
  auto element = [](const char* key, int32_t next) {
    return std::make_shared<BuildingShopItemElement>(Balance().Get(key), nullptr, next, next != 0);
  };
  struct Case {
    const char* what;
    BuildingShopItemElementPtr x, y;
    int expected;
  };
  // Between the two levels of threeSixDeco: 3 is reached and 6 is not. Its first level, 3, is what
  // ranks it after alwaysDeco, which counts as 0.
  const int32_t level = 4;
  const Case cases[] = {
      {"unlocked before locked", element("lateDeco", 25), element("threeSixDeco", 0), 1},
      // threeSixDeco at level 4 is unlocked; alwaysDeco (no levels) counts as 0.
      {"both unlocked, by first unlock level", element("threeSixDeco", 0), element("alwaysDeco", 0), 1},
      {"both locked, by next unlock level", element("threeSixDeco", 3), element("lateDeco", 25), -1},
      {"same level, by name, whatever the case", element("appleDeco", 0), element("zebraDeco", 0), -1},
  };
  const TARNShopPopupComparer comparer(level);
  // Just the sign of a comparison matters, so each result is reduced to -1, 0 or 1. Swapping the
  // arguments must flip the sign, since a sort given a comparer that contradicts itself has no
  // defined order.
  for (const Case& c : cases) {
    const int forwards = comparer.Compare(*c.x, *c.y);
    const int backwards = comparer.Compare(*c.y, *c.x);
    EXPECT_EQ((forwards > 0) - (forwards < 0), c.expected) << c.what;
    EXPECT_EQ((backwards > 0) - (backwards < 0), -c.expected) << c.what;
  }
  // The input is out of order on purpose. alwaysDeco (0) comes first, then the two at level 2 by
  // name, and the locked lateDeco goes last.
  std::vector<BuildingShopItemElementPtr> list = {element("lateDeco", 25), element("zebraDeco", 0),
                                                  element("alwaysDeco", 0), element("appleDeco", 0)};
  comparer.Sort(list);
  std::vector<std::string> keys;
  for (const auto& e : list) keys.push_back(e->BuildingProperties().BaseKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"alwaysDeco", "appleDeco", "zebraDeco", "lateDeco"}));
}

TEST(BuildingShopItemRulesTest, UnlockStateShowsNewOnlyForAFirstUnlockNeverBought) {
  struct Case {
    bool locked, viewed;
    int32_t purchases, reached;
    BuildingShopUnlockState expected;
  };
  // Locked or already viewed gives no banner. Otherwise New needs both zero purchases and a single
  // unlock level reached: one purchase at the first level gives Extra, and so does a second level
  // reached with nothing bought.
  const Case cases[] = {
      {true, false, 0, 1, BuildingShopUnlockState::None},  {false, true, 0, 1, BuildingShopUnlockState::None},
      {false, false, 0, 1, BuildingShopUnlockState::New},  {false, false, 1, 1, BuildingShopUnlockState::Extra},
      {false, false, 0, 2, BuildingShopUnlockState::Extra}, {false, false, 1, 2, BuildingShopUnlockState::Extra},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetBuildingShopUnlockState(c.locked, c.viewed, c.purchases, c.reached), c.expected)
        << c.locked << c.viewed << " " << c.purchases << "/" << c.reached;
  }
}

TEST(BuildingShopItemRulesTest, AtItsLimitAnItemOffersAnExtraCopyOrShowsTheLimitReached) {
  // The first five fields are the inputs; the four in the last row are the expected visible parts.
  struct Case {
    bool available;
    int32_t purchases, limit, goldCostAtMax;
    bool limited;
    bool limitBlock, quickBuy, getExtra, limitReached;
  };
  // With one copy owned of a limit of one and a price of 5 beyond it, the item offers the extra
  // copy, unless it is limited, when it shows the limit as reached. An unavailable item shows none
  // of the four parts.
  const Case cases[] = {
      {false, 0, 1, 5, false, false, false, false, false},
      {true, 0, 1, 5, false, true, true, false, false},
      {true, 1, 1, 5, false, true, false, true, false},
      {true, 1, 1, 5, true, true, false, false, true},
      // Without a price beyond the limit it is bought as often as wanted.
      {true, 3, 1, 0, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    const BuildingShopItemButtons b = GetBuildingShopItemButtons(c.available, c.purchases, c.limit, c.goldCostAtMax, c.limited);
    const std::string what = std::to_string(c.purchases) + "/" + std::to_string(c.limit) + " gold " +
                             std::to_string(c.goldCostAtMax) + (c.limited ? " limited" : "");
    EXPECT_EQ(b.limitBlock, c.limitBlock) << what;
    EXPECT_EQ(b.quickBuy, c.quickBuy) << what;
    EXPECT_EQ(b.getExtra, c.getExtra) << what;
    EXPECT_EQ(b.limitReached, c.limitReached) << what;
  }
}

TEST(BuildingShopInfoRulesTest, PurchaseAreaFollowsConstructionTimeAndTheLimit) {
  struct Case {
    int32_t seconds, purchases, limit, goldCostAtMax;
    bool limited;
    bool price, instant, getExtra, limitReached, instantTime;
  };
  // A building that takes 300 seconds offers the instant block beside the price, while one that
  // takes 0 shows the instant time instead. At the limit both price and instant give way to the
  // extra copy or the limit notice. In the last row a price of 0 beyond the limit keeps normal
  // buying open, even with the limited flag set.
  const Case cases[] = {
      {300, 0, 1, 5, false, true, true, false, false, false},
      {0, 0, 1, 5, false, true, false, false, false, true},
      {300, 1, 1, 5, false, false, false, true, false, false},
      {300, 1, 1, 5, true, false, false, false, true, false},
      {300, 2, 1, 0, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    const ShopPurchaseArea a = GetShopPurchaseArea(c.seconds, c.purchases, c.limit, c.goldCostAtMax, c.limited);
    const std::string what = std::to_string(c.seconds) + "s " + std::to_string(c.purchases) + "/" +
                             std::to_string(c.limit) + (c.limited ? " limited" : "");
    EXPECT_EQ(a.priceBlock, c.price) << what;
    EXPECT_EQ(a.instantBlock, c.instant) << what;
    EXPECT_EQ(a.getExtraBlock, c.getExtra) << what;
    EXPECT_EQ(a.limitReachedBlock, c.limitReached) << what;
    EXPECT_EQ(a.instantTime, c.instantTime) << what;
  }
}

TEST(BuildingShopGridTest, ColumnsAreWholeElementWidthsBetweenTwoAndThree) {
  // Partial widths are dropped and the result is then held between 2 and 3: 1.5 gives 1 and is
  // raised to 2, 3.9 gives 3, and 5.0 is cut to 3. An exact 2.0 must not fall to a lower count.
  const struct {
    float widths;
    int32_t columns;
  } cases[] = {{1.5f, 2}, {3.9f, 3}, {5.0f, 3}, {2.0f, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShopGridColumns(c.widths * BuildingShopItemElement::ElementWidth), c.columns) << c.widths;
  }
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

TEST(BuildingShopInfoRulesTest, StatRowsFollowTheBuildingsKind) {
  using S = ShopInfoStat;
  const struct {
    const char* key;
    std::vector<ShopInfoStat> stats;
  } cases[] = {
      {"triceratopsHabitat", {S::ConstructionReward, S::Needs, S::Appeal, S::FeedingTime}},
      // Its first level stacks 4: max stock in place of the construction reward; it has power.
      {"burgerStand", {S::Needs, S::TimeUntilProfit, S::Profit, S::MaxStock, S::Power}},
      {"staffLounge", {S::ConstructionReward, S::WorkingRange, S::Provides}},
      {"trashBin", {S::ConstructionReward, S::Appeal, S::WorkingRange, S::TrashCapacity}},
      {"parkBench", {S::ConstructionReward}},
      {"breedingCenter", {S::ConstructionReward}},
      {"cinema", {S::ConstructionReward}},
  };
  // Vectors compare element by element, so the order of the rows is checked as well as which rows
  // there are.
  for (const auto& c : cases) EXPECT_EQ(GetShopInfoStats(Balance().Get(c.key)), c.stats) << c.key;
}

}  // namespace
}  // namespace fernwake::views
