/*
 * Builds the whole property tree and checks it from two sides. The PropertiesTest cases start from
 * a minimal balance text, remove or append records, and look at the defaults, the record order,
 * the error messages and the override precedence. The ShippedBalanceTest cases share one object
 * loaded from the real resource and check the data itself: references between records resolve,
 * level tables and prices rise, and unlock levels lie within reach. A failure there usually points
 * at the balance text, while a failure in the first group points at the code that reads it.
 */
#include "app/properties/properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "foundation/text/enum_extensions.h"
#include "host/storage/resources.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using foundation::CurrencyCategory;
using fernwake::testing::MinimalBalanceText;
using fernwake::testing::WithoutKeys;

// The text is parsed directly, without the host resources, and "Resources" is just the label
// handed over as the source. Whatever the build throws goes on to the caller.
std::unique_ptr<Properties> BuildProperties(const std::string& text) {
  return std::make_unique<Properties>(PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
}

// Returns the message, or "built" when nothing was thrown, so a missing error shows up as a
// readable mismatch. It catches PropertyError alone: a FormatError or ArgumentError passes
// through, which is why those cases use EXPECT_THROW.
std::string BuildError(const std::string& text) {
  try {
    BuildProperties(text);
  } catch (const PropertyError& e) {
    return e.what();
  }
  return "built";
}

// Hands out a fixed set of overrides, copied on each call, so a test can ask for them repeatedly
// and get the same answer.
class OverrideProvider final : public IPropertyOverrideProvider {
 public:
  explicit OverrideProvider(PropertyOverrides overrides) : _overrides(std::move(overrides)) {}
  std::optional<PropertyOverrides> GetPropertyOverrides() const override { return _overrides; }
  std::string ContextName() const override { return "WebService"; }

 private:
  PropertyOverrides _overrides;
};

TEST(PropertiesTest, MinimalBalanceBuildsWithEmptyRecordLists) {
  auto properties = BuildProperties(MinimalBalanceText());
  EXPECT_EQ(properties->PropertiesSource(), "Resources");
  EXPECT_TRUE(properties->BuildingPropertiesList().AllBuildings().empty());
  EXPECT_TRUE(properties->GameStateProperties().AllLevelProperties().empty());
  EXPECT_TRUE(properties->WalkerPropertiesList().All().empty());
  EXPECT_TRUE(properties->AllCardProperties().empty());
  EXPECT_TRUE(properties->ContentPacksProperties().ContentPacks().empty());
  // No card records still gives the Card entry, with no names.
  ASSERT_EQ(properties->BalanceCurrencies().size(), 1u);
  EXPECT_TRUE(properties->BalanceCurrencies().at(CurrencyCategory::Card).empty());
  EXPECT_FALSE(properties->HasEventProperties("iceAgePack"));
}

TEST(PropertiesTest, MissingGroupsAndKeysEndTheBuildWithTheirMessage) {
  // The complete text is kept and each case takes its cut from a fresh copy, so the message can
  // only come from the one group or key that was removed.
  const std::string minimal = MinimalBalanceText();
  struct Case {
    const char* removed;
    const char* message;
  };
  // A name ending in a dot removes a whole group, and the message then has nothing before the dot
  // ('.featureFlags') because the parent is the root. A full name removes a single key, and the
  // message gives its complete path.
  for (const Case& c : {
           Case{"featureFlags.", "Nested property dictionary does not exist '.featureFlags'"},
           Case{"featureFlags.vipEnabled", "Property does not exist 'featureFlags.vipEnabled'"},
           Case{"featureFlags.hudVideoEnabled", "Property does not exist 'featureFlags.hudVideoEnabled'"},
           Case{"multipliers.", "Nested property dictionary does not exist '.multipliers'"},
           Case{"speedupGoldCost.airship", "Property does not exist 'speedupGoldCost.airship'"},
           Case{"contentPacks.", "Nested property dictionary does not exist '.contentPacks'"},
           Case{"photoMode.shareText", "Property does not exist 'photoMode.shareText'"},
           Case{"allEvents.", "Nested property dictionary does not exist '.allEvents'"},
           Case{"allEvents.eventCalendarDaysLimit", "Property does not exist 'allEvents.eventCalendarDaysLimit'"},
           Case{"allEvents.notificationMode", "Property does not exist 'allEvents.notificationMode'"},
           Case{"allEvents.notificationTimeSubtractSeconds",
                "Property does not exist 'allEvents.notificationTimeSubtractSeconds'"},
           Case{"crossPromo.", "Nested property dictionary does not exist '.crossPromo'"},
           Case{"crossPromo.timeSinceBeginLevelSeconds",
                "Property does not exist 'crossPromo.timeSinceBeginLevelSeconds'"},
           Case{"crossPromo.minimumLevel", "Property does not exist 'crossPromo.minimumLevel'"},
           Case{"nameSuggestions.", "Nested property dictionary does not exist '.nameSuggestions'"},
           Case{"nameSuggestions.Any.sonNames", "Property does not exist 'nameSuggestions.Any.sonNames'"},
           Case{"trashManager.", "Nested property dictionary does not exist '.trashManager'"},
           Case{"trashManager.trashPickUpReward", "Property does not exist 'trashManager.trashPickUpReward'"},
           Case{"visitorQuestManager.", "Nested property dictionary does not exist '.visitorQuestManager'"},
           Case{"visitorQuestManager.questTimeSeconds",
                "Property does not exist 'visitorQuestManager.questTimeSeconds'"},
           Case{"visitorQuestManager.reward.randomRewards",
                "Property does not exist 'visitorQuestManager.reward.randomRewards'"},
           Case{"weatherManager.", "Nested property dictionary does not exist '.weatherManager'"},
           Case{"zooEntranceStyles.", "Nested property dictionary does not exist '.zooEntranceStyles'"},
           Case{"zooEntranceStyles.default.style", "Property does not exist 'zooEntranceStyles.default.style'"},
           Case{"IOSDevice.", "Nested property dictionary does not exist '.IOSDevice'"},
           Case{"IOSDevice.iPads", "Property does not exist 'IOSDevice.iPads'"},
           Case{"IOSDevice.HighEndDevice", "Property does not exist 'IOSDevice.HighEndDevice'"},
           Case{"ratingRequester.", "Nested property dictionary does not exist '.ratingRequester'"},
           Case{"ratingRequester.useInAppReview", "Property does not exist 'ratingRequester.useInAppReview'"},
       }) {
    EXPECT_EQ(BuildError(WithoutKeys(minimal, c.removed)), c.message) << c.removed;
  }
  // The optional analytics lists may be left out; the required share may not.
  EXPECT_EQ(BuildError(WithoutKeys(minimal, "analytics.")), "Nested property dictionary does not exist '.analytics'");
  // A bad value in a record fails the build as well.
  EXPECT_THROW(BuildProperties(minimal + "level1.type = level\nlevel1.xpNeeded = lots\nlevel1.reward = []\n"), FormatError);
}

TEST(PropertiesTest, BalanceCurrenciesListTheCardsInCardOrder) {
  auto properties = BuildProperties(MinimalBalanceText() + R"(
BCard.type = card
BCard.stringReference = b
BCard.animalType = Triceratops
BCard.unlockLevel = 1
BCard.purchaseCosts = []
BCard.sellValue = CardDust,1
ACard.type = card
ACard.stringReference = a
ACard.animalType = Iguanodon
ACard.unlockLevel = 2
ACard.purchaseCosts = [Gold,5]
ACard.sellValue = CardDust,1
)");
  // BCard stands first in the text and also unlocks first. Alphabetical order would put ACard in
  // front, so a sorted container behind this list would be noticed.
  EXPECT_EQ(properties->BalanceCurrencies().at(CurrencyCategory::Card), (std::vector<std::string>{"BCard", "ACard"}));
}

TEST(PropertiesTest, EntranceStylesKeepFileOrderAndSaveUnderTheirBaseKeyWithoutAnIdentifier) {
  // The minimal text's own styles are taken out first, which leaves the two records here as the
  // expected entries and makes the indexes below certain. The note line is a plain value beside
  // the records and must not become a style.
  auto properties = BuildProperties(WithoutKeys(MinimalBalanceText(), "zooEntranceStyles.") + R"(
zooEntranceStyles.snow.type = zooEntranceStyle
zooEntranceStyles.snow.style = Arctic
zooEntranceStyles.snow.identifier = style_snow
zooEntranceStyles.plain.type = zooEntranceStyle
zooEntranceStyles.plain.style = Default
zooEntranceStyles.note = not a style
)");
  const auto& styles = properties->ZooEntranceStylesProperties().ZooEntranceStyles();
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].Style(), foundation::ZooEntranceStyleType::Arctic);
  EXPECT_EQ(styles[0].Identifier(), "style_snow");
  EXPECT_EQ(styles[1].Style(), foundation::ZooEntranceStyleType::Default);
  // This record has no identifier key, so its base key "plain" takes the place.
  EXPECT_EQ(styles[1].Identifier(), "plain");
  // A style name the enum doesn't know ends the build with ArgumentError; it isn't replaced by a
  // default style.
  EXPECT_THROW(BuildProperties(MinimalBalanceText() + "zooEntranceStyles.odd.type = zooEntranceStyle\n"
                                                      "zooEntranceStyles.odd.style = Gothic\n"),
               ArgumentError);
}

