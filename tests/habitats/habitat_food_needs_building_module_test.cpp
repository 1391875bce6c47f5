/*
 * Tests how a habitat takes food, when feeding lets its earning clock run, and what it brings back
 * from a save. A test asks Needs() for a module at a chosen level, feeds it, and reads the outcome
 * from the module, from the recorded events and from the food tray that the module drives. That
 * tray belongs to the fixture's objects module, so modules built one after another in a test act
 * on the same tray and the same feeding counter. The clock tests also put the module on a small
 * island, because being fed is not enough to start it.
 */
#include "habitats/habitat_food_needs_building_module.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "habitats/habitat_fixture.h"
#include "habitats/habitat_objects_building_module.h"
#include "island/base_island.h"
#include "island/grid_fixture.h"

namespace fernwake::habitats {
namespace {

using foundation::CurrencyType;
using persistence::StorageDictionary;
using NeedsTray = HabitatFoodTrayObject::ETrayState;

// The module only notes that it stands on an island.
class NeedsTestIsland final : public island::BaseIsland {
 public:
  // Setup() is static because it is called for the base class, before this object's own members
  // exist. The setup itself is a function-local static, so a reference to it stays valid for the
  // rest of the run.
  NeedsTestIsland() : island::BaseIsland(Setup()) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }

 private:
  static const island::IslandSetup& Setup() {
    static const island::IslandSetup setup = island::testing::PlainSetup(8, 8);
    return setup;
  }
};

// Levels of the objects habitat and their food needs.
constexpr int32_t EmptyLevel = 0, FatherLevel = 1, MotherLevel = 2, SonLevel = 3;
// Needs are totals per level, not amounts per animal: a habitat with father and mother needs 12,
// so the mother adds 4.
constexpr int64_t FatherNeeds = 8, MotherNeeds = 12;

// The modules are locals of the test bodies while the tray, the stats and the recorders are
// fixture members, so a module is destroyed before the things it refers to.
class HabitatFoodNeedsTest : public testing::HabitatTest {
 protected:
  HabitatFoodNeedsTest()
      : objects(StorageDictionary{}, Habitat("objectsHabitat").ObjectPropertiesList(),
                properties.AllHabitatObjectProperties(),
                HabitatObjectServices{gameState, helicopters, runner, timing, properties.GoldCostBucketsProperties(),
                                      popups, tutorialIntermediary}) {}

  // The recorders are subscribed after construction, so anything raised while the module reads its
  // node is not seen. The node defaults to empty, which starts the habitat unfed.
  std::unique_ptr<HabitatFoodNeedsBuildingModule> Needs(int32_t level, StorageDictionary node = {}) {
    auto module = std::make_unique<HabitatFoodNeedsBuildingModule>(
        stats, std::move(node), Habitat("objectsHabitat").LevelPropertiesList(), CurrencyType::FoodVegetables, objects,
        level);
    module->FeedingAttemptEvent.Subscribe(
        [this](FeedingResult result, CurrencyType) { attempts.push_back(result); });
    module->NeedsChangedEvent.Subscribe([this] { ++needsChanges; });
    return module;
  }
  // The at() call throws if the habitat has no tray, where an index would read past the end.
  HabitatFoodTrayObject& TrayObject() { return *objects.GetHabitatObjects<HabitatFoodTrayObject>().at(0); }
  // The counter lives in the fixture's stats and keeps growing across modules, so a test has to
  // compare it with an earlier reading.
  int64_t TimesFed() { return stats.Buildings().GetCounter("NumberOfTimesAnimalsFed").Value(); }

