/*
 * Drives building upgrades from payment to the new level, and checks the zoo entrance, whose level
 * follows the zoo's. A timed upgrade pays, books cranes, runs a timer and then waits for a tap; an
 * instant one needs neither cranes nor timer. The states Idle, Upgrading and
 * WaitingForUpgradeFinish appear as 0, 1 and 2 in the event strings and in saves. Tests choose
 * records with Use, money with Fund and time with Pass, then read states, balances, crane jobs and
 * logs. Use has to come before Module, since the records decide which levels a module has.
 */
#include "buildings/modules/upgrade_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "buildings/modules/zoo_entrance_upgrade_building_module.h"

namespace fernwake::buildings::testing {
namespace {

using island::UpgradeState;
using persistence::StorageDictionary;

// A record describes the step up from its own level, so the completion reward given here is earned
// on leaving that level, not on reaching it.
LevelLines Step(const std::string& completionReward, int cranes = 1, bool suspend = true) {
  LevelLines l;
  l.completionReward = completionReward;
  l.cranes = cranes;
  l.suspend = suspend;
  return l;
}

// Two upgrade steps and the top level: completion rewards Cash 5 and Cash 9.
std::vector<LevelLines> ThreeLevels(int cranes = 1, bool suspend = true) {
  // Three records make two steps, so levels run from 0 to 2: leaving level 0 pays Cash 5 and
  // leaving level 1 pays Cash 9.
  return {Step("Cash,5", cranes, suspend), Step("Cash,9", cranes, suspend), Step("")};
}

class UpgradeModuleTest : public LevelledBuildingTest {
 protected:
  void SetUp() override { Use(LevelledRecords(ThreeLevels())); }
  // Every state change and level the module announced, in order.
  void Follow(UpgradeBuildingModule& m) {
    m.UpgradeStateChangedEvent().Subscribe(
        [this](UpgradeState from, UpgradeState to) {
          events.push_back("state " + std::to_string(static_cast<int>(from)) + ">" + std::to_string(static_cast<int>(to)));
        });
    // Goes into the same list as the state changes, so the order between the two kinds of event is
    // tested as well.
    m.UpgradedEvent().Subscribe([this](int32_t level) { events.push_back("level " + std::to_string(level)); });
    m.SuspensionChangedEvent().Subscribe([this] { ++suspensionChanges; });
  }
  std::vector<std::string> events;
  int suspensionChanges = 0;
};

TEST_F(UpgradeModuleTest, TheCraneHireJoinsTheUpgradeCostInOneSpend) {
  struct Case {
    const char* name;
    int required;
    int busy;  // cranes held by other work (the pool has 2)
    std::vector<std::string> spends;
    int64_t gold;
    bool suspends;  // the level's record says so while upgrading
  } cases[] = {
      {"enough cranes free", 1, 1, {"currency_spent Cash 100 BuildingUpgrade"}, 30, true},
      {"two needed, one free: a hire", 2, 1,
       {"currency_spent Cash 100 BuildingUpgrade", "currency_spent Gold 25 CraneHire"}, 5, false},
  };
  // In the second row the pool of 2 has 1 crane free and the upgrade needs 2, so one is hired for
  // 25 Gold and 30 - 25 = 5 remain. Cash ends at 100 - 100 + 2 in both rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(LevelledRecords(ThreeLevels(c.required, c.suspends)));
    Fund("Cash,100,Gold,30");
    // Ends 1000 seconds ahead, so these cranes stay taken while the upgrade is started.
    world->cranes->StartTracking("other", timing.VIPGameTime() + 1000, c.busy);
    UpgradeBuildingModule& m = Module();
    // Steps logged up to here are skipped, so only spending caused by this upgrade is compared.
    const size_t before = Steps().size();
    int callbacks = 0;
    m.StartUpgrade(m.TimedUpgradeCost(), nullptr, [&] { ++callbacks; });
    // Only the row that is short of a crane gets this request. Succeed plays the accepted hire,
    // and until then neither the upgrade cost nor the hire may be charged.
    if (auto hire = Requested<island::CraneHireBuyPopupRequest>()) {
      EXPECT_EQ(m.UpgradeState(), UpgradeState::Idle) << "nothing happens before the hire is answered";
      hire->Succeed(world->cranes->HireCraneCost());
    }
    std::vector<std::string> spends;
    for (size_t i = before; i < Steps().size(); ++i)
      if (Steps()[i].starts_with("currency_spent")) spends.push_back(Steps()[i]);
    EXPECT_EQ(spends, c.spends);
    EXPECT_EQ(Balance("Cash"), 2) << "the cost paid, the timed upgrade reward earned";
    EXPECT_EQ(Balance("Gold"), c.gold);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(sounds.upgrades, 1);
    EXPECT_EQ(m.UpgradeState(), UpgradeState::Upgrading);
    EXPECT_EQ(m.IsSuspended(), c.suspends);
    ASSERT_TRUE(world->cranes->Jobs().contains(building->UniqueIdentifier()));
    // The job holds the full number required, hired crane included: 2 in the second row, though
    // only 1 was free.
    EXPECT_EQ(world->cranes->Jobs().at(building->UniqueIdentifier()).WorkerCount(), c.required);
    // The booking must end exactly with the timer, or cranes would come free too early or stay
    // taken too long.
    EXPECT_DOUBLE_EQ(world->cranes->Jobs().at(building->UniqueIdentifier()).FinishTime(), m.UpgradeUpspeedableProcess()->EndTime());
    // Sounds and popups belong to the fixture and not to the module, so they are reset by hand for
    // the next row.
    sounds.upgrades = 0;
    while (!popups.OpenedPopupRequests().empty()) popups.ClosePopup(popups.OpenedPopupRequests().back(), true);
  }
}

TEST_F(UpgradeModuleTest, ATimedUpgradeWaitsForTheTapAndPaysTheRewardOfTheLevelLeft) {
  Fund("Cash,100");
  UpgradeBuildingModule& m = Module();
  Follow(m);
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, nullptr);
  ASSERT_EQ(m.UpgradeState(), UpgradeState::Upgrading);
  EXPECT_TRUE(m.IsSuspended());
  EXPECT_FALSE(m.CanUpgrade());