TEST(PropertiesTest, CurrencyDealsKeepTheirOptionsInBalanceOrder) {
  auto properties = BuildProperties(
      MinimalBalanceText() +
      fernwake::testing::CurrencyDealRecordText("foodDeal", "Food", {{"Gold,2", "Food,100"}, {"CardDust,5", "Food,40", "Sell"}}) +
      "foodDeal.notAnOption.other = 1\n");
  // The appended notAnOption node sits beside the option records and must be ignored, so the deal
  // still has exactly two options.
  const auto& deals = properties->AllCurrencyDealProperties();
  ASSERT_EQ(deals.size(), 1u);
  EXPECT_EQ(deals[0].CurrencyName(), "Food");
  ASSERT_EQ(deals[0].DealOptions().size(), 2u);
  EXPECT_EQ(deals[0].DealOptions()[0].Cost(), Currency("Gold", 2));
  EXPECT_EQ(deals[0].DealOptions()[0].Profit(), Currency("Food", 100));
  // The first option names no deal type and falls back to Buy; the second names Sell explicitly.
  EXPECT_EQ(deals[0].DealOptions()[0].DealType(), foundation::CurrencyDealOptionType::Buy);
  EXPECT_EQ(deals[0].DealOptions()[1].DealType(), foundation::CurrencyDealOptionType::Sell);
  // An option without its cost is a broken record: the build ends naming it.
  EXPECT_NE(BuildError(WithoutKeys(MinimalBalanceText() + fernwake::testing::CurrencyDealRecordText(
                                                              "foodDeal", "Food", {{"Gold,2", "Food,100"}}),
                                   "foodDeal.option1.cost"))
                .find("foodDeal.option1.cost"),
            std::string::npos);
}

TEST(PropertiesTest, LinkRecordsKeepFileOrderWithTheirDefaults) {
  // The bench record is added so that one of the two building names in codeB can be resolved while
  // the other can't.
  auto properties = BuildProperties(MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") + R"(
codeB.type = deepLinkReward
codeB.identifier = B
codeB.reward = [Gold,5]
codeB.buildings = [bench, noSuchBuilding]
codeB.enabled = true
codeA.type = deepLinkReward
codeA.identifier = A
saleS.type = deepLinkContentPack
saleS.identifier = s
saleS.contentPackIdentifier = somePack.regular
)");
  // codeB comes before codeA because the text lists it first. Its fields are all given, while
  // codeA has just its identifier and so shows the defaults: disabled, no reward, no buildings.
  const auto& codes = properties->AllDeepLinkingRewardProperties();
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0].Identifier(), "B");
  EXPECT_TRUE(codes[0].Enabled());
  EXPECT_EQ(codes[0].Reward(), (Currencies{{"Gold", 5}}));
  // An unknown building is left out (and logged).
  ASSERT_EQ(codes[0].Buildings().size(), 1u);
  EXPECT_EQ(codes[1].Identifier(), "A");
  EXPECT_FALSE(codes[1].Enabled());
  EXPECT_TRUE(codes[1].Reward().IsEmpty());
  EXPECT_TRUE(codes[1].Buildings().empty());
  const auto& sales = properties->AllDeepLinkingContentPackProperties();
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].ContentPackIdentifier(), "somePack.regular");
  EXPECT_FALSE(sales[0].Enabled());
  // The identifiers are required.
  EXPECT_EQ(BuildError(MinimalBalanceText() + "codeX.type = deepLinkReward\n"), "Property does not exist 'codeX.identifier'");
  EXPECT_EQ(BuildError(MinimalBalanceText() + "saleX.type = deepLinkContentPack\nsaleX.identifier = x\n"),
            "Property does not exist 'saleX.contentPackIdentifier'");
}

