/*
 * Builds a BuildingPropertiesList from one small balance and checks the lists and lookups it
 * offers for buildings, plazas, roads, scenery and special tiles. The fixture creates the
 * multipliers, then the list, and sets the messages of that step aside, so each test sees only
 * what its own calls log. Expected keys and their order follow the records in SmallBalance, so a
 * change there shows up in many tests here. Tests for broken or unusual records parse a text of
 * their own.
 */
#include "app/records/building_properties_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "balance_fixture.h"
#include "host/core/log.h"
#include "support/scripted_random.h"

namespace fernwake::app::testing {
namespace {

using foundation::BuildingAvailability;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::RoadType;
using foundation::SpecialBuildingType;
using foundation::SurfaceType;
using host::LogLevel;

// Reduces a list of records to their keys, so that order and content are compared in one step.
// Each pointer is dereferenced, so the list must not hold null.
template <class T>
std::vector<std::string> Keys(const std::vector<const T*>& records) {
  std::vector<std::string> keys;
  for (const T* record : records) keys.push_back(record->BaseKey());
  return keys;
}
using Texts = std::vector<std::string>;

// True when calling SetIsFlipped(true) on a T compiles. A static_assert can then prove that a
// record offers no such writer.
template <class T>
concept CanWriteFlip = requires(T& record) { record.SetIsFlipped(true); };

class BuildingPropertiesListTest : public ::testing::Test {
 protected:
  // The list takes the multipliers by reference, so they come first. Messages logged up to this
  // point are kept in buildLog and the capture is cleared, so error counts in the tests start at
  // zero.
  void SetUp() override {
    multipliers = std::make_unique<MultiplierProperties>(Root());
    list = std::make_unique<BuildingPropertiesList>(Root(), *multipliers);
    buildLog = log.Entries();
    log.Clear();
  }
  const IPropertyDictionaryRoot& Root() const { return *root; }

  // Declared first, so the capture is already running when the initializer of root loads the
  // balance, and it is destroyed last.
  host::LogCapture log;
  std::unique_ptr<PropertyDictionary> root = SmallBalance();
  std::unique_ptr<MultiplierProperties> multipliers;
  std::unique_ptr<BuildingPropertiesList> list;
  std::vector<host::LogEntry> buildLog;
};

TEST_F(BuildingPropertiesListTest, CollectsEveryKindInItsOrder) {
  EXPECT_EQ(Keys(list->AllBuildings()), (Texts{"rexHabitat", "lounge", "meatStore", "shop", "bench", "dock", "statue",
                                               "bin"}));
  EXPECT_EQ(Keys(list->PlazaBuildings()), (Texts{"plaza", "visitors", "gifts", "festival"}));
  // The list begins with the same keys as AllBuildings, followed by scenery, roads, plazas and the
  // single special tiles. The key path appears once, although the balance holds a second record
  // for that road type.
  EXPECT_EQ(Keys(list->AllGridTiles()),
            (Texts{"rexHabitat", "lounge", "meatStore", "shop", "bench", "dock", "statue", "bin", "palm", "rock", "fern",
                   "path", "stoneOverPath", "plaza", "visitors", "gifts", "festival", "zooEntrance",
                   "zooEntranceExtension", "ExpansionChest", "BuySign"}));
  // Each plaza kind reads only its own tag.
  const ZooEntrancePlazaBuildingProperties& plaza = *list->PlazaBuildings()[0];
  // On a polymorphic object typeid gives the real type, so this fails if one of the more specific
  // plaza kinds was stored in first place.
  EXPECT_EQ(typeid(plaza), typeid(ZooEntrancePlazaBuildingProperties));
  EXPECT_NE(list->GetGridTilePropertiesOfType<VisitorCenterBuildingProperties>(), nullptr);
  EXPECT_EQ(list->GetGridTilePropertiesOfType<GiftShopBuildingProperties>()->BaseKey(), "gifts");
}

// The first record of a road type wins. The refusal is logged while the list is built, which is
// why the message is looked up in buildLog.
TEST_F(BuildingPropertiesListTest, SecondRecordOfARoadTypeIsRefused) {
  ASSERT_EQ(buildLog.size(), 1u);
  EXPECT_EQ(buildLog[0].text, "Duplicate RoadProperties found for RoadType: Path");
  EXPECT_EQ(list->GetRoadProperties(RoadType::Path)->UnlockLevel(), 1);
  EXPECT_TRUE(list->GetRoadProperties(RoadType::StoneOverPath)->IsCrossing());
  EXPECT_FALSE(list->GetRoadProperties(RoadType::Path)->IsCrossing());
  // A road type without a record gives null, so callers have to check.
  EXPECT_EQ(list->GetRoadProperties(RoadType::Canal), nullptr);
  // The crossing stoneOverPath can be looked up by its type but is left out of this list.
  EXPECT_EQ(Keys(list->GetAllRoadProperties()), (Texts{"path"}));
  EXPECT_EQ(list->GetRoadProperties(RoadType::Path)->InteractionMask(), RoadType::AllPaths);
}

TEST_F(BuildingPropertiesListTest, LookupsByKeyLogUnknownKeys) {
  const std::vector<std::string> keys{"bench", "nope", "shop"};
  // An unknown key is logged and skipped, and the remaining records keep the order in which they
  // were asked for.
  EXPECT_EQ(Keys(list->GetAllBuildingProperties(keys)), (Texts{"bench", "shop"}));
  EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"Invalid key for TARNBuildingProperties: 'nope'"}));
  EXPECT_EQ(list->GetBuildingProperties("palm"), nullptr);  // scenery is no building
  EXPECT_EQ(list->GetGridTileProperties("palm")->Size(), (foundation::GridSize{1, 1}));
  EXPECT_EQ(list->GetHabitatBuilding(foundation::AnimalType::TyrannosaurusRex)->BaseKey(), "rexHabitat");
  EXPECT_EQ(list->GetHabitatBuilding(foundation::AnimalType::Smilodon), nullptr);

  // The same vector is used for both calls. The second one finds nothing and must also empty it,
  // or palm and fern would be left over from the first.
  std::vector<const SceneryProperties*> scenery;
  EXPECT_TRUE(list->TryGetSceneryProperties(SurfaceType::Beach, scenery));
  EXPECT_EQ(Keys(scenery), (Texts{"palm", "fern"}));
  EXPECT_FALSE(list->TryGetSceneryProperties(SurfaceType::Snow, scenery));
  EXPECT_TRUE(scenery.empty());
}