  // A tap while upgrading offers the speed-up.
  EXPECT_TRUE(m.OnPressed());
  auto speedup = Requested<app::BuildingSpeedupPopupRequest>();
  ASSERT_NE(speedup, nullptr);
  EXPECT_EQ(speedup->AnalyticsScreenName, "building_upgrade");
  EXPECT_EQ(speedup->Context(), app::SpeedUpContext::Upgrade);
  EXPECT_EQ(speedup->UpspeedableProcess, m.UpgradeUpspeedableProcess());
  EXPECT_TRUE(speedup->HideRarityFrame);
  ASSERT_TRUE(speedup->CancelButton().has_value());
  // The offer is closed unused, so the rest of the test depends on the timer alone.
  popups.ClosePopup(speedup, true);

  // The timer still runs after 30 seconds and is over after 30 + 31 = 61. Its end frees the cranes
  // and drops the process, but the level, the completion reward and the end of the suspension wait
  // for the tap.
  Pass(30);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Upgrading);
  Pass(31);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::WaitingForUpgradeFinish);
  EXPECT_TRUE(world->cranes->Jobs().empty()) << "the cranes are free once the timer ends";
  EXPECT_EQ(m.UpgradeUpspeedableProcess(), nullptr);
  EXPECT_EQ(m.Level(), 0);
  EXPECT_TRUE(m.IsSuspended()) << "still suspended until the tap";

  // Cash already holds the reward for starting a timed upgrade, so the completion reward is
  // measured as a difference.
  const int64_t before = Balance("Cash");
  EXPECT_TRUE(m.OnPressed());
  EXPECT_EQ(m.Level(), 1);
  EXPECT_EQ(Balance("Cash") - before, 5) << "level 1's completion reward, not level 2's";
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Idle);
  EXPECT_FALSE(m.IsSuspended());
  // The module is back in Idle before the level is announced, so a listener of UpgradedEvent
  // already finds the upgrade closed.
  EXPECT_EQ(events, (std::vector<std::string>{"state 0>1", "state 1>2", "state 2>0", "level 1"}));
  EXPECT_GE(suspensionChanges, 3);
  EXPECT_EQ(world->stats->Buildings().GetUpgradeCountPerBuilding("shop").Value(), 1);
  const std::vector<std::string> steps = Steps();
  // The last field is the instant flag, False for a timed upgrade; the instant test expects the
  // same line with True.
  EXPECT_NE(std::find(steps.begin(), steps.end(), "building_upgrade None 3 3 False"), steps.end());
  EXPECT_FALSE(m.OnPressed()) << "an idle building passes the tap on";
}

