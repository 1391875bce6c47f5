/*
 * Schedules notifications through the fake Java class, moves the device clock and checks which
 * ones FireDue returns, logs and leaves scheduled.
 */
#include "host/sdk/notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/native/device_time.h"
#include "host/native/java.h"

namespace host::sdk {
namespace {

// The id is also built into the text, so id 5 can be recognised in the log as "text 5".
void Schedule(int32_t id, int32_t seconds, int32_t badge) {
  java::Class scheduler = java::Class::ForName(std::string(LocalNotifications::SchedulerClass));
  scheduler.CallStaticValue("scheduleNotification",
                            {std::string("General"), id, seconds, std::string("Fernwake"), int32_t{-1},
                             std::string("text ") + std::to_string(id), int32_t{-1}, false, badge, java::Value()});
}

TEST(LocalNotificationsStandInTest, ShowsWhatIsDueOnTheDeviceClockInTimeOrder) {
  java::FakeRegistry::ResetForTesting();
  LogCapture logs;
  // The ids are scheduled out of time order on purpose: moving on 900 seconds passes 60 and 600
  // but not 3600, so 9 comes before 5 and 7 stays.
  Schedule(7, 3600, 2);
  Schedule(5, 600, 1);
  Schedule(9, 60, 3);
  EXPECT_TRUE(LocalNotifications::FireDue().empty());
  DeviceTime::AdjustClock(900);
  const auto shown = LocalNotifications::FireDue();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].notificationId, 9);
  EXPECT_EQ(shown[1].notificationId, 5);
  EXPECT_TRUE(logs.Contains(LogLevel::Log, "[Notifications] shown 5 on General (badge 1): Fernwake: text 5"));
  // Firing takes a notification off the scheduled list and adds it to the shown list.
  ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
  EXPECT_EQ(LocalNotifications::Scheduled()[0].notificationId, 7);
  EXPECT_EQ(LocalNotifications::Shown().size(), 2u);
  java::FakeRegistry::ResetForTesting();
}

}  // namespace
}  // namespace host::sdk
