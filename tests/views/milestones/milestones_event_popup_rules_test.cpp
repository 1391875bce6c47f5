/*
 * Checks the popup's decision rules and its two animation sequences without building a view. The
 * rule tests run tables of inputs against plain functions for the tab, the show order, the scroll
 * target and the final reward. The intro and the sweep are stepped by hand with a fixed frame of
 * 0.05 s: Start comes first, then Advance until IsRunning turns false, and the positions and
 * callbacks gathered on the way are compared with the expected timing. Time tolerances are a frame
 * or two, since a change can land only on a frame boundary.
 */
#include "views/milestones/milestones_event_popup_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace fernwake::views {
namespace {

using Tab = MilestonesEventTab;

// A request wins over the event's selected tab, but availability overrides both: a requested Tasks
// tab without tasks falls back to Rewards just as a selected one does.
TEST(MilestonesEventPopupRulesTest, TheTabComesFromTheRequestElseTheEventAndNeverShowsAnUnavailableTasksTab) {
  struct Case {
    std::optional<Tab> request;
    Tab selected;
    bool tasksAvailable;
    Tab expected;
  } cases[] = {
      {std::nullopt, Tab::Rewards, false, Tab::Rewards},
      {std::nullopt, Tab::Tasks, true, Tab::Tasks},
      // A saved Tasks tab (the default of one kind) on an event whose tasks tab cannot show.
      {std::nullopt, Tab::Tasks, false, Tab::Rewards},
      {Tab::Rewards, Tab::Tasks, true, Tab::Rewards},
      {Tab::Tasks, Tab::Rewards, true, Tab::Tasks},
      {Tab::Tasks, Tab::Rewards, false, Tab::Rewards},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMilestonesEventTab(c.request, c.selected, c.tasksAvailable), c.expected)
        << "request " << (c.request ? static_cast<int>(*c.request) : -1) << ", selected "
        << static_cast<int>(c.selected) << ", tasks " << c.tasksAvailable;
  }
}

