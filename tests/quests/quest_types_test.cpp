/*
 * Checks how QuestTypes turns a quest record into a progressor over one game statistic, with a
 * description of the goal. A table pairs a quest type and its record details with either the
 * counter that must be followed or the error that must be logged. The tests parse a record from a
 * row and pass it to GetQuestProgressor. Following is proved by counting the subscribers of the
 * counter's change event before and after, not by playing through the event. Further tests cover
 * the starting point of progress, the gold filter, plurals, the shipped quests and the English
 * goal texts.
 */
#include "quests/quest_types.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "quests/quest_fixture.h"

namespace fernwake::quests {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalType;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::QuestProgressOriginType;

// Balance text for one habitat whose key doubles as its string reference, species reference and
// prefab identifier. `animal` ties the building to a species, which is how a quest record that
// names an animal and no building can still lead to this habitat.
std::string TypesHabitat(const std::string& key, const std::string& animal) {
  const std::string k = key + ".";
  return k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
         "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k + "stringReference = " + key +
         "\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" + k + "animalType = " + animal + "\n" +
         k + "needsType = FoodVegetables\n" + k + "habitatFenceType = Land\n" + k + "speciesStringReference = " +
         key + "\n" + k + "animalPrefabIdentifier = " + key + "\n";
}

// The subscribers of the counter a row should follow.
using Watchers = size_t (*)(economy::GameStats&, economy::GameState&);
// The lambda has no captures, so it converts to the plain function pointer Watchers. `expr` is
// evaluated anew at each call against `s` or `g`, and the result is the number of subscribers, not
// the counter's value. The void casts keep an expression that uses just one of the two from
// raising an unused parameter warning.
#define WATCH(expr) \
  [](economy::GameStats& s, economy::GameState& g) -> size_t { (void)s; (void)g; return (expr).ValueChangedEvent.Count(); }
#define COUNTER(key) WATCH(s.Buildings().GetCounter(key))

// Exactly one of `statistic` and `error` is set in a row. The main test branches on `statistic`
// alone, so a row with both null would build a std::string from a null pointer. A type may have
// several rows where its details change the counter: UpgradeFacilities with level 2 follows the
// count for that level, with level 0 the general NumberOfUpgrades.
struct TypeCase {
  // The name as it stands in balance text. A bare number such as 19 goes through the parser too,
  // and its row expects the number back in the logged message.
  const char* type;
  // Detail lines under "q.".
  const char* details;
  // The counter it follows, or none with the logged error.
  Watchers statistic;
  // The whole message where it starts with "Unkown", otherwise the part before the record's
  // identifier, which the test appends. It is compared letter by letter with the log, so its
  // spelling has to stay in step with the code that logs it.
  const char* error;
};

// clang-format off
const TypeCase kTypeCases[] = {
  {"BuildHabitat", "", COUNTER("NumberOfHabitatBuildingsBuilt"), nullptr},
  {"BuildFacility", "", COUNTER("NumberOfFacilityBuildingsBuilt"), nullptr},
  {"BuildDecoration", "", COUNTER("NumberOfDecorationBuildingsBuilt"), nullptr},
  {"BuildingConstruct", "", WATCH(s.Buildings().NumberOfBuildingsBuilt()), nullptr},
  {"GoldBuildingsBuild", "", WATCH(s.Buildings().TotalNumberOfRareBuildingsBuilt()), nullptr},
  {"BuildRareDecoration", "", COUNTER("NumberOfRareDecorationBuildingsBuilt"), nullptr},
  {"BuildRareFacility", "", COUNTER("NumberOfRareFacilityBuildingsBuilt"), nullptr},
  {"BuildSpecificBuilding", "questBuildingProperties.buildingName = bench", WATCH(s.Buildings().GetBuildingCountProperty("bench")), nullptr},
  {"BuildSpecificBuilding", "questBuildingProperties.buildingName = nothingOfThatName", nullptr, "Cannot determine building for quest: "},
  {"BuildDecorationOfType", "questBuildingProperties.decorationType = Bench", WATCH(s.Buildings().GetBuildingCountPerDecorationTypeProperty(foundation::DecorationType::Bench)), nullptr},
  {"HaveTotalDecorationsOfType", "questBuildingProperties.buildingName = bench", nullptr, "Cannot determine decoration type for quest: "},
  {"BuyExpansions", "", WATCH(s.Islands().NumberOfExpansionsPurchased()), nullptr},
  {"UpgradeFacilities", "questBuildingProperties.upgradeLevel = 2", WATCH(s.Buildings().GetBuildingTypeCountPerUpgradeLevel(BuildingType::Commercial, 2)), nullptr},
  {"UpgradeFacilities", "questBuildingProperties.upgradeLevel = 0", COUNTER("NumberOfUpgrades"), nullptr},
  {"UpgradeFacilityMaximum", "", COUNTER("NumberOfMaxLevelFacilityUpgrades"), nullptr},
  {"BuildingUpgrade", "", COUNTER("NumberOfUpgrades"), nullptr},
  {"UpgradeSpecificBuilding", "questBuildingProperties.buildingName = bench\nq.questBuildingProperties.upgradeLevel = 3", WATCH(s.Buildings().GetSpecificBuildingCountPerUpgradeLevel("bench", 3)), nullptr},
  {"UpgradeSpecificBuilding", "questBuildingProperties.buildingName = bench", WATCH(s.Buildings().GetUpgradeCountPerBuilding("bench")), nullptr},
  {"UpgradeSpecificBuilding", "questAnimalProperties.animalType = Triceratops", nullptr, "Cannot determine building for quest: "},
  {"MoveSpecificBuilding", "questBuildingProperties.buildingName = bench", WATCH(s.Buildings().GetMoveCountPerBuilding("bench")), nullptr},
  {"ConnectRoadToSpecificBuilding", "questAnimalProperties.animalType = Triceratops", WATCH(s.Buildings().GetBuildingConnectedToRoadCountProperty("trikeHabitat")), nullptr},
  {"ProvideEmployeesToSpecificBuilding", "", nullptr, "Cannot determine building for quest: "},
  {"Speedup", "", WATCH(s.CurrenciesSpent().SpeedupsExecuted()), nullptr},
  {"CollectProfit", "", COUNTER("NumberOfTimesCashProfitCollected"), nullptr},
  {"CollectAppeal", "", COUNTER("NumberOfTimesAppealCollected"), nullptr},
  {"CollectMeat", "", COUNTER("NumberOfTimesMeatCollected"), nullptr},
  {"CollectFish", "", COUNTER("NumberOfTimesFishCollected"), nullptr},
  {"CollectVegetables", "", COUNTER("NumberOfTimesVegetablesCollected"), nullptr},
  {"CollectEntranceProfit", "", COUNTER("NumberOfTimesEntranceMaxProfitCollected"), nullptr},
  {"CollectTotalCurrency", "questCurrencyProperties.currencyType = Gold", WATCH(s.CurrenciesEarned().TotalCurrenciesEarned()), nullptr},
  {"CollectTotalCurrency", "", nullptr, "Cannot determine currency for quest: "},
  {"CollectProfitFromSpecificBuilding", "questCurrencyProperties.currencyType = Cash\nq.questBuildingProperties.buildingName = bench", WATCH(s.CurrenciesEarned().GetTimesCurrenciesEarned("bench", CurrencyType::Cash)), nullptr},
  {"CollectProfitFromSpecificBuilding", "questCurrencyProperties.currencyType = Cash", nullptr, "Cannot determine currency & building for quest: "},
  {"CollectProfitFromSpecificBuildingType", "questCurrencyProperties.currencyType = Cash\nq.questBuildingProperties.buildingType = Commercial", WATCH(s.CurrenciesEarned().GetTimesCurrenciesEarned(BuildingType::Commercial, CurrencyType::Cash)), nullptr},
  {"CollectTotalProfitFromSpecificBuildingType", "questCurrencyProperties.currencyType = Cash\nq.questBuildingProperties.buildingType = Commercial", WATCH(s.CurrenciesEarned().GetTotalCurrenciesEarned(BuildingType::Commercial)), nullptr},
  {"CollectTotalProfitFromSpecificBuildingType", "questBuildingProperties.buildingType = Commercial", nullptr, "Cannot determine currency & building for quest: "},
  {"SpendGold", "", WATCH(s.CurrenciesSpent().TotalCurrenciesSpent()), nullptr},
  {"SpendTotalCurrency", "questCurrencyProperties.currencyType = PurpleGem", WATCH(s.CurrenciesSpent().TotalCurrenciesSpent()), nullptr},
  {"ReachAppealLevel", "", WATCH(g.ZooLevelTracker()), nullptr},
  {"AddFamilyMember", "questAnimalProperties.animalGender = Female", WATCH(s.Buildings().GetSpecificFamilyMemberCountProperty(std::nullopt, std::nullopt, AnimalGender::Female)), nullptr},
  {"AddFamilyMember", "", COUNTER("NumberOfTimesFamilyMemberAdded"), nullptr},
  {"AddSpecificFamilyMember", "questAnimalProperties.animalType = Triceratops\nq.questAnimalProperties.animalAge = Adult", WATCH(s.Buildings().GetSpecificFamilyMemberCountProperty(AnimalType::Triceratops, AnimalAge::Adult)), nullptr},
  {"AddSpecificFamilyMember", "questAnimalProperties.animalType = Triceratops", WATCH(s.Buildings().GetSpecificFamilyMemberCountProperty(AnimalType::Triceratops)), nullptr},
  {"AddSpecificFamilyMember", "questAnimalProperties.animalType = Baryonyx", nullptr, "Cannot determine animal for quest: "},
  {"FeedAnimals", "", COUNTER("NumberOfTimesAnimalsFed"), nullptr},
  {"FeedSpecificAnimal", "questAnimalProperties.animalType = Triceratops", WATCH(s.Buildings().GetAnimalFeedCountProperty(AnimalType::Triceratops)), nullptr},
  {"FeedSpecificAnimal", "", nullptr, "Cannot determine animal for quest: "},
  {"BuyHabitatToy", "", COUNTER("NumberOfTimesHabitatToyAdded"), nullptr},
  {"BuyHabitatDecoration", "", COUNTER("NumberOfTimesHabitatDecorationAdded"), nullptr},
  {"AddHabitatObjectToSpecificHabitat", "questBuildingProperties.habitatObjectType = Toy\nq.questAnimalProperties.animalType = Triceratops", WATCH(s.Buildings().GetBuildingHabitatObjectCountProperty("trikeHabitat", foundation::HabitatObjectType::Toy)), nullptr},
  {"HaveTotalHabitatsWithAllItems", "", COUNTER("HabitatCountWithAllItems"), nullptr},
  {"HaveTotalHabitatsWithAllFamilyMembers", "", COUNTER("HabitatCountWithAllFamilyMembers"), nullptr},
  {"BreedFamilyMember", "", COUNTER("NumberOfTimesBreedingSuccessful"), nullptr},
  {"BreedSpecificFamilyMember", "questAnimalProperties.animalType = Triceratops\nq.questAnimalProperties.animalGender = Male", WATCH(s.Buildings().GetSpecificFamilyMemberBreedCountProperty(AnimalType::Triceratops, std::nullopt, AnimalGender::Male)), nullptr},
  {"BreedSpecificFamilyMember", "questAnimalProperties.animalType = Triceratops", WATCH(s.Buildings().GetSpecificFamilyMemberBreedCountProperty(AnimalType::Triceratops)), nullptr},
  {"BreedSpecificFamilyMemberGender", "questAnimalProperties.animalGender = Female", WATCH(s.Buildings().GetSpecificFamilyMemberBreedCountProperty(std::nullopt, AnimalAge::Baby, AnimalGender::Female)), nullptr},
  {"BreedSpecificFamilyMemberGender", "questAnimalProperties.animalAge = Baby", nullptr, "Cannot determine animal gender for quest: "},
  {"IncreaseBreedingChance", "", COUNTER("NumberOfTimesBreedingChanceIncreased"), nullptr},
  {"EmptyTrashcan", "", COUNTER("NumberOfTimesTrashCanEmptied"), nullptr},
  {"WaterFlowers", "", COUNTER("NumberOfTimesSpecialDecorationsRestored"), nullptr},
  {"ReplenishPower", "", COUNTER("NumberOfTimesPowerReplenished"), nullptr},
  {"GuideVisitors", "", COUNTER("NumberOfVisitorsGuided"), nullptr},
  {"PlayInGiftShop", "", COUNTER("NumberOfTimesPlayedInGiftShop"), nullptr},
  {"PlayDaysStreak", "", WATCH(s.DaysPlayedStreak()), nullptr},
  {"PlayMinutes", "", WATCH(g.TotalMinutesPlayed()), nullptr},
  {"PlaySessions", "", WATCH(s.NumberOfTimesPlayed()), nullptr},
  {"PlayFiveMinuteSessions", "", WATCH(g.TotalFiveMinuteSessions()), nullptr},
  {"AllDailyQuests", "", WATCH(s.Quests().DailyQuestsCompletedToday()), nullptr},
  {"CollectCommonCards", "", WATCH(s.CurrenciesEarned().NumberOfCommonCardsEarned()), nullptr},
  {"CollectRareCards", "", WATCH(s.CurrenciesEarned().NumberOfRareCardsEarned()), nullptr},
  {"OpenFreePack", "", WATCH(s.CardPacks().NumberOfFreeCardPacksOpened()), nullptr},
  {"SellCommonCards", "", WATCH(s.Cards().NumberOfCommonCardsSold()), nullptr},
  {"SellRareCards", "", WATCH(s.Cards().NumberOfRareCardsSold()), nullptr},
  {"NumPaths", "", nullptr, "Unkown quest type: NumPaths"},
  {"LegendaryCardToCardDust", "", nullptr, "Unkown quest type: LegendaryCardToCardDust"},
  {"Unknown", "", nullptr, "Unkown quest type: Unknown"},
  {"19", "", nullptr, "Unkown quest type: 19"},
};
// clang-format on

class QuestTypesTest : public testing::QuestTest {
 protected:
  // Puts "q." before the first detail line alone. A row with two details carries "\nq." before the
  // second one itself, as the CollectProfitFromSpecificBuilding row with Cash and bench does.
  // Empty details add no line, which leaves a record of type, target and reward.
  const app::DailyQuestProperties& TypeRecord(const std::string& type, const std::string& details) {
    std::string text = "q.questType = " + type + "\nq.randomTargets = [1]\nq.randomRewards = [Cash,2]\n";
    if (!details.empty()) text += "q." + details + "\n";
    // `node` points into the parsed tree, so the tree goes into the fixture's vector first. Trees
    // and records are held there by unique_ptr, so references returned for earlier rows stay good
    // when the vectors grow.
    trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(text));
    const app::IPropertyDictionary* node = nullptr;
    trees.back()->TryGetPropertyDictionary("q", node);
    // Buildings are looked up in this class's own `balance`, not in the fixture's `properties`,
    // because `balance` is where trikeHabitat is defined.
    dailyRecords.push_back(std::make_unique<app::DailyQuestProperties>(*node, balance.BuildingPropertiesList()));
    return *dailyRecords.back();
  }

