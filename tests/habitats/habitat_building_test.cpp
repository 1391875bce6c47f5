/*
 * Exercises a whole habitat building: feeding, profit stacks, family growth, breeding, object
 * unlocks, saving and release, on a small balance text appended to the park's own. SetUp installs
 * that text before a test asks for the habitat's record. A test then takes its building from Make,
 * which keeps it in the fixture off the island, or from Place, which hands it to the island and
 * finishes construction; the tests that let profit accrue use Place. WithAnimals writes a family
 * the way a save holds it, so a building can start with animals without walking through their
 * unlocks.
 */
#include "habitats/habitat_building.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/park_fixture.h"
#include "support/minimal_balance.h"

namespace fernwake::habitats {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::BuildingObtainSource;
using foundation::GridIndex;
using persistence::StorageDictionary;
using SlotState = HabitatAnimalSlot::State;

// A 2 × 2 Triceratops habitat without a road check. Levels (need, profit per stack): empty (0,
// Appeal 1), father (8, Appeal 5), mother (12, Appeal 10 and XP 5), son (12), daughter (12); three
// stacks of 120 s. Objects: bush 1, nest 3, toy 8 and the tray 0 appeal.
std::string ParkHabitatBalance() {
  const std::string k = "parkHabitat.";
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = park_habitat\n" + k + "buildingRarity = Common\n" + k +
                     "availability = Shop\n" + k + "animalType = Triceratops\n" + k + "needsType = FoodVegetables\n" +
                     k + "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = false\n" + k + "movable = true\n";
  struct Level {
    const char* name;
    const char* age;
    const char* gender;
    int needs;
    const char* profit;
  } levels[] = {{"empty", "Adult", "Male", 0, "[Appeal,1]"},
                {"father", "Adult", "Male", 8, "[Appeal,5]"},
                {"mother", "Adult", "Female", 12, "[Appeal,10,XP,5]"},
                {"son", "Baby", "Male", 12, "[Appeal,10,XP,5]"},
                {"daughter", "Baby", "Female", 12, "[Appeal,10,XP,5]"}};
  // The level's name becomes part of the key, so the father's need is written as
  // parkHabitat.father.foodNeedsAmount = 8. The same name is the slot's BaseKey and the key
  // WithAnimals files a member under, so renaming a level here breaks those lookups.
  for (const Level& l : levels) {
    const std::string b = k + l.name + ".";
    text += b + "type = habitatLevel\n" + b + "animalAge = " + l.age + "\n" + b + "animalGender = " + l.gender + "\n" +
            b + "foodNeedsAmount = " + std::to_string(l.needs) + "\n" + b + "unlockLevel = 1\n" + b +
            "cardCost = triCard,1\n" + b + "instantUnlockCost = Gold,5\n" + b + "timedUnlockCost = Cash,200\n" + b +
            "unlockDurationSeconds = 600\n" + b + "unlockReward = XP,1\n" + b + "profitMaxStacks = 3\n" + b +
            "profitIntervalSeconds = 120\n" + b + "profitPerStack = " + l.profit + "\n";
  }
  struct Object {
    const char* name;
    const char* type;
    int appeal;
  } objects[] = {{"bush", "Decoration", 1}, {"nest", "SleepingHut", 3}, {"toy", "Toy", 8}, {"tray", "FoodTray", 0}};
  // Two records come out of one row, joined by objectKey: parkHabitat.bush carries the price and
  // appeal in this habitat, parkbush the catalogue entry with the object type. Tests look an
  // object up by the second name, as in TryGetHabitatObject("parkbush").
  for (const Object& o : objects) {
    const std::string b = k + o.name + ".";
    const std::string record = std::string("park") + o.name;
    text += b + "type = habitatBuildingObject\n" + b + "objectKey = " + record + "\n" + b +
            "unlockedByDefault = false\n" + b + "cost = Cash,10\n" + b + "appeal = " + std::to_string(o.appeal) +
            "\n" + b + "unlockDurationSeconds = 60\n" + b + "unlockReward = XP,1\n" + b + "instantUnlockCost = Gold,1\n";
    text += record + ".type = habitatObject\n" + record + ".areaTheme = Neutral\n" + record + ".spriteIdentifier = " +
            o.name + "\n" + record + ".objectType = " + o.type + "\n";
  }
  return text + fernwake::testing::SpeciesRecordText("tri", "Triceratops", "Common") +
         fernwake::testing::CardRecordText("tri", "Triceratops");
}

// Notes the actions a building's event-reward module asks about; spawns nothing.
class RecordingSpawner final : public buildings::IActionBasedEventRewardSpawner {
 public:
  std::unique_ptr<buildings::IActionBasedEventReward> TrySpawnReward(foundation::ActionType action) override {
    actions.push_back(action);
    return nullptr;
  }
  // Kept in the order of the requests and with repeats, so a test can compare the full sequence
  // and not just whether an action occurred.
  std::vector<foundation::ActionType> actions;
};

class HabitatBuildingTest : public buildings::testing::ParkTest {
 protected:
  void SetUp() override {
    // This has to come first: the pointers below are taken from the properties as they stand after
    // the habitat's records are in.
    UseParkBalance(buildings::testing::ParkBalance() + ParkHabitatBalance());
    dependencies->AllAnimalProperties = &world->parts.properties.AllAnimalProperties();
    dependencies->AllCardProperties = &world->parts.properties.AllCardProperties();
    dependencies->AllHabitatObjectProperties = &world->parts.properties.AllHabitatObjectProperties();
    dependencies->TutorialIntermediary = &tutorialLink;
    dependencies->ActionBasedEventRewardSpawner = &spawner;
  }
  // Empties the fixture's own slot only. A building from Place belongs to the island and is not
  // touched here.
  void DropBuildings() override { held.reset(); }

