// The movie theater's chains: videos advancing a chain and the milestone each pays, each once even
// when videos come faster than the popups are collected; closing for the day and reopening at the
// next local midnight; what a save restores; and a balance without a chain to draw.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/rewarded/movie_theater_manager.h"
#include "rewarded_fixture.h"

namespace fernwake::ads::testing {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

// Builds the property text of one chain entry. Every property repeats the full dotted path, so
// several chains can stand in one balance as long as their keys differ. The reward list is passed
// through as written: the entry at position i is what milestone i + 1 pays.
std::string Chain(const std::string& key, const std::string& rewards, int weight = 1, bool enabled = true) {
  const std::string k = "movieTheaterManager." + key + ".";
  return k + "type = milestoneRewardsChain\n" + k + "enabled = " + (enabled ? "true" : "false") + "\n" + k +
         "weight = " + std::to_string(weight) + "\n" + k + "milestoneRewards = " + rewards + "\n";
}

// The first two milestones pay different amounts and the third another currency, so a popup that
// pays the wrong milestone shows in its amount.
const std::string kThree = Chain("three", "[Cash,100|Cash,200|Gold,3]");

class MovieTheaterTest : public RewardedTest {
 protected:
  MovieTheaterTest() {
    // Two hours ahead of UTC, so the local midnight is not the UTC one.
    setenv("TZ", "XST-2", 1);
    // In a POSIX TZ value the number is what is added to local time to reach UTC, so -2 stands for
    // a zone east of Greenwich. tzset makes the C library take up the new value.
    tzset();
    // Local midnight is 90 minutes away, at 22:00 UTC, and UTC midnight 3 hours 30 minutes away,
    // so a reset computed from the wrong one gives a different time.
    clock.Set(DateTime(2026, 12, 1, 20, 30, 0, DateTimeKind::Utc));  // 22:30 local
  }
  void UseTheater(const std::string& chains, int perDay = 1) {
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(
        "movieTheaterManager.rewardsChainsPerDay = " + std::to_string(perDay) + "\n" + chains);
    theater = balance->GetNestedPropertyDictionary("movieTheaterManager", [](const app::IPropertyDictionary& n) {
      return std::make_unique<app::MovieTheaterManagerProperties>(n);
    });
  }
  // An empty node stands for a new game, and UseTheater must have run first, since its properties
  // are dereferenced here. The manager shares the fixture's budget, popup queue and runner, so a
  // test acts on it through those, and saveNow counts the saves it asks for.
  std::unique_ptr<MovieTheaterManager> Manager(persistence::StorageDictionary node = {}) {
    return std::make_unique<MovieTheaterManager>(std::move(node), *theater, budget, popups, runner, properties,
                                                 saveNow);
  }
  // Plays one video from start to end. The video must start without a confirmation question, and
  // answering empties the budget again, so calls can follow each other. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void Watch(MovieTheaterManager& manager, bool watched = true) {
    manager.WatchVideo();
    ASSERT_EQ(budget.pending.size(), 1u) << "no video was shown";
    budget.Answer(watched);
  }

  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::MovieTheaterManagerProperties> theater;
};