TEST(PropertiesTest, LoadsTheResourceWithServerOverrides) {
  // The override has to be in place before the Properties object is constructed, since the
  // constructor taking providers reads the resource itself.
  host::Resources::SetOverrideForTesting(std::string(PropertiesFileParser::PropertiesFileName), MinimalBalanceText());
  // "oops" can't be read as a number. The build must still succeed, and the purchase limit keeps
  // the 0 of the minimal text.
  const OverrideProvider first({{"featureFlags.vipEnabled", "true"}, {"craneManager.cranePurchaseLimit", "oops"}});
  const OverrideProvider second(
      {{"featureFlags.vipEnabled", "false"}, {"sessionRestarter.restartAfterReturnFromBackgroundSeconds", "60"}});
  // The array order sets the precedence. vipEnabled is true in the first provider and false in the
  // second, so true wins; the restart delay appears only in the second and is still applied as 60.
  const IPropertyOverrideProvider* providers[] = {&first, &second};
  Properties properties{PropertiesFileParser::Providers(providers)};
  // Cleared right after construction, as the checks below need just the built object. Left in
  // place, the minimal text would also reach a later suite in the same process that loads the
  // resource.
  host::Resources::ClearOverridesForTesting();

  EXPECT_EQ(properties.PropertiesSource(), "Resources");
  // The first provider wins; a bad override keeps the file value.
  EXPECT_TRUE(properties.FeatureFlagProperties().VIPEnabled());
  EXPECT_EQ(properties.CraneManagerProperties().CranePurchaseLimit(), 0);
  EXPECT_FLOAT_EQ(properties.SessionRestarterProperties().RestartAfterReturnFromBackgroundSeconds(), 60.0f);
}

// The shipped balance is authored data: these checks keep it whole and consistent with the code.
class ShippedBalanceTest : public ::testing::Test {
 protected:
  // The shipped balance is loaded once for the suite, with no providers and so no overrides. The
  // tests share this one object and therefore must treat it as read-only.
  static void SetUpTestSuite() { properties = new Properties(PropertiesFileParser::Providers{}); }
  static void TearDownTestSuite() {
    delete properties;
    // Reset so that no dangling pointer stays behind if the suite is set up again, for instance in
    // a repeated run.
    properties = nullptr;
  }
  static inline Properties* properties = nullptr;
};

TEST_F(ShippedBalanceTest, TheDeviceCheckListsTabletsAndHighEndDevices) {
  const auto& devices = properties->IOSDeviceProperties();
  EXPECT_FALSE(devices.IPadNames().empty());
  EXPECT_FALSE(devices.HighEndDeviceNames().empty());
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  for (const std::string& name : devices.IPadNames()) EXPECT_EQ(name.rfind("iPad", 0), 0u) << name;
}

TEST_F(ShippedBalanceTest, CurrencyDealsTradeForTheirOwnCurrency) {
  // Gathers the traded currencies as a set, so the final checks don't depend on the order of the
  // deals or on how many there are for one currency.
  std::set<std::string> traded;
  for (const CurrencyDealProperties& deal : properties->AllCurrencyDealProperties()) {
    traded.insert(deal.CurrencyName());
    EXPECT_FALSE(deal.DealOptions().empty()) << deal.BaseKey();
    for (const CurrencyDealOptionProperties& option : deal.DealOptions()) {
      // The profit has to be in the deal's own currency and the cost in another one. Otherwise an
      // option would exchange a currency for itself.
      EXPECT_EQ(option.Profit().Name(), deal.CurrencyName()) << deal.BaseKey();
      EXPECT_NE(option.Cost().Name(), deal.CurrencyName()) << deal.BaseKey();
      EXPECT_GT(option.Cost().Value(), 0) << deal.BaseKey();
      EXPECT_GT(option.Profit().Value(), 0) << deal.BaseKey();
    }
  }
  EXPECT_TRUE(traded.contains("Shovel"));
  EXPECT_TRUE(traded.contains("Ticket"));
}

TEST_F(ShippedBalanceTest, LevelTablesStartAtZeroAndRise) {
  const auto& levels = properties->GameStateProperties().AllLevelProperties();
  // An assertion, not an expectation: front() on an empty vector is undefined, so the test has to
  // stop here.
  ASSERT_GE(levels.size(), 10u);
  EXPECT_EQ(levels.front().XpNeeded(), 0);
  for (size_t i = 1; i < levels.size(); ++i) {
    // Index 0 is level 1, which is why the message prints i + 1.
    EXPECT_GT(levels[i].XpNeeded(), levels[i - 1].XpNeeded()) << "level " << i + 1;
    EXPECT_GT(levels[i].Reward().GetValue("Cash"), levels[i - 1].Reward().GetValue("Cash")) << "level " << i + 1;
    // Gold may stay level from one entry to the next, while experience and cash must rise
    // strictly.
    EXPECT_GE(levels[i].Reward().GetValue("Gold"), levels[i - 1].Reward().GetValue("Gold")) << "level " << i + 1;
  }
  const auto& zoo = properties->GameStateProperties().AllZooLevelProperties();
  ASSERT_GE(zoo.size(), 5u);
  EXPECT_EQ(zoo.front().AppealNeeded(), 0);
  for (size_t i = 1; i < zoo.size(); ++i) EXPECT_GT(zoo[i].AppealNeeded(), zoo[i - 1].AppealNeeded());
}