  const app::HabitatBuildingProperties& Record() const {
    // Casting to a reference means a record of another building type throws std::bad_cast at once
    // instead of giving a test a null to trip over later.
    return dynamic_cast<const app::HabitatBuildingProperties&>(
        *world->parts.properties.BuildingPropertiesList().GetBuildingProperties("parkHabitat"));
  }
  // A node whose named family members have arrived.
  static StorageDictionary WithAnimals(std::initializer_list<const char*> members) {
    // The nesting is node, family module, slot list, member, and each member gets both the
    // unlocked and the bought flag. The dictionaries are filled from the inside out, so each one
    // is complete before its parent takes it.
    StorageDictionary node, family, slots;
    for (const char* member : members) {
      StorageDictionary slot;
      slot.Set(HabitatAnimalSlot::IsUnlockedKey, true);
      slot.Set(HabitatAnimalSlot::IsBoughtKey, true);
      slots.Set(member, slot);
    }
    family.Set(HabitatUpgradeBuildingModule::AnimalSlotsStorageKey, slots);
    node.Set(HabitatUpgradeBuildingModule::StorageKey, family);
    return node;
  }
  // A second call replaces the first building: the new one is created, then the assignment
  // destroys the old one, so a reference from an earlier call must not be used afterwards. The
  // building is initialised but not constructed; a test that needs that does it itself.
  HabitatBuilding& Make(StorageDictionary node = {}) {
    held = HabitatBuilding::Create(std::move(node), Record(), *dependencies, GridIndex(3, 3),
                                   BuildingObtainSource::ShopPurchase);
    EXPECT_TRUE(held);
    held->InitializeState();
    return *held;
  }
  // Made, put on the island (which then owns it) and built.
  HabitatBuilding& Place(StorageDictionary node = {}) {
    std::unique_ptr<island::IslandBuilding> building = HabitatBuilding::Create(
        std::move(node), Record(), *dependencies, GridIndex(3, 3), BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    // Taken while the pointer still holds the building, because PlaceBuilding passes ownership to
    // the island. The downcast holds since HabitatBuilding::Create made the object.
    auto& placed = static_cast<HabitatBuilding&>(*building);
    EXPECT_TRUE(island->PlaceBuilding(building, GridIndex(3, 3), false));
    placed.StartConstructing(true);
    placed.FinishConstruction();
    ClosePopups();
    return placed;
  }
  int64_t Balance(const char* name) const { return world->gameState->Balance().GetValue(name); }
  void Feed(HabitatBuilding& habitat) {
    auto& needs = habitat.HabitatNeedsModule();
    // Feeds the amount RequiredNeeds reports at this moment, so it has to be called again once the
    // family has grown. ASSERT_TRUE leaves only this helper: a refused feeding is reported as a
    // failure, but the calling test carries on.
    ASSERT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, static_cast<int32_t>(needs.RequiredNeeds())));
  }

  app::TutorialIntermediary tutorialLink{StorageDictionary{}};
  RecordingSpawner spawner;
  // Declared after the tutorial link and the spawner, and therefore destroyed before them, since
  // the dependencies its building was made with point at both.
  std::unique_ptr<HabitatBuilding> held;
};