TEST_F(UpgradeModuleTest, AnInstantUpgradeBooksNoCranesAndRaisesTheLevelAtOnce) {
  Fund("Gold,5");
  UpgradeBuildingModule& m = Module();
  Follow(m);
  int callbacks = 0;
  m.UpgradeImmediately(m.InstantUpgradeCost(), [&] { ++callbacks; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(m.Level(), 1);
  EXPECT_TRUE(m.WasInstantUpgrade());
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Idle);
  EXPECT_TRUE(world->cranes->Jobs().empty());
  EXPECT_EQ(Balance("Gold"), 0);
  EXPECT_EQ(Balance("Cash"), 3 + 5) << "the instant reward and the completion reward";
  // State 1 is missing: an instant upgrade goes straight to waiting and finishes within the same
  // call, without a tap.
  EXPECT_EQ(events, (std::vector<std::string>{"state 0>2", "state 2>0", "level 1"}));
  const std::vector<std::string> steps = Steps();
  auto logged = std::find_if(steps.begin(), steps.end(), [](const std::string& s) { return s.starts_with("building_upgrade"); });
  ASSERT_NE(logged, steps.end());
  EXPECT_EQ(*logged, "building_upgrade None 3 3 True") << "the cell, the island (none: off-island) and instant";
}

TEST_F(UpgradeModuleTest, IsMaxLevelCountsTheLastOfAtLeastTwoLevels) {
  struct Case {
    size_t records;
    int32_t level;
    bool maxed;
    bool canUpgrade;
  } cases[] = {
      {1, 0, false, false},  // no upgrade step at all
      {2, 0, false, true},  {2, 1, true, false},  // one step: maxed after it
      {3, 1, false, true},  {3, 2, true, false},
  };
  // IsMaxLevel is not the opposite of CanUpgrade. With one record MaxLevel is 0 and the building
  // stands at 0, yet it does not count as maxed and cannot upgrade either, so neither answer may
  // be derived from the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, level " + std::to_string(c.level));
    Use(LevelledRecords(std::vector<LevelLines>(c.records, Step("Cash,1"))));
    StorageDictionary node;
    node.Set(UpgradeBuildingModule::LevelKey, c.level);
    UpgradeBuildingModule& m = Module(node);
    EXPECT_EQ(m.MaxLevel(), static_cast<int32_t>(c.records) - 1);
    EXPECT_EQ(m.IsMaxLevel(), c.maxed);
    EXPECT_EQ(m.CanUpgrade(), c.canUpgrade);
  }
}