TEST_F(ShippedBalanceTest, HoldsARecordOfEveryListKind) {
  const BuildingPropertiesList& list = properties->BuildingPropertiesList();
  using foundation::RoadType;
  for (RoadType road : {RoadType::Path, RoadType::StonePath, RoadType::WoodPath, RoadType::Asphalt, RoadType::Canal}) {
    EXPECT_NE(list.GetRoadProperties(road), nullptr) << foundation::EnumExtensions::EnumName(road);
  }
  // The grid tiles include the roads and must hold something more, so the comparison is strict.
  EXPECT_LT(list.GetAllRoadProperties().size(), list.AllGridTiles().size());
  bool crossing = false;
  for (const GridTileProperties* tile : list.AllGridTiles()) {
    // The cast gives null for a tile that isn't a road. Once one crossing is found, the "crossing
    // ||" part keeps the result true for the rest of the loop.
    if (const auto* road = dynamic_cast<const RoadProperties*>(tile)) crossing = crossing || road->IsCrossing();
  }
  EXPECT_TRUE(crossing);

  using foundation::SurfaceType;
  for (SurfaceType surface : {SurfaceType::Grass, SurfaceType::Beach, SurfaceType::Water, SurfaceType::Sand,
                              SurfaceType::Rock, SurfaceType::Mud, SurfaceType::Snow}) {
    std::vector<const SceneryProperties*> scenery;
    EXPECT_TRUE(list.TryGetSceneryProperties(surface, scenery)) << foundation::EnumExtensions::EnumName(surface);
  }
  EXPECT_EQ(list.PlazaBuildings().size(), 4u);

  // A set counts different kinds, not buildings: three decorations add one entry. The total is
  // checked after the loop, so a balance that loses its last record of a kind fails.
  std::set<foundation::BuildingType> kinds;
  for (const TARNBuildingProperties* building : list.AllBuildings()) {
    kinds.insert(building->BuildingType());
    if (const auto* facility = dynamic_cast<const FacilityBuildingProperties*>(building)) {
      EXPECT_FALSE(facility->LevelPropertiesList().empty()) << building->BaseKey();
    }
    if (const auto* habitat = dynamic_cast<const HabitatBuildingProperties*>(building)) {
      EXPECT_FALSE(habitat->LevelPropertiesList().empty()) << building->BaseKey();
      // Every slot's card is a card of the balance.
      for (const auto& slot : habitat->LevelPropertiesList()) {
        const auto& cards = properties->BalanceCurrencies().at(foundation::CurrencyCategory::Card);
        // Card costs name their currency by string, so a misspelled card would otherwise show up
        // only when the slot is bought.
        EXPECT_NE(std::find(cards.begin(), cards.end(), slot.CardCost().Name()), cards.end()) << slot.CardCost().Name();
      }
      // This goes from the habitat to its animal and back through the lookup. The loop over the
      // animals further down covers the other direction, so an animal without a habitat is found
      // too.
      EXPECT_NE(list.GetHabitatBuilding(habitat->AnimalType()), nullptr);
    }
  }
  EXPECT_EQ(kinds.size(), 10u);

  ASSERT_FALSE(properties->AllAnimalProperties().empty());
  for (const AnimalProperties& animal : properties->AllAnimalProperties()) {
    EXPECT_NE(list.GetHabitatBuilding(animal.AnimalType()), nullptr) << animal.BaseKey();
  }
  EXPECT_FALSE(properties->AllHabitatObjectProperties().empty());
  EXPECT_FALSE(properties->AllCardProperties().empty());
  EXPECT_FALSE(properties->IslandPropertiesList().All().empty());

  std::set<foundation::WalkerType> walkerTypes;
  std::set<foundation::WalkerUnlockType> unlocks;
  for (const WalkerProperties& walker : properties->WalkerPropertiesList().All()) {
    walkerTypes.insert(walker.WalkerType());
    unlocks.insert(walker.UnlockType());
  }
  // As with the building kinds, these are counts of distinct values: a new walker type or unlock
  // type in the balance means changing the number here.
  EXPECT_EQ(walkerTypes.size(), 3u);
  EXPECT_EQ(unlocks.size(), 4u);
}

TEST_F(ShippedBalanceTest, EveryRoadTypeAndSurfaceHasItsRecord) {
  const BuildingPropertiesList& list = properties->BuildingPropertiesList();
  using foundation::RoadType;
  const RoadType layers[] = {RoadType::Path, RoadType::StonePath, RoadType::WoodPath, RoadType::Asphalt,
                             RoadType::Canal};
  int records = 0;
  for (const auto& [name, type] : foundation::EnumInfo<RoadType>::Values) {
    // None and AllPaths are names in the enum but not something a record can lay, so they are left
    // out of the count as well.
    if (type == RoadType::None || type == RoadType::AllPaths) continue;
    const RoadProperties* road = list.GetRoadProperties(type);
    // The pointer is dereferenced just below, so a missing record has to end the test here.
    ASSERT_NE(road, nullptr) << name;
    ++records;
    EXPECT_EQ(road->RoadType(), type) << name;  // the base key names what the record lays
    // A crossing opens with the later of its two layers.
    for (RoadType layer : layers) {
      // Contains picks out the layers that make up the combined value. Being at or above each of
      // them means being at or above the later one: with layers opening at levels 3 and 7, the
      // crossing may open at 7 but not at 5.
      if (road->IsCrossing() && foundation::EnumExtensions::Contains(type, layer)) {
        EXPECT_GE(road->UnlockLevel(), list.GetRoadProperties(layer)->UnlockLevel()) << name;
      }
    }
  }
  // Five layers alone and their 5 * 4 / 2 = 10 pairs add up to 15. Adding a road type to the enum
  // changes this number.
  EXPECT_EQ(records, 15);
  for (const auto& [name, surface] : foundation::EnumInfo<foundation::SurfaceType>::Values) {
    // Keeps just the single surfaces. A combined value such as binary 0110 has two bits set and is
    // skipped, as are None and values outside All. The cast is there because std::popcount takes
    // unsigned types only.
    if (!foundation::EnumExtensions::Contains(foundation::SurfaceType::All, surface) ||
        surface == foundation::SurfaceType::None || std::popcount(static_cast<uint32_t>(surface)) != 1) {
      continue;
    }
    std::vector<const SceneryProperties*> scenery;
    EXPECT_TRUE(list.TryGetSceneryProperties(surface, scenery)) << name;
  }
  for (const ExpansionChestRewardProperties& reward : list.ExpansionChestProperties().RewardProperties()) {
    EXPECT_GT(reward.Weight(), 0.0f) << reward.CurrencyName();
    EXPECT_GT(reward.MinimumReward(), 0) << reward.CurrencyName();
    // Equal bounds are allowed and mean a fixed amount; a minimum above the maximum would leave no
    // amount to draw.
    EXPECT_LE(reward.MinimumReward(), reward.MaximumReward()) << reward.CurrencyName();
  }
}

