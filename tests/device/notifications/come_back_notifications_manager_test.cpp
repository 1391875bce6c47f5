/*
 * Drives ComeBackNotificationsManager through pauses, resumes and restarts and checks which
 * rewards it books, grants and saves. A pause goes through LocalNotificationManager, which makes
 * the manager book its rewards and leaves the notifications in the LocalNotifications fake. Time
 * then moves on the fixture's clock, and a resume or a new start turns bookings whose date has
 * passed into one popup request. Bookings and pending rewards pass from one manager to the next
 * only through the saved dictionary, so a test of a restart must see to it that saved is filled
 * before it calls Start again.
 */
#include "device/notifications/come_back_notifications_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/settings/settings.h"
#include "device/notifications/daily_first_app_open_tracker.h"
#include "device/notifications/local_notification_manager.h"
#include "device/notifications/notifier.h"
#include "economy/state/game_state_fixture.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::notifications {
namespace {

using app::ComeBackRewardProperties;
using app::Reward;
using foundation::DateTime;
using foundation::DateTimeKind;
using host::sdk::LocalNotifications;
using persistence::StorageDictionary;

Reward Cash(int64_t amount) { return Reward(app::Currencies("Cash", amount)); }

// Writes one line for each key in the properties' own key list, so no flag is absent from the
// tree. Only the come-back flag can be true; the others are false whatever the argument.
std::unique_ptr<app::PropertyDictionary> FlagsTree(bool comeBackOn) {
  std::string text;
  for (std::string_view key : app::FeatureFlagProperties::Keys) {
    text += "featureFlags." + std::string(key) +
            (key == "comeBackRewardNotificationsEnabled" && comeBackOn ? " = true\n" : " = false\n");
  }
  return app::PropertiesFileParser::ParsePropertyFileFormat(text);
}

// The notification classes keep static state, so it is reset before each test and again after it.
// Otherwise channels switched off or notifications scheduled by one test would reach the next.
class ComeBackTest : public economy::testing::GameStateTest {
 protected:
  ComeBackTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    LocalNotificationManager::ResetForTesting();
    LocalNotifications::Script().permission = static_cast<int32_t>(host::sdk::NotificationPermission::Allowed);
    // 2026-12-03 20:00 UTC (the test's zone), two days after the first session.
    clock.Set(DateTime(2026, 12, 3, 20, 0, 0, DateTimeKind::Utc));
    // Reward days are counted from this first session. From 1 December 18:00 to 3 December 20:00
    // is two days and two hours, so two whole days have passed when a test begins.
    StorageDictionary statsNode;
    statsNode.Set(economy::GameStats::FirstDateTimePlayedKey, DateTime(2026, 12, 1, 18, 0, 0, DateTimeKind::Utc));
    firstPlayed = std::make_unique<economy::GameStats>(statsNode, analytics, Records());
  }
  ~ComeBackTest() override {
    // The manager goes first because it was built on *notifications. The static state is reset
    // only once both objects are gone.
    manager.reset();
    notifications.reset();
    LocalNotificationManager::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }

  // Stands for a start of the game: a new manager reads saved, with the entries, mode and flag
  // given here. The old manager is destroyed before the objects it was built on are replaced. A
  // reward that is due or still pending is offered during construction, so a test can call Offered
  // right after Start.
  void Start(std::vector<ComeBackRewardProperties> entries,
             app::DailyRewardsNotificationMode mode = app::DailyRewardsNotificationMode::Default, bool flagOn = true) {
    manager.reset();
    comeBack = std::make_unique<app::ComeBackNotificationProperties>(mode, std::move(entries));
    flagsTree = FlagsTree(flagOn);
    flags = std::make_unique<app::FeatureFlagProperties>(app::records_detail::RootNode(*flagsTree, "featureFlags"));
    // Made once and kept over later calls, so a second Start restarts the come-back manager but
    // not the notification manager.
    if (!notifications) notifications = std::make_unique<LocalNotificationManager>(StorageDictionary{}, settings);
    tracker = std::make_unique<DailyFirstAppOpenTracker>(trackerNode, trackerProperties);
    // The save callback goes through the manager member, which is null until this assignment is
    // done, so it may only run after construction. The count in saves shows how often the manager
    // asked for a save.
    manager = std::make_unique<ComeBackNotificationsManager>(*notifications, saved, *comeBack, properties, *flags,
                                                             *firstPlayed, popups, *tracker, [this] {
                                                               ++saves;
                                                               saved = manager->Serialize();
                                                             });
  }
  // Kept as the game would keep it at its next save.
  void Save() { saved = manager->Serialize(); }

