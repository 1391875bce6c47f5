/*
 * Tests rewards that running events hand out for player actions, from the chance roll to saving
 * and restoring. The fixture builds a director, a roster and a spawner over them, and replaces the
 * global random source with scripted rolls. A test starts organizers in the roster, registers
 * reward entries under the same event identifiers, and then asks the spawner for a reward. Whether
 * a restored reward is valid depends on the roster having an active organizer for its identifier,
 * so the order of starting, cancelling and restoring matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "events/test_organizer.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "milestones/milestones_fixture.h"
#include "milestones/rewards/action_based_event_rewards.h"
#include "support/scripted_random.h"

namespace fernwake::milestones {
namespace {

using events::testing::TestOrganizer;
using events::testing::TestOrganizerSpecs;
using events::testing::TestSpecs;
using foundation::ActionType;
using testing::Points;

class ActionBasedRewardsTest : public testing::MilestonesTest {
 protected:
  // The event types are registered before any organizer is created. Director and roster are both
  // built first because the organizer dependencies point at each of them, and both get their
  // dependencies before either is initialized.
  ActionBasedRewardsTest() {
    OpenWallet();
    events::EventFactory::RegisterTypes<TestOrganizer, events::testing::TestEvent>();
    director = std::make_unique<events::LiveEventDirector>(persistence::StorageDictionary());
    roster = std::make_unique<events::LiveEventRoster>(persistence::StorageDictionary());
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.PopupManager = &popups;
    organizerDependencies.EventDirector = director.get();
    organizerDependencies.EventRoster = roster.get();
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    director->ResolveDependencies(eventDependencies);
    roster->ResolveDependencies(organizerDependencies);
    roster->Initialize();
    director->Initialize();
    spawner = std::make_unique<ActionBasedEventRewardSpawner>(*gameState, *roster);
  }
  // Tears down from the user to the used: the spawner was built on the roster, so it goes first.
  // Director and roster are both released before either is destroyed, as the organizer
  // dependencies hold raw pointers to them. The factory is reset last, so the registered types do
  // not carry over to the next test.
  ~ActionBasedRewardsTest() override {
    spawner.reset();
    director->Release();
    roster->Release();
    roster.reset();
    director.reset();
    events::EventFactory::ResetForTests();
  }
  // Starts an event and returns its organizer, which the caller must not delete. Two start calls
  // bring it to Active, and the check guards that state because the rewards in these tests depend
  // on it.
  TestOrganizer* Running(const std::string& id) {
    auto* organizer = dynamic_cast<TestOrganizer*>(
        roster->CreateOrUpdateEventOrganizer(TestOrganizer::Type, TestOrganizerSpecs(TestSpecs(id, "", 0)), false));
    organizer->Initialize();
    organizer->TryStartEvent();
    organizer->TryStartEvent();
    EXPECT_EQ(organizer->State(), economy::EventOrganizerState::Active);
    return organizer;
  }
  // The larger chance applies at level 0 and the smaller at the top level, so min and max are not
  // tied to low and high levels in that order.
  static ActionBasedEventRewardProperties Entry(ActionType action, int64_t points, float min, float max) {
    return ActionBasedEventRewardProperties(action, app::Currency(Points, points), min, max);
  }
  // The reward must not be null, so callers assert that first; a reward of another class throws
  // std::bad_cast.
  static ActionBasedEventReward& Typed(const std::unique_ptr<buildings::IActionBasedEventReward>& reward) {
    return dynamic_cast<ActionBasedEventReward&>(*reward);
  }

  events::EventDirector::EventDependencies eventDependencies;
  events::EventOrganizerDependencies organizerDependencies;
  std::unique_ptr<events::LiveEventDirector> director;
  std::unique_ptr<events::LiveEventRoster> roster;
  std::unique_ptr<ActionBasedEventRewardSpawner> spawner;
  fernwake::testing::ScriptedRandom random;
  // Declared after the scripted source it is built from, so it is destroyed before that source.
  fernwake::testing::ScopedGlobalRandom useRandom{random};
};

TEST_F(ActionBasedRewardsTest, TheFirstEventWithAPassingEntryWinsAndTheChanceFallsWithTheLevel) {
  Running("R-1");
  Running("R-2");
  // From 0.75 at level 0 to 0.25 at the top level; the second event always gives one.
  spawner->AddEventProperties("R-1", {Entry(ActionType::CollectProfit, 3, 0.25f, 0.75f),
                                      Entry(ActionType::FeedAnimals, 9, 1.0f, 1.0f)});
  spawner->AddEventProperties("R-2", {Entry(ActionType::CollectProfit, 5, 1.0f, 1.0f)});
  struct Case {
    int64_t xp;
    float percentage;
    float roll;
    const char* event;
    size_t draws;
  };
  // The chance is max - (max - min) * percentage. At 0.25 that is 0.75 - 0.5 * 0.25 = 0.625, at
  // 0.75 it is 0.375 and at 1.0 it is 0.25. A roll equal to the chance passes, so 0.625 gives R-1,
  // while 0.626 fails and a second draw goes to R-2. The FeedAnimals entry uses no draw, as the
  // action differs.
  for (const Case& c : {Case{0, 0.25f, 0.625f, "R-1", 1}, Case{0, 0.25f, 0.626f, "R-2", 2},
                        Case{400, 0.75f, 0.375f, "R-1", 1}, Case{500, 1.0f, 0.25f, "R-1", 1},
                        Case{500, 1.0f, 0.26f, "R-2", 2}}) {
    // XP is only ever added here, so the cases must stay sorted by it. Going from 400 to 500 earns
    // the missing 100, and a repeated value earns nothing.
    if (c.xp > Owned("XP")) gameState->EarnCurrencies(app::Currency::XPCurrency(c.xp - Owned("XP")),
                                                     foundation::CurrenciesEarnedReason::LiveOpsEvent);
    ASSERT_FLOAT_EQ(gameState->PercentageToMaxLevel(), c.percentage);
    random.ClearDraws();
    // Scripts just the expected number of rolls; the second, 0.0, passes the certain entry of R-2.
    if (c.draws == 1)
      random.Floats({c.roll});
    else
      random.Floats({c.roll, 0.0f});
    auto reward = spawner->TrySpawnReward(ActionType::CollectProfit);
    ASSERT_NE(reward, nullptr) << c.roll;
    EXPECT_EQ(Typed(reward).EventIdentifier(), c.event) << c.roll;
    EXPECT_EQ(random.DrawCount(), c.draws) << c.roll;
  }
}

TEST_F(ActionBasedRewardsTest, ChancesOfZeroSpawnOnlyOnAZeroRollAndRemovingIsSafe) {
  Running("R-1");
  // Removing an identifier that was never added must do nothing.
  spawner->RemoveEventProperties("R-7");
  spawner->AddEventProperties("R-1", {Entry(ActionType::WaterFlowers, 1, 0.0f, 0.0f)});
  EXPECT_TRUE(spawner->IsSubscribed("R-1"));
  // One roll for each of the next two calls. With a chance of 0, 0.001 fails and 0.0 still passes,
  // because the comparison includes equality.
  random.Floats({0.001f, 0.0f});
  EXPECT_EQ(spawner->TrySpawnReward(ActionType::WaterFlowers), nullptr);
  EXPECT_NE(spawner->TrySpawnReward(ActionType::WaterFlowers), nullptr);
  // Another action never rolls.
  EXPECT_EQ(spawner->TrySpawnReward(ActionType::CollectAppeal), nullptr);
  spawner->RemoveEventProperties("R-1");
  EXPECT_FALSE(spawner->IsSubscribed("R-1"));
}

TEST_F(ActionBasedRewardsTest, ARewardLivesWhileItsOrganizerIsActive) {
  TestOrganizer* organizer = Running("R-1");
  spawner->AddEventProperties("R-1", {Entry(ActionType::CollectAppeal, 4, 1.0f, 1.0f)});
  random.Floats({0.0f});
  auto reward = spawner->TrySpawnReward(ActionType::CollectAppeal);
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(reward->IsValid());
  int suspended = 0;
  // The callback counts in a local variable, so the reward must not raise the event after this
  // test's scope ends.
  reward->RewardSuspendedEvent.Subscribe(host::Delegate<void()>::Keyed(this, "s", [&suspended] { ++suspended; }));

  const app::Currency paid = reward->Collect();
  EXPECT_EQ(paid, app::Currency(Points, 4));
  EXPECT_EQ(Owned(Points), 4);
  // Collecting pays the wallet but leaves the amount readable on the reward.
  EXPECT_EQ(reward->Reward(), app::Currency(Points, 4));

  // Saved with its building and loaded while the event still runs: valid again.
  auto restored = spawner->RestoreReward(reward->Serialize());
  EXPECT_TRUE(restored->IsValid());

  // Cancelling suspends the reward exactly once, even though it has already been collected.
  organizer->Cancel();
  EXPECT_EQ(suspended, 1);
  // A stored reward of an event that is no longer active, or unknown, is invalid.
  EXPECT_FALSE(spawner->RestoreReward(reward->Serialize())->IsValid());
  persistence::StorageDictionary unknown = reward->Serialize();
  // Only the identifier changes, so the unknown event alone makes this reward invalid.
  unknown.Set(ActionBasedEventReward::EventIdentifierKey, std::string("R-9"));
  EXPECT_FALSE(spawner->RestoreReward(unknown)->IsValid());
}

TEST_F(ActionBasedRewardsTest, AStoredRewardOfTheWrongKindIsInvalidAndLogged) {
  Running("R-1");
  persistence::StorageDictionary node;
  // A number stands where a string belongs. Restoring still returns an object, and the failure
  // shows through IsValid and the log.
  node.Set(ActionBasedEventReward::EventIdentifierKey, 5);
  EXPECT_FALSE(spawner->RestoreReward(node)->IsValid());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "\"EventIdentifier\""));
}

TEST_F(ActionBasedRewardsTest, ABuildingDropsTheStoredRewardOfAnEventThatIsNotRunning) {
  Running("R-1");
  // Builds the saved form of a building module: the reward's node, with its identifier and
  // currency, nested under the module's current-reward key.
  auto storedWith = [](const std::string& identifier) {
    persistence::StorageDictionary reward;
    reward.Set(ActionBasedEventReward::EventIdentifierKey, identifier);
    reward.Set(ActionBasedEventReward::RewardKey, app::Currency(Points, 2).Serialize());
    persistence::StorageDictionary module;
    module.Set(buildings::ActionBasedEventRewardBuildingModule::CurrentRewardKey, reward);
    return module;
  };
  buildings::ActionBasedEventRewardBuildingModule kept(storedWith("R-1"), spawner.get(), spawner.get());
  ASSERT_NE(kept.CurrentReward(), nullptr);
  EXPECT_TRUE(kept.Serialize().Contains(buildings::ActionBasedEventRewardBuildingModule::CurrentRewardKey));
  // No organizer was started for R-9, so the module keeps no reward and also leaves the key out of
  // its next save.
  buildings::ActionBasedEventRewardBuildingModule dropped(storedWith("R-9"), spawner.get(), spawner.get());
  EXPECT_EQ(dropped.CurrentReward(), nullptr);
  EXPECT_FALSE(dropped.Serialize().Contains(buildings::ActionBasedEventRewardBuildingModule::CurrentRewardKey));
  // This module still holds a live reward, so it is released while the fixture's spawner and
  // roster exist.
  kept.Release();
}

}  // namespace
}  // namespace fernwake::milestones