TEST_F(ShippedBalanceTest, PricesAndDurationsRiseWithTheLevel) {
  // Compares neighbouring entries through a function that picks the number, so one loop serves all
  // the level types. The rise is strict, and a list with fewer than two entries has nothing to
  // compare.
  auto rising = [](const auto& levels, auto value, const std::string& what) {
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_GT(value(levels[i]), value(levels[i - 1])) << what << " " << i;
  };
  for (const TARNBuildingProperties* building : properties->BuildingPropertiesList().AllBuildings()) {
    const std::string key = building->BaseKey();
    // Facilities, lounges and trash cans offer the same three upgrade accessors under the same
    // names, which lets one generic lambda check them. Habitat slots use unlock names instead and
    // are compared separately below.
    auto upgrades = [&](const auto& levels) {
      rising(levels, [](const auto& l) { return l.UpgradeDurationSeconds(); }, key + " upgrade duration");
      rising(levels, [](const auto& l) { return l.BaseTimedUpgradeCost().Value(); }, key + " upgrade cost");
      rising(levels, [](const auto& l) { return l.BaseInstantUpgradeCost().Value(); }, key + " instant upgrade");
    };
    // The casts are tried in turn because the level lists belong to the concrete classes and can't
    // be reached through the common building pointer.
    if (const auto* facility = dynamic_cast<const FacilityBuildingProperties*>(building)) {
      upgrades(facility->LevelPropertiesList());
    } else if (const auto* lounge = dynamic_cast<const EmployeeLoungeBuildingProperties*>(building)) {
      upgrades(lounge->LevelPropertiesList());
    } else if (const auto* bin = dynamic_cast<const TrashCanBuildingProperties*>(building)) {
      upgrades(bin->LevelPropertiesList());
    } else if (const auto* habitat = dynamic_cast<const HabitatBuildingProperties*>(building)) {
      const auto& slots = habitat->LevelPropertiesList();
      rising(slots, [](const auto& l) { return l.UnlockDurationSeconds(); }, key + " slot duration");
      rising(slots, [](const auto& l) { return l.TimedUnlockCost().Value(); }, key + " slot cost");
      rising(slots, [](const auto& l) { return l.InstantUnlockCost().Value(); }, key + " slot instant cost");
    }
  }
}

TEST_F(ShippedBalanceTest, SpeciesNamesTrashAndEventsAreComplete) {
  using foundation::AnimalAge;
  using foundation::AnimalGender;
  const NameSuggestionProperties& names = properties->NameSuggestionProperties();
  for (const AnimalProperties& animal : properties->AllAnimalProperties()) {
    EXPECT_TRUE(names.AnimalSpecificNames().contains(animal.AnimalType())) << animal.BaseKey();
    // One record is expected for each gender. The count is asserted before the lookups by gender
    // that follow.
    ASSERT_EQ(animal.BreedingPropertiesList().size(), 2u);
    for (AnimalGender gender : {AnimalGender::Male, AnimalGender::Female}) {
      const AnimalBreedingProperties& breeding = animal.GetBreedingProperties(gender);
      EXPECT_GT(breeding.BaseBreedingChance(), 0.0f) << breeding.BaseKey();
      EXPECT_LE(breeding.BaseBreedingChance(), 1.0f) << breeding.BaseKey();
      for (AnimalAge age : {AnimalAge::Baby, AnimalAge::Adult}) {
        // The general names alone give the baseline. With 10 of them, the full suggestion list
        // must have at least 11, so a species with no names of its own for this gender and age
        // fails.
        std::vector<std::string> anyOnly;
        names.AnyNameProperties().GetPossibleNames(gender, age, anyOnly);
        EXPECT_FALSE(anyOnly.empty());
        std::vector<std::string> suggested;
        names.GetPossibleNames(animal.AnimalType(), gender, age, suggested);
        EXPECT_GT(suggested.size(), anyOnly.size()) << animal.BaseKey();
      }
    }
  }
  // The highest level a player can reach bounds the unlock levels below: a feature set above it
  // would never open.
  const int32_t maxLevel = properties->GameStateProperties().MaxLevel();
  const TrashManagerProperties& trash = properties->TrashManagerProperties();
  EXPECT_TRUE(trash.TrashPickUpReward().IsValid());
  EXPECT_GE(trash.UnlockLevel(), 1);
  EXPECT_LE(trash.UnlockLevel(), maxLevel);
  EXPECT_GT(trash.MaxRoadTrashedPercentage(), 0.0f);
  EXPECT_LE(trash.MaxRoadTrashedPercentage(), 1.0f);
  const AllEventsProperties& events = properties->AllEventsProperties();
  EXPECT_GE(events.FestivalTerrainUnlockLevel(), 1);
  EXPECT_LE(events.FestivalTerrainUnlockLevel(), maxLevel);
  EXPECT_GT(events.EventCalendarDaysLimit(), 0.0);
  // Event notifications come half an hour before the player's usual first open of the day.
  EXPECT_EQ(events.NotificationProps().NotificationMode(), foundation::NotificationMode::Mean);
  // Negative because the accessor gives seconds to add: -1800 moves the time 30 * 60 seconds
  // earlier.
  EXPECT_EQ(events.NotificationProps().NotificationTimeAddSeconds(), -1800.0);
}

