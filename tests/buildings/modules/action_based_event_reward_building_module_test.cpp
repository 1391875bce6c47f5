/*
 * Exercises a building module that holds at most one event reward: it gets the reward from a
 * spawner or from its saved node, pays it out on press up and drops it when the event ends.
 * ScriptedEvents plays both spawner and roster and hands out ScriptedReward objects, which report
 * collects and releases to its counters. The fixture counts the module's state changes and gathers
 * the paid currencies. The tests call the module directly, without a building around it.
 */
#include "buildings/modules/action_based_event_reward_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/log.h"

namespace fernwake::buildings {
namespace {

using app::Currency;
using persistence::StorageDictionary;

// A reward of one event; collecting pays its currency and is counted.
class ScriptedReward final : public IActionBasedEventReward {
 public:
  // The counters are pointers into ScriptedEvents, so the totals can still be read after the
  // module has let the reward go. The events object therefore has to outlive the rewards.
  ScriptedReward(Currency reward, bool valid, int* collected, int* released)
      : _reward(std::move(reward)), _valid(valid), _collected(collected), _released(released) {}
  bool IsValid() const override { return _valid; }
  const Currency& Reward() const override { return _reward; }
  // Returns a copy, so the amount paid does not depend on the reward staying alive.
  Currency Collect() override {
    ++*_collected;
    return _reward;
  }
  void Release() override { ++*_released; }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  StorageDictionary Serialize() const override {
    StorageDictionary node;
    node.Set("EventIdentifier", std::string("event-1"));
    node.Set("Reward", _reward.Name());
    return node;
  }
  // The event ends: the reward lets go first, then tells its followers.
  void Suspend() {
    Release();
    // The module lets this reward go in response, so nothing of it may be touched after the raise.
    RewardSuspendedEvent.Raise();
  }

 private:
  Currency _reward;
  bool _valid;
  int* _collected;
  int* _released;
};

class ScriptedEvents final : public IActionBasedEventRewardSpawner, public IActionBasedEventRoster {
 public:
  std::unique_ptr<IActionBasedEventReward> TrySpawnReward(foundation::ActionType action) override {
    // Recorded before the validity check, so a refused try counts as an ask too.
    actions.push_back(action);
    if (!spawnValid) return nullptr;
    return Make(true);
  }
  std::unique_ptr<IActionBasedEventReward> RestoreReward(const StorageDictionary& node) override {
    restored.push_back(node.Get<std::string>("Reward", ""));
    // An ended event yields an invalid reward here, not a null one, so the module has to ask
    // IsValid to find out that it must drop it.
    return Make(restoreValid);
  }
  std::unique_ptr<ScriptedReward> Make(bool valid) {
    auto reward = std::make_unique<ScriptedReward>(Currency::CashCurrency(25), valid, &collected, &released);
    // A plain pointer to an object the caller owns; it is good only while the module still holds
    // that reward.
    last = reward.get();
    return reward;
  }

  bool spawnValid = true;
  bool restoreValid = true;
  std::vector<foundation::ActionType> actions;
  std::vector<std::string> restored;
  ScriptedReward* last = nullptr;
  int collected = 0;
  int released = 0;
};

class EventRewardModuleTest : public ::testing::Test {
 protected:
  // Builds a module and then subscribes, so whatever the constructor does while restoring is not
  // counted in stateChanges. Without events both interface pointers are null.
  std::unique_ptr<ActionBasedEventRewardBuildingModule> Module(StorageDictionary node = {}, bool withEvents = true) {
    auto module = std::make_unique<ActionBasedEventRewardBuildingModule>(
        std::move(node), withEvents ? &events : nullptr, withEvents ? &events : nullptr);
    module->RewardStateChangedEvent.Subscribe([this] { ++stateChanges; });
    module->RewardCollectedEvent.Subscribe([this](const Currency& paid) { paidOut.push_back(paid); });
    return module;
  }
  // Has the same shape as ScriptedReward::Serialize writes, nested under the module's own key.
  static StorageDictionary StoredReward() {
    StorageDictionary node;
    StorageDictionary reward;
    reward.Set("EventIdentifier", std::string("event-1"));
    reward.Set("Reward", std::string("Cash"));
    node.Set(ActionBasedEventRewardBuildingModule::CurrentRewardKey, reward);
    return node;
  }