  // One decoration and one habitat are enough for the rows that find a building. The habitat's
  // animal is Triceratops, so ConnectRoadToSpecificBuilding reaches trikeHabitat from the animal,
  // while UpgradeSpecificBuilding with the same animal is expected to log a missing building.
  // Baryonyx has no habitat here, and its row expects the missing animal error.
  app::Properties balance{app::PropertiesFileParser::ParsePropertyFileFormat(
                              fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
                              "bench.decorationType = Bench\n" + TypesHabitat("trikeHabitat", "Triceratops")),
                          "test"};
  // Built over the statistics and game state of the base classes, which exist before this member
  // and outlive it.
  QuestTypes types{stats, *gameState};
};

// A row with a counter must gain one subscriber and lose it again on Release. A row without one
// must return null and log a single error. The storage, description and progressor are new for
// each row, so nothing a quest saved carries over to the next.
TEST_F(QuestTypesTest, EveryTypeFollowsItsCounterOrLogsWhatIsMissing) {
  size_t withStatistic = 0;
  for (const TypeCase& c : kTypeCases) {
    const app::DailyQuestProperties& record = TypeRecord(c.type, c.details);
    const std::string label = std::string(c.type) + " [" + c.details + "]";
    // Taken as a baseline because the counter may already have subscribers of its own, so the
    // checks below compare with this number and not with 0.
    const size_t before = c.statistic ? c.statistic(stats, *gameState) : 0;
    persistence::StorageDictionary questStorage;
    std::optional<QuestDescription> description;
    // The record is parsed before this point, so whatever parsing may log, for instance over an
    // unknown building name, does not count as an error of GetQuestProgressor.
    logs.Clear();
    std::unique_ptr<QuestProgressor> progressor =
        types.GetQuestProgressor(questStorage, record, QuestProgressOriginType::Current, description);
    // The progressor's storage entry is expected even when no progressor comes back, so this check
    // stands ahead of the branch.
    EXPECT_TRUE(questStorage.Contains("Progressor")) << label;
    if (c.statistic) {
      ASSERT_NE(progressor, nullptr) << label;
      // Exactly one more subscriber: a progressor on some other counter would leave the number at
      // `before`, and a double subscription would make it `before + 2`.
      EXPECT_EQ(c.statistic(stats, *gameState), before + 1) << label;
      ASSERT_TRUE(description.has_value()) << label;
      EXPECT_NE(description->Key(), nullptr) << label;
      EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u) << label;
      // Release is called while the progressor is still alive, so the drop back to `before` is the
      // work of Release and not of the destructor.
      progressor->Release();
      EXPECT_EQ(c.statistic(stats, *gameState), before) << label;
      EXPECT_TRUE(QuestTypes::HasStatistic(record.QuestType())) << label;
      ++withStatistic;
    } else {
      EXPECT_EQ(progressor, nullptr) << label;
      const std::string expected = std::string(c.error).starts_with("Unkown")
                                       ? std::string(c.error)
                                       : std::string(c.error) + record.Identifier();
      // Comparing the whole list, rather than searching it, also fails when a second error is
      // logged.
      EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{expected}) << label;
      // The two kinds of failure differ in the description: an unknown type still gets one,
      // without parameters, while a known type that lacks a detail gets none.
      if (std::string(c.error).starts_with("Unkown")) {
        ASSERT_TRUE(description.has_value()) << label;
        EXPECT_TRUE(description->Parameters().empty());
        // HasStatistic is given the type and not the record, so it cannot tell that a detail is
        // missing. It is left unchecked in the other branch, where types such as
        // UpgradeSpecificBuilding also have rows that do find a counter.
        EXPECT_FALSE(QuestTypes::HasStatistic(record.QuestType())) << label;
      } else {
        EXPECT_FALSE(description.has_value()) << label;
      }
    }
  }
  // A floor on the rows that reached the end of the first branch, so that a table cut down by
  // mistake does not pass with little checked.
  EXPECT_GE(withStatistic, 60u);
}