TEST_F(BuildingPropertiesListTest, SpecialBuildings) {
  EXPECT_EQ(list->GetSpecialBuildingProperties(SpecialBuildingType::ZooEntrance, "")->BaseKey(), "zooEntrance");
  EXPECT_EQ(list->GetSpecialBuildingProperties(SpecialBuildingType::ZooEntranceExtension, "")->BaseKey(),
            "zooEntranceExtension");
  // The key selects one record among the plaza kinds; an unknown key gives null.
  EXPECT_EQ(list->GetSpecialBuildingProperties(SpecialBuildingType::ZooEntrancePlaza, "gifts")->BaseKey(), "gifts");
  EXPECT_EQ(list->GetSpecialBuildingProperties(SpecialBuildingType::ZooEntrancePlaza, "nope"), nullptr);
  // The value 7 is forced into the enum to reach the path for a type that is not handled.
  EXPECT_EQ(list->GetSpecialBuildingProperties(static_cast<SpecialBuildingType>(7), "x"), nullptr);
  // Only the unknown type is logged. The unknown plaza key above returned null silently.
  EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"Invalid SpecialBuildingType: 7"}));

  // The shared record keeps no placement state: a placement passes its flip, and nothing can write
  // one into the record for the next placement to inherit.
  const ZooEntranceBuildingProperties& entrance = list->ZooEntranceProperties();
  // The first check covers access through a const reference, the second an entrance record that is
  // not const.
  static_assert(!CanWriteFlip<const SpecialGridTileProperties>);
  static_assert(!CanWriteFlip<ZooEntranceBuildingProperties>);
  EXPECT_FALSE(entrance.IsFlipped());
  EXPECT_TRUE(entrance.Movable());
  EXPECT_FALSE(list->ZooEntranceExtensionProperties().CanMirror());
}

TEST_F(BuildingPropertiesListTest, AvailabilityAndUnlocking) {
  // Availability and type act as masks, and a building has to match both. Here the type mask
  // covers three facilities that the shop offers.
  EXPECT_EQ(Keys(list->GetBuildings(BuildingAvailability::Shop, BuildingType::AllSpecialFacilities)),
            (Texts{"lounge", "meatStore", "bin"}));
  EXPECT_EQ(Keys(list->GetBuildings(BuildingAvailability::All, BuildingType::AllDecorations)),
            (Texts{"bench", "statue"}));  // dock is available nowhere
  // All building types are allowed here, so the availability alone narrows the result to shop.
  EXPECT_EQ(Keys(list->GetBuildings(BuildingAvailability::DailyBonus, BuildingType::AllBuildings)), (Texts{"shop"}));
  // A type mask of None shares no bit with any building, so nothing can match.
  EXPECT_TRUE(list->GetBuildings(BuildingAvailability::Shop, BuildingType::None).empty());

  // The bin unlocks at level 2, so level 1 is still too low and level 2 is just enough.
  EXPECT_FALSE(list->IsBuildingOfTypeUnlocked(BuildingType::TrashCan, 1));
  EXPECT_TRUE(list->IsBuildingOfTypeUnlocked(BuildingType::TrashCan, 2));
  // The level would be enough, but the extra condition rejects the bin and no other trash can is
  // left to count.
  EXPECT_FALSE(list->IsBuildingOfTypeUnlocked(BuildingType::TrashCan, 2,
                                              [](const TARNBuildingProperties& b) { return b.BaseKey() != "bin"; }));
  EXPECT_TRUE(list->IsBuildingOfTypeUnlocked(BuildingType::AllDecorations, 1));  // statue has no unlock levels
}