TEST_F(UpgradeModuleTest, AnUpgradeOutsideCanUpgradeIsIgnored) {
  Fund("Cash,1000,Gold,100");
  UpgradeBuildingModule& m = Module();
  // A building whose construction still awaits its finish blocks both kinds of upgrade, however
  // much money there is. The calls return without spending, so Cash stays at 1000.
  building->SetWaitingForConstructionFinishState();
  EXPECT_FALSE(m.CanUpgrade());
  EXPECT_FALSE(m.TimedUpgradeAvailable());
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, nullptr);
  m.UpgradeImmediately(m.InstantUpgradeCost(), nullptr);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Idle);
  EXPECT_EQ(m.Level(), 0);
  EXPECT_EQ(Balance("Cash"), 1000);
  building->SetNormalState();
  EXPECT_TRUE(m.TimedUpgradeAvailable());
  EXPECT_TRUE(world->cranes->Jobs().empty()) << "asking books nothing";

  // Refused payment: nothing booked, still Idle.
  Use(LevelledRecords(ThreeLevels()));
  // Nothing is funded after the new Use, so the price cannot be paid. The module may leave Idle
  // and book cranes only once the payment has gone through.
  UpgradeBuildingModule& poor = Module();
  EXPECT_FALSE(poor.TimedUpgradeAvailable());
  poor.StartUpgrade(poor.TimedUpgradeCost(), nullptr, nullptr);
  EXPECT_EQ(poor.UpgradeState(), UpgradeState::Idle);
  EXPECT_TRUE(world->cranes->Jobs().empty());
}

// Two taps while the money is short open two get-more popups; both may succeed later.
TEST_F(UpgradeModuleTest, ASecondDeferredPaymentIsGivenBack) {
  UpgradeBuildingModule& m = Module();
  int callbacks = 0;
  // Neither call can be paid at once, so the module is still Idle when the second arrives and
  // accepts it too. That is how two payments come to be pending for one upgrade.
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, [&] { ++callbacks; });
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, [&] { ++callbacks; });
  // Open or queued behind the first: every get-more request asked for.
  std::vector<const app::GetMoreCurrencyIAPPopupRequest*> getMore;
  // The predicate returns false so that the search does not stop at the first request. Addresses
  // are compared because one request may be offered more than once.
  popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>([&](const app::GetMoreCurrencyIAPPopupRequest& r) {
    if (std::find(getMore.begin(), getMore.end(), &r) == getMore.end()) getMore.push_back(&r);
    return false;
  });
  ASSERT_EQ(getMore.size(), 2u);
  EXPECT_EQ(callbacks, 0);
  // Each popup buys and spends the price, then answers.
  for (const auto* request : getMore) {
    // The first 100 is spent, starts the upgrade and earns 2. The second 100 is spent as well, but
    // its answer finds the module already Upgrading, so it is returned and the balance is 102. The
    // callback and the sound belong to the first payment only.
    Fund("Cash,100");
    ASSERT_TRUE(world->gameState->SpendCurrencies(request->PurchasePrice, foundation::CurrenciesSpentReason::BuildingUpgrade));
    request->PurchaseCallback(true, request->PurchasePrice, std::nullopt);
  }
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Upgrading);
  EXPECT_EQ(Balance("Cash"), 100 + 2) << "the second payment came back; one timed reward";
  EXPECT_EQ(sounds.upgrades, 1);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "given back"));
}

TEST_F(UpgradeModuleTest, ACancelledTimerReturnsToIdleWithoutATimer) {
  Fund("Cash,100");
  UpgradeBuildingModule& m = Module();
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, nullptr);
  ASSERT_NE(m.UpgradeUpspeedableProcess(), nullptr);
  // Cancelled on the process itself and not through the module, which has to notice it on its own
  // once time moves on.
  m.UpgradeUpspeedableProcess()->Cancel();
  Pass(1);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Idle);
  EXPECT_EQ(m.Level(), 0);
  EXPECT_FALSE(m.IsSuspended());
  EXPECT_TRUE(world->cranes->Jobs().empty());
  EXPECT_FALSE(m.Serialize().Contains(UpgradeBuildingModule::UpgradeUpspeedableProcessKey));
  // The default of -1 tells a missing key from a saved Idle, which is 0.
  EXPECT_EQ(m.Serialize().Get<int32_t>(UpgradeBuildingModule::UpgradeStateKey, -1), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "cancelled"));
  EXPECT_TRUE(m.CanUpgrade());
}