  ScriptedEvents events;
  int stateChanges = 0;
  std::vector<Currency> paidOut;
  host::LogCapture logs;
};

TEST_F(EventRewardModuleTest, PressUpCollectsAndTheTapOfThatPressIsSwallowedOnce) {
  auto module = Module();
  EXPECT_FALSE(module->OnPressUp()) << "nothing waits yet";
  EXPECT_FALSE(module->OnPressed());

  module->TrySpawnReward(foundation::ActionType::CollectProfit);
  ASSERT_NE(module->CurrentReward(), nullptr);
  EXPECT_EQ(events.actions, std::vector<foundation::ActionType>{foundation::ActionType::CollectProfit});

  // Pressing down neither collects nor claims the touch; the payout waits for the press up.
  EXPECT_FALSE(module->OnPressDown({1, 2}));
  EXPECT_TRUE(module->OnPressUp());
  EXPECT_EQ(events.collected, 1);
  EXPECT_EQ(paidOut, std::vector<Currency>{Currency::CashCurrency(25)});
  EXPECT_EQ(module->CurrentReward(), nullptr);
  // One touch reports press up first and the tap afterwards. Without swallowing that tap, the
  // touch that collected the reward would also set off another module.
  EXPECT_TRUE(module->OnPressed()) << "the tap that completes the collecting press";
  EXPECT_FALSE(module->OnPressed()) << "the next tap goes on to the other modules";
  EXPECT_FALSE(module->OnLongPressed());
  EXPECT_FALSE(module->OnDrag({0, 0}));
}

TEST_F(EventRewardModuleTest, OneRewardAtATimeAndEveryTryIsAnnounced) {
  auto module = Module();
  events.spawnValid = false;
  module->TrySpawnReward(foundation::ActionType::BuildDecorations);
  EXPECT_EQ(module->CurrentReward(), nullptr);
  EXPECT_EQ(stateChanges, 1) << "a try that spawns nothing is announced too";

  events.spawnValid = true;
  module->TrySpawnReward(foundation::ActionType::FeedAnimals);
  const IActionBasedEventReward* first = module->CurrentReward();
  ASSERT_NE(first, nullptr);
  // The third try finds a reward waiting, so it leaves the spawner alone but is still announced:
  // one refused, one spawned and one blocked try make 3 state changes against 2 recorded actions.
  module->TrySpawnReward(foundation::ActionType::FeedAnimals);
  EXPECT_EQ(module->CurrentReward(), first);
  EXPECT_EQ(events.actions.size(), 2u) << "the spawner is not asked while a reward waits";
  EXPECT_EQ(stateChanges, 3);
}

TEST_F(EventRewardModuleTest, AnEndingEventTakesItsRewardWithoutPaying) {
  auto module = Module();
  module->TrySpawnReward(foundation::ActionType::CollectAppeal);
  ASSERT_NE(events.last, nullptr);
  // The spawn itself was announced, so the check below counts from here.
  const int changesBefore = stateChanges;

  events.last->Suspend();
  EXPECT_EQ(module->CurrentReward(), nullptr);
  EXPECT_EQ(stateChanges, changesBefore + 1);
  // Nothing is left to collect, so the press is not claimed and nothing is paid.
  EXPECT_FALSE(module->OnPressUp());
  EXPECT_EQ(events.collected, 0);
  EXPECT_TRUE(paidOut.empty());
  EXPECT_FALSE(module->Serialize().Contains(ActionBasedEventRewardBuildingModule::CurrentRewardKey));
}

TEST_F(EventRewardModuleTest, ASavedRewardComesBackOnlyWhileItsEventRuns) {
  {
    // Restoring happens in the constructor, which is why the roster's record can be checked
    // straight away.
    auto module = Module(StoredReward());
    EXPECT_EQ(events.restored, std::vector<std::string>{"Cash"});
    ASSERT_NE(module->CurrentReward(), nullptr);
    EXPECT_TRUE(module->Serialize().Contains(ActionBasedEventRewardBuildingModule::CurrentRewardKey));
  }
  events.restoreValid = false;
  auto module = Module(StoredReward());
  EXPECT_EQ(module->CurrentReward(), nullptr) << "its event is over: dropped at once";
  // The dropped reward leaves the saved node as well, so the next load does not try it again.
  EXPECT_FALSE(module->Serialize().Contains(ActionBasedEventRewardBuildingModule::CurrentRewardKey));
}

TEST_F(EventRewardModuleTest, WithoutLiveEventsASavedRewardIsKeptAsItWas) {
  StorageDictionary node = StoredReward();
  auto module = Module(node, false);
  EXPECT_EQ(module->CurrentReward(), nullptr);
  // With no spawner the try yields nothing, yet it is still announced once.
  module->TrySpawnReward(foundation::ActionType::WaterFlowers);
  EXPECT_EQ(stateChanges, 1);

  // CurrentReward is null, but the stored node is written back unchanged. Dropping it here would
  // lose the player's reward for a session in which events are available again.
  StorageDictionary written = module->Serialize();
  ASSERT_TRUE(written.Contains(ActionBasedEventRewardBuildingModule::CurrentRewardKey));
  StorageDictionary kept = written.GetStorageDict(ActionBasedEventRewardBuildingModule::CurrentRewardKey);
  EXPECT_EQ(kept.Get<std::string>("EventIdentifier", ""), "event-1");
  EXPECT_EQ(kept.Get<std::string>("Reward", ""), "Cash");
}

TEST_F(EventRewardModuleTest, AStoredRewardOfTheWrongKindReadsAsNoneWithALog) {
  StorageDictionary node;
  // An integer where a dictionary belongs: the module logs an error and does not ask the roster at
  // all.
  node.Set(ActionBasedEventRewardBuildingModule::CurrentRewardKey, 7);
  auto module = Module(node);
  EXPECT_EQ(module->CurrentReward(), nullptr);
  EXPECT_TRUE(events.restored.empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "ActionBasedEventRewardBuildingModule"));
}

TEST_F(EventRewardModuleTest, ReleaseLetsTheRewardGo) {
  auto module = Module();
  module->TrySpawnReward(foundation::ActionType::CollectProfit);
  module->Release();
  EXPECT_EQ(module->CurrentReward(), nullptr);
  // Read while the module is still alive, so the one release counted comes from the explicit
  // Release call and not from the destructor.
  EXPECT_EQ(events.released, 1);
}

}  // namespace
}  // namespace fernwake::buildings