TEST_F(BuildingPropertiesListTest, ExpansionChestRewards) {
  const auto& rewards = list->ExpansionChestProperties().RewardProperties();
  ASSERT_EQ(rewards.size(), 1u);
  const ExpansionChestRewardProperties& cash = rewards[0];
  EXPECT_EQ(cash.CurrencyName(), "Cash");
  EXPECT_EQ(cash.Weight(), 2.5f);
  EXPECT_TRUE(cash.Enabled());
  // The reward is drawn from the global random source, so a seeded one is put in its place to make
  // the result repeatable.
  host::SeededRandom seeded(11);
  fernwake::testing::ScopedGlobalRandom scope(seeded);
  EXPECT_EQ(cash.GetReward(), Currency("Cash", 5));

  // Only nodes tagged as rewards count, and a chest may have none.
  auto bare = PropertiesFileParser::ParsePropertyFileFormat(
      "ExpansionChest.blocksX = 1\nExpansionChest.blocksY = 1\nExpansionChest.surface = Grass\n"
      "ExpansionChest.Gold.minimumReward = 1\n");
  // The Gold node has an amount but no type line, so it is not read as a reward, and its missing
  // fields cause no error.
  EXPECT_TRUE(ExpansionChestProperties(static_cast<const IPropertyDictionaryRoot&>(*bare)).RewardProperties().empty());
}

