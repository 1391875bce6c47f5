#include "device/notifications/daily_first_app_open_tracker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::device::notifications {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;

DateTime Utc(int day, int hour, int minute = 0) { return DateTime(2026, 12, day, hour, minute, 0, DateTimeKind::Utc); }

StorageDictionary Stored(const std::vector<DateTime>& stack) {
  StorageDictionary node;
  node.Set(DailyFirstAppOpenTracker::StackKey, stack);
  return node;
}

app::NotificationProperties Timing(std::string_view mode, double subtractSeconds = 0) {
  static std::vector<std::unique_ptr<app::PropertyDictionary>> trees;
  trees.push_back(app::PropertiesFileParser::ParsePropertyFileFormat(
      "allEvents.notificationMode = " + std::string(mode) +
      "\nallEvents.notificationTimeSubtractSeconds = " + std::to_string(subtractSeconds) + "\n"));
  return app::NotificationProperties(app::records_detail::RootNode(*trees.back(), "allEvents"));
}

class TrackerTest : public ::testing::Test {
 protected:
  TrackerTest() {
    if (const char* tz = std::getenv("TZ")) previousTz = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~TrackerTest() override {
    if (previousTz)
      setenv("TZ", previousTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  std::optional<std::string> previousTz;
  // 2026-12-03, 10:00 UTC.
  foundation::ManualTrustedClock clock{Utc(3, 10)};
  foundation::ScopedTrustedClock scope{clock};
  host::LogCapture logs;
};

TEST_F(TrackerTest, KeepsOneEntryPerUtcDayAndDropsTheOldest) {
  const app::DailyFirstAppOpenTrackerProperties three(3);
  // Three days stored; the fourth day's start drops the oldest.
  DailyFirstAppOpenTracker thursday(Stored({Utc(1, 8).AddDays(-1), Utc(1, 9), Utc(2, 7)}), three);
  EXPECT_EQ(thursday.Stack(), (std::vector<DateTime>{Utc(1, 9), Utc(2, 7), Utc(3, 10)}));

  // A second start the same day changes nothing.
  clock.Set(Utc(3, 23, 59));
  DailyFirstAppOpenTracker again(thursday.Serialize(), three);
  EXPECT_EQ(again.Stack(), thursday.Stack());

  // A smaller stack than stored is cut down to the balance's size at the next new day.
  clock.Set(Utc(4, 6));
  const app::DailyFirstAppOpenTrackerProperties one(1);
  DailyFirstAppOpenTracker shrunk(again.Serialize(), one);
  EXPECT_EQ(shrunk.Stack(), (std::vector<DateTime>{Utc(4, 6)}));
}

TEST_F(TrackerTest, MeanAndMedianOverTheStack) {
  const DateTime d = Utc(20, 15, 30);
  struct Case {
    std::vector<DateTime> stack;
    DateTime mean;
    DateTime median;
  };
  const Case cases[] = {
      // One entry: its hour and minute on the date of d.
      {{Utc(3, 7, 45)}, Utc(20, 7, 45), Utc(20, 7, 45)},
      // Two: the median averages the middle pair.
      {{Utc(1, 7), Utc(2, 9, 30)}, Utc(20, 8, 15), Utc(20, 8, 15)},
      // Three: the middle one, whatever the order.
      {{Utc(1, 22), Utc(2, 7), Utc(3, 9, 30)}, Utc(20, 12, 50), Utc(20, 9, 30)},
      // Late and early opens are not wrapped around midnight.
      {{Utc(1, 23, 30), Utc(2, 0, 30)}, Utc(20, 12), Utc(20, 12)},
  };
  for (const Case& c : cases) {
    // Built at a time already in the stack, so nothing is added.
    clock.Set(c.stack.back());
    DailyFirstAppOpenTracker tracker(Stored(c.stack), app::DailyFirstAppOpenTrackerProperties(7));
    ASSERT_EQ(tracker.Stack().size(), c.stack.size());
    EXPECT_EQ(tracker.GetMeanDailyFirstAppOpenTime(d), c.mean) << c.stack.size();
    EXPECT_EQ(tracker.GetMedianDailyFirstAppOpenTime(d), c.median) << c.stack.size();
  }
}

TEST_F(TrackerTest, ABalanceStackOfZeroStillRemembersToday) {
  host::LogCapture capture;
  const app::DailyFirstAppOpenTrackerProperties zero(0);
  EXPECT_TRUE(capture.Contains(host::LogLevel::Error, "stackSize"));
  DailyFirstAppOpenTracker tracker(Stored({Utc(1, 8), Utc(2, 8)}), zero);
  EXPECT_EQ(tracker.Stack(), (std::vector<DateTime>{Utc(3, 10)}));
  EXPECT_EQ(tracker.GetMeanDailyFirstAppOpenUTC(), Utc(3, 10));
}

TEST_F(TrackerTest, DamagedEntriesAreDroppedWithALog) {
  StorageDictionary node;
  node.Set(DailyFirstAppOpenTracker::StackKey, std::vector<std::string>{"monday"});
  DailyFirstAppOpenTracker listOfTexts(node, app::DailyFirstAppOpenTrackerProperties(3));
  EXPECT_EQ(listOfTexts.Stack(), (std::vector<DateTime>{Utc(3, 10)}));
  node.Set(DailyFirstAppOpenTracker::StackKey, 5);
  DailyFirstAppOpenTracker notAList(node, app::DailyFirstAppOpenTrackerProperties(3));
  EXPECT_EQ(notAList.Stack().size(), 1u);
  EXPECT_GE(logs.Count(host::LogLevel::Error), 2u);
}

TEST_F(TrackerTest, NotificationSecondsByModeMinimumAndMaximum) {
  // Opens at 07:00 and 09:30 UTC: mean and median 08:15.
  clock.Set(Utc(2, 9, 30));
  DailyFirstAppOpenTracker tracker(Stored({Utc(1, 7), Utc(2, 9, 30)}), app::DailyFirstAppOpenTrackerProperties(7));
  clock.Set(Utc(3, 6));
  const DateTime noon = DateTime(2026, 12, 3, 12, 0, 0, DateTimeKind::Local);
  struct Case {
    const char* mode;
    double subtract;
    std::optional<double> minimum, maximum;
    int32_t seconds;
  };
  const Case cases[] = {
      {"Default", 0, std::nullopt, std::nullopt, 6 * 3600},
      {"Mean", 0, std::nullopt, std::nullopt, 2 * 3600 + 15 * 60},
      {"Median", 900, std::nullopt, std::nullopt, 2 * 3600},
      // A minimum of 0 means none at all.
      {"Default", 0, 0.0, std::nullopt, 0},
      {"Mean", 0, 9000.0, std::nullopt, 9000},
      {"Mean", 0, std::nullopt, 100.0, 100},
      // A time already past stays negative unless a minimum lifts it.
      {"Mean", 3 * 3600, std::nullopt, std::nullopt, -(45 * 60)},
      {"Mean", 3 * 3600, 500.0, std::nullopt, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotificationUtils::GetNotificationSeconds(noon, Timing(c.mode, c.subtract), tracker, c.minimum, c.maximum),
              c.seconds)
        << c.mode << " " << c.subtract;
  }
  // The seconds form counts from now; the port passes its whole-second limits on.
  EXPECT_EQ(NotificationUtils::GetNotificationSeconds(90.0, Timing("Default"), tracker, std::nullopt, std::nullopt), 90);
  EXPECT_EQ(tracker.GetNotificationSeconds(noon, Timing("Mean"), 10000, 9500), 9500);
}

TEST_F(TrackerTest, AnUnknownModeFallsBackToTheDefaultTimeWithAnError) {
  DailyFirstAppOpenTracker tracker(Stored({Utc(1, 7)}), app::DailyFirstAppOpenTrackerProperties(3));
  const DateTime d = Utc(5, 12);
  EXPECT_EQ(NotificationUtils::GetNotificationTime(d, Timing("7", 60), tracker), d);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Invalid NotificationMode: '7'. Falling back to Default"));
}

}  // namespace
}  // namespace fernwake::device::notifications