TEST_F(MovieTheaterTest, EachVideoPaysItsMilestoneAndTheLastChainClosesTheTheaterUntilLocalMidnight) {
  UseTheater(kThree);
  auto manager = Manager();
  fx.Step();  // nothing stored: the reset happens at once
  // GetCurrentRewardsChain draws a chain when none is held, while CurrentRewardsChain only reads
  // the held one; the end of this test tells the two apart.
  MovieTheaterRewardsChain* chain = manager->GetCurrentRewardsChain();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->Milestones().size(), 3u);
  EXPECT_TRUE(manager->CanWatchVideo());
  int canWatchChanges = 0;
  manager->CanWatchVideoChangedEvent().Subscribe([&] { ++canWatchChanges; });

  // An unwatched video changes nothing but says so.
  Watch(*manager, false);
  EXPECT_EQ(budget.lastSource, foundation::VideoSource::MovieTheater);
  EXPECT_EQ(manager->VideosWatched(), 0);
  EXPECT_TRUE(RewardPopups().empty());
  // A lower bound, since the budget announces a change both when a video starts and when it is
  // answered.
  EXPECT_GE(canWatchChanges, 1);

  const int64_t expected[] = {100, 200, 3};
  const char* currency[] = {"Cash", "Cash", "Gold"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Watch(*manager);
    EXPECT_EQ(manager->VideosWatched(), i + 1);
    ASSERT_EQ(RewardPopups().size(), 1u);
    const auto popup = RewardPopups().front();
    EXPECT_EQ(popup->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::MovieTheater);
    EXPECT_EQ(popup->WarehouseSource, foundation::WarehouseSource::MovieTheater);
    EXPECT_EQ(Amount(*popup, currency[i]), expected[i]);
    Collect(popup);
    // One save for each round of video and collection. The unwatched video before the loop caused
    // none, or the first round would already read 2.
    EXPECT_EQ(saves, i + 1);
  }
  // Collecting the third reward completes the chain: the chain is let go, the video count falls
  // from 3 back to 0, and 1 completed chain meets the 1 allowed per day.
  EXPECT_EQ(manager->CurrentRewardsChain(), nullptr);
  EXPECT_EQ(manager->RewardsChainsCompleted(), 1);
  EXPECT_EQ(manager->VideosWatched(), 0);
  EXPECT_TRUE(manager->CompletedAllRewardsChains());
  EXPECT_FALSE(manager->CanWatchVideo());
  EXPECT_EQ(manager->GetCurrentRewardsChain(), nullptr);
  // Local midnight of 2 December, 22:00 UTC of the 1st.
  EXPECT_EQ(manager->NextRewardsChainResetUTCDateTime(), DateTime(2026, 12, 1, 22, 0, 0, DateTimeKind::Utc));
  manager->WatchVideo();
  EXPECT_TRUE(budget.pending.empty());

  // One minute before the reset the theater must still be closed, and one second after it open
  // again. The steps give the reset routine its turn after each clock change.
  clock.Set(DateTime(2026, 12, 1, 21, 59, 0, DateTimeKind::Utc));
  fx.Step(2);
  EXPECT_TRUE(manager->CompletedAllRewardsChains());
  clock.Set(DateTime(2026, 12, 1, 22, 0, 1, DateTimeKind::Utc));
  fx.Step(2);
  EXPECT_FALSE(manager->CompletedAllRewardsChains());
  EXPECT_EQ(manager->CurrentRewardsChain(), nullptr);  // the reset draws no chain
  EXPECT_NE(manager->GetCurrentRewardsChain(), nullptr);
  manager->Release();
}

// Two videos before the first popup is collected, collected in either order: milestones 1 and 2,
// each once.
TEST_F(MovieTheaterTest, VideosFasterThanCollectionsPayEachMilestoneOnce) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "second popup first" : "in order");
    UseTheater(kThree);
    auto manager = Manager();
    ASSERT_NE(manager->GetCurrentRewardsChain(), nullptr);
    Watch(*manager);
    Watch(*manager);
    auto rewardPopups = RewardPopups();
    ASSERT_EQ(rewardPopups.size(), 2u);
    EXPECT_EQ(Amount(*rewardPopups[0], "Cash"), 100);
    EXPECT_EQ(Amount(*rewardPopups[1], "Cash"), 200);
    // This reference into the chain stays usable through both collections because the third
    // milestone is still open, so the chain is not completed and let go.
    const auto& milestones = manager->CurrentRewardsChain()->Milestones();
    // With reverse set, the 200 popup is collected first and must mark milestone 2 while milestone
    // 1 stays open: each popup belongs to its own milestone, not to the next unpaid one.
    Collect(rewardPopups[reverse ? 1 : 0]);
    EXPECT_EQ(milestones[reverse ? 1 : 0]->IsAchieved(), true);
    EXPECT_EQ(milestones[reverse ? 0 : 1]->IsAchieved(), false);
    Collect(rewardPopups[reverse ? 0 : 1]);
    EXPECT_TRUE(milestones[0]->IsAchieved());
    EXPECT_TRUE(milestones[1]->IsAchieved());
    EXPECT_FALSE(milestones[2]->IsAchieved());
    EXPECT_TRUE(RewardPopups().empty());
    manager->Release();
  }
}