  HabitatObjectsBuildingModule objects;
  NeedsTestIsland island;
  std::vector<FeedingResult> attempts;
  int needsChanges = 0;
};

// Feeding by food, amount, the level's need and suspension. A refusal changes nothing.
TEST_F(HabitatFoodNeedsTest, FeedingIsAllOrNothing) {
  // Each case starts from an empty node, so needsAfter is 0 for a refusal and the whole amount for
  // a success. Feeding 11 where 8 are needed stores 11, without cutting the surplus. The food type
  // is judged before the suspension: the wrong food gives WrongNeedsType even while suspended. A
  // suspended habitat or one that needs nothing answers AmountTooLow, even for an amount of 8.
  struct Case {
    const char* name;
    CurrencyType food;
    int32_t amount;
    int32_t level;
    bool suspended;
    FeedingResult expected;
    int64_t needsAfter;
  } cases[] = {
      {"five of eight", CurrencyType::FoodVegetables, 5, FatherLevel, false, FeedingResult::AmountTooLow, 0},
      {"seven of eight", CurrencyType::FoodVegetables, 7, FatherLevel, false, FeedingResult::AmountTooLow, 0},
      {"eight of eight", CurrencyType::FoodVegetables, 8, FatherLevel, false, FeedingResult::Success, 8},
      {"more than needed", CurrencyType::FoodVegetables, 11, FatherLevel, false, FeedingResult::Success, 11},
      {"other food", CurrencyType::FoodMeat, 8, FatherLevel, false, FeedingResult::WrongNeedsType, 0},
      {"other food while suspended", CurrencyType::FoodFish, 8, FatherLevel, true, FeedingResult::WrongNeedsType, 0},
      {"a level that needs nothing", CurrencyType::FoodVegetables, 8, SonLevel, false, FeedingResult::AmountTooLow, 0},
      {"the empty habitat", CurrencyType::FoodVegetables, 0, EmptyLevel, false, FeedingResult::AmountTooLow, 0},
      {"suspended", CurrencyType::FoodVegetables, 8, FatherLevel, true, FeedingResult::AmountTooLow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    attempts.clear();
    auto needs = Needs(c.level);
    needs->SetSuspensionStatus(c.suspended);
    const int64_t fedBefore = TimesFed();
    // Asking must leave no trace: the attempts list is still empty afterwards, and the real
    // attempt below has to come to the same answer.
    EXPECT_EQ(needs->WouldAcceptFeeding(c.food, c.amount), c.expected);
    EXPECT_TRUE(attempts.empty());
    EXPECT_EQ(needs->TryFeeding(c.food, c.amount), c.expected == FeedingResult::Success);
    // A refused attempt raises the event too, with its reason, so there is exactly one entry
    // either way.
    EXPECT_EQ(attempts, std::vector<FeedingResult>{c.expected});
    EXPECT_EQ(needs->CurrentNeeds(), c.needsAfter);
    EXPECT_EQ(TimesFed() - fedBefore, c.expected == FeedingResult::Success ? 1 : 0);
  }
  // The result AmountTooLow does not tell these refusals from a plain shortage, so the log is the
  // place where the reason shows.
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "[HabitatFoodNeedsBuildingModule]: Feeding refused: this level needs no food."));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "[HabitatFoodNeedsBuildingModule]: Feeding refused: the habitat is suspended."));
}

TEST_F(HabitatFoodNeedsTest, TheClockRunsOnlyOnAnIslandWhileFed) {
  auto needs = Needs(FatherLevel);
  // The clock has two conditions, an island and fulfilled needs. Neither holds here, and after
  // AddToIsland the needs are still missing.
  EXPECT_EQ(needs->TimeGroup().Scale(), 0.0);
  needs->AddToIsland(island);
  EXPECT_EQ(needs->TimeGroup().Scale(), 0.0);
  ASSERT_TRUE(needs->TryFeeding(CurrencyType::FoodVegetables, 8));
  EXPECT_TRUE(needs->IsFulfilled());
  EXPECT_EQ(needs->TimeGroup().Scale(), 1.0);
  Advance(30);
  // The clock started at the feeding, so it shows exactly the 30 seconds advanced since then.
  EXPECT_DOUBLE_EQ(needs->TimeGroup().GetTime(), 30.0);
  // Off the island it stops whatever the needs; back, it runs again without a new feeding.
  needs->RemoveFromIsland(island);
  Advance(30);
  // Another 30 seconds passed off the island, yet the time stays at 30: it is paused, neither
  // reset nor caught up later.
  EXPECT_DOUBLE_EQ(needs->TimeGroup().GetTime(), 30.0);
  needs->AddToIsland(island);
  EXPECT_EQ(needs->TimeGroup().Scale(), 1.0);
  // Suspension turns the trays off but leaves the clock.
  needs->SetSuspensionStatus(true);
  EXPECT_EQ(needs->TimeGroup().Scale(), 1.0);
  EXPECT_EQ(TrayObject().TrayState(), NeedsTray::Disabled);
  needs->SetSuspensionStatus(false);
  // A collection empties the needs, stopping the clock until the next feeding.
  needsChanges = 0;
  needs->OnAppealCollected();
  EXPECT_EQ(needs->CurrentNeeds(), 0);
  EXPECT_EQ(needsChanges, 1);
  EXPECT_EQ(needs->TimeGroup().Scale(), 0.0);
  EXPECT_EQ(TrayObject().TrayState(), NeedsTray::Empty);
  // With the needs already at 0 a second collection changes nothing, so it must not raise the
  // change event again and the count stays at 1.
  needs->OnAppealCollected();
  EXPECT_EQ(needsChanges, 1);
}

