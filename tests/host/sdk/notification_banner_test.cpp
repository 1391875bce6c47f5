/*
 * Drives the notification banner through a headless host, then checks the permission state on its
 * own. Notifications are scheduled by method name through the fake Java registry, the device clock
 * is moved while the host is in the background, and the banner objects are looked up by name after
 * the return. Registry, schedule and clock are reached through static calls, so the fixture resets
 * the first two around each test.
 */
#include "host/sdk/notification_banner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/scenes/find.h"
#include "host/testing/headless_host.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/text.h"

namespace host::sdk {
namespace {

// Two notifications come due while the window is minimised; the desktop shows them on return.
class NotificationBannerTest : public ::testing::Test {
 protected:
  NotificationBannerTest() {
    // The host member is already constructed when this body runs, and it outlives the destructor
    // body, so both resets happen while a host exists.
    java::FakeRegistry::ResetForTesting();
    LocalNotifications::ResetForTesting();
    NotificationBanner::InstallAsPresenter();
  }
  ~NotificationBannerTest() override {
    LocalNotifications::ResetForTesting();
    java::FakeRegistry::ResetForTesting();
  }

  // The arguments are positional and typed: the delay in seconds is third, after channel and id,
  // and whole numbers are spelled int32_t.
  static void Schedule(int32_t id, int32_t seconds, const std::string& text) {
    java::Class scheduler = java::Class::ForName(std::string(LocalNotifications::SchedulerClass));
    scheduler.CallStaticValue("scheduleNotification", {std::string("General"), id, seconds, std::string("Fernwake"),
                                                       int32_t{-1}, text, int32_t{-1}, false, int32_t{1}, java::Value()});
  }
  // The clock has to move between the two calls so that the notifications are overdue at the
  // moment of return; the final step lets the host process a frame.
  void AwayFor(double seconds) {
    fx.host.EnterBackground();
    DeviceTime::AdjustClock(seconds);
    fx.host.ReturnToForeground();
    fx.Step(1);
  }
  static GameObject* Banner() { return FindByName("NotificationBanner"); }
  // A missing, inactive or textless object yields "(none)", so a failed lookup becomes a readable
  // mismatch instead of a null dereference.
  static std::string Shown(const char* name) {
    GameObject* object = FindByName(name);
    return object != nullptr && object->activeInHierarchy() && object->Get<Text>() ? object->Get<Text>()->text()
                                                                                     : "(none)";
  }

  HeadlessHost fx;
};

TEST_F(NotificationBannerTest, ShowsWhatCameDueWhileAwayOneAtATimeThenGoes) {
  Schedule(3, 60, "Your visitors miss you");
  // Being away for 600 seconds passes the delays of 60 and 120 but not 7200, so this text must not
  // appear.
  Schedule(4, 7200, "Not yet");
  Schedule(5, 120, "The <b>eggs</b> have hatched");
  fx.Step(1);
  EXPECT_EQ(Banner(), nullptr);

  AwayFor(600);
  ASSERT_NE(Banner(), nullptr);
  EXPECT_EQ(Shown("Title"), "Fernwake");
  EXPECT_EQ(Shown("Description"), "Your visitors miss you");
  // The extra 0.1 seconds carries the run just past one banner's time, into the second
  // notification.
  fx.Run(NotificationBanner::SecondsShown + 0.1);
  // The game's text as it is, never read as markup.
  EXPECT_EQ(Shown("Description"), "The <b>eggs</b> have hatched");
  EXPECT_FALSE(Banner()->Get<NotificationBanner>()->Description().supportRichText());
  fx.Run(NotificationBanner::SecondsShown + 0.1);
  EXPECT_EQ(Banner(), nullptr);
}

TEST_F(NotificationBannerTest, ATapPutsTheBannerAwayAndShowsTheNextAndNothingShowsWhenNothingIsDue) {
  AwayFor(600);
  EXPECT_EQ(Banner(), nullptr);

  Schedule(3, 60, "first");
  Schedule(5, 120, "second");
  // These delays count from the scheduling above, which came after the first absence, so the clock
  // must move again.
  AwayFor(600);
  ASSERT_NE(Banner(), nullptr);
  Click(*FindByName("Panel"));
  // The next text is there straight after the click, without a step; the last banner's removal is
  // checked after one.
  EXPECT_EQ(Shown("Description"), "second");
  Click(*FindByName("Panel"));
  fx.Step(1);
  EXPECT_EQ(Banner(), nullptr);
}

TEST(NotificationPermissionPromptTest, StaysPendingUntilThePlayerAnswersAndALateSecondAnswerChangesNothing) {
  LocalNotifications::ResetForTesting();
  std::vector<std::function<void(bool)>> prompts;
  // Keeping the callback instead of answering lets the test observe the pending state and later
  // call the same callback twice.
  LocalNotifications::SetPrompt([&prompts](std::function<void(bool)> answer) { prompts.push_back(std::move(answer)); });
  LocalNotifications::RequestPermission();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(LocalNotifications::PermissionStatus(), static_cast<int32_t>(NotificationPermission::RequestPending));
  prompts[0](false);
  EXPECT_EQ(LocalNotifications::PermissionStatus(), static_cast<int32_t>(NotificationPermission::Denied));
  prompts[0](true);
  EXPECT_EQ(LocalNotifications::PermissionStatus(), static_cast<int32_t>(NotificationPermission::Denied));

  // Without the prompt the scripted answer holds again.
  LocalNotifications::ResetForTesting();
  LocalNotifications::RequestPermission();
  EXPECT_EQ(LocalNotifications::PermissionStatus(), static_cast<int32_t>(NotificationPermission::Allowed));
  LocalNotifications::ResetForTesting();
}

}  // namespace
}  // namespace host::sdk