TEST_F(UpgradeModuleTest, ASaveTakenWhileUpgradingResumesTheSameTimer) {
  Fund("Cash,100");
  UpgradeBuildingModule& m = Module();
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, nullptr);
  Pass(20);
  const StorageDictionary saved = m.Serialize();
  // An equal end time shows that the timer resumes and does not start over. The 20 seconds before
  // the save and the 41 after it make 61, the same wait that ends an uninterrupted upgrade.
  const double end = m.UpgradeUpspeedableProcess()->EndTime();
  // Destroys the first module, so the loaded one can learn of the upgrade only from the saved
  // node; m must not be used from here on.
  module.reset();
  // The pool keeps its own job; the restored timer books nothing more.
  ASSERT_EQ(world->cranes->Jobs().size(), 1u);
  UpgradeBuildingModule& loaded = Module(saved);
  EXPECT_EQ(loaded.UpgradeState(), UpgradeState::Upgrading);
  ASSERT_NE(loaded.UpgradeUpspeedableProcess(), nullptr);
  EXPECT_DOUBLE_EQ(loaded.UpgradeUpspeedableProcess()->EndTime(), end);
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "replaced"));
  Pass(41);
  EXPECT_EQ(loaded.UpgradeState(), UpgradeState::WaitingForUpgradeFinish);
  EXPECT_TRUE(world->cranes->Jobs().empty());

  // Written back in the order Level, timer, state, instant flag; the timer key gone with the timer.
  std::vector<std::string> keys;
  // Keys are compared as a sequence, so a changed order of writing fails the test just as a
  // missing key does.
  for (const auto& [key, value] : *loaded.Serialize().InternalDictionary()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Level", "UpgradeState", "InstantUpgrade"}));
}

TEST_F(UpgradeModuleTest, BadSavedNodesReadAsSafeStates) {
  // The field level is what the module reports, savedLevel what it writes back. With three records
  // a saved 7 reads as 2 and -3 reads as 0, but both raw numbers are written back, so loading and
  // saving alone does not lose them.
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> write;
    int32_t level;
    UpgradeState state;
    int32_t savedLevel;
    const char* logged;
  } cases[] = {
      {"level of the wrong kind", [](StorageDictionary& n) { n.Set("Level", std::string("two")); }, 0,
       UpgradeState::Idle, 0, "Level"},
      {"level beyond the records", [](StorageDictionary& n) { n.Set("Level", int32_t{7}); }, 2, UpgradeState::Idle, 7,
       "lies outside"},
      {"negative level", [](StorageDictionary& n) { n.Set("Level", int32_t{-3}); }, 0, UpgradeState::Idle, -3,
       "lies outside"},
      {"unknown state", [](StorageDictionary& n) { n.Set("UpgradeState", int32_t{9}); }, 0, UpgradeState::Idle, 0,
       "unknown upgrade state"},
      {"upgrading without its timer",
       [](StorageDictionary& n) { n.Set("UpgradeState", int32_t{1}); }, 0, UpgradeState::WaitingForUpgradeFinish, 0,
       "without its timer"},
      {"upgrading at the last level",
       [](StorageDictionary& n) {
         // Level 2 is the last of the three, so there is no step left to finish and the saved
         // waiting state is dropped to Idle. An upgrade that merely lost its timer is instead
         // treated as run out and still needs its tap.
         n.Set("Level", int32_t{2});
         n.Set("UpgradeState", int32_t{2});
       },
       2, UpgradeState::Idle, 2, "last level"},
      {"instant flag of the wrong kind", [](StorageDictionary& n) { n.Set("InstantUpgrade", int32_t{1}); }, 0,
       UpgradeState::Idle, 0, "InstantUpgrade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    StorageDictionary node;
    c.write(node);
    UpgradeBuildingModule& m = Module(node);
    EXPECT_EQ(m.Level(), c.level);
    EXPECT_EQ(m.UpgradeState(), c.state);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
    EXPECT_EQ(m.Serialize().Get<int32_t>("Level", -100), c.savedLevel) << "kept until the level changes";
  }
  // A clamped level is written as reached once it changes again.
  StorageDictionary node;
  node.Set("Level", int32_t{-3});
  Fund("Gold,5");
  UpgradeBuildingModule& m = Module(node);
  // The step counts from the clamped level: 0 + 1 = 1, not -3 + 1 = -2.
  m.UpgradeImmediately(m.InstantUpgradeCost(), nullptr);
  EXPECT_EQ(m.Serialize().Get<int32_t>("Level", -100), 1);

  // The booking of a timer that did not come back is ended with it.
  world->cranes->StartTracking(building->UniqueIdentifier(), timing.VIPGameTime() + 600, 1);
  StorageDictionary lost;
  lost.Set("UpgradeState", int32_t{1});
  // Loading alone has the effect, so the returned module is ignored. If the booking were left, the
  // crane would stay taken for the 600 seconds set above, with no upgrade using it.
  Module(lost);
  EXPECT_TRUE(world->cranes->Jobs().empty());

  // A waiting upgrade from the save finishes on the tap.
  StorageDictionary waiting;
  waiting.Set("UpgradeState", int32_t{2});
  UpgradeBuildingModule& w = Module(waiting);
  // Neither a timer nor a crane job is needed at this point; the saved state alone lets the tap
  // raise the level from 0 to 1.
  EXPECT_TRUE(w.OnPressed());
  EXPECT_EQ(w.Level(), 1);
}