TEST_F(HabitatFoodNeedsTest, ALevelThatNeedsNothingNeverRunsTheClock) {
  auto needs = Needs(SonLevel);
  needs->AddToIsland(island);
  // With a need of 0 and 0 stored, a plain comparison would call the habitat fulfilled. A level
  // without needs has to be excluded, or it would earn without being fed.
  EXPECT_FALSE(needs->IsFulfilled());
  EXPECT_EQ(needs->TimeGroup().Scale(), 0.0);
  EXPECT_EQ(TrayObject().TrayState(), NeedsTray::Empty);
}

// A habitat fed for its old need must not go on earning once a new animal raised it.
TEST_F(HabitatFoodNeedsTest, ANewAnimalStopsAFedHabitatUntilFedAgain) {
  auto needs = Needs(FatherLevel);
  needs->AddToIsland(island);
  ASSERT_TRUE(needs->TryFeeding(CurrencyType::FoodVegetables, 8));
  EXPECT_EQ(TrayObject().TrayState(), NeedsTray::Full);
  EXPECT_EQ(TrayObject().FoodType(), AnimalNeeds::Vegetables);
  // The 8 already fed are kept when the level rises. Against the new need of 12 that leaves 4
  // missing, so the habitat is no longer fulfilled and its clock stops at once.
  needs->SetBuildingLevel(MotherLevel);
  EXPECT_EQ(needs->MaximumNeeds(), MotherNeeds);
  EXPECT_EQ(needs->RequiredNeeds(), MotherNeeds - FatherNeeds);
  EXPECT_FALSE(needs->IsFulfilled());
  EXPECT_EQ(needs->TimeGroup().Scale(), 0.0);
  EXPECT_EQ(TrayObject().TrayState(), NeedsTray::Empty);
  // A feeding is measured against what is missing, not against the whole need: 3 is below the
  // missing 4 and refused, while 4 brings the stock from 8 to 12 and restarts the clock.
  EXPECT_EQ(needs->WouldAcceptFeeding(CurrencyType::FoodVegetables, 3), FeedingResult::AmountTooLow);
  ASSERT_TRUE(needs->TryFeeding(CurrencyType::FoodVegetables, 4));
  EXPECT_EQ(needs->TimeGroup().Scale(), 1.0);
}

TEST_F(HabitatFoodNeedsTest, LevelNumbersAreClampedIntoTheList) {
  auto needs = Needs(FatherLevel);
  // The next level's need minus what is missing now.
  EXPECT_EQ(needs->ExtraNeedsNextLevel(), MotherNeeds - FatherNeeds);
  // Nothing has been fed yet, so the cost is the whole need of 8 in the habitat's own food
  // currency.
  EXPECT_EQ(needs->RequiredNeedsCost(), app::Currency("FoodVegetables", FatherNeeds));
  // Level 99 lands on the last entry of the list, which needs 20, and level -4 lands on the empty
  // habitat, which needs 0.
  needs->SetBuildingLevel(99);
  EXPECT_EQ(needs->MaximumNeeds(), 20);
  needs->SetBuildingLevel(-4);
  EXPECT_EQ(needs->MaximumNeeds(), 0);
}