TEST_F(QuestTypesTest, TheOriginSetsWhereANewQuestStarts) {
  struct Case {
    QuestProgressOriginType origin;
    int64_t progress;
    bool logged;
  };
  economy::BuildingStats& buildings = stats.Buildings();
  // These feedings happen before any quest exists, which is what tells the origins apart: from
  // Zero they count at once, from Current they do not.
  for (int i = 0; i < 40; ++i) buildings.AnimalsFed();
  // Zero has to come first. Each pass feeds once more at its end, so the counter stands at 40, 41
  // and 42 as the passes begin, and a Zero case further down would start at 41 or 42 instead of
  // 40. The value 5 is no known origin and is expected to start like Current, with an error
  // logged.
  for (const Case& c : {Case{QuestProgressOriginType::Zero, 40, false}, Case{QuestProgressOriginType::Current, 0, false},
                        Case{static_cast<QuestProgressOriginType>(5), 0, true}}) {
    persistence::StorageDictionary questStorage;
    std::optional<QuestDescription> description;
    logs.Clear();
    auto progressor = types.GetQuestProgressor(questStorage, TypeRecord("FeedAnimals", ""), c.origin, description);
    ASSERT_NE(progressor, nullptr);
    EXPECT_EQ(progressor->Progress(), c.progress);
    EXPECT_EQ(logs.Contains(host::LogLevel::Error, "Unknown QuestProgressOriginType: 5"), c.logged);
    // The origin sets the start and nothing else: one more feeding moves progress by one, to 41, 1
    // and 1 in the three passes.
    buildings.AnimalsFed();
    EXPECT_EQ(progressor->Progress(), c.progress + 1);
  }
}