// Animated, item i of n gets the first index 2 * (n - 1 - i), so item 0 of 4 gets 6. Otherwise it
// is twice the distance past the last reached item, held at 0 for the items up to it: with item 1
// reached, item 3 gets 2 * (3 - 1) = 4. The second index of a pair is one higher.
TEST(MilestonesEventPopupRulesTest, ShowIndexesRunFromTheEndOnAnimatedVisitsAndAfterTheLastReachedItemOtherwise) {
  using Indexes = std::vector<RewardShowIndexes>;
  struct Case {
    int count;
    int lastReached;
    bool animate;
    Indexes expected;
  } cases[] = {
      // First visit of a five-milestone track: four items, the fourth first.
      {4, 1, true, {{6, 7}, {4, 5}, {2, 3}, {0, 1}}},
      // Later visit, the second item the last reached one.
      {4, 1, false, {{0, 1}, {0, 1}, {2, 3}, {4, 5}}},
      // Nothing reached counts as the first item.
      {4, -1, false, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
      {3, 2, false, {{0, 1}, {0, 1}, {0, 1}}},
      {1, -1, true, {{0, 1}}},
  };
  for (const Case& c : cases) {
    Indexes shown;
    for (int i = 0; i < c.count; ++i) shown.push_back(MilestoneRewardShowIndexes(i, c.count, c.lastReached, c.animate));
    EXPECT_EQ(shown, c.expected) << c.count << " items, last reached " << c.lastReached << ", animate " << c.animate;
  }
}

// The answer is an index, with -1 when nothing is reached, an empty track included. Pending counts
// as reached, so Completed, Pending, Locked gives 1.
TEST(MilestonesEventPopupRulesTest, TheLastReachedItemIsTheLastOneNotLocked) {
  EXPECT_EQ(LastReachedItem({}), -1);
  EXPECT_EQ(LastReachedItem({MilestoneState::Locked, MilestoneState::Locked}), -1);
  EXPECT_EQ(LastReachedItem({MilestoneState::Completed, MilestoneState::Pending, MilestoneState::Locked}), 1);
  EXPECT_EQ(LastReachedItem({MilestoneState::Completed, MilestoneState::Completed}), 1);
}

// The position is (lastReachedX - firstX) / (content - viewport), clamped to 0..1: (500 - 100) /
// (2000 - 1000) = 0.4, while 1800 / 1000 is cut to 1. Equal widths would divide by 0 and a
// narrower row by a negative number, so both must answer 0 before the division counts.
TEST(MilestonesEventPopupRulesTest, TheTargetPositionSpansTheScrollableWidthAndIsZeroWhereItCannotScroll) {
  struct Case {
    bool tutorial;
    std::optional<float> lastReachedX;
    float firstX;
    float content;
    float viewport;
    float expected;
  } cases[] = {
      {false, 500, 100, 2000, 1000, 0.4f},
      {false, 100, 100, 2000, 1000, 0.0f},
      // Past the scrollable span: the end of the row.
      {false, 1900, 100, 2000, 1000, 1.0f},
      {false, std::nullopt, 100, 2000, 1000, 0.0f},
      {true, 500, 100, 2000, 1000, 0.0f},
      // A row as wide as, or narrower than, its viewport.
      {false, 500, 100, 1000, 1000, 0.0f},
      {false, 500, 100, 800, 1000, 0.0f},
  };
  for (const Case& c : cases) {
    const float position = MilestonesTrackTargetPosition(c.tutorial, c.lastReachedX, c.firstX, c.content, c.viewport);
    EXPECT_FALSE(std::isnan(position));
    EXPECT_NEAR(position, c.expected, 1e-5f) << "content " << c.content << ", viewport " << c.viewport;
  }
}

// In these rows a missing gold pass gives Locked in whatever state the milestone is. With the
// pass, a Locked milestone asks for more currency whether or not the others are done, and the
// others matter once it is Pending.
TEST(MilestonesEventPopupRulesTest, TheFinalRewardStateFollowsTheMilestoneAndTheGoldPass) {
  struct Case {
    MilestoneState state;
    bool bought;
    bool othersDone;
    FinalRewardState expected;
  } cases[] = {
      {MilestoneState::Locked, false, false, FinalRewardState::Locked},
      {MilestoneState::Locked, false, true, FinalRewardState::Locked},
      {MilestoneState::Locked, true, false, FinalRewardState::NotEnoughCurrency},
      {MilestoneState::Locked, true, true, FinalRewardState::NotEnoughCurrency},
      {MilestoneState::Pending, false, true, FinalRewardState::Locked},
      {MilestoneState::Pending, true, false, FinalRewardState::UnlockOtherRewards},
      {MilestoneState::Pending, true, true, FinalRewardState::Collect},
      {MilestoneState::Completed, true, true, FinalRewardState::Locked},
      {MilestoneState::Completed, false, false, FinalRewardState::Locked},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFinalRewardState(c.state, c.bought, c.othersDone), c.expected)
        << static_cast<int>(c.state) << " bought " << c.bought << " others " << c.othersDone;
}

// Both filled rewards hold the same amounts and differ in order alone: the first currency decides
// whether the amount is hidden. An empty reward has no first currency and must still answer true.
TEST(MilestonesEventPopupRulesTest, OnlyThePremiumUnlockCurrencyHidesItsAmount) {
  EXPECT_FALSE(ShowsRewardAmount(app::Reward(app::Currencies{{"ZovUzidEventPremiumBoost", 1}, {"Gold", 5}}, nullptr),
                                 "ZovUzidEventPremiumBoost"));
  EXPECT_TRUE(ShowsRewardAmount(app::Reward(app::Currencies{{"Gold", 5}, {"ZovUzidEventPremiumBoost", 1}}, nullptr),
                                "ZovUzidEventPremiumBoost"));
  EXPECT_TRUE(ShowsRewardAmount(app::Reward(), "ZovUzidEventPremiumBoost"));
}

constexpr float kFrame = 0.05f;

// Runs the intro at 20 frames a second; answers the positions it set, one per frame (NaN when none).
std::vector<float> RunIntro(float target, int frames, IntroScrollSequence& intro) {
  // The sequence belongs to the caller, so Duration and IsRunning can still be read after the run.
  intro.Start({}, nullptr, [target] { return target; });
  std::vector<float> positions;
  // NaN keeps one entry per frame, so the size times kFrame gives the running time. The frame
  // limit ends a sequence that never stops.
  for (int i = 0; i < frames && intro.IsRunning(); ++i) positions.push_back(intro.Advance(kFrame).value_or(NAN));
  return positions;
}

// The durations follow 3 - 1.5 * target: a target of 0.4 gives 3 - 0.6 = 2.4 s, and the row's end
// still takes 1.5 s.
TEST(MilestonesEventPopupRulesTest, TheIntroWaitsAtTheRowsEndThenScrollsForLongerTheNearerTheTargetIsToTheStart) {
  struct Case {
    float target;
    float duration;
  } cases[] = {{0.4f, 2.4f}, {0.0f, 3.0f}, {1.0f, 1.5f}};
  for (const Case& c : cases) {
    IntroScrollSequence intro;
    const std::vector<float> positions = RunIntro(c.target, 1000, intro);
    EXPECT_FALSE(intro.IsRunning());
    EXPECT_NEAR(intro.Duration(), c.duration, 1e-5f) << "target " << c.target;
    ASSERT_FALSE(positions.empty());
    // The first frame jumps to the end; the wait sets nothing; the last frame lands on the target.
    EXPECT_EQ(positions.front(), 1.0f);
    EXPECT_TRUE(std::isnan(positions[1]));
    EXPECT_FLOAT_EQ(positions.back(), c.target);
    // One frame, the 1 s wait, then the scroll, within a frame.
    const float seconds = static_cast<float>(positions.size()) * kFrame;
    // For the target 0.4 this expects 0.05 + 1 + 2.4 = 3.45 s, or 69 frames, give or take two.
    EXPECT_NEAR(seconds, kFrame + 1.0f + c.duration, 2 * kFrame) << "target " << c.target;
  }
}

// Runs a sweep at 20 frames a second; answers when each item started, by item.
struct SweepRun {
  // Indexed by item, in seconds; -1 stays where an item was never started.
  std::vector<float> startTimes;
  std::vector<int> order;
  int finalUpdates = 0;
  // Frames that set no position leave no entry here, so the size does not measure time; endTime
  // does.
  std::vector<float> positions;
  float endTime = 0;
};
SweepRun RunSweep(int items) {
  SweepRun run;
  run.startTimes.assign(static_cast<size_t>(items), -1);
  GoldPassSweepSequence sweep;
  float now = 0;
  sweep.Start(items, {}, nullptr,
              {.updateFinalMilestone = [&] { ++run.finalUpdates; },
               .startItem =
                   [&](int item) {
                     run.startTimes.at(static_cast<size_t>(item)) = now;
                     run.order.push_back(item);
                   }});
  // As the view does: the first frame (the row's end) at the start.
  if (std::optional<float> position = sweep.Advance(0)) run.positions.push_back(*position);
  for (int i = 0; i < 10000 && sweep.IsRunning(); ++i) {
    // The clock moves before Advance, because startItem reads it during the call and must record
    // the end of the current frame.
    now += kFrame;
    if (std::optional<float> position = sweep.Advance(kFrame)) run.positions.push_back(*position);
  }
  run.endTime = now;
  return run;
}

// Four items share a 3 s scroll, 0.75 s apiece. Item 3 starts at 0.5 + 0.75 = 1.25 s and item 0 at
// 1.25 + 3 * 0.75 = 3.5 s; the run ends one more step later, at 4.25 s.
TEST(MilestonesEventPopupRulesTest, TheSweepUnlocksFromTheLastItemAtEvenStepsWhileScrollingBackToTheStart) {
  const SweepRun run = RunSweep(4);
  EXPECT_EQ(run.order, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(run.finalUpdates, 1);
  // 0.5 s wait, one 0.75 s step, then 0.75 s between unlocks; within a frame.
  const float expected[] = {3.5f, 2.75f, 2.0f, 1.25f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(run.startTimes[static_cast<size_t>(i)], expected[i], 1.01f * kFrame) << i;
  ASSERT_FALSE(run.positions.empty());
  EXPECT_EQ(run.positions.front(), 1.0f);
  EXPECT_EQ(run.positions.back(), 0.0f);
  // Sorted when read backwards, which means the row never moves towards its end again during the
  // sweep.
  EXPECT_TRUE(std::is_sorted(run.positions.rbegin(), run.positions.rend()));
  EXPECT_NEAR(run.endTime, 1.25f + 3.0f, 2 * kFrame);
}

// With 0 items a time per unlock would be a division by zero, hence the empty optional. The run
// then ends after the 0.5 s wait, with the final milestone updated once.
TEST(MilestonesEventPopupRulesTest, ASweepWithoutItemsSkipsTheUnlocksButStillUpdatesTheFinalMilestone) {
  EXPECT_EQ(GoldPassSweepSequence::TimePerUnlock(0, 3), std::nullopt);
  EXPECT_NEAR(*GoldPassSweepSequence::TimePerUnlock(29, 3), 3.0f / 29, 1e-6f);
  const SweepRun run = RunSweep(0);
  EXPECT_TRUE(run.order.empty());
  EXPECT_EQ(run.finalUpdates, 1);
  EXPECT_NEAR(run.endTime, 0.5f, 1.01f * kFrame);
  for (float position : run.positions) EXPECT_FALSE(std::isnan(position));
}

}  // namespace
}  // namespace fernwake::views
