/*
 * Writes the property text of several test habitats, parses it together with the shipped records,
 * and builds the economy, popups, helicopter pool and tutorial link around the result. The text
 * functions run while the fixture's members are being constructed, and later members take
 * references to earlier ones, so the declaration order at the end of the class matters. A test
 * then moves time with Advance, hands out currency through the game state, and reads the outcome
 * from balances, logged steps or the popup queue.
 */
#pragma once
// The habitat tests' ground: a headless host over a hand-moved trusted clock (the game clocks
// follow it), the real popup queue, statistics, game state and helicopter pool over the shipped
// balance with a test habitat added, and a tutorial manager whose running tutorial a test sets.

#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "habitats/helicopter_occupied_popup_request.h"
#include "host/storage/resources.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "support/tutorial_managers.h"

namespace fernwake::habitats::testing {

// A habitat of Triceratops with the empty level and four family members: two adults open at level
// 1, a son at level 3 and a daughter at level 5. Unlock times 600, 1200, 1800 and 2400 s. A smaller
// habitat keeps the first level records only (and no objects).
inline std::string TestHabitatText(const std::string& key = "testHabitat", size_t levelCount = 5) {
  // The key is put in front of each line the habitat owns, so several habitats can share one
  // parsed text as long as their keys differ.
  const std::string k = key + ".";
  std::string text = k + "type = habitat\n" + k + "blocksX = 4\n" + k + "blocksY = 4\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 300\n" + k + "demolishDurationSeconds = 120\n" + k +
                     "stringReference = test_habitat\n" + k + "buildingRarity = Common\n" + k +
                     "availability = Shop\n" + k + "animalType = Triceratops\n" + k + "needsType = FoodVegetables\n" +
                     k + "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = triceratops_prefab\n" +
                     k + "constructionCost = Cash,800\n" + k + "constructionReward = XP,20\n" + k +
                     "constructionInstantGold = 12\n" + k + "unlocks = [1]\n";
  struct Level {
    const char* name;
    const char* age;
    const char* gender;
    int unlockLevel;
    int cards;
    int seconds;
  } levels[] = {{"empty", "Adult", "Male", 1, 1, 0},
                {"father", "Adult", "Male", 1, 1, 600},
                {"mother", "Adult", "Female", 1, 2, 1200},
                {"son", "Baby", "Male", 3, 3, 1800},
                {"daughter", "Baby", "Female", 5, 4, 2400}};
  // Levels are taken from the top of the table: 2 gives the empty level and the father, 3 adds the
  // mother. A count above the table's size stops at its end.
  for (size_t i = 0; i < levelCount && i < std::size(levels); ++i) {
    const Level& l = levels[i];
    const std::string b = k + l.name + ".";
    text += b + "type = habitatLevel\n" + b + "animalAge = " + l.age + "\n" + b + "animalGender = " + l.gender + "\n" +
            b + "foodNeedsAmount = 2\n" + b + "unlockLevel = " + std::to_string(l.unlockLevel) + "\n" + b +
            "cardCost = TriceratopsCard," + std::to_string(l.cards) + "\n" + b + "instantUnlockCost = Gold,5\n" + b +
            "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = " + std::to_string(l.seconds) + "\n" + b +
            "unlockReward = XP," + std::to_string(10 * l.cards) + "\n" + b + "profitMaxStacks = 3\n" + b +
            "profitIntervalSeconds = 120\n" + b + "profitPerStack = [Appeal,5]\n";
  }
  // Two rows, bush and freeBush, share the catalogue key fernBush and differ only in name and in
  // being unlocked from the start. The animal row refers to the record written at the end of this
  // function, while vanishedObject gets no record in this text.
  struct Object {
    const char* name;
    const char* objectKey;
    bool unlockedByDefault;
  } objects[] = {{"bush", "fernBush", false},      {"freeBush", "fernBush", true},  {"nest", "sleepingNest", false},
                 {"toy", "chewToy", false},        {"tray", "feedingTrough", false}, {"gone", "vanishedObject", false},
                 {"animal", "animalObject", false}};
  // A smaller habitat leaves before the objects and also before the animalObject record. That
  // shared record is therefore written once in the fixture's text, by the one habitat that asks
  // for all five levels.
  if (levelCount < std::size(levels)) return text;
  for (const Object& o : objects) {
    const std::string b = k + o.name + ".";
    text += b + "type = habitatBuildingObject\n" + b + "objectKey = " + o.objectKey + "\n" + b +
            "unlockedByDefault = " + (o.unlockedByDefault ? "true" : "false") + "\n" + b + "cost = Cash,500\n" + b +
            "appeal = 5\n" + b + "unlockDurationSeconds = 300\n" + b + "unlockReward = XP,10\n" + b +
            "instantUnlockCost = Gold,3\n";
  }
  // A catalogue record whose type has no object.
  text += "animalObject.type = habitatObject\nanimalObject.areaTheme = Neutral\nanimalObject.spriteIdentifier = a\n"
          "animalObject.objectType = Animal\n";
  return text;
}

// A habitat of Triceratops whose objects are all distinct: two decorations, a hut, a toy and the
// tray (appeal 1, 2, 4, 8 and 16, so every sum tells which counted). Food needs by level: empty 0,
// father 8, mother 12, son 0, daughter 20. Also a second decoration record, "rockPile".
inline std::string ObjectsHabitatText() {
  // Four levels and not five, because the full count would bring in the standard objects as well.
  // The daughter is added by hand further down for that reason.
  std::string text = TestHabitatText("objectsHabitat", 4);
  const std::string k = "objectsHabitat.";
  // Matched by position with the names in the next array, so both must keep the same length and
  // order.
  const int needs[] = {0, 8, 12, 0};
  const char* levels[] = {"empty", "father", "mother", "son"};
  for (size_t i = 0; i < std::size(levels); ++i) {
    const std::string line = k + levels[i] + ".foodNeedsAmount = ";
    // Swaps the need of 2 that TestHabitatText wrote, together with its line end: for the father,
    // "foodNeedsAmount = 2" becomes "foodNeedsAmount = 8". If the default there is changed, find
    // returns npos and replace throws std::out_of_range, so the two must be changed together.
    text.replace(text.find(line + "2\n"), line.size() + 2, line + std::to_string(needs[i]) + "\n");
  }
  // Same values as the daughter's row in TestHabitatText, 4 cards with XP 40 and 2400 s, except
  // for the need of 20.
  text += k + "daughter.type = habitatLevel\n" + k + "daughter.animalAge = Baby\n" + k +
          "daughter.animalGender = Female\n" + k + "daughter.foodNeedsAmount = 20\n" + k +
          "daughter.unlockLevel = 5\n" + k + "daughter.cardCost = TriceratopsCard,4\n" + k +
          "daughter.instantUnlockCost = Gold,5\n" + k + "daughter.timedUnlockCost = Cash,200\n" + k +
          "daughter.unlockDurationSeconds = 2400\n" + k + "daughter.unlockReward = XP,40\n" + k +
          "daughter.profitMaxStacks = 3\n" + k + "daughter.profitIntervalSeconds = 120\n" + k +
          "daughter.profitPerStack = [Appeal,5]\n";
  // Appeals are powers of two, so a total of 5 can only be the bush and the nest. The prices
  // differ on purpose of use too: Cash, a far larger Cash sum, Gold, and a tray that costs
  // nothing.
  struct Object {
    const char* name;
    const char* objectKey;
    const char* cost;
    int appeal;
  } objects[] = {{"bush", "fernBush", "Cash,500", 1},
                 {"rocks", "rockPile", "Cash,50000", 2},
                 {"nest", "sleepingNest", "Cash,500", 4},
                 {"toy", "chewToy", "Gold,3", 8},
                 {"tray", "feedingTrough", "Cash,0", 16}};
  for (const Object& o : objects) {
    const std::string b = k + o.name + ".";
    text += b + "type = habitatBuildingObject\n" + b + "objectKey = " + o.objectKey + "\n" + b +
            "unlockedByDefault = false\n" + b + "cost = " + o.cost + "\n" + b + "appeal = " +
            std::to_string(o.appeal) + "\n" + b + "unlockDurationSeconds = 300\n" + b + "unlockReward = XP,10\n" + b +
            "instantUnlockCost = Gold,3\n";
  }
  text += "rockPile.type = habitatObject\nrockPile.areaTheme = Neutral\nrockPile.spriteIdentifier = rocks\n"
          "rockPile.objectType = Decoration\n";
  return text;
}

class HabitatTest : public ::testing::Test {
 protected:
  // The body runs after all members exist, so the manager can be linked here. The destructor's
  // body runs before any member is destroyed, which cuts the link while both sides are still
  // alive.
  HabitatTest() { tutorialIntermediary.SetTutorialManager(&tutorials); }
  ~HabitatTest() override { tutorialIntermediary.SetTutorialManager(nullptr); }