TEST_F(UpgradeModuleTest, ReleasingStopsTheWait) {
  Fund("Cash,200");
  UpgradeBuildingModule& m = Module();
  m.StartUpgrade(m.TimedUpgradeCost(), nullptr, nullptr);
  m.Release();
  // The same 61 seconds end the timer in the other tests, so a state that stays Upgrading shows
  // that the module has let go of it.
  Pass(61);
  EXPECT_EQ(m.UpgradeState(), UpgradeState::Upgrading) << "a released module no longer follows its timer";
  module.reset();  // destroyed while a timer exists: nothing resumes on the freed module
  Pass(1);
  UpgradeBuildingModule& again = Module();
  again.StartUpgrade(again.TimedUpgradeCost(), nullptr, nullptr);
  // This time Release is not called first, so destruction alone has to end the wait on the running
  // timer.
  module.reset();
  Pass(61);
  // There is no value left to compare: the check is that the time passed above without touching
  // the destroyed module.
  SUCCEED();
}

// The park's two zoo levels: appeal 10 reaches the second and last.
TEST_F(UpgradeModuleTest, TheEntranceFollowsTheZooLevel) {
  // The entrance counts its levels from 1, unlike the levelled building, which starts at 0. It is
  // built from the game state alone and reads its level there.
  ZooEntranceUpgradeBuildingModule entrance(*world->gameState);
  ZooEntranceUpgradeBuildingModule released(*world->gameState);
  released.Release();
  std::vector<int32_t> levels;
  entrance.UpgradedEvent().Subscribe([&](int32_t level) { levels.push_back(level); });
  // Levels from the released entrance are stored negated in the same list, so an event that still
  // reached it would show up as -2 beside the expected 2.
  released.UpgradedEvent().Subscribe([&](int32_t level) { levels.push_back(-level); });
  EXPECT_EQ(entrance.Level(), 1);
  EXPECT_EQ(entrance.MaxLevel(), 2);
  EXPECT_FALSE(entrance.IsMaxLevel());
  EXPECT_EQ(entrance.UpgradeState(), UpgradeState::Idle);
  // Earning appeal is enough to raise the level; no upgrade is started and the state was Idle just
  // before.
  Fund("Appeal,10");
  EXPECT_EQ(entrance.Level(), 2);
  EXPECT_TRUE(entrance.IsMaxLevel());
  EXPECT_EQ(levels, std::vector<int32_t>{2});
}

}  // namespace
}  // namespace fernwake::buildings::testing