// In the table SpendGold and SpendTotalCurrency watch the same total of spent currencies, so the
// subscriber count cannot show that the right currency is picked out. Real spending does.
TEST_F(QuestTypesTest, SpendGoldCountsOnlyGold) {
  // Earned before the progressor is made, and enough to cover the 100 Cash and 7 Gold spent below.
  gameState->EarnCurrencies(app::Currencies{{"Cash", 500}, {"Gold", 50}}, foundation::CurrenciesEarnedReason::UnitTest);
  persistence::StorageDictionary questStorage;
  std::optional<QuestDescription> description;
  auto progressor =
      types.GetQuestProgressor(questStorage, TypeRecord("SpendGold", ""), QuestProgressOriginType::Current, description);
  ASSERT_NE(progressor, nullptr);
  // Had cash been counted, progress would read 100 here and 107 after the gold.
  gameState->SpendCurrencies(app::Currency::CashCurrency(100), foundation::CurrenciesSpentReason::UnitTest);
  EXPECT_EQ(progressor->Progress(), 0);
  gameState->SpendCurrencies(app::Currency::GoldCurrency(7), foundation::CurrenciesSpentReason::UnitTest);
  EXPECT_EQ(progressor->Progress(), 7);
}

// The goal text's plural follows the exact target amount.
TEST_F(QuestTypesTest, GoalTextsChooseTheirPluralByTheTargetAmount) {
  persistence::StorageDictionary questStorage;
  std::optional<QuestDescription> description;
  auto progressor =
      types.GetQuestProgressor(questStorage, TypeRecord("BuildHabitat", ""), QuestProgressOriginType::Current, description);
  ASSERT_TRUE(description.has_value());
  ASSERT_EQ(description->Parameters().size(), 1u);
  // The parameter keeps the word open and picks its form from the amount at each call, so one
  // description serves 1 and 3 alike.
  const QuestLocalization& habitats = description->Parameters()[0];
  // Texts are compared through ToString because the calls return pointers, and two equal texts
  // need not be the same object.
  EXPECT_EQ(habitats.GetLocalizedString(1)->ToString(), foundation::Localization::PluralKey("habitat", 1)->ToString());
  EXPECT_EQ(habitats.GetLocalizedString(3)->ToString(), foundation::Localization::PluralKey("habitat", 3)->ToString());
  // The amount has to reach the parameter through the whole sentence: Translate(3) must equal
  // x_in_park filled with the plural of habitat.
  EXPECT_EQ(description->Translate(3)->ToString(),
            foundation::Localization::Format(foundation::Localization::Key("x_in_park"),
                                             {foundation::Localization::PluralKey("habitat", 3)})
                ->ToString());

  // A currency is named in the singular for exactly 1, in the plural otherwise (0 included).
  const QuestLocalization tokens(CurrencyType::BasicToken);
  using foundation::EnumExtensions::ToLocalization;
  EXPECT_EQ(tokens.GetLocalizedString(1)->ToString(), ToLocalization(CurrencyType::BasicToken, false)->ToString());
  EXPECT_EQ(tokens.GetLocalizedString(0)->ToString(), ToLocalization(CurrencyType::BasicToken, true)->ToString());
  // A parameter built without a word stands for the amount itself, so 12 reads as the number.
  EXPECT_EQ(QuestLocalization().GetLocalizedString(12)->ToString(), foundation::Localization::Integer(int64_t{12})->ToString());
}