TEST_F(HabitatBuildingTest, EveryStackPaysTheObjectsBonusAtTheCollection) {
  HabitatBuilding& habitat = Place(WithAnimals({"father", "mother"}));
  ASSERT_EQ(habitat.FamilyModule().Level(), 2);
  Feed(habitat);
  Pass(360);
  ASSERT_EQ(habitat.ProfitModule().ProfitStackAmount(), 3);
  // The objects are unlocked after the three stacks have accrued. They still raise all three,
  // because the bonus is added when the profit is collected and not when a stack fills.
  habitat.TryGetHabitatObject("parkbush")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  habitat.TryGetHabitatObject("parknest")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  EXPECT_EQ(habitat.ProfitModule().BonusAppealProfit(), 4);
  app::Currencies paid;
  habitat.ProfitModule().ProfitCollectedEvent.Subscribe([&](const app::Currencies& profit, bool) { paid = profit; });
  const int64_t xp = Balance("XP");
  ASSERT_TRUE(habitat.ProfitModule().TryCollectProfit());
  // The mother's level pays 10 Appeal a stack and the bush and nest add 1 + 3, so three stacks
  // give 3 × 14 = 42. The bonus is Appeal only, which leaves XP at 3 × 5 = 15.
  EXPECT_EQ(paid.GetValue(foundation::CurrencyType::Appeal), 42);
  EXPECT_EQ(paid.GetValue(foundation::CurrencyType::XP), 15);
  EXPECT_EQ(Balance("XP") - xp, 15);
  // The collection empties the needs: nothing more accrues until the next feeding.
  EXPECT_EQ(habitat.HabitatNeedsModule().CurrentNeeds(), 0);
  // As long again as the wait that brought three stacks, so a habitat that was still fed would
  // show them here.
  Pass(360);
  EXPECT_EQ(habitat.ProfitModule().ProfitStackAmount(), 0);
}

TEST_F(HabitatBuildingTest, AHabitatThatGainsAnAnimalStopsEarningUntilFed) {
  HabitatBuilding& habitat = Place(WithAnimals({"father"}));
  Feed(habitat);
  Pass(120);
  EXPECT_EQ(habitat.ProfitModule().ProfitStackAmount(), 1);
  // The mother's card price is in triCard and her instant unlock price in Gold, so both are handed
  // out before her slot is unlocked.
  world->gameState->EarnCurrencies(app::Currencies::Parse("[triCard,5,Gold,50]"),
                                   foundation::CurrenciesEarnedReason::UnitTest);
  HabitatAnimalSlot& mother = *habitat.TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Female);
  mother.UnlockSlot("Mia", nullptr, nullptr, true);
  mother.Deliver();
  mother.Unlock();
  ASSERT_EQ(habitat.AnimalCount(), 2);
  // The father's level was satisfied with 8, the mother's asks for 12, so food that was enough a
  // moment ago no longer is.
  EXPECT_FALSE(habitat.HabitatNeedsModule().IsFulfilled());
  // Five intervals of 120 s pass. The stack earned before the mother came is neither lost nor
  // joined by another.
  Pass(600);
  EXPECT_EQ(habitat.ProfitModule().ProfitStackAmount(), 1) << "hungry for the new need";
  Feed(habitat);
  Pass(120);
  EXPECT_EQ(habitat.ProfitModule().ProfitStackAmount(), 2);
}

TEST_F(HabitatBuildingTest, AnAnimalArrivingAtAFedHabitatCollectsAtTheNewLevel) {
  HabitatBuilding& habitat = Place(WithAnimals({"father"}));
  auto& needs = habitat.HabitatNeedsModule();
  // More than the father's 8 is accepted and kept. It meets the mother's 12 exactly, so her
  // arrival causes no hunger and the stacks can be collected at once.
  ASSERT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 12));
  Pass(240);
  ASSERT_EQ(habitat.ProfitModule().ProfitStackAmount(), 2);
  world->gameState->EarnCurrencies(app::Currencies::Parse("[triCard,5,Gold,50]"),
                                   foundation::CurrenciesEarnedReason::UnitTest);
  app::Currencies paid;
  // Subscribed before the mother arrives, because the collection happens during her arrival; this
  // test makes no call to TryCollectProfit.
  habitat.ProfitModule().ProfitCollectedEvent.Subscribe([&](const app::Currencies& profit, bool) { paid = profit; });
  HabitatAnimalSlot& mother = *habitat.TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Female);
  mother.UnlockSlot("Mia", nullptr, nullptr, true);
  mother.Deliver();
  mother.Unlock();
  // Fed with 12 already: the two stacks pay at the mother's 10 appeal each.
  EXPECT_EQ(paid.GetValue(foundation::CurrencyType::Appeal), 20);
  EXPECT_EQ(habitat.ProfitModule().ProfitStackAmount(), 0);
  EXPECT_EQ(needs.CurrentNeeds(), 0);
}