// Every text key a record of the shipped balance names (buildings, walkers, cards, deals) has an
// English line, the language every other one falls back to: a player never reads a bare key.
TEST_F(ShippedBalanceTest, EveryTextKeyTheBalanceNamesHasAnEnglishLine) {
  // Both texts are read raw and not through the built properties, so the check covers record types
  // without naming their classes.
  const std::optional<std::string> balance = host::Resources::LoadText("fern.objects.properties");
  const std::optional<std::string> english = host::Resources::LoadText("Localization/English");
  // The optionals are dereferenced below, so the test must end here if either resource can't be
  // loaded.
  ASSERT_TRUE(balance && english);
  // Calls back with key and value for each line that has " = ", split at the first one: "a = b =
  // c" gives "a" and "b = c". Other lines, such as blank ones, are skipped. The 3 is the length of
  // the separator.
  auto lines = [](const std::string& text, auto each) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The last line may have no line break. Its end is then the end of the text, and start = end
      // + 1 moves past the size and stops the loop.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      const size_t equals = line.find(" = ");
      if (equals != std::string::npos) each(line.substr(0, equals), line.substr(equals + 3));
      start = end + 1;
    }
  };
  std::set<std::string> texts;
  lines(*english, [&](const std::string& key, const std::string&) { texts.insert(key); });
  const std::string suffix = ".stringReference";
  int named = 0;
  lines(*balance, [&](const std::string& key, const std::string& value) {
    // The length test must come first: the subtraction is unsigned and would wrap for a short key.
    // For "BCard.stringReference" it is 21 - 16 = 5, so the comparison starts at the dot. A key
    // that is nothing but the suffix is skipped too.
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) return;
    ++named;
    EXPECT_TRUE(texts.contains(value)) << key << " names \"" << value << "\", which has no English line";
  });
  // Without a lower bound the test would pass with no key matched at all, for example after the
  // suffix was renamed in the balance.
  EXPECT_GT(named, 30);
}

// Visitor quests unlock within the level table, wait a sound while, and every reward table pays
// something valuable, more of it at higher levels; the toilets the walkers head for exist.
TEST_F(ShippedBalanceTest, VisitorQuestsWeatherAndTheToiletsAreComplete) {
  const int32_t maxLevel = properties->GameStateProperties().MaxLevel();
  const VisitorQuestManagerProperties& quests = properties->VisitorQuestManagerProperties();
  EXPECT_GE(quests.UnlockLevel(), 1);
  EXPECT_LE(quests.UnlockLevel(), maxLevel);
  EXPECT_GT(quests.MaxQuestsPerDay(), 0);
  EXPECT_GT(quests.MinDelayTime(), 0);
  // Strictly greater, so that there is a real span to pick a delay from.
  EXPECT_GT(quests.MaxDelayTime(), quests.MinDelayTime());
  EXPECT_GT(quests.QuestTimeSeconds(), 0);
  EXPECT_NE(quests.TargetableBuildingType(), foundation::BuildingType::None);
  ASSERT_FALSE(quests.RewardProperties().empty());
  // Starting at zero makes the first table prove itself too: it must offer some cash.
  int64_t previousBestCash = 0;
  for (const VisitorQuestRewardProperties& table : quests.RewardProperties()) {
    ASSERT_FALSE(table.RandomRewards().empty()) << table.BaseKey();
    int64_t bestCash = 0;
    for (const Currency& reward : table.RandomRewards()) {
      EXPECT_TRUE(reward.IsValid()) << table.BaseKey();
      EXPECT_GT(reward.Value(), 0) << table.BaseKey();
      // Rewards in other currencies are left out of the comparison, as amounts of different
      // currencies say nothing about each other. A table without cash keeps bestCash at 0 and
      // fails the check after the loop.
      if (reward.IsMatchingName(foundation::CurrencyType::Cash)) bestCash = std::max(bestCash, reward.Value());
    }
    EXPECT_GT(bestCash, previousBestCash) << table.BaseKey();
    previousBestCash = bestCash;
  }
  // The first table at the unlock level and below, the last far above.
  EXPECT_EQ(quests.RewardPropertiesForLevel(1), &quests.RewardProperties().front());
  // Addresses are compared, so the result must be the very entry in the list and not an equal
  // copy.
  EXPECT_EQ(quests.RewardPropertiesForLevel(quests.UnlockLevel()), &quests.RewardProperties().front());
  // The first table still applies at the unlock level, and one level further already selects the
  // second. The boundary is therefore inclusive, and the balance needs at least two tables.
  EXPECT_EQ(quests.RewardPropertiesForLevel(quests.UnlockLevel() + 1), &quests.RewardProperties()[1]);
  EXPECT_EQ(quests.RewardPropertiesForLevel(10000), &quests.RewardProperties().back());
  const int32_t weather = properties->WeatherManagerProperties().UnlockLevel();
  EXPECT_GE(weather, 1);
  EXPECT_LE(weather, maxLevel);
  // The lookup is by base key as a string, so renaming the record in the balance breaks it without
  // a compile error.
  EXPECT_NE(properties->BuildingPropertiesList().GetBuildingProperties("facilityToilets"), nullptr);
}

// Further breeding slots get dearer, and failed attempts can never raise a baby to a certain
// success: the cap stays below 1 and above every species' own starting chance.
TEST_F(ShippedBalanceTest, EveryEntranceStyleTypeHasOneEntryWithItsOwnIdentifier) {
  std::set<foundation::ZooEntranceStyleType> types;
  std::set<std::string> identifiers;
  const auto& styles = properties->ZooEntranceStylesProperties().ZooEntranceStyles();
  for (const ZooEntranceStyleProperties& style : styles) {
    // insert reports false in second when the value was already there, so a duplicate fails on the
    // record that repeats it.
    EXPECT_TRUE(types.insert(style.Style()).second) << style.BaseKey();
    EXPECT_TRUE(identifiers.insert(style.Identifier()).second) << style.BaseKey();
  }
  // No style appears twice, as checked above, so equal counts mean that each style type of the
  // enum has its one entry.
  EXPECT_EQ(types.size(), std::size(foundation::EnumInfo<foundation::ZooEntranceStyleType>::Values));
  // A new game's entrance shows the first entry, which the popup lists first.
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(styles.front().Style(), foundation::ZooEntranceStyleType::Default);
}