// Every quest the shipped balance offers follows a counter: its type has a row and its record the
// details the row needs.
TEST_F(QuestTypesTest, EveryShippedQuestFollowsACounter) {
  // Default Providers select the shipped balance instead of a test text. `all` holds pointers to
  // its records, so this object has to live until the loop is done.
  const app::Properties shipped(app::PropertiesFileParser::Providers{});
  const app::QuestsManagerProperties& records = shipped.QuestsManagerProperties();
  // The target for completing all daily quests is a single record with its own accessor, so it
  // seeds the list before the two loops add the others.
  std::vector<const app::QuestProperties*> all{&records.DailyQuestsManagerProperties().AllDailyQuestsQuestTargetProperties()};
  for (const auto& quest : records.DailyQuestsManagerProperties().AllDailyQuestProperties()) all.push_back(&quest);
  for (const auto& quest : records.OngoingQuestsManagerProperties().AllOngoingQuestProperties()) all.push_back(&quest);
  for (const app::QuestProperties* record : all) {
    persistence::StorageDictionary questStorage;
    std::optional<QuestDescription> description;
    logs.Clear();
    auto progressor = types.GetQuestProgressor(questStorage, *record, QuestProgressOriginType::Zero, description);
    // EXPECT instead of ASSERT lets the loop go on, so one run names each record that fails.
    EXPECT_NE(progressor, nullptr) << record->Identifier();
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u) << record->Identifier();
  }
}