// The missing amount through single precision, clamped to 0 to 2^31; the stored current needs come
// from the save and may be anything.
TEST_F(HabitatFoodNeedsTest, RequiredNeedsByStoredAmount) {
  // The need is 8, so a stored 3 leaves 5 and a surplus of 100 leaves 0. A stored -16777209 leaves
  // 16777217, which is 2^24 + 1; single precision cannot hold it and rounds to 16777216. The large
  // negative values end at the upper limit of 2^31. With INT64_MIN the subtraction would overflow
  // in 64-bit integers, so it must not be done in them.
  struct Case {
    int64_t current;
    int64_t expected;
  } cases[] = {{0, 8}, {3, 5}, {8, 0}, {100, 0}, {-16777209, 16777216}, {-(int64_t{1} << 40), int64_t{1} << 31},
               {INT64_MIN, int64_t{1} << 31}, {INT64_MAX, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    StorageDictionary node;
    node.Set(HabitatFoodNeedsBuildingModule::CurrentNeedsKey, c.current);
    auto needs = Needs(FatherLevel, node);
    EXPECT_EQ(needs->RequiredNeeds(), c.expected);
  }
}

TEST_F(HabitatFoodNeedsTest, SavesItsNeedsAndClock) {
  StorageDictionary saved;
  {
    // The inner scope destroys the first module before the restored one is built on the same tray.
    auto needs = Needs(FatherLevel);
    needs->AddToIsland(island);
    ASSERT_TRUE(needs->TryFeeding(CurrencyType::FoodVegetables, 9));
    Advance(40);
    saved = needs->Serialize();
  }
  // The surplus is saved as well: 9 were fed for a need of 8, and 9 come back.
  EXPECT_EQ(saved.Get<int64_t>(HabitatFoodNeedsBuildingModule::CurrentNeedsKey, 0), 9);
  ASSERT_TRUE(saved.Contains(HabitatFoodNeedsBuildingModule::TimeGroupKey));
  auto restored = Needs(FatherLevel, saved);
  EXPECT_EQ(restored->CurrentNeeds(), 9);
  // The restored module has no new feeding and no island, so being fulfilled comes from the stored
  // amount alone.
  EXPECT_TRUE(restored->IsFulfilled());
  EXPECT_NEAR(restored->TimeGroup().GetTime(), 40.0, 1e-6);

  StorageDictionary damaged;
  // Both entries have the wrong type: a text where a number belongs, and a number where the
  // clock's node belongs. Loading has to fall back to 0 and log an error instead of failing.
  damaged.Set(HabitatFoodNeedsBuildingModule::CurrentNeedsKey, std::string("lots"));
  damaged.Set(HabitatFoodNeedsBuildingModule::TimeGroupKey, int32_t{7});
  auto fromDamaged = Needs(FatherLevel, damaged);
  EXPECT_EQ(fromDamaged->CurrentNeeds(), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "HabitatFoodNeedsBuildingModule"));
}

TEST_F(HabitatFoodNeedsTest, MapsFoodCurrenciesToTrayFood) {
  EXPECT_EQ(HabitatFoodNeedsBuildingModule::CurrencyToNeedsMapping(CurrencyType::FoodVegetables),
            AnimalNeeds::Vegetables);
  EXPECT_EQ(HabitatFoodNeedsBuildingModule::CurrencyToNeedsMapping(CurrencyType::FoodMeat), AnimalNeeds::Meat);
  EXPECT_EQ(HabitatFoodNeedsBuildingModule::CurrencyToNeedsMapping(CurrencyType::FoodFish), AnimalNeeds::Fish);
  // A currency that is no food gives an empty optional, so a caller has to check the result before
  // using it.
  EXPECT_EQ(HabitatFoodNeedsBuildingModule::CurrencyToNeedsMapping(CurrencyType::Cash), std::nullopt);
}

}  // namespace
}  // namespace fernwake::habitats