TEST_F(ShippedBalanceTest, BreedingSlotPricesRiseAndTheBaseChanceCapStaysBelowOne) {
  const BreedingManagerProperties& breeding = properties->BreedingManagerProperties();
  EXPECT_GE(breeding.BreedingSlotStartCount(), 1);
  // Both price lists follow the same rules, so the loop goes over their addresses and copies
  // neither.
  for (const std::vector<int64_t>* prices :
       {&breeding.BreedingSlotCashUnlockCost(), &breeding.BreedingSlotGoldUnlockCost()}) {
    // Asserted before front() is read, which an empty list doesn't allow.
    ASSERT_FALSE(prices->empty());
    EXPECT_GT(prices->front(), 0);
    for (size_t i = 1; i < prices->size(); ++i) EXPECT_GT((*prices)[i], (*prices)[i - 1]) << i;
  }
  // The longer of the two price lists decides how many slots can be bought. With 2 slots at the
  // start, 3 cash prices and 5 gold prices, the maximum is 2 + 5 = 7. The cast brings the size to
  // the signed type of the start count.
  EXPECT_EQ(breeding.MaxSlots(), breeding.BreedingSlotStartCount() +
                                     static_cast<int32_t>(std::max(breeding.BreedingSlotCashUnlockCost().size(),
                                                                   breeding.BreedingSlotGoldUnlockCost().size())));
  EXPECT_LT(breeding.BreedingBaseChanceMaximum(), 1.0f);
  for (const AnimalProperties& animal : properties->AllAnimalProperties()) {
    for (const AnimalBreedingProperties& record : animal.BreedingPropertiesList()) {
      // Strictly below the cap, so that every species still has room for its chance to grow after
      // a failed attempt.
      EXPECT_LT(record.BaseBreedingChance(), breeding.BreedingBaseChanceMaximum()) << animal.BaseKey();
    }
  }
}

TEST_F(ShippedBalanceTest, RatingAndLinksHaveAnEnabledAndADisabledCodeAndASaleOfAShippedPack) {
  const RatingRequesterProperties& rating = properties->RatingRequesterProperties();
  EXPECT_GT(rating.MinimumLevel(), 1);
  EXPECT_GT(rating.MinimumSessionLengthSeconds(), 0);
  EXPECT_GT(rating.DelayAfterRatingDays(), 0);
  // Codes are counted by state, with the conditional in the loop choosing which counter to raise.
  // Both states must occur, so that redeeming and refusing a code can each be seen with shipped
  // data.
  int enabled = 0, disabled = 0;
  for (const DeepLinkRewardProperties& code : properties->AllDeepLinkingRewardProperties()) {
    (code.Enabled() ? enabled : disabled)++;
    EXPECT_FALSE(code.Reward().IsEmpty()) << code.Identifier();
    for (const auto* building : code.Buildings()) EXPECT_NE(building, nullptr) << code.Identifier();
  }
  EXPECT_GE(enabled, 1);
  EXPECT_GE(disabled, 1);
  ASSERT_FALSE(properties->AllDeepLinkingContentPackProperties().empty());
  for (const DeepLinkContentPackProperties& sale : properties->AllDeepLinkingContentPackProperties()) {
    const std::string& key = sale.ContentPackIdentifier();
    // A sale may name a whole pack or event by its key, or a single variant by its full key such
    // as "somePack.regular". Finding either one is enough.
    const bool named = properties->HasEventProperties(key) ||
                       properties->ContentPacksProperties().GetContentPackVariant(
                           [&](const ContentPackVariantProperties& v) { return v.FullBaseKey() == key; }) != nullptr;
    EXPECT_TRUE(named) << key;
  }
}

TEST_F(ShippedBalanceTest, ContentPacksAndPricesAreConsistent) {
  const ContentPacksProperties& packs = properties->ContentPacksProperties();
  ASSERT_FALSE(packs.ContentPacks().empty());
  for (const ContentPackProperties& pack : packs.ContentPacks()) {
    // Packs are also looked up through the event query by their full key, so a pack missing there
    // would be unknown to callers that ask by key.
    EXPECT_TRUE(properties->HasEventProperties(pack.FullBaseKey()));
    ASSERT_FALSE(pack.ContentPackVariants().empty()) << pack.FullBaseKey();
    for (const ContentPackVariantProperties& variant : pack.ContentPackVariants()) {
      // Every variant is sold one way or the other and gives walkers and buildings the lists know.
      EXPECT_TRUE(!variant.IAPGameProductName().empty() || variant.CurrencyCost().IsValid()) << variant.FullBaseKey();
      EXPECT_FALSE(variant.Reward().Buildings().empty()) << variant.FullBaseKey();
      EXPECT_FALSE(variant.Reward().Walkers().empty()) << variant.FullBaseKey();
    }
  }
  // The counterpart to the check above: the query must be able to answer no, or finding the packs
  // would prove nothing.
  EXPECT_FALSE(properties->HasEventProperties("noSuchPack"));

  const GoldCostBucketsProperties& buckets = properties->GoldCostBucketsProperties();
  // The bucket entries are pairs, and both halves must rise strictly from one bucket to the next.
  // The six tables are checked through pointers in a single loop.
  for (const GoldCostBuckets* table :
       {&buckets.BuildingConstructionBuckets(), &buckets.BuildingDemolishBuckets(), &buckets.BuildingUpgradeBuckets(),
        &buckets.BuildingProfitBuckets(), &buckets.AirshipBuckets(), &buckets.ExpansionUnlockBuckets()}) {
    ASSERT_FALSE(table->Buckets().empty());
    for (size_t i = 1; i < table->Buckets().size(); ++i) {
      EXPECT_GT(table->Buckets()[i].first, table->Buckets()[i - 1].first);
      EXPECT_GT(table->Buckets()[i].second, table->Buckets()[i - 1].second);
    }
  }
  const CraneManagerProperties& cranes = properties->CraneManagerProperties();
  // One product is needed for each crane that can be bought, so raising the limit in the balance
  // calls for another product as well.
  EXPECT_EQ(cranes.CraneIAPs().size(), static_cast<size_t>(cranes.CranePurchaseLimit()));
}