  std::vector<DateTime> Booked() const {
    std::vector<DateTime> dates;
    for (const auto& booked : manager->ScheduledRewards()) dates.push_back(booked.Date());
    return dates;
  }
  std::vector<int32_t> ScheduledSeconds() const {
    std::vector<int32_t> seconds;
    for (const auto& n : LocalNotifications::Scheduled()) seconds.push_back(n.seconds);
    return seconds;
  }
  // The come-back popups requested and not yet closed.
  std::vector<const app::ReceiveRewardPopupRequest*> Offered() const {
    std::vector<const app::ReceiveRewardPopupRequest*> offered;
    // The predicate returns false for every request, so the search does not stop at a match and a
    // second popup would be seen too. The collected pointers are borrowed from the open requests
    // and must be read before the popup is closed.
    popups.IsPopupRequested<app::ReceiveRewardPopupRequest>([&](const app::ReceiveRewardPopupRequest& r) {
      EXPECT_EQ(r.CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::ComeBackNotification);
      EXPECT_EQ(r.WarehouseSource, foundation::WarehouseSource::ComeBackNotification);
      EXPECT_TRUE(r.DistributeRewards);
      offered.push_back(&r);
      return false;
    });
    return offered;
  }
  // The open popup, collected when `collect` is set, then closed.
  void CloseTop(bool collect = true) {
    // The local pointer keeps the request alive until ClosePopup returns. A failed ASSERT leaves
    // only this helper, not the calling test.
    auto top = popups.TopPopupRequest();
    ASSERT_NE(top, nullptr);
    auto* request = dynamic_cast<app::ReceiveRewardPopupRequest*>(top.get());
    ASSERT_NE(request, nullptr);
    if (collect) request->OnCollect(request->Reward);
    popups.ClosePopup(top, true);
  }

  app::Settings settings{StorageDictionary{}};
  std::unique_ptr<LocalNotificationManager> notifications;
  // Each Start reads this node and none writes it back, so an open recorded by one tracker is not
  // known to the next.
  StorageDictionary trackerNode;
  app::DailyFirstAppOpenTrackerProperties trackerProperties{7};
  std::unique_ptr<DailyFirstAppOpenTracker> tracker;
  std::unique_ptr<economy::GameStats> firstPlayed;
  std::unique_ptr<app::PropertyDictionary> flagsTree;
  std::unique_ptr<app::FeatureFlagProperties> flags;
  std::unique_ptr<app::ComeBackNotificationProperties> comeBack;
  StorageDictionary saved;
  int saves = 0;
  std::unique_ptr<ComeBackNotificationsManager> manager;
};

TEST_F(ComeBackTest, APauseBooksTheDaysStillAheadAtLocalNoon) {
  Start({{1, true, Cash(100)}, {3, true, Cash(300)}, {7, true, Cash(700)}});
  notifications->ApplicationPaused(true);
  // Day 3 is tomorrow at noon, day 7 five days after today's noon; day 1 has passed.
  EXPECT_EQ(Booked(), (std::vector<DateTime>{DateTime(2026, 12, 4, 12, 0, 0, DateTimeKind::Utc),
                                              DateTime(2026, 12, 8, 12, 0, 0, DateTimeKind::Utc)}));
  // Counted from 20:00, tomorrow's noon is 16 hours off. Noon on the 8th is five days off less the
  // eight hours that have gone by since today's noon.
  EXPECT_EQ(ScheduledSeconds(), (std::vector<int32_t>{16 * 3600, 5 * 86400 - 8 * 3600}));
  for (const auto& n : LocalNotifications::Scheduled()) {
    EXPECT_EQ(n.channelId, "FreeRewards");
    // Both bookings carry the same id, so it does not tell them apart.
    EXPECT_EQ(n.notificationId, 1);
    EXPECT_FALSE(n.sound);
  }
}

// The node already has an open for 3 December, which is today, so building the tracker adds none.
// The mean of 07:00 and 09:30 is 08:15, and day 3 is tomorrow, so the booking falls on 4 December
// at 08:15 instead of noon.
TEST_F(ComeBackTest, TheMeanModeBooksAtTheUsualFirstOpen) {
  StorageDictionary opens;
  opens.Set(DailyFirstAppOpenTracker::StackKey,
            std::vector<DateTime>{DateTime(2026, 12, 2, 7, 0, 0, DateTimeKind::Utc),
                                  DateTime(2026, 12, 3, 9, 30, 0, DateTimeKind::Utc)});
  trackerNode = opens;
  Start({{3, true, Cash(300)}}, app::DailyRewardsNotificationMode::Mean);
  notifications->ApplicationPaused(true);
  EXPECT_EQ(Booked(), (std::vector<DateTime>{DateTime(2026, 12, 4, 8, 15, 0, DateTimeKind::Utc)}));
}