  // The reasons of the logged spends, "<currency> <reason>" each.
  std::vector<std::string> SpendSteps() const {
    std::vector<std::string> out;
    // No active sequence gives an empty list, the same result as a sequence without steps.
    if (!steps.ActiveSequence()) return out;
    for (const auto& step : steps.ActiveSequence()->Steps()) {
      // The text is the event's name followed by its parameter values in stored order, without
      // their names. Steps of the active sequence are not filtered, so a test sees whatever was
      // logged there.
      std::string text = step.EventName();
      for (const auto& p : step.Parameters()) text += " " + p.ParameterValueString();
      out.push_back(text);
    }
    return out;
  }
  const app::HabitatBuildingProperties& Habitat(const std::string& key = "testHabitat") const {
    // The cast gives null both for a key without a record and for a building that is no habitat,
    // so one check covers both and throws with the key in the message.
    const auto* habitat =
        dynamic_cast<const app::HabitatBuildingProperties*>(properties.BuildingPropertiesList().GetBuildingProperties(key));
    if (!habitat) throw std::runtime_error("no habitat " + key);
    return *habitat;
  }
  // Returns the first match and throws when there is none, so a caller never has to check for a
  // missing species. Card below works the same way by key.
  const app::AnimalProperties& Species(foundation::AnimalType type) const {
    for (const auto& species : properties.AllAnimalProperties())
      if (species.AnimalType() == type) return species;
    throw std::runtime_error("no species");
  }
  const app::CardProperties& Card(const std::string& key = "TriceratopsCard") const {
    for (const auto& card : properties.AllCardProperties())
      if (card.BaseKey() == key) return card;
    throw std::runtime_error("no card " + key);
  }
  // Moves the clock; this method does not step the routine runner itself.
  void Advance(double seconds) { clock.Advance(seconds); }
  // Cards are an ordinary currency in the game state, under the name the levels' cardCost uses.
  // GiveCards(3) covers the son's price exactly.
  void GiveCards(int64_t count) {
    gameState.EarnCurrencies(app::Currency("TriceratopsCard", count), foundation::CurrenciesEarnedReason::UnitTest);
  }
  void Give(const app::Currency& currency) {
    gameState.EarnCurrencies(currency, foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t BalanceOf(const std::string& name) const { return gameState.Balance().GetValue(name); }
  // The helicopter-occupied question waiting or showing, none when there is none.
  const HelicopterOccupiedPopupRequest* OccupiedRequest() const { return OccupiedRequest(popups); }
  // Takes the queue as an argument so that a test with a popup manager of its own can ask the same
  // question.
  static const HelicopterOccupiedPopupRequest* OccupiedRequest(const app::PopupManager& queue) {
    const HelicopterOccupiedPopupRequest* found = nullptr;
    // The predicate is used to get hold of the request: it notes the address and returns true to
    // accept it. The result points at the request itself and not at a copy, so it must not be used
    // once the queue has let that request go.
    queue.IsPopupRequested<HelicopterOccupiedPopupRequest>([&](const HelicopterOccupiedPopupRequest& request) {
      found = &request;
      return true;
    });
    return found;
  }
  // Takes the one helicopter for a job of someone else.
  void OccupyHelicopter() { helicopters.TrackDelivery("someone-else", timing.GameTime() + 100000); }
  // Ends every job of the pool.
  void FreeHelicopter() {
    // The ids are copied first, because finishing a job may change the collection that Jobs
    // returns while it is being walked.
    std::vector<std::string> ids;
    for (const auto& [id, job] : helicopters.Jobs()) ids.push_back(id);
    for (const auto& id : ids) helicopters.FinishTracking(id);
  }

  // Members are built from here downwards and destroyed in reverse. The host comes first, ahead of
  // the resource loading in the properties below.
  host::HeadlessHost fx{0.05f};
  host::LogCapture logs;
  // A fixed start in UTC, so times computed in a test do not depend on the day or the zone it runs
  // in.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Puts the manual clock in place before the runner, timing and game state are built, and ends
  // before the clock itself is destroyed.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  // Four test habitats join the shipped records: the full one, one with the father only, one with
  // both adults, and the one with distinct objects. The added line break keeps the first habitat's
  // line apart from the end of the shipped text.
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(
                                 *host::Resources::LoadText("fern.objects.properties") + "\n" + TestHabitatText() +
                                 TestHabitatText("singleHabitat", 2) + TestHabitatText("adultsHabitat", 3) +
                                 ObjectsHabitatText()),
                             "Resources"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{50, 3},
                                      runner, "FRIEND-1"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  // Needs the properties, popups, runner, steps and stats above, so it has to stay below them.
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                               properties.GameStateProperties(), steps, stats, properties.BalanceCurrencies()};
  buildings::HelicopterManager helicopters{persistence::StorageDictionary{}, timing};
  // Declared before the intermediary that points at it, so it is also destroyed after it.
  fernwake::testing::SettableTutorials tutorials;
  app::TutorialIntermediary tutorialIntermediary{persistence::StorageDictionary{}};
};

}  // namespace fernwake::habitats::testing
