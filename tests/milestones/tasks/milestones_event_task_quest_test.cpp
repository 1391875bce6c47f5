/*
 * Checks a single event task quest from its creation out of a property record, through progress
 * and collection, to its return from a saved dictionary. The fixture builds an event with two
 * records, fixed numbers at index 0 and ranges at index 1, and its helpers pick a record and have
 * the factory make a quest from it. One factory call serves both purposes: an empty storage gives
 * a new draw, a filled one brings back the saved numbers. Each test releases the quests it makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "milestones/tasks/tasks_fixture.h"

namespace fernwake::milestones {
namespace {

using quests::QuestState;
using testing::Join;
using testing::Points;
using testing::TaskLines;
using testing::TaskQuest;

class MilestonesEventTaskQuestTest : public testing::TasksTest {
 protected:
  MilestonesEventTaskQuestTest() {
    // The tests address the records by index, so their order here matters. "fixed" can only give
    // target 3 and reward 40, which lets the tests expect exact numbers.
    Build(Join({TaskQuest("fixed", "SpendGold", "Easy", 3, 40),
                TaskLines({"ranged.type = milestonesEventTaskQuest", "ranged.questType = SpendGold",
                           "ranged.targetRange = 10~30", "ranged.targetStepSize = 10",
                           "ranged.levelMultiplierRange = 2~2", "ranged.rewardRange = 20~40", "ranged.difficulty = Easy"})}));
  }
  const app::MilestonesEventTaskQuestProperties& Record(size_t index) const {
    return event->EventProperties()->MilestonesEventTasksProperties()->Quests().at(index);
  }
  std::unique_ptr<MilestonesEventTaskQuest> Quest(persistence::StorageDictionary& storage, size_t record,
                                                  std::optional<int32_t> maxValue = std::nullopt) {
    return factory.CreateMilestonesEventTaskQuest(storage, Record(record), foundation::VideoSource::MilestonesEventTaskQuest,
                                                  *event, maxValue);
  }
};

TEST_F(MilestonesEventTaskQuestTest, ANewQuestPaysTheDrawnAmountNeitherHalvedNorDoubled) {
  // Gold spent before the quest exists must not count towards it.
  SpendGold(5);
  persistence::StorageDictionary storage;
  std::unique_ptr<MilestonesEventTaskQuest> quest = Quest(storage, 0);
  ASSERT_NE(quest, nullptr);
  // Counted from its creation.
  EXPECT_EQ(quest->Progress(), 0);
  EXPECT_EQ(quest->TargetAmount(), 3);
  ASSERT_NE(quest->Reward(), nullptr);
  EXPECT_EQ(quest->Reward()->Currency(), app::Currency(Points, 40));
  EXPECT_TRUE(quest->Reward()->IsMultiplied());
  SpendGold(3);
  ASSERT_EQ(quest->State(), QuestState::Achieved);
  quest->Collect();
  EXPECT_EQ(quest->State(), QuestState::Completed);
  EXPECT_EQ(Owned(Points), 40);
  quest->Release();
}

TEST_F(MilestonesEventTaskQuestTest, TheDrawnTargetKeepsToTheRecordAndTheMaximum) {
  for (int i = 0; i < 20; ++i) {
    persistence::StorageDictionary storage;
    std::unique_ptr<MilestonesEventTaskQuest> quest = Quest(storage, 1);
    // A multiplier range with equal ends leaves the draw as it was: a step of the range.
    const int64_t target = quest->TargetAmount();
    EXPECT_TRUE(target == 10 || target == 20 || target == 30) << target;
    // The reward follows the target's place in its range: 10 pays 20, 20 pays 30 and 30 pays 40.
    EXPECT_EQ(quest->Reward()->Currency().Value(), 20 + (target - 10));
    quest->Release();
  }
  persistence::StorageDictionary storage;
  std::unique_ptr<MilestonesEventTaskQuest> capped = Quest(storage, 1, 15);
  // Of the steps 10, 20 and 30 only 10 fits under the maximum of 15; the target falls to that step
  // and not to 15 itself.
  EXPECT_EQ(capped->TargetAmount(), 10);
  capped->Release();
}

TEST_F(MilestonesEventTaskQuestTest, ASavedTargetIsRestoredWithOrWithoutItsKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> dropped;
    int64_t target;
    app::Currency reward;
    bool collected;
  };
  // A missing key costs just its own value: the flag reads as not collected, the target as 0 and
  // the reward as an invalid currency, while the rest is restored.
  const Case cases[] = {
      {"all keys", {}, 3, app::Currency(Points, 40), true},
      {"no CollectedKey", {"CollectedKey"}, 3, app::Currency(Points, 40), false},
      {"no TargetAmount", {"TargetAmount"}, 0, app::Currency(Points, 40), true},
      {"no Reward", {"Reward"}, 3, app::Currency::Invalid(), true},
  };
  for (const Case& c : cases) {
    persistence::StorageDictionary storage;
    std::unique_ptr<MilestonesEventTaskQuest> quest = Quest(storage, 0);
    // Progress starts at 0 for each new quest, so every case spends the full target again before
    // it collects.
    SpendGold(3);
    quest->Collect();
    persistence::StorageDictionary saved = quest->Serialize();
    quest->Release();
    // The removals below must reach saved through this dictionary, because the quest is restored
    // from saved.
    persistence::StorageDictionary target = saved.GetStorageDict("Target");
    for (const std::string& key : c.dropped) target.Remove(key);

    std::unique_ptr<MilestonesEventTaskQuest> restored = Quest(saved, 0);
    ASSERT_NE(restored, nullptr) << c.name;
    EXPECT_EQ(restored->TargetAmount(), c.target) << c.name;
    EXPECT_EQ(restored->Target().Completed(), c.collected) << c.name;
    if (c.reward.IsValid()) EXPECT_EQ(restored->Reward()->Currency(), c.reward) << c.name;
    else EXPECT_FALSE(restored->Reward()->Currency().IsValid()) << c.name;
    restored->Release();
  }
}

}  // namespace
}  // namespace fernwake::milestones