TEST_F(ComeBackTest, AReturnAfterABookedDateGrantsItAndBooksTheRestAgain) {
  Start({{3, true, Cash(300)}, {7, true, Cash(700)}});
  notifications->ApplicationPaused(true);
  // This is after the day-3 date, noon on the 4th, and before the day-7 date, noon on the 8th, so
  // only the first reward is earned.
  clock.Set(DateTime(2026, 12, 5, 9, 0, 0, DateTimeKind::Utc));
  manager->ApplicationPaused(false);
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0]->Reward.Currencies().GetValue("Cash"), 300);
  // A second resume before collecting offers nothing more.
  manager->ApplicationPaused(false);
  EXPECT_EQ(Offered().size(), 1u);
  // The reward stays pending until OnCollect runs, which CloseTop does before it closes the popup.
  CloseTop();
  EXPECT_TRUE(manager->PendingReward().IsEmpty());

  // The day-7 booking is dropped at the next pause and booked again from the new day: three whole
  // days since the first session (at 18:00), so four days after today's noon.
  notifications->ApplicationPaused(true);
  EXPECT_EQ(Booked(), (std::vector<DateTime>{DateTime(2026, 12, 9, 12, 0, 0, DateTimeKind::Utc)}));
  EXPECT_EQ(manager->ScheduledRewards().size(), 1u);
}

// Booked on the 3rd, day 3 falls at noon on the 4th and day 4 at noon on the 5th. By the 9th both
// have passed, and the two rewards are merged before they are offered.
TEST_F(ComeBackTest, RewardsEarnedTogetherComeInOnePopup) {
  Start({{3, true, Cash(300)}, {4, true, Reward(app::Currencies("Gold", 4))}});
  notifications->ApplicationPaused(true);
  clock.Set(DateTime(2026, 12, 9, 9, 0, 0, DateTimeKind::Utc));
  manager->ApplicationPaused(false);
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0]->Reward.Currencies().GetValue("Cash"), 300);
  EXPECT_EQ(offered[0]->Reward.Currencies().GetValue("Gold"), 4);
}

// Two whole days have passed in every case. Day 5 is therefore three days ahead and is booked, day
// 1 is over, and day 2 would be today's noon, already gone at 20:00. The case with the negative
// day shows that a skipped entry does not stop the one after it.
TEST_F(ComeBackTest, WhichEntriesAreBooked) {
  struct Case {
    const char* what;
    std::vector<ComeBackRewardProperties> entries;
    bool flagOn;
    size_t booked;
  };
  const Case cases[] = {
      {"enabled", {{5, true, Cash(5)}}, true, 1},
      {"disabled", {{5, false, Cash(5)}}, true, 0},
      {"empty reward", {{5, true, Reward()}}, true, 0},
      {"negative days beside a later one", {{-1, true, Cash(1)}, {5, true, Cash(5)}}, true, 1},
      {"feature flag off", {{5, true, Cash(5)}}, false, 0},
      {"no entries", {}, true, 0},
      {"last day reached", {{1, true, Cash(1)}, {2, true, Cash(2)}}, true, 0},
  };
  for (const Case& c : cases) {
    Start(c.entries, app::DailyRewardsNotificationMode::Default, c.flagOn);
    notifications->ApplicationPaused(true);
    EXPECT_EQ(manager->ScheduledRewards().size(), c.booked) << c.what;
    EXPECT_EQ(LocalNotifications::Scheduled().size(), c.booked) << c.what;
    // The cases share one notification manager, so the resume empties the scheduled list before
    // the next case counts it.
    notifications->ApplicationPaused(false);
  }
}

// Channels start switched on, so one toggle turns this one off. The booking is what grants the
// reward on return, and it must not depend on whether the player wants to see the notification.
TEST_F(ComeBackTest, TheFreeRewardsSwitchDoesNotStopTheBooking) {
  Start({{5, true, Cash(5)}});
  for (const auto& channel : LocalNotificationManager::AllNotificationChannels())
    if (channel->ChannelId() == "FreeRewards") channel->ToggleEnabled();
  notifications->ApplicationPaused(true);
  EXPECT_EQ(manager->ScheduledRewards().size(), 1u);
}

