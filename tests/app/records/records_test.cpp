/*
 * Checks the balance records as a whole: buildings with their levels, multipliers, animals,
 * walkers, islands, cards and reward items. Most tests use the `RecordsTest` fixture, which parses
 * a small balance and builds the multipliers and the building list from it; expected numbers come
 * from that text with the multipliers applied. Tests of bad or special input parse a tree of their
 * own. Reward items have a separate fixture that works on a single "pack" node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/building_properties_list.h"
#include "app/records/card_properties.h"
#include "app/records/island_properties.h"
#include "app/records/reward_item_properties.h"
#include "app/records/walker_properties.h"
#include "balance_fixture.h"
#include "host/core/log.h"

namespace fernwake::app::testing {
namespace {

using foundation::BuildingAction;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::decimal;
using foundation::MultiplierType;
using foundation::RewardType;

// The stored and balance numbers of the enumerations the records read.
static_assert(static_cast<int>(foundation::AnimalType::TyrannosaurusRex) == 54);
// These are checked while compiling, so inserting or reordering an enumerator stops the build
// before a stored number can change its meaning.
static_assert(static_cast<int>(foundation::AnimalType::Titanoboa) == 67);
static_assert(static_cast<int>(MultiplierType::FacilityProfit) == 15);
static_assert(static_cast<int>(MultiplierType::UpspeedGoldCost) == 27);
// Road types are flags that can be joined with "|"; 31 is 1 + 2 + 4 + 8 + 16, the five lowest
// bits.
static_assert(static_cast<int>(foundation::RoadType::AllPaths) == 31);
static_assert(static_cast<int>(foundation::IslandId::None) == -1);

// A fresh fixture is made for each test, so none sees changes made by another.
class RecordsTest : public ::testing::Test {
 protected:
  const IPropertyDictionaryRoot& Root() const { return *root; }
  template <class T>
  const T& Building(std::string_view key) const {
    // The key must exist in the small balance, because the pointer is dereferenced unchecked. A
    // record of another kind than T makes the cast throw std::bad_cast.
    return dynamic_cast<const T&>(*list.GetBuildingProperties(key));
  }

  // The members are built in this order and each needs the ones before it: the multipliers read
  // the tree, and the list takes the tree and the multipliers.
  std::unique_ptr<PropertyDictionary> root = SmallBalance();
  MultiplierProperties multipliers{Root()};
  BuildingPropertiesList list{Root(), multipliers};
};

// Tests the choice of multiplier only, through static functions, so no balance is needed. None
// stands for a combination without a multiplier of its own.
TEST(MultiplierPropertiesTest, BuildingRuleTable) {
  using BA = BuildingAction;
  using CT = CurrencyType;
  using MT = MultiplierType;
  struct Case {
    BuildingType type;
    BA action;
    CT currency;
    MT expected;
  };
  const BuildingType lounge = BuildingType::EmployeeLounge;
  // Two rules are easy to miss here. Instant construction takes the instant gold multiplier
  // whatever currency is passed, as the habitat case with cash shows, while an instant facility
  // upgrade has one for gold only. And collecting profit ignores the currency: a commercial
  // building gets FacilityProfit even for Unknown. Lounge, cinema, trash can and food storage
  // share the special facility group, which has no profit multiplier.
  for (const Case& c : {
           Case{BuildingType::Habitat, BA::StartConstruction, CT::Cash, MT::HabitatConstructionCashCost},
           Case{BuildingType::Habitat, BA::StartConstruction, CT::Gold, MT::HabitatConstructionGoldCost},
           Case{BuildingType::Habitat, BA::StartConstruction, CT::XP, MT::None},
           Case{BuildingType::Habitat, BA::StartConstructionInstant, CT::Cash, MT::HabitatConstructionInstantGoldCost},
           Case{BuildingType::Habitat, BA::StartUpgrade, CT::Cash, MT::None},
           Case{BuildingType::Habitat, BA::StartUpgradeInstant, CT::Gold, MT::None},
           Case{BuildingType::Habitat, BA::CollectProfit, CT::Cash, MT::None},
           Case{BuildingType::Commercial, BA::StartConstruction, CT::Gold, MT::FacilityConstructionGoldCost},
           Case{BuildingType::Commercial, BA::StartConstructionInstant, CT::Gold, MT::FacilityConstructionInstantGoldCost},
           Case{BuildingType::Commercial, BA::StartUpgrade, CT::Cash, MT::FacilityUpgradeCashCost},
           Case{BuildingType::Commercial, BA::StartUpgrade, CT::Gold, MT::None},
           Case{BuildingType::Commercial, BA::StartUpgradeInstant, CT::Gold, MT::FacilityUpgradeInstantGoldCost},
           Case{BuildingType::Commercial, BA::StartUpgradeInstant, CT::Cash, MT::None},
           Case{BuildingType::Commercial, BA::CollectProfit, CT::Unknown, MT::FacilityProfit},
           Case{lounge, BA::StartConstruction, CT::Cash, MT::SpecialFacilityConstructionCashCost},
           Case{BuildingType::MovieTheater, BA::StartConstructionInstant, CT::Gold,
                MT::SpecialFacilityConstructionInstantGoldCost},
           Case{BuildingType::TrashCan, BA::StartUpgrade, CT::Cash, MT::SpecialFacilityUpgradeCashCost},
           Case{BuildingType::FoodStorage, BA::StartUpgradeInstant, CT::Gold, MT::SpecialFacilityUpgradeInstantGoldCost},
           Case{BuildingType::FoodStorage, BA::CollectProfit, CT::Unknown, MT::None},
           Case{BuildingType::Decoration, BA::StartConstruction, CT::Cash, MT::DecorationConstructionCashCost},
           Case{BuildingType::Decoration, BA::StartConstructionInstant, CT::Gold, MT::None},
           Case{BuildingType::SpecialDecoration, BA::StartConstruction, CT::Gold,
                MT::SpecialDecorationConstructionGoldCost},
           Case{BuildingType::SpecialDecoration, BA::StartUpgrade, CT::Cash, MT::None},
           // The first kind in test order decides.
           Case{BuildingType::Habitat | BuildingType::Commercial, BA::CollectProfit, CT::Cash, MT::None},
           Case{BuildingType::Commercial | BuildingType::Decoration, BA::CollectProfit, CT::Cash, MT::FacilityProfit},
           Case{BuildingType::None, BA::StartConstruction, CT::Cash, MT::None},
       }) {
    // The case is printed as three numbers, type, action and currency, because the table has no
    // names for its rows.
    EXPECT_EQ(MultiplierProperties::GetBuildingMultiplierType(c.type, c.action, c.currency), c.expected)
        << static_cast<int>(c.type) << " " << static_cast<int>(c.action) << " " << static_cast<int>(c.currency);
  }
  using RT = RewardType;
  // Rewards depend on the moment as well as the currency. XP is multiplied on completion; an
  // upgrade with a timer has a multiplier for basic tokens at its start, an instant one for
  // explore tokens. Basic tokens with an instant upgrade therefore give None.
  EXPECT_EQ(MultiplierProperties::GetRewardMultiplierType(RT::BuildingCompleteUpgrade, CT::XP), MT::BuildingXP);
  EXPECT_EQ(MultiplierProperties::GetRewardMultiplierType(RT::BuildingCompleteConstruction, CT::Cash), MT::None);
  EXPECT_EQ(MultiplierProperties::GetRewardMultiplierType(RT::BuildingStartUpgrade, CT::BasicToken),
            MT::BuildingUpgradeBasicTokenReward);
  EXPECT_EQ(MultiplierProperties::GetRewardMultiplierType(RT::BuildingStartUpgradeInstant, CT::ExploreToken),
            MT::BuildingUpgradeExploreTokenReward);
  EXPECT_EQ(MultiplierProperties::GetRewardMultiplierType(RT::BuildingStartUpgradeInstant, CT::BasicToken), MT::None);
}

TEST(MultiplierPropertiesTest, ReadsFirstLowerKeysWithOneAsDefault) {
  // Both spellings of the key are in the text with different values. The result 2 shows that only
  // the one with a small first letter is read; the 9 is ignored.
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "multipliers.none = 0.5\nmultipliers.buildingXP = 2\nmultipliers.BuildingXP = 9\n");
  MultiplierProperties multipliers(static_cast<const IPropertyDictionaryRoot&>(*root));
  EXPECT_EQ(multipliers.GetMultiplier(MultiplierType::BuildingXP), decimal(2));
  EXPECT_EQ(multipliers.GetMultiplier(MultiplierType::FacilityProfit), decimal(1));
  // A habitat upgrade has no entry of its own: it takes the None multiplier.
  EXPECT_EQ(multipliers.GetBuildingMultiplier(BuildingType::Habitat, BuildingAction::StartUpgrade, CurrencyType::Cash),
            *decimal::Parse("0.5"));
}

TEST_F(RecordsTest, GridTileDefaultsAndRoadCheck) {
  const auto& bench = Building<DecorationBuildingProperties>("bench");
  // The expected values describe how the bench reads when used as a plain decoration: it can be
  // mirrored and torn down, but neither moved nor opened in a popup, and it needs one crane.
  EXPECT_TRUE(bench.CanMirror());
  EXPECT_FALSE(bench.Movable());
  EXPECT_EQ(bench.Type(), "decoration");
  EXPECT_TRUE(bench.CheckForRoad());
  EXPECT_EQ(bench.DecorationType(), foundation::DecorationType::Miscellaneous);
  EXPECT_FALSE(bench.ShowBuildingPopup());
  EXPECT_EQ(bench.ConstructionCranes(), 1);
  EXPECT_TRUE(bench.Destructible());
  EXPECT_EQ(bench.BuildingInfoStringReference(), "");
  // A building that may stand on water never checks for a road.
  const auto& dock = Building<DecorationBuildingProperties>("dock");
  EXPECT_FALSE(dock.CheckForRoad());
  EXPECT_EQ(dock.DecorationType(), foundation::DecorationType::Lake);
  EXPECT_TRUE(Building<HabitatBuildingProperties>("rexHabitat").ShowBuildingPopup());
}

TEST_F(RecordsTest, UnlockLevels) {
  const auto& bench = *list.GetBuildingProperties("bench");
  struct Case {
    int32_t level;
    bool unlocked;
    int32_t next;
  };
  // The next level is strictly above the one asked for: at 3 the bench is already unlocked and the
  // answer is 6, not 3. From 10 on there is nothing more to come, which is expressed by the
  // largest 32-bit value and not by 0 or an error, so "level < next" holds for lower levels.
  for (const Case& c : {Case{1, false, 3}, Case{3, true, 6}, Case{5, true, 6}, Case{10, true, 2147483647},
                        Case{12, true, 2147483647}}) {
    EXPECT_EQ(bench.IsUnlocked(c.level), c.unlocked) << c.level;
    EXPECT_EQ(bench.GetNextUnlockLevel(c.level), c.next) << c.level;
  }
  // The statue is open even at level 0, so a building need not wait for a level.
  EXPECT_TRUE(list.GetBuildingProperties("statue")->IsUnlocked(0));
}

TEST_F(RecordsTest, CostsAndRewardsApplyTheMultipliersOnRead) {
  const auto& bench = *list.GetBuildingProperties("bench");
  // The base cost is the number in the balance; the cost a player pays is twice that, 100 becoming
  // 200. Code that needs the written value has to ask for the base one.
  EXPECT_EQ(bench.BaseConstructionCost(), Currency("Cash", 100));
  EXPECT_EQ(bench.ConstructionCost(), Currency("Cash", 200));
  EXPECT_EQ(bench.ConstructionReward(), Currency("XP", 30));
  const auto& habitat = Building<HabitatBuildingProperties>("rexHabitat");
  // The habitat has no valid ordinary cost but an instant price of 7, so the one cannot be derived
  // from the other.
  EXPECT_EQ(habitat.ConstructionCost(), Currency::Invalid());
  EXPECT_EQ(habitat.ConstructionInstantGoldCost(), 7);

  const auto& shop = Building<CommercialBuildingProperties>("shop");
  const FacilityBuildingLevelProperties& level = shop.LevelPropertiesList().at(0);
  // Profit of a commercial level is raised by half, 10 to 15, while the base value keeps the 10.
  EXPECT_EQ(level.ProfitPerStack().ToString(), "{[Cash, 15]}");
  EXPECT_EQ(level.BaseProfitPerStack().ToString(), "{[Cash, 10]}");
  EXPECT_EQ(level.TimedUpgradeCost(), Currency("Cash", 250));
  EXPECT_EQ(level.InstantUpgradeCost(), Currency("Gold", 3));
  EXPECT_EQ(level.UpgradeCompletionReward(), Currency("XP", 15));
  // These upgrade settings differ from those of the lounge further down, which uses one crane and
  // closes during the upgrade. Together the two records cover both outcomes.
  EXPECT_EQ(level.UpgradeCranes(), 2);
  EXPECT_FALSE(level.SuspendBuildingWhileUpgrading());
  EXPECT_EQ(level.PowerType(), foundation::BuildingPowerType::Limited);
  EXPECT_EQ(level.PowerCost(), 2);
  EXPECT_EQ(level.MaxPower(), 0);
  EXPECT_TRUE(shop.HasIncreasedStackAmount());
  EXPECT_EQ(shop.EmployeesNeeded(), 2);
  // The same balance in a habitat level gets no multiplier.
  EXPECT_EQ(habitat.LevelPropertiesList().at(0).ProfitPerStack().ToString(), "{[Cash, 10]}");

  const auto& lounge = Building<EmployeeLoungeBuildingProperties>("lounge");
  const auto& loungeLevel = lounge.LevelPropertiesList().at(0);
  // The three rewards of a level are independent: the lounge pays basic tokens for the timed
  // upgrade and explore tokens for the instant one, but nothing on completion, which reads as the
  // invalid currency.
  EXPECT_EQ(loungeLevel.TimedUpgradeReward(), Currency("BasicToken", 2));
  EXPECT_EQ(loungeLevel.InstantUpgradeReward(), Currency("ExploreToken", 1));
  EXPECT_EQ(loungeLevel.UpgradeCompletionReward(), Currency::Invalid());
  EXPECT_EQ(loungeLevel.UpgradeCranes(), 1);
  EXPECT_TRUE(loungeLevel.SuspendBuildingWhileUpgrading());
  EXPECT_EQ(loungeLevel.Range(), 5);
}

TEST_F(RecordsTest, FoodStorageTakesItsFoodFromTheFirstLevel) {
  // The storage's food is not taken from a key of its own but from the currency its first level
  // produces, here meat. The time group follows from that food.
  const auto& store = Building<FoodStorageBuildingProperties>("meatStore");
  EXPECT_EQ(store.NeedsType(), CurrencyType::FoodMeat);
  EXPECT_EQ(store.BuildingEventTimeGroupType(), foundation::EventTimeGroupType::FoodStorageMeatProfit);
  EXPECT_EQ(store.LevelPropertiesList().at(0).ProfitPerStack().ToString(), "{[FoodMeat, 10]}");
  EXPECT_FALSE(store.HasIncreasedStackAmount());
  // A commercial building has no time group, and the result is an empty optional, not some neutral
  // group.
  EXPECT_EQ(Building<CommercialBuildingProperties>("shop").BuildingEventTimeGroupType(), std::nullopt);

  // A storage with the required keys but no level has no profit to take a food from. It still has
  // to load, with the type Unknown and no group, and must not fail on an empty level list.
  auto bare = SmallBalance(
      "silo.type = foodStorage\nsilo.blocksX = 1\nsilo.blocksY = 1\nsilo.surface = Grass\n"
      "silo.constructionDurationSeconds = 1\nsilo.demolishDurationSeconds = 1\nsilo.stringReference = silo\n"
      "silo.buildingRarity = Common\nsilo.availability = Shop\nsilo.employeesNeeded = 0\n");
  // Combines the new tree with the fixture's multipliers. Both outlive this list, as it is the
  // last of the three to be made.
  BuildingPropertiesList withSilo(*bare, multipliers);
  const auto& silo = dynamic_cast<const FoodStorageBuildingProperties&>(*withSilo.GetBuildingProperties("silo"));
  EXPECT_EQ(silo.NeedsType(), CurrencyType::Unknown);
  EXPECT_EQ(silo.BuildingEventTimeGroupType(), std::nullopt);
}

TEST_F(RecordsTest, HabitatLevelsObjectsAndOtherKinds) {
  const auto& habitat = Building<HabitatBuildingProperties>("rexHabitat");
  EXPECT_EQ(habitat.HabitatFenceType(), foundation::HabitatFenceType::Land);
  EXPECT_EQ(habitat.NeedsType(), CurrencyType::FoodMeat);
  EXPECT_EQ(habitat.AnimalTemplateIdentifier(), "rex_prefab");
  const HabitatBuildingLevelProperties& level = habitat.LevelPropertiesList().at(0);
  // The base key is the last part of the path, without the habitat's own key in front.
  EXPECT_EQ(level.BaseKey(), "level1");
  EXPECT_EQ(level.AnimalGender(), foundation::AnimalGender::Male);
  EXPECT_EQ(level.CardCost(), Currency("RexCard", 1));
  // Intervals can have fractions. 60.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(level.ProfitIntervalSeconds(), 60.5);
  const HabitatBuildingObjectProperties& tree = habitat.ObjectPropertiesList().at(0);
  EXPECT_EQ(tree.ObjectKey(), "palmTree");
  EXPECT_EQ(tree.Appeal(), 4);

  const auto& statue = Building<SpecialDecorationBuildingProperties>("statue");
  // Reads the values through the interface, as code would that handles deterioration without
  // knowing the kind of building. The conversion compiles only as long as the record implements
  // it.
  const IDeteriorationModuleProperties& deterioration = statue;
  EXPECT_EQ(deterioration.DeteriorationIntervalSeconds(), 3600.0);
  EXPECT_EQ(deterioration.RestoreReward(), Currency("Appeal", 20));

  const auto& bin = Building<TrashCanBuildingProperties>("bin");
  EXPECT_EQ(bin.LevelPropertiesList().at(0).Capacity(), 8);
  EXPECT_EQ(bin.LevelPropertiesList().at(0).XP(), 1);

  // Zoo levels are not buildings and so are not in the list; they are gathered from the root.
  std::vector<ZooLevelProperties> zoo = ZooLevelProperties::CreateAll(Root());
  ASSERT_EQ(zoo.size(), 1u);
  EXPECT_EQ(zoo[0].ProfitMaxStacks(), 5);
  EXPECT_EQ(zoo[0].Reward().ToString(), "{[Gold, 1]}");
}

TEST_F(RecordsTest, NamesGoThroughTheLocalization) {
  const auto& habitat = *list.GetBuildingProperties("rexHabitat");
  const auto& shop = *list.GetBuildingProperties("shop");
  // The checks search for text keys inside the result instead of comparing whole sentences, so
  // they do not depend on a translation.
  const std::string name = habitat.LocalizedName()->ToString();
  EXPECT_NE(name.find("rex_habitat"), std::string::npos) << name;
  // The plural type name of a habitat uses the text "habitat_x" around the species name, which is
  // why both keys must be found. The shop below has no such form: its type name is just its name,
  // even when the plural is asked for.
  const std::string plural = habitat.LocalizedTypeName(true)->ToString();
  const std::string single = habitat.LocalizedTypeName(false)->ToString();
  EXPECT_NE(plural.find("habitat_x"), std::string::npos) << plural;
  EXPECT_NE(plural.find("rex_habitat"), std::string::npos) << plural;
  EXPECT_NE(plural, single);
  EXPECT_EQ(shop.LocalizedTypeName(true)->ToString(), shop.LocalizedName()->ToString());
  const std::string full = habitat.LocalizedFullName(foundation::AnimalAge::Baby, foundation::AnimalGender::Female)->ToString();
  EXPECT_NE(full.find("baby_female_x"), std::string::npos) << full;
  // With neither age nor gender given, the full name falls back to the plain one.
  EXPECT_EQ(habitat.LocalizedFullName(std::nullopt, std::nullopt)->ToString(), name);
}

TEST_F(RecordsTest, ProfitStacksBeyondThirtyTwoBitsFail) {
  // 3000000000 is above the 32-bit limit of 2147483647. The record is otherwise complete, so the
  // overflow alone must raise the error; a number wrapped to a negative one would go unnoticed.
  auto big = SmallBalance("zl2.type = zooLevel\nzl2.appealNeeded = 10\nzl2.profitMaxStacks = 3000000000\n"
                          "zl2.profitIntervalSeconds = 1\nzl2.profitPerStack = []\nzl2.reward = []\n");
  EXPECT_THROW(ZooLevelProperties::CreateAll(*big), OverflowError);
}

TEST_F(RecordsTest, SpeciesNeedExactlyTwoBreedingRecords) {
  std::vector<AnimalProperties> animals = AnimalProperties::CreateAll(Root());
  ASSERT_EQ(animals.size(), 1u);
  // The two breeding records are found by gender: the female one has the key "daughter", and the
  // male one has its own start cost. A number that is neither of the two genders throws
  // std::out_of_range.
  EXPECT_EQ(animals[0].AnimalType(), foundation::AnimalType::TyrannosaurusRex);
  EXPECT_EQ(animals[0].GetBreedingProperties(foundation::AnimalGender::Female).BaseKey(), "daughter");
  EXPECT_EQ(animals[0].GetBreedingProperties(foundation::AnimalGender::Male).StartCost(), Currency("Cash", 100));
  EXPECT_THROW(animals[0].GetBreedingProperties(static_cast<foundation::AnimalGender>(2)), std::out_of_range);

  // The third breeding record is written in full, so that no missing key can cause the failure.
  // What is wrong is only the count, and the message is the same "Missing breeding properties"
  // although there is one too many.
  std::string third;
  for (const char* line : {"type = breeding", "baseBreedingChance = 0.1", "chanceIncreaseStep = 0.1",
                           "startCost = Cash,1", "improveCostOne = Gold,1", "improveCostTwo = Gold,1",
                           "durationInSeconds = 1"}) {
    third += std::string("rex.third.") + line + "\n";
  }
  auto three = SmallBalance(third);
  try {
    AnimalProperties::CreateAll(*three);
    ADD_FAILURE();
  } catch (const PropertyError& e) {
    EXPECT_EQ(std::string(e.what()), "Missing breeding properties: rex");
  }
}

// (The balance parser itself refuses non-finite numbers, so only negative ones reach the record.)
TEST(WalkerRecordTest, ASpeedThatIsNotAFiniteValueOfZeroOrMoreIsLoggedAndReadAsOne) {
  // `read` is the speed the record must give and `logged` whether an error is expected for it.
  struct Case {
    const char* speed;
    float read;
    bool logged;
  };
  // 0 is allowed and stays 0, a walker that stands still. Negative speeds become 1, neither 0 nor
  // their positive counterpart, so -0.5 reads as 1 and not 0.5.
  const Case cases[] = {{"0", 0, false}, {"2.5", 2.5f, false}, {"-1", 1, true}, {"-0.5", 1, true}};
  for (const Case& c : cases) {
    // A new capture for each case, so that an error from one speed cannot satisfy the check of the
    // next.
    host::LogCapture logs;
    auto root = PropertiesFileParser::ParsePropertyFileFormat(
        std::string("w.type = walker\nw.walkerType = Car\nw.enabled = true\nw.spawnTrashMinDelay = 0\n"
                    "w.spawnTrashMaxDelay = 0\nw.spawnTrashAfterDelay = 0\nw.speed = ") + c.speed + "\n");
    WalkerPropertiesList walkers(*root);
    ASSERT_EQ(walkers.All().size(), 1u) << c.speed;
    // Plain equality works, since 0, 1 and 2.5 are exact as floats.
    EXPECT_EQ(walkers.All()[0].MovementSpeed(), c.read) << c.speed;
    EXPECT_EQ(logs.Contains(host::LogLevel::Error, "[WalkerProperties] 'w.speed' is "), c.logged) << c.speed;
  }
}

TEST_F(RecordsTest, IslandsWalkersCardsAndHabitatObjects) {
  IslandPropertiesList islands(Root());
  ASSERT_NE(islands.GetProperties(foundation::IslandId::Island01), nullptr);
  EXPECT_EQ(islands.GetProperties(foundation::IslandId::Island01)->GoldCost(), Currency("Gold", 0));
  // Count is a number past the islands and has no record; the lookup answers with a null pointer
  // and does not throw.
  EXPECT_EQ(islands.GetProperties(foundation::IslandId::Count), nullptr);

  WalkerPropertiesList walkers(Root());
  // The lookup takes a condition and returns a pointer to a record that meets it, so a null result
  // must be ruled out before use.
  const WalkerProperties* tourist = walkers.GetWalkerProperties([](const WalkerProperties& w) { return w.Enabled(); });
  ASSERT_NE(tourist, nullptr);
  EXPECT_EQ(tourist->MovementSpeed(), 1.0f);
  EXPECT_EQ(tourist->TaskGroup(), foundation::AgentTaskGroupType::Visitor);
  EXPECT_EQ(tourist->Availability(), foundation::WalkerAvailability::Island);
  EXPECT_FALSE(tourist->CanSpawnTrash());
  // Allowed roads are a set of flags: this walker may use three kinds of path, while the ferry
  // below is held to the canal.
  EXPECT_EQ(tourist->AllowedRoadType(),
            foundation::RoadType::Path | foundation::RoadType::StonePath | foundation::RoadType::WoodPath);
  const WalkerProperties& ferry = walkers.All().at(1);
  EXPECT_EQ(ferry.AllowedRoadType(), foundation::RoadType::Canal);
  EXPECT_TRUE(ferry.CanSpawnTrash());
  EXPECT_EQ(ferry.TaskGroup(), foundation::AgentTaskGroupType::Maintenance);
  // The list form of the lookup returns all matches. Only one walker is slower than 1; the
  // tourist, at exactly 1, is not counted.
  EXPECT_EQ(walkers.GetWalkerPropertiesList([](const WalkerProperties& w) { return w.MovementSpeed() < 1; }).size(), 1u);

  std::vector<CardProperties> cards = CardProperties::CreateAll(Root());
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].Category(), foundation::CurrencyCategory::Card);
  // A card can have several prices, and they keep a fixed order: gold first, then cash.
  EXPECT_EQ(cards[0].PurchaseCosts(), (std::vector<Currency>{Currency("Gold", 10), Currency("Cash", 5000)}));
  EXPECT_EQ(cards[0].AvailabilityType(), foundation::AnimalCardAvailabilityType::AlwaysAvailable);
  // The card makes an amount of its own currency, so callers need not know the name "RexCard".
  EXPECT_EQ(cards[0].CreateCurrency(2), Currency("RexCard", 2));

  std::vector<HabitatObjectProperties> objects = HabitatObjectProperties::CreateAll(Root());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].AreaTheme(), foundation::AreaTheme::Jungle);
}

// Works on a lone "pack" node without the small balance, because reward items are read from
// whichever record owns them.
class RewardItemsTest : public ::testing::Test {
 protected:
  static std::unique_ptr<PropertyDictionary> Pack(std::string_view items) {
    return PropertiesFileParser::ParsePropertyFileFormat(items);
  }
  // The result points into `root`, so the caller has to keep the tree while using it; hence each
  // test stores it in a local variable first.
  static const IPropertyDictionary& Owner(const PropertyDictionary& root) {
    const IPropertyDictionary* node = nullptr;
    // EXPECT and not ASSERT, as the fatal form of the macro returns from the function without a
    // value and does not compile in one that has to return something.
    EXPECT_TRUE(root.TryGetPropertyDictionary("pack", node));
    return *node;
  }
};

TEST_F(RewardItemsTest, KindsAndDefaults) {
  auto root = Pack(
      "pack.a.type = rewardCurrencyItem\npack.a.isEnabled = true\npack.a.chance = 1\npack.a.minAmount = 1\n"
      "pack.a.maxAmount = 3\n"
      "pack.b.type = rewardCardItem\npack.b.isEnabled = false\npack.b.chance = 0.5\npack.b.minAmount = 1\n"
      "pack.b.maxAmount = 1\npack.b.animalRarity = Rare\npack.b.minDiversityAmount = 2\n"
      "pack.c.type = rewardBuildingItem\npack.c.isEnabled = true\npack.c.chance = 0.25\npack.c.minAmount = 1\n"
      "pack.c.maxAmount = 1\npack.c.buildingRarity = Rare\npack.c.buildingType = AllDecorations\n");
  // Three kinds of item lie side by side under one owner, and each reader must pick out its own by
  // the type tag, so each list has one entry.
  auto currencies = RewardCurrencyItemProperties::CreateAllNested(Owner(*root));
  ASSERT_EQ(currencies.size(), 1u);
  EXPECT_EQ(currencies[0].Key(), "a");
  EXPECT_EQ(currencies[0].MinDiversityAmount(), 1);
  EXPECT_EQ(currencies[0].MaxDiversityAmount(), 1);
  // An item with chance 1 is certain and does not count as a chance item; the card with 0.5 does.
  // The card is also disabled, yet it is still created here, so leaving out disabled items is up
  // to the owner of the list.
  EXPECT_FALSE(currencies[0].IsChanceItem());
  auto cards = RewardCardItemProperties::CreateAllNested(Owner(*root));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].AnimalRarity(), foundation::AnimalRarity::Rare);
  EXPECT_EQ(cards[0].MinDiversityAmount(), 2);
  EXPECT_TRUE(cards[0].IsChanceItem());
  auto buildings = RewardBuildingItemProperties::CreateAllNested(Owner(*root));
  ASSERT_EQ(buildings.size(), 1u);
  EXPECT_EQ(buildings[0].BuildingType(), BuildingType::AllDecorations);

  // The same card item without its rarity. Unlike the diversity amounts, which read as 1 when
  // absent, this key has no default, and the error names its full path.
  auto noRarity = Pack("pack.b.type = rewardCardItem\npack.b.isEnabled = true\npack.b.chance = 1\n"
                       "pack.b.minAmount = 1\npack.b.maxAmount = 1\n");
  try {
    RewardCardItemProperties::CreateAllNested(Owner(*noRarity));
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Property does not exist 'pack.b.animalRarity'");
  }
}

TEST_F(RewardItemsTest, VisualChancesAreWholePercentsOfTheTotal) {
  struct Case {
    std::vector<float> chances;
    std::vector<float> shown;
  };
  // Each case divides by the total and rounds to whole percents, with halves going to the even
  // number. For 1 and 7 the total is 8: 12.5 becomes 12 and 87.5 becomes 88. For 3 and 5, 37.5
  // becomes 38 and 62.5 becomes 62. Both pairs still add up to 100, but three equal weights give
  // only 99.
  for (const Case& c : {Case{{2, 1, 1}, {0.5f, 0.25f, 0.25f}}, Case{{1, 1, 1}, {0.33f, 0.33f, 0.33f}},
                        Case{{1, 7}, {0.12f, 0.88f}},  // 12.5 % rounds to the even 12
                        Case{{3, 5}, {0.38f, 0.62f}}}) {  // 37.5 % rounds to the even 38
    std::string text;
    float total = 0;
    // Adds the weights up while writing the text, because an item knows only its own chance and
    // has to be told the total.
    for (size_t i = 0; i < c.chances.size(); ++i) {
      const std::string key = "pack.i" + std::to_string(i);
      text += key + ".type = rewardCurrencyItem\n" + key + ".isEnabled = true\n" + key + ".chance = " +
              std::to_string(c.chances[i]) + "\n" + key + ".minAmount = 1\n" + key + ".maxAmount = 1\n";
      total += c.chances[i];
    }
    auto root = Pack(text);
    auto items = RewardCurrencyItemProperties::CreateAllNested(Owner(*root));
    for (size_t i = 0; i < items.size(); ++i) {
      // Changes only the value that is shown. The weight itself must stay as read, which the last
      // check of the loop confirms; otherwise a second update would work on numbers already
      // rounded.
      items[i].UpdateVisualChance(total);
      EXPECT_FLOAT_EQ(items[i].ActualChance(), c.shown[i]) << i;
      EXPECT_EQ(items[i].Chance(), c.chances[i]);
    }
  }
  // Fixes the tolerance from both sides: a difference of 5e-7 near 1 still counts as equal, one of
  // 1e-5 does not.
  EXPECT_TRUE(RewardItemProperties::ApproximatelyEqual(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(RewardItemProperties::ApproximatelyEqual(1.0f, 1.00001f));
}

}  // namespace
}  // namespace fernwake::app::testing