// Every whole amount of the range and nothing else, on a seeded source, even where a float has no
// room for the low bits.
TEST_F(BuildingPropertiesListTest, ChestRewardDrawsEveryWholeAmountOfItsRange) {
  // At this size neighbouring float values are 131072 apart, so a draw that passes through a float
  // could not hit amounts such as 2^40 + 1 and 2^40 + 2.
  constexpr int64_t k2To40 = int64_t{1} << 40;
  // The set paid holds every amount the range may give, and logged says whether drawing has to
  // report an error.
  struct Case {
    int64_t minimum, maximum;
    std::set<int64_t> paid;
    bool logged;
  };
  // The third case has its limits reversed, 9 down to 3, and must pay the minimum of 9 each time.
  // The last one shows that negative ranges work as well.
  const Case cases[] = {
      {5, 5, {5}, false},
      {7, 8, {7, 8}, false},
      {9, 3, {9}, true},
      {k2To40 + 1, k2To40 + 3, {k2To40 + 1, k2To40 + 2, k2To40 + 3}, false},
      {-2, -1, {-2, -1}, false},
  };
  for (const Case& c : cases) {
    // This root hides the fixture's member of the same name, so the chest below reads the text of
    // its own case.
    auto root = PropertiesFileParser::ParsePropertyFileFormat(
        "ExpansionChest.blocksX = 1\nExpansionChest.blocksY = 1\nExpansionChest.surface = Grass\n"
        "ExpansionChest.Gold.type = expansionChestReward\nExpansionChest.Gold.minimumReward = " +
        std::to_string(c.minimum) + "\nExpansionChest.Gold.maximumReward = " + std::to_string(c.maximum) +
        "\nExpansionChest.Gold.weight = 1\nExpansionChest.Gold.enabled = true\n");
    const ExpansionChestProperties chest(static_cast<const IPropertyDictionaryRoot&>(*root));
    const ExpansionChestRewardProperties& reward = chest.RewardProperties().at(0);
    host::SeededRandom seeded(3);
    fernwake::testing::ScopedGlobalRandom scope(seeded);
    // Cleared after the chest is built, so the error expected for the reversed range has to come
    // from the draws and not from loading.
    log.Clear();
    std::set<int64_t> paid;
    // No range has more than three amounts, so the chance that 200 draws miss one is negligible,
    // and the fixed seed makes each run the same.
    for (int i = 0; i < 200; ++i) paid.insert(reward.GenerateRewardValue());
    EXPECT_EQ(paid, c.paid) << c.minimum << ".." << c.maximum;
    const Currency currency = reward.GetReward();
    EXPECT_EQ(currency.Name(), "Gold");
    EXPECT_TRUE(c.paid.contains(currency.Value())) << currency.Value();
    if (c.logged) {
      ASSERT_FALSE(log.Texts(LogLevel::Error).empty());
      EXPECT_EQ(log.Texts(LogLevel::Error)[0],
                "[ExpansionChestRewardProperties] Gold: minimumReward 9 is above maximumReward 3; paying the minimum");
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
  }
}

TEST(PlazaRecordsTest, EachPlazaKindReadsOnlyItsOwnTag) {
  std::string text;
  // Two visitor centers, one plain plaza, one store and no festival terrain. Each line is turned
  // into a full record below, with the part before the dot as its key.
  for (const char* node : {"centerA.type = visitorCenter", "centerB.type = visitorCenter", "plaza.type = zooEntrancePlaza",
                           "shopA.type = specialOffersStore"}) {
    const std::string line(node);
    const std::string key = line.substr(0, line.find('.'));
    text += line + "\n" + key + ".blocksX = 1\n" + key + ".blocksY = 1\n" + key + ".surface = Plaza\n";
  }
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  const IPropertyDictionaryRoot& r = *root;
  EXPECT_EQ(VisitorCenterBuildingProperties::CreateAll(r).size(), 2u);
  const auto plazas = ZooEntrancePlazaBuildingProperties::CreateAll(r);
  // Finding one record and not four shows that the plain plaza kind does not pick up the records
  // of the other kinds.
  ASSERT_EQ(plazas.size(), 1u);
  EXPECT_EQ(plazas[0]->BaseKey(), "plaza");
  EXPECT_EQ(GiftShopBuildingProperties::CreateAll(r).size(), 1u);
  // A kind without records gives an empty list and no error.
  EXPECT_TRUE(FestivalTerrainBuildingProperties::CreateAll(r).empty());
}

TEST(BuildingPropertiesListFailures, RequiredGroupsAndRoadNames) {
  auto without = PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  MultiplierProperties multipliers(static_cast<const IPropertyDictionaryRoot&>(*without));
  // The message is checked along with the type, so the test catches the exception itself.
  // ADD_FAILURE reports the case where nothing is thrown.
  try {
    BuildingPropertiesList list(*without, multipliers);
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    // Nothing stands before the dot because the missing group sits directly under the root.
    EXPECT_EQ(std::string(e.what()), "Nested property dictionary does not exist '.ExpansionChest'");
  }
  // The road type Path is known, and a repeated type is only logged, so what makes this record
  // fail is its name, gravel.
  auto badRoad = SmallBalance("gravel.type = road\ngravel.blocksX = 1\ngravel.blocksY = 1\ngravel.surface = Grass\n"
                              "gravel.roadType = Path\ngravel.interactionMask = Path\ngravel.unlockLevel = 1\n");
  EXPECT_THROW(BuildingPropertiesList(*badRoad, multipliers), ArgumentError);
  // The shack has a size but no surface. The message gives the full path of the missing key, which
  // leads straight to the record.
  auto noSurface = SmallBalance("shack.type = decoration\nshack.blocksX = 1\nshack.blocksY = 1\n");
  try {
    BuildingPropertiesList list(*noSurface, multipliers);
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Property does not exist 'shack.surface'");
  }
}

// Two situations are kept apart: a key that is absent, and a key whose value names no building.
// Only the first makes the required lookup throw; the optional ones return null or an empty list.
TEST_F(BuildingPropertiesListTest, ExtensionsReadBuildingKeys) {
  auto quest = PropertiesFileParser::ParsePropertyFileFormat(
      "q.target = shop\nq.targets = [bench, nope, bin]\nq.other = nope\n");
  const IPropertyDictionary* node = nullptr;
  ASSERT_TRUE(quest->TryGetPropertyDictionary("q", node));
  namespace X = PropertyDictionaryExtensions;
  EXPECT_EQ(X::GetBuildingProperties(*node, *list, "target")->BaseKey(), "shop");
  // The key exists but its building does not, so the result is null even from the required lookup.
  EXPECT_EQ(X::GetBuildingProperties(*node, *list, "other"), nullptr);
  EXPECT_THROW(X::GetBuildingProperties(*node, *list, "missing"), KeyNotFoundError);
  EXPECT_EQ(X::GetOptionalBuildingProperties(*node, *list, "missing"), nullptr);
  // The unknown name is left out and the rest keep their order, as in the list's own lookup by
  // keys.
  EXPECT_EQ(Keys(X::GetBuildingPropertiesList(*node, *list, "targets")), (Texts{"bench", "bin"}));
  EXPECT_TRUE(X::GetOptionalBuildingPropertiesList(*node, *list, "missing").empty());
  // The name nope is met twice, once alone and once inside the list, yet only one error is logged
  // in total.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fernwake::app::testing