// The first Save keeps the booking, and the start on the 5th earns it. Collecting runs the save
// callback, which overwrites saved; without that the third start would read the old booking and
// offer the 300 Cash a second time.
TEST_F(ComeBackTest, ACollectionIsSavedAtOnceSoAKillCannotOfferItAgain) {
  Start({{3, true, Cash(300)}});
  notifications->ApplicationPaused(true);
  Save();
  clock.Set(DateTime(2026, 12, 5, 9, 0, 0, DateTimeKind::Utc));
  Start({{3, true, Cash(300)}});
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  CloseTop();
  // The one save comes from the collection; the start that offered the reward asked for none.
  EXPECT_EQ(saves, 1);
  // Killed now: the next start reads what the collection saved.
  Start({{3, true, Cash(300)}});
  EXPECT_TRUE(Offered().empty());
  EXPECT_TRUE(manager->PendingReward().IsEmpty());
}

TEST_F(ComeBackTest, AnUncollectedRewardIsOfferedAgainAtTheNextStart) {
  Start({{3, true, Cash(300)}});
  notifications->ApplicationPaused(true);
  clock.Set(DateTime(2026, 12, 5, 9, 0, 0, DateTimeKind::Utc));
  manager->ApplicationPaused(false);
  ASSERT_EQ(Offered().size(), 1u);
  // Saved while the reward is still pending. The popup is then closed without OnCollect, so
  // Offered no longer counts the old request and the one found after the restart must come from
  // the stored reward.
  Save();
  CloseTop(false);
  Start({{3, true, Cash(300)}});
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0]->Reward.Currencies().GetValue("Cash"), 300);
}

// Only the device's clock jumps by 30 days, past both bookings, while the fixture's clock stays on
// 3 December. Dates are judged by the latter, so nothing is earned and both bookings remain.
TEST_F(ComeBackTest, MovingTheDeviceClockForwardEarnsNothing) {
  Start({{3, true, Cash(300)}, {7, true, Cash(700)}});
  notifications->ApplicationPaused(true);
  host::DeviceTime::AdjustClock(30.0 * 86400);
  manager->ApplicationPaused(false);
  EXPECT_TRUE(Offered().empty());
  EXPECT_TRUE(manager->PendingReward().IsEmpty());
  EXPECT_EQ(manager->ScheduledRewards().size(), 2u);
}

TEST_F(ComeBackTest, DamagedBookingsKeepWhatCanBeRead) {
  // A booking without a readable date is never earned.
  StorageDictionary undated;
  undated.Set(ScheduledComeBackReward::DateKey, std::string("yesterday"));
  undated.Set(ScheduledComeBackReward::RewardKey, Cash(50));
  // One whose building the balance lacks keeps its currencies.
  StorageDictionary reward = Cash(70).Serialize();
  reward.Set(Reward::BuildingsKey, std::vector<std::string>{"noSuchBuilding"});
  StorageDictionary unknownBuilding;
  // Midnight on 2 December is before the fixture's now, so this booking is earned as soon as the
  // manager starts and leaves the list. Only the undated one remains there.
  unknownBuilding.Set(ScheduledComeBackReward::DateKey, DateTime(2026, 12, 2, 0, 0, 0, DateTimeKind::Utc));
  unknownBuilding.Set(ScheduledComeBackReward::RewardKey, reward);
  const std::vector<StorageDictionary> entries{undated, unknownBuilding};
  StorageDictionary node;
  // The callback turns each index into the value to store, so 0 and 1 become the two dictionaries
  // above.
  node.Set(ComeBackNotificationsManager::ScheduledRewardsKey, std::vector<int>{0, 1},
           [&](int i) { return entries[static_cast<size_t>(i)]; });
  // A pending reward of the wrong kind reads as none.
  node.Set(ComeBackNotificationsManager::PendingRewardKey, 12);
  saved = node;
  Start({{3, true, Cash(300)}});

  ASSERT_EQ(manager->ScheduledRewards().size(), 1u);
  // An unreadable date becomes the latest one there is, so the booking is kept with its 50 Cash
  // but does not come due.
  EXPECT_EQ(manager->ScheduledRewards()[0].Date(), DateTime::MaxValue());
  EXPECT_EQ(manager->ScheduledRewards()[0].Reward().Currencies().GetValue("Cash"), 50);
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0]->Reward.Currencies().GetValue("Cash"), 70);
  EXPECT_TRUE(offered[0]->Reward.Buildings().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "ComeBackNotificationsManager"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "noSuchBuilding"));
}

}  // namespace
}  // namespace fernwake::device::notifications