// Every goal text reads in the shipped English for one and for more, with no key left bare.
TEST_F(QuestTypesTest, EveryGoalTextHasItsEnglishWords) {
  // The English texts come from the source tree and are handed over as a resource override, next
  // to a culture table that lists English alone.
  std::ifstream in(std::filesystem::path(FERNWAKE_SOURCE_DIR) / "data/Localization/English");
  std::stringstream english;
  english << in.rdbuf();
  host::Resources::ClearOverridesForTesting();
  foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
  host::Resources::SetOverrideForTesting("Localization/Cultures",
                                         foundation::testing::CultureXml({{"English", "en-US", "Localization/English"}}));
  host::Resources::SetOverrideForTesting("Localization/English", english.str());
  // Reset after the languages and overrides are in place, so that texts are looked up from them
  // and not from anything loaded earlier.
  foundation::Localization::ResetForTesting();
  for (const TypeCase& c : kTypeCases) {
    if (!c.statistic) continue;
    persistence::StorageDictionary questStorage;
    std::optional<QuestDescription> description;
    auto progressor = types.GetQuestProgressor(questStorage, TypeRecord(c.type, c.details),
                                               QuestProgressOriginType::Current, description);
    ASSERT_TRUE(description.has_value()) << c.type;
    // Cleared once the progressor exists, so the loop below sees just what the two translations
    // log.
    logs.Clear();
    // The first Translate puts the amount in, the second turns the result into words. 1 and 3
    // bring out the English singular and plural.
    const std::string one = description->Translate(1)->Translate();
    const std::string more = description->Translate(3)->Translate();
    // The test's own buildings have no texts of their names; the goal texts' words must.
    for (const std::string& error : logs.Texts(host::LogLevel::Error)) {
      if (error.find("bench") == std::string::npos && error.find("trikeHabitat") == std::string::npos)
        ADD_FAILURE() << c.type << ": " << error;
    }
    // A brace left in the finished text would be a placeholder that no parameter filled.
    EXPECT_EQ(one.find('{'), std::string::npos) << c.type << ": " << one;
    EXPECT_EQ(more.find('{'), std::string::npos) << c.type << ": " << more;
  }
  // Languages and overrides are static state that outlasts the test object; left in place, they
  // would change the texts that later tests read.
  foundation::Localization::ResetForTesting();
  host::Resources::ClearOverridesForTesting();
  foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
}

}  // namespace
}  // namespace fernwake::quests
