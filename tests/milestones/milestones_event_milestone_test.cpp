/*
 * Checks single milestones of an event: their state, costs, rewards, tooltip texts and saved form.
 * Build turns property text into milestones wired to the fixture's wallet and popups, and
 * SetPoints then changes the balance, which moves them between Locked and Pending. Collect leads
 * through popups to Completed, so the tests collect those before looking at what was paid. The
 * loops over cases drop the old milestones and set the points to 0 before building anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "milestones/milestones_fixture.h"
#include "milestones/model/milestones_event_milestone.h"
#include "foundation/text/enum_extensions.h"
#include "persistence/storage/storage.h"

namespace fernwake::milestones {
namespace {

using testing::Join;
using testing::MilestoneLines;
using testing::Points;
using testing::RequiredLines;
using State = MilestonesEventMilestoneState;

class MilestoneTest : public testing::MilestonesTest {
 protected:
  MilestoneTest() { OpenWallet(); }
  // Runs before the base fixture is torn down, so the milestones are released while the game state
  // and popups they were given still exist.
  ~MilestoneTest() override {
    for (auto& milestone : milestones) milestone->Release();
  }

  // One milestone per record of the text, set up as the event sets them up.
  void Build(const std::vector<std::string>& lines) {
    // The properties are stored in the fixture first because the milestones keep pointers to the
    // records inside them. New milestones are appended, so a test that builds twice clears the
    // list in between.
    properties = Parse(lines);
    for (const auto& record : properties->Milestones()) milestones.push_back(std::make_unique<MilestonesEventMilestone>(SetupFor(record)));
    for (auto& milestone : milestones) milestone->Initialize();
  }
  // The gold pass is passed as a question, not a value, so a milestone sees the flag as it stands
  // when it asks. The two currencies listed are the event's own, which the hand-out of unclaimed
  // rewards leaves out. The last callback just counts the requests for a skip popup.
  MilestonesEventMilestone::Setup SetupFor(const MilestonesEventMilestoneProperties& record) {
    return MilestonesEventMilestone::Setup{gameState.get(), &popups, balance.get(), properties.get(), &record,
                                           [this] { return goldPass; },
                                           {foundation::CurrencyType::ZovUzidEventPoint,
                                            foundation::CurrencyType::ZovUzidEventPremiumBoost},
                                           [this](MilestonesEventMilestone&) { ++skipPopups; }};
  }
  // The milestone under test is the last one of the text; those before it merely set where its
  // range begins. Needs a Build first, as the list must not be empty.
  MilestonesEventMilestone& Last() { return *milestones.back(); }

  // Declared before the milestones and therefore destroyed after them, which keeps the records
  // they point to alive.
  std::shared_ptr<const testing::TestMilestonesEventProperties> properties;
  std::vector<std::unique_ptr<MilestonesEventMilestone>> milestones;
  bool goldPass = false;
  int skipPopups = 0;
};

TEST_F(MilestoneTest, TheSkipCostScalesWithThePointsStillMissing) {
  struct Case {
    // The cost is the price times the missing share of the range, rounded up. From 100 to 200 at a
    // price of 10, owning 150 leaves 50 of 100 and costs 5; owning 199 leaves a hundredth, 0.1,
    // and costs 1.
    int64_t previous, target, price, owned, cost;
  };
  // The last case needs the ratio rounded at 28 digits: 2/3 times 3 is just above 2, so 3.
  for (const Case& c : {Case{100, 200, 10, 150, 5}, Case{100, 200, 10, 199, 1}, Case{100, 200, 10, 100, 10},
                        Case{0, 3, 3, 1, 3}}) {
    // The old milestones go before Build replaces the properties they point into.
    milestones.clear();
    SetPoints(0);
    std::vector<std::string> lines = RequiredLines();
    // Without an earlier milestone the range starts at 0, so one is added just for the cases that
    // begin higher.
    if (c.previous > 0) lines = Join({lines, MilestoneLines("before", c.previous, "[Gold,1]", "")});
    Build(Join({lines, MilestoneLines("skip", c.target, "[Gold,1]", "", c.price)}));
    SetPoints(c.owned);
    const auto [cost, points] = Last().GetCalculatedCostAndReward();
    EXPECT_EQ(cost, app::Currency::GoldCurrency(c.cost)) << c.owned << " of " << c.target;
    // The points granted are exactly those missing, whatever the rounding did to the price: 50
    // when 150 of 200 are owned.
    EXPECT_EQ(points, app::Currency(Points, c.target - c.owned));
    EXPECT_TRUE(Last().CanSkip());
  }
}

TEST_F(MilestoneTest, TheLastChanceCostRoundsHalvesToEvenAndIsAtLeastOne) {
  struct Case {
    int64_t missing, gold;
  };
  // At 0.25 gold a point, 10 missing give 2.5 and round to 2, 6 give 1.5 and also round to 2, and
  // 14 give 3.5 and round to 4. Two missing give 0.5, which rounds to 0 and is raised to 1.
  for (const Case& c : {Case{10, 2}, Case{6, 2}, Case{14, 4}, Case{2, 1}, Case{1, 1}}) {
    milestones.clear();
    SetPoints(0);
    Build(Join({RequiredLines("0.25"), MilestoneLines("m", 100, "[Gold,1]", "")}));
    SetPoints(100 - c.missing);
    EXPECT_EQ(Last().LastChanceCost(), app::Currency::GoldCurrency(c.gold)) << c.missing << " missing";
  }
}

TEST_F(MilestoneTest, RewardsCountedByStateGoldPassAndEmptyRewards) {
  struct Case {
    // The rewards as text, an empty one meaning none. A gold pass reward counts with the pass
    // alone, and an empty reward never counts. Unclaimed rewards are those of a reached milestone,
    // unlockable ones those of a milestone still locked, so no case has both.
    const char* free;
    const char* gold;
    int64_t owned;
    bool goldPass;
    int unclaimed;
    bool unlockable;
    float percentage;
  };
  // Target 10 after a first milestone at 4.
  for (const Case& c : {Case{"[Gold,1]", "[Cash,5]", 10, false, 1, false, 1.0f},
                        Case{"[Gold,1]", "[Cash,5]", 10, true, 2, false, 1.0f},
                        Case{"", "[Cash,5]", 10, false, 0, false, 1.0f},
                        Case{"", "[Cash,5]", 10, true, 1, false, 1.0f},
                        Case{"[Gold,1]", "", 10, true, 1, false, 1.0f},
                        Case{"[Gold,1]", "[Cash,5]", 7, false, 0, true, 0.5f},
                        Case{"", "[Cash,5]", 7, false, 0, false, 0.5f},
                        Case{"", "[Cash,5]", 7, true, 0, true, 0.5f},
                        Case{"[Gold,1]", "", 2, false, 0, true, 0.0f}}) {
    milestones.clear();
    SetPoints(0);
    // Set ahead of Build, so that the milestone sees the right pass from its first moment.
    goldPass = c.goldPass;
    Build(Join({RequiredLines(), MilestoneLines("first", 4, "[Gold,1]", ""), MilestoneLines("m", 10, c.free, c.gold)}));
    // The percentage covers the stretch from 4 to 10: owning 7 is 3 of 6, or 0.5, and owning 2
    // lies below the start and gives 0 rather than a negative share.
    SetPoints(c.owned);
    const std::string label = std::string(c.free) + "/" + c.gold + " owned " + std::to_string(c.owned) +
                              (c.goldPass ? " with pass" : "");
    EXPECT_EQ(Last().State(), c.owned >= 10 ? State::Pending : State::Locked) << label;
    EXPECT_EQ(Last().UnclaimedRewards(), c.unclaimed) << label;
    EXPECT_EQ(Last().HasUnlockableReward(), c.unlockable) << label;
    EXPECT_FLOAT_EQ(Last().CompletionPercentage(), c.percentage) << label;
  }
}

// The second milestone's range runs from 10 to 10 and has no length, so a share of it cannot be
// worked out: it is 0 below the target and 1 on it.
TEST_F(MilestoneTest, ASharedTargetIsAllOrNothingAndCannotBeSkipped) {
  Build(Join({RequiredLines(), MilestoneLines("a", 10, "[Gold,1]", "", 5), MilestoneLines("b", 10, "[Gold,2]", "", 5)}));
  SetPoints(9);
  EXPECT_FLOAT_EQ(Last().CompletionPercentage(), 0.0f);
  EXPECT_FALSE(Last().CanSkip());
  // The request itself is refused as well, not just the answer of CanSkip, so no popup may be
  // counted.
  Last().OpenSkipMilestonePopup();
  EXPECT_EQ(skipPopups, 0);
  // The first of the two still has a range, from 0 to 10, and can be skipped at 9 points.
  EXPECT_TRUE(milestones[0]->CanSkip());
  SetPoints(10);
  EXPECT_EQ(Last().State(), State::Pending);
  EXPECT_FLOAT_EQ(Last().CompletionPercentage(), 1.0f);
}

TEST_F(MilestoneTest, FollowsTheBalanceBothWaysUntilCompleted) {
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "[Gold,3]", "")}));
  // Collects the state at each change, so a change announced twice or left out shows in the
  // sequence.
  std::vector<State> seen;
  Last().StateChangedEvent.Subscribe(host::Delegate<void(MilestonesEventMilestone&)>::Keyed(
      this, "seen", [&seen](MilestonesEventMilestone& m) { seen.push_back(m.State()); }));
  SetPoints(10);
  // Spending points below the target locks a milestone again as long as it has not been collected.
  SetPoints(5);
  SetPoints(12);
  Last().Collect();
  EXPECT_EQ(CollectAllPopups(), 1);
  // Completed is final: dropping to 0 adds no further entry to the sequence.
  SetPoints(0);
  EXPECT_EQ(seen, (std::vector<State>{State::Pending, State::Locked, State::Pending, State::Completed}));
  EXPECT_EQ(Owned("Gold"), 3);
}

TEST_F(MilestoneTest, ACollectWaitingForItsPopupCannotPayAgain) {
  goldPass = true;
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "[Gold,3]", "[Cash,7]")}));
  SetPoints(10);
  // Takes both rewards into the collecting state at once, though nothing is paid until the popups
  // are collected.
  Last().Collect();
  // A second tap and the end hand-out while both popups wait.
  Last().Collect();
  // The rewards in waiting already count as claimed. Otherwise the end of the event could hand
  // them out a second time.
  EXPECT_EQ(Last().UnclaimedRewards(), 0);
  EXPECT_TRUE(Last().AddUnclaimedRewards().IsEmpty());
  EXPECT_EQ(Last().BestCollectableReward(), nullptr);
  // One popup for each of the two rewards. Had the second tap worked, there would be more, and
  // Gold would be above 3.
  EXPECT_EQ(CollectAllPopups(), 2);
  EXPECT_EQ(Owned("Gold"), 3);
  EXPECT_EQ(Owned("Cash"), 7);
  EXPECT_EQ(Last().State(), State::Completed);
}

TEST_F(MilestoneTest, CollectingOutsidePendingOnlyWarns) {
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "[Gold,3]", "")}));
  // No points are set, so the milestone is still locked; the call logs the state by name and opens
  // nothing.
  Last().Collect();
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Cannot collect 'testMilestonesEvent.m' because it's in the 'Locked' state."));
  EXPECT_EQ(CollectAllPopups(), 0);
}

TEST_F(MilestoneTest, TheUnclaimedHandOutLeavesOutTheEventsOwnCurrencies) {
  goldPass = true;
  // The free reward mixes Gold with an event currency, so leaving out must work per currency and
  // not drop the whole reward.
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "[Gold,3,ZovUzidEventPremiumBoost,1]", "[ZovUzidEventPoint,50]")}));
  SetPoints(10);
  const app::Reward unclaimed = Last().AddUnclaimedRewards();
  EXPECT_EQ(unclaimed.Currencies().GetValue("Gold"), 3);
  EXPECT_FALSE(unclaimed.Currencies().Contains("ZovUzidEventPremiumBoost"));
  EXPECT_FALSE(unclaimed.Currencies().Contains(Points));
}

TEST_F(MilestoneTest, TooltipTextsNameTheBuildingElseTheFirstCurrencyAndNothingForAnEmptyReward) {
  // Gold stands first with an amount of 0, and the name must come from Cash: a currency without an
  // amount is passed over.
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "[Gold,0,Cash,2]", ""),
              testing::EventLines({"m.goldPassBuildingReward = bench"})}));
  const auto [goldName, goldText] = Last().GoldPassReward().GetNameAndDescription();
  EXPECT_NE(goldName->ToString().find("bench"), std::string::npos);
  // A shop building is not exclusive.
  EXPECT_EQ(goldText->ToString().find("exclusive_x"), std::string::npos);
  const auto [freeName, freeText] = Last().FreePassReward().GetNameAndDescription();
  EXPECT_EQ(freeName->ToString(), foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::Cash, true)->ToString());
  milestones.clear();
  Build(Join({RequiredLines(), MilestoneLines("m", 10, "", "")}));
  const auto [emptyName, emptyText] = Last().FreePassReward().GetNameAndDescription();
  // Both texts are the shared empty string, so a caller gets something it can show and not a null.
  EXPECT_EQ(emptyName, foundation::Localization::EmptyLocalizedString());
  EXPECT_EQ(emptyText, foundation::Localization::EmptyLocalizedString());
}

TEST_F(MilestoneTest, ASavedMilestoneReadsBadValuesAsDefaults) {
  persistence::StorageDictionary node;
  node.Set(MilestonesEventMilestone::IdentifierKey, std::string("testMilestonesEvent.m"));
  // A number that matches no state. It must fall back to Locked with an error, and not be cast
  // into a state the code does not know.
  node.Set(MilestonesEventMilestone::StateKey, 7);
  persistence::StorageDictionary free;
  free.Set(MilestonesEventMilestoneReward::IsCollectedKey, std::string("yes"));
  node.Set(MilestonesEventMilestone::FreeRewardKey, free);
  // Built from the node alone, without the setup or Initialize that Build uses, so what is checked
  // is purely the reading.
  MilestonesEventMilestone restored(node);
  EXPECT_EQ(restored.State(), State::Locked);
  EXPECT_FALSE(restored.FreePassReward().IsCollected());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "unknown \"State\" 7"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "\"IsCollected\""));
  // A missing reward node gives a new reward, written back with the milestone.
  const persistence::StorageDictionary saved = restored.Serialize();
  // The node held no gold pass reward, yet saving writes one, so the next load finds both.
  EXPECT_TRUE(saved.Contains(MilestonesEventMilestone::GoldPassRewardKey));
}

}  // namespace
}  // namespace fernwake::milestones