TEST_F(MovieTheaterTest, ARewardNotCollectedBeforeQuittingIsOfferedAgainAtTheNextStart) {
  UseTheater(kThree);
  auto manager = Manager();
  ASSERT_NE(manager->GetCurrentRewardsChain(), nullptr);
  Watch(*manager);
  ASSERT_EQ(RewardPopups().size(), 1u);
  persistence::StorageDictionary saved = manager->Serialize();
  manager->Release();
  manager.reset();
  // Empties the queue, so the popup found after the restart can only come from the restored
  // manager.
  popups.CloseAllPopups(true);

  auto restarted = Manager(saved);
  // No video has played and no routine step has run since the restart, so the constructor itself
  // offers the reward.
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(Amount(*RewardPopups().front(), "Cash"), 100);
  Collect(RewardPopups().front());
  EXPECT_TRUE(restarted->CurrentRewardsChain()->Milestones()[0]->IsAchieved());
  EXPECT_EQ(restarted->VideosWatched(), 1);
  restarted->Release();
}

// What a stored theater node restores to.
TEST_F(MovieTheaterTest, ASavedTheaterIsRestoredOrReadInItsSafeForm) {
  // Two chains a day, so that a completed count of 1 is a day still open and 2 a finished one.
  UseTheater(kThree, 2);
  auto milestone = [](std::optional<int32_t> videoAmount, const app::Currency& reward, bool achieved) {
    persistence::StorageDictionary node;
    if (videoAmount) node.Set(MovieTheaterMilestone::VideoAmountKey, *videoAmount);
    node.Set(MovieTheaterMilestone::RewardKey, reward.Serialize());
    node.Set(MovieTheaterMilestone::IsAchievedKey, achieved);
    return node;
  };
  auto chain = [](std::vector<persistence::StorageDictionary> milestones) {
    persistence::StorageDictionary node;
    node.Set(MovieTheaterRewardsChain::MilestonesKey, milestones,
             [](const persistence::StorageDictionary& m) { return m; });
    return node;
  };
  struct Case {
    const char* name;
    int32_t videosWatched;
    std::optional<persistence::StorageDictionary> chain;
    int32_t completed;
    std::optional<DateTime> reset;
    int32_t expectedVideos;
    std::vector<int32_t> expectedAmounts;  // empty: no chain
    int32_t expectedCompleted;
    DateTime expectedReset;
    bool logsError;
  };
  const DateTime midnight(2026, 12, 1, 22, 0, 0, DateTimeKind::Utc);
  // Values out of range are replaced and logged as errors: -3 videos read as 0, 7 completed chains
  // as the day's 2, a reset in March 2027 as the coming local midnight. Video amounts that are
  // absent or negative are filled in from their position, here 1 and 2, without an error.
  const Case cases[] = {
      {"as saved", 1, chain({milestone(1, app::Currency("Cash", 5), true), milestone(2, app::Currency("Gold", 1), false)}),
       1, midnight, 1, {1, 2}, 1, midnight, false},
      {"negative videos", -3, std::nullopt, 0, std::nullopt, 0, {}, 0, DateTime::MinValue(), true},
      {"a chain without milestones", 0, chain({}), 0, std::nullopt, 0, {}, 0, DateTime::MinValue(), true},
      {"missing video amounts by position", 0,
       chain({milestone(std::nullopt, app::Currency("Cash", 5), false), milestone(-1, app::Currency("Cash", 6), false)}),
       0, std::nullopt, 0, {1, 2}, 0, DateTime::MinValue(), false},
      {"more chains than a day has", 0, std::nullopt, 7, midnight, 0, {}, 2, midnight, true},
      {"a reset far ahead", 0, std::nullopt, 2, DateTime(2027, 3, 1, 0, 0, 0, DateTimeKind::Utc), 0, {}, 2, midnight,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    persistence::StorageDictionary node;
    node.Set(MovieTheaterManager::VideosWatchedKey, c.videosWatched);
    if (c.chain) node.Set(MovieTheaterManager::CurrentRewardsChainKey, *c.chain);
    node.Set(MovieTheaterManager::RewardsChainsCollectedKey, c.completed);
    if (c.reset) node.Set(MovieTheaterManager::NextRewardsChainResetUTCDateTimeKey, *c.reset);
    // Read before the constructor draws a chain or the reset routine runs.
    auto manager = Manager(node);
    EXPECT_EQ(manager->VideosWatched(), c.expectedVideos);
    std::vector<int32_t> amounts;
    if (manager->CurrentRewardsChain() && !c.expectedAmounts.empty())
      for (const auto& m : manager->CurrentRewardsChain()->Milestones()) amounts.push_back(m->VideoAmount());
    EXPECT_EQ(amounts, c.expectedAmounts);
    EXPECT_EQ(manager->RewardsChainsCompleted(), c.expectedCompleted);
    // No step has run yet, so a reset too far ahead is already corrected when the node is read.
    EXPECT_EQ(manager->NextRewardsChainResetUTCDateTime(), c.expectedReset);
    EXPECT_EQ(logs.Count(host::LogLevel::Error) > 0, c.logsError);
    manager->Release();
    popups.CloseAllPopups(true);
  }
}

// A save holding a chain beside a day whose chains are all completed (a restart from an older save,
// a damaged file): completing it would pass the day's count, so it is dropped and the theater stays
// closed until the reset.
TEST_F(MovieTheaterTest, AStoredChainBesideAFinishedDayIsDroppedAndTheTheaterStaysClosed) {
  UseTheater(kThree, 2);
  persistence::StorageDictionary milestone;
  milestone.Set(MovieTheaterMilestone::VideoAmountKey, int32_t{1});
  milestone.Set(MovieTheaterMilestone::RewardKey, app::Currency("Cash", 5).Serialize());
  milestone.Set(MovieTheaterMilestone::IsAchievedKey, false);
  persistence::StorageDictionary chain;
  chain.Set(MovieTheaterRewardsChain::MilestonesKey, std::vector<persistence::StorageDictionary>{milestone},
            [](const persistence::StorageDictionary& m) { return m; });
  persistence::StorageDictionary node;
  node.Set(MovieTheaterManager::CurrentRewardsChainKey, chain);
  // Both chains of the day are done and the reset is still 90 minutes ahead, so it does not clear
  // the count.
  node.Set(MovieTheaterManager::RewardsChainsCollectedKey, int32_t{2});
  node.Set(MovieTheaterManager::NextRewardsChainResetUTCDateTimeKey,
           DateTime(2026, 12, 1, 22, 0, 0, DateTimeKind::Utc));
  logs.Clear();
  auto manager = Manager(node);
  EXPECT_EQ(manager->CurrentRewardsChain(), nullptr);
  EXPECT_EQ(manager->RewardsChainsCompleted(), 2);
  // The budget is ready, so the refusal comes from the theater and not from a missing video.
  EXPECT_FALSE(manager->CanWatchVideo());
  EXPECT_GT(logs.Count(host::LogLevel::Error), 0u);
  manager->Release();
}

TEST_F(MovieTheaterTest, WithoutADrawableChainTheTheaterIsClosedAndSaysSoOnce) {
  for (const std::string& chains : {std::string(), Chain("off", "[Cash,1]", 0, false)}) {
    SCOPED_TRACE(chains.empty() ? "no entry" : "every entry disabled");
    logs.Clear();
    UseTheater(chains);
    auto manager = Manager();
    fx.Step(2);
    // The second call meets the same lack of chains, and the error count below must still be 1.
    EXPECT_EQ(manager->GetCurrentRewardsChain(), nullptr);
    EXPECT_EQ(manager->GetCurrentRewardsChain(), nullptr);
    EXPECT_FALSE(manager->HasRewardsChains());
    EXPECT_FALSE(manager->CanWatchVideo());
    // A theater with nothing to draw is closed without counting as a finished day.
    EXPECT_FALSE(manager->CompletedAllRewardsChains());
    manager->WatchVideo();
    EXPECT_EQ(budget.shows, 0);
    EXPECT_EQ(Errors("milestoneRewardsChain"), 1u);
    manager->Release();
  }
}

}  // namespace
}  // namespace fernwake::ads::testing