// Every daily group draws from daily records that exist, targets and rewards rise with the effort,
// and the ongoing lists have their goals.
TEST_F(ShippedBalanceTest, QuestsHaveGroupsGoalsAndRisingRewards) {
  const DailyQuestsManagerProperties& daily = properties->QuestsManagerProperties().DailyQuestsManagerProperties();
  ASSERT_GE(daily.AllQuestGroupProperties().size(), 2u);
  for (const QuestGroupProperties& group : daily.AllQuestGroupProperties()) {
    EXPECT_FALSE(group.Identifiers().empty()) << group.BaseKey();
    // Groups refer to daily quests by identifier string, so nothing but this lookup shows a
    // reference that leads nowhere.
    for (const std::string& identifier : group.Identifiers()) {
      EXPECT_NE(daily.GetDailyQuestProperties(identifier), nullptr) << group.BaseKey() << ": " << identifier;
    }
  }
  // The quest for finishing the daily quests is held apart from the list, so it is added by hand
  // to go through the same checks. The pointers refer to objects owned by the shared properties
  // and stay valid for the whole test.
  auto singles = std::vector<const DailyQuestProperties*>{&daily.AllDailyQuestsQuestTargetProperties()};
  for (const DailyQuestProperties& quest : daily.AllDailyQuestProperties()) singles.push_back(&quest);
  for (const DailyQuestProperties* quest : singles) {
    ASSERT_FALSE(quest->RandomTargets().empty()) << quest->Identifier();
    // Targets and rewards are parallel lists: the reward at index i belongs to the target at index
    // i. The sizes are asserted because the loop indexes both with the same i.
    ASSERT_EQ(quest->RandomTargets().size(), quest->RandomRewards().size()) << quest->Identifier();
    for (size_t i = 0; i < quest->RandomTargets().size(); ++i) {
      EXPECT_TRUE(quest->RandomRewards()[i].IsValid()) << quest->Identifier();
      // Doubled amounts: an undoubled daily quest pays half, which must still be something.
      EXPECT_GE(quest->RandomRewards()[i].Value(), 2) << quest->Identifier();
      // The first entry has nothing before it to compare with; the checks above this line still
      // apply to it.
      if (i == 0) continue;
      EXPECT_GT(quest->RandomTargets()[i], quest->RandomTargets()[i - 1]) << quest->Identifier();
      // Amounts are compared only within one currency. Going from 500 Cash to 5 Gold is a valid
      // step even though the number falls.
      if (quest->RandomRewards()[i].Name() == quest->RandomRewards()[i - 1].Name()) {
        EXPECT_GT(quest->RandomRewards()[i].Value(), quest->RandomRewards()[i - 1].Value()) << quest->Identifier();
      }
    }
  }
  EXPECT_EQ(daily.AllDailyQuestsQuestTargetProperties().QuestType(), foundation::QuestType::AllDailyQuests);

  const OngoingQuestsManagerProperties& ongoing = properties->QuestsManagerProperties().OngoingQuestsManagerProperties();
  EXPECT_GT(ongoing.PointsRequiredForReward(), 0);
  ASSERT_FALSE(ongoing.AllOngoingQuestProperties().empty());
  for (const OngoingQuestProperties& quest : ongoing.AllOngoingQuestProperties()) {
    // The test reads back() of the rewards after the loop, which this assertion and the equal
    // sizes on the next line make valid.
    ASSERT_FALSE(quest.PredefinedTargets().empty()) << quest.Identifier();
    ASSERT_EQ(quest.PredefinedTargets().size(), quest.PredefinedRewards().size()) << quest.Identifier();
    EXPECT_GT(quest.Points(), 0) << quest.Identifier();
    for (size_t i = 1; i < quest.PredefinedTargets().size(); ++i) {
      EXPECT_GT(quest.PredefinedTargets()[i], quest.PredefinedTargets()[i - 1]) << quest.Identifier();
      if (quest.PredefinedRewards()[i].Name() == quest.PredefinedRewards()[i - 1].Name()) {
        EXPECT_GT(quest.PredefinedRewards()[i].Value(), quest.PredefinedRewards()[i - 1].Value()) << quest.Identifier();
      }
    }
    // Past the list the reward is at least the last one of the same currency.
    if (quest.AutoGeneratedReward().IsValid() && quest.AutoGeneratedReward().Name() == quest.PredefinedRewards().back().Name()) {
      // At least, not more than: an equal amount is accepted. An invalid reward or one in another
      // currency never gets this far.
      EXPECT_GE(quest.AutoGeneratedReward().Value(), quest.PredefinedRewards().back().Value()) << quest.Identifier();
    }
  }
}

TEST_F(ShippedBalanceTest, EveryWalkerTaskGroupHasAnEnabledIslandKindWithASpeed) {
  const WalkerPropertiesList& walkers = properties->WalkerPropertiesList();
  for (foundation::AgentTaskGroupType group : {foundation::AgentTaskGroupType::Visitor,
                                               foundation::AgentTaskGroupType::Maintenance,
                                               foundation::AgentTaskGroupType::Feeder}) {
    // The predicate must hold as a whole for one walker kind. A disabled kind, or one available
    // elsewhere than on the island, doesn't count for its task group.
    const WalkerProperties* kind = walkers.GetWalkerProperties([&](const WalkerProperties& w) {
      return w.TaskGroup() == group && w.Enabled() && w.Availability() == foundation::WalkerAvailability::Island;
    });
    // Asserted because the speed check reads through the pointer. The group is printed as a
    // number, since a scoped enum has no stream output by itself.
    ASSERT_NE(kind, nullptr) << static_cast<int>(group);
    EXPECT_GT(kind->MovementSpeed(), 0.0f) << kind->BaseKey();
  }
}

TEST_F(ShippedBalanceTest, ComeBackRewardsRiseWithTheDaysAndTheTrackerRemembersAWeek) {
  EXPECT_EQ(properties->DailyFirstAppOpenTrackerProperties().StackSize(), 7);
  const ComeBackNotificationProperties& comeBack = properties->ComeBackNotificationProperties();
  EXPECT_EQ(comeBack.NotificationMode(), DailyRewardsNotificationMode::Mean);
  ASSERT_TRUE(comeBack.HasRewards());
  // Both start at zero, so the first entry too must have a positive number of days and some cash.
  int32_t lastDays = 0;
  int64_t lastCash = 0;
  for (const ComeBackRewardProperties& entry : comeBack.Rewards()) {
    EXPECT_TRUE(entry.IsEnabled()) << entry.Days();
    EXPECT_GT(entry.Days(), lastDays);
    // Only the cash part of the reward is compared; other currencies in the same entry may change
    // freely.
    const int64_t cash = entry.Reward().Currencies().GetValue("Cash");
    EXPECT_GT(cash, lastCash) << entry.Days();
    lastDays = entry.Days();
    lastCash = cash;
  }
  // The days rise strictly, so the last entry seen holds the largest number: the rewards have to
  // run up to 14 days.
  EXPECT_EQ(lastDays, 14);
}

}  // namespace
}  // namespace fernwake::app