TEST_F(HabitatBuildingTest, FindsAnimalsByLinkedKey) {
  // No animal has arrived in this habitat, so the lookup has to find a slot whatever its state.
  HabitatBuilding& habitat = Make();
  // The first part of the key is skipped, the second is read as the age and the third as the
  // gender, ignoring case and further parts. "Adult_Male" therefore finds nothing: Adult falls in
  // the skipped place and no gender is left.
  struct Case {
    const char* key;
    const char* expected;  // the slot's base key, or none
  } cases[] = {{"anim_Adult_Female", "mother"}, {"anim_adult_male_extra", "father"}, {"x_Baby_Female", "daughter"},
               {"anim_Adult", nullptr},         {"anim_Old_Male", nullptr},          {"anim_Baby_Neither", nullptr},
               {"", nullptr},                   {"Adult_Male", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HabitatAnimalSlot* slot = habitat.TryGetHabitatAnimal(std::string_view(c.key));
    if (!c.expected) {
      EXPECT_EQ(slot, nullptr);
    } else {
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->BaseKey(), c.expected);
    }
  }
}

TEST_F(HabitatBuildingTest, BreedingNeedsTheParentsAndTheirObject) {
  HabitatBuilding& habitat = Make(WithAnimals({"father", "mother"}));
  auto& son = *habitat.TryGetHabitatAnimal(AnimalAge::Baby, AnimalGender::Male);
  EXPECT_EQ(son.CurrentState(), SlotState::RequiresBreeding);
  EXPECT_FALSE(habitat.CanBreedAnimal(AnimalGender::Male)) << "no decoration yet";
  // The bush is this habitat's only Decoration. Setting its state directly leaves out price, timer
  // and delivery, which do not matter to the breeding rule.
  habitat.TryGetHabitatObject("parkbush")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  EXPECT_TRUE(habitat.CanBreedAnimal(AnimalGender::Male));
  EXPECT_FALSE(habitat.CanBreedAnimal(AnimalGender::Female)) << "the son is not there";
  // A gender outside the two known ones must throw, so that a bad value is not mistaken for
  // "cannot breed yet".
  EXPECT_THROW(habitat.CanBreedAnimal(static_cast<AnimalGender>(2)), std::out_of_range);
}

// A failed feeding neither counts nor spawns; after Release none of the four handlers reacts.
TEST_F(HabitatBuildingTest, OnlySuccessfulFeedingsAndCollectionsReachTheEventRewards) {
  using foundation::ActionType;
  HabitatBuilding& habitat = Place(WithAnimals({"father"}));
  int unlockChanges = 0;
  habitat.UnlockStateChangedEvent.Subscribe([&] { ++unlockChanges; });
  auto& needs = habitat.HabitatNeedsModule();
  // Two ways to be refused: the wrong food in a sufficient amount, then the right food but 5 where
  // the father's level needs 8.
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodMeat, 8));
  EXPECT_FALSE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 5));
  EXPECT_TRUE(spawner.actions.empty());
  EXPECT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 8));
  Pass(120);
  ASSERT_TRUE(habitat.ProfitModule().TryCollectProfit());
  // Comparing the whole list also shows that the two refused feedings left no entry and that the
  // accepted one asked just once.
  EXPECT_EQ(spawner.actions, (std::vector<ActionType>{ActionType::FeedAnimals, ActionType::CollectAppeal}));
  habitat.TryGetHabitatObject("parktoy")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  EXPECT_EQ(unlockChanges, 1);

  // The island still owns the building, so it and its modules stay alive and usable after Release.
  // Feeding succeeds below because the collection emptied the needs; only the building's reaction
  // to it is gone.
  habitat.Release();
  spawner.actions.clear();
  EXPECT_TRUE(needs.TryFeeding(foundation::CurrencyType::FoodVegetables, 8));
  habitat.TryGetHabitatObject("parkbush")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  EXPECT_TRUE(spawner.actions.empty());
  EXPECT_EQ(unlockChanges, 1);
}

TEST_F(HabitatBuildingTest, StaysOutOfTheWarehouseWhileSomethingIsOnItsWay) {
  HabitatBuilding& habitat = Place(WithAnimals({"father"}));
  EXPECT_TRUE(habitat.CanMoveToWarehouse());
  // An object waiting for its delivery blocks the move, and once it is unlocked the move is
  // allowed again, so the answer follows the present state.
  habitat.TryGetHabitatObject("parktoy")->SetCurrentState(HabitatBaseObject::State::ReadyForDelivery);
  EXPECT_TRUE(habitat.IsUnlockingAnything());
  EXPECT_FALSE(habitat.CanMoveToWarehouse());
  habitat.TryGetHabitatObject("parktoy")->SetCurrentState(HabitatBaseObject::State::Unlocked);
  EXPECT_TRUE(habitat.CanMoveToWarehouse());
}

TEST_F(HabitatBuildingTest, FilesItsModulesInOrderAndWritesThemBack) {
  std::vector<std::string> modules;
  for (const auto& [key, value] : *Make().Serialize().InternalDictionary())
    if (value.AsMap() && key != buildings::TARNBuilding::RoadModuleKey) modules.push_back(key);
  // The order is part of the check. Plain values are passed over, as only entries that are maps
  // count as modules, and the road module is left out by name.
  EXPECT_EQ(modules, (std::vector<std::string>{"ActionBasedEventRewardModule", "HabitatUpgradeBuildingModule",
                                               "HabitatObjectsModule", "HabitatNeedsModule", "ProfitModule"}));

  StorageDictionary node = WithAnimals({"father"});
  StorageDictionary former;
  former.Set("Kept", int32_t{3});
  node.Set("FormerModule", former);
  StorageDictionary saved = Make(node).Serialize();
  EXPECT_EQ(saved.GetStorageDict("FormerModule").Get<int32_t>("Kept", 0), 3) << "a child no module reads is kept";
  // The father now comes from the written node, so his flags must have survived both the writing
  // and the reading.
  HabitatBuilding& restored = Make(saved);
  EXPECT_EQ(restored.AnimalCount(), 1);
}

// The tutorial's shortcut brings one stack within a second; the cycles after it take the record's
// 120 s again, also on a habitat read back from a save taken before the short cycle ended.
TEST_F(HabitatBuildingTest, TheTutorialShortcutShortensOnlyTheRunningCycle) {
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "saved and read back within the short cycle" : "kept");
    HabitatBuilding* habitat = &Place(WithAnimals({"father"}));
    Feed(*habitat);
    Pass(10);
    // Called 10 s into a cycle of 120 s. Without it the first stack would be another 110 s away;
    // with it, one second is enough.
    habitat->ProfitModule().FinishTimerForTutorial();
    if (reload) {
      StorageDictionary saved = habitat->Serialize();
      // The old building must be gone before Place runs again, because both use the tile at (3,
      // 3).
      auto gone = island->TakeGridTile(*habitat);
      ASSERT_TRUE(gone);
      gone.reset();
      habitat = &Place(saved);
    }
    Pass(1);
    ASSERT_EQ(habitat->ProfitModule().ProfitStackAmount(), 1) << "the short cycle paid";
    // Only 118 s into the next cycle, so the count must hold at one. The 2 s that follow complete
    // the 120 and bring the second stack.
    Pass(118);
    EXPECT_EQ(habitat->ProfitModule().ProfitStackAmount(), 1) << "the next cycle is the record's, not a second";
    Pass(2);
    EXPECT_EQ(habitat->ProfitModule().ProfitStackAmount(), 2);
    Pass(120);
    EXPECT_EQ(habitat->ProfitModule().ProfitStackAmount(), 3);
    // Frees the tile for the next pass of the loop; the building is destroyed when this pointer
    // goes out of scope.
    auto gone = island->TakeGridTile(*habitat);
  }
}

// Under the sanitizers: released or dropped, no routine of the habitat runs again.
TEST_F(HabitatBuildingTest, AReleasedHabitatLeavesNoRoutine) {
  // Enough for both passes: each takes one card and 200 Cash for the mother and 10 Cash for the
  // toy, 2 cards and 420 Cash together.
  world->gameState->EarnCurrencies(app::Currencies::Parse("[triCard,5,Cash,1000]"),
                                   foundation::CurrenciesEarnedReason::UnitTest);
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "released");
    HabitatBuilding& habitat = Make(WithAnimals({"father"}));
    habitat.StartConstructing(true);
    habitat.FinishConstruction();
    habitat.TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Female)->UnlockSlot("Mia", nullptr, nullptr, false);
    habitat.TryGetHabitatObject("parktoy")->Unlock(nullptr, nullptr, false);
    if (drop) {
      held.reset();
    } else {
      habitat.Release();
    }
    // Longer than the mother's 600 s and the toy's 60 s, so a routine left behind by either unlock
    // would come due in this wait. In the dropped pass the habitat reference is dangling by now
    // and must not be used.
    Pass(700);
  }
  SUCCEED();
}

}  // namespace
}  // namespace fernwake::habitats
