/*
 * Checks when the player is asked to allow notifications. Raising openedFreePack fires a trigger,
 * and the requester answers with a popup unless the permission is already decided, a cooldown is
 * running or the trigger has fired since its last reset. Asking starts a seven-day cooldown and
 * resets the trigger. Both states survive a restart through Serialize, so the order of raising,
 * saving and moving the clock decides each result.
 */
#include "device/notifications/notification_permission_requester.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "app/settings/settings.h"
#include "device/notifications/local_notification_manager.h"
#include "device/notifications/notifier.h"
#include "economy/state/game_state_fixture.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::notifications {
namespace {

using foundation::DateTime;
using host::sdk::LocalNotifications;
using host::sdk::NotificationPermission;
using persistence::StorageDictionary;

// Each test begins with a permission that was not requested yet, because either decision, Allowed
// or Denied, keeps the question from being asked.
class PermissionRequesterTest : public economy::testing::GameStateTest {
 protected:
  PermissionRequesterTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    LocalNotificationManager::ResetForTesting();
    Permission(NotificationPermission::NotRequested);
    notifications = std::make_unique<LocalNotificationManager>(StorageDictionary{}, settings);
  }
  ~PermissionRequesterTest() override {
    // The requester goes first because it was built on *notifications and on the openedFreePack
    // event.
    requester.reset();
    notifications.reset();
    LocalNotificationManager::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }

  static void Permission(NotificationPermission status) {
    LocalNotifications::Script().permission = static_cast<int32_t>(status);
  }
  void Start(StorageDictionary node = {}) {
    // The old requester is destroyed before the new one is made, so one raise of the event cannot
    // be answered by two of them.
    requester.reset();
    requester = std::make_unique<LocalNotificationPermissionRequester>(std::move(node), *notifications, popups, nullptr,
                                                                       openedFreePack);
  }
  // Null means that no popup is open or that the top one is of another kind. The tests read it as
  // no question asked.
  std::shared_ptr<app::GenericPopupRequest> Shown() const {
    return std::dynamic_pointer_cast<app::GenericPopupRequest>(popups.TopPopupRequest());
  }
  void Press(bool green) {
    auto shown = Shown();
    ASSERT_NE(shown, nullptr);
    const auto& button = green ? shown->GreenButton : shown->RedButton;
    ASSERT_TRUE(button.has_value());
    // A button may have no action, and the popup is closed either way, so a later question can be
    // told from this one.
    if (button->GetAction()) button->GetAction()();
    popups.ClosePopup(shown, true);
  }

  app::Settings settings{StorageDictionary{}};
  std::unique_ptr<LocalNotificationManager> notifications;
  host::Event<> openedFreePack;
  std::unique_ptr<LocalNotificationPermissionRequester> requester;
};

TEST_F(PermissionRequesterTest, TheFirstFreePackAsksAndSetsAWeekOfCooldown) {
  Start();
  EXPECT_FALSE(requester->IsOnCooldown()) << "a save without a cooldown has none";
  openedFreePack.Raise();
  auto shown = Shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->AnalyticsScreenName, "notification_permission_request");
  EXPECT_EQ(shown->Title->Translate(), foundation::Localization::Key("notification_consent_request")->Translate());
  EXPECT_EQ(shown->Body->Translate(),
            foundation::Localization::Key("free_pack_notification_permission_request")->Translate());
  EXPECT_EQ(shown->GreenButton->Text()->Translate(), foundation::Localization::Key("timewarp_confirm")->Translate());
  EXPECT_EQ(shown->RedButton->Text()->Translate(), foundation::Localization::Key("timewarp_cancel")->Translate());
  EXPECT_FALSE(shown->Enqueue());
  // The clock stands still in this test, so the end of the cooldown can be compared exactly.
  EXPECT_EQ(requester->CooldownDateTime(), clock.UtcNow().AddDays(7));
  // The only trigger has fired, so every trigger is reset at once.
  EXPECT_TRUE(requester->FreeCardPackTrigger().TriggerHasBeenFired());
  // The reset clears only this flag, which lets the trigger fire again later; the one above keeps
  // the fact that it ever fired.
  EXPECT_FALSE(requester->FreeCardPackTrigger().TriggerHasBeenFiredSinceReset());
}

// The question on day 0 sets a cooldown up to day 7. The event on day 1 shows nothing but uses up
// the trigger, and the save carries that over. On day 8 the cooldown is over, yet the event is
// still ignored.
TEST_F(PermissionRequesterTest, DuringTheCooldownAFiredTriggerStaysFiredAcrossASave) {
  Start();
  openedFreePack.Raise();
  Press(false);
  clock.Advance(86400);
  openedFreePack.Raise();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_TRUE(requester->FreeCardPackTrigger().TriggerHasBeenFiredSinceReset());
  Start(requester->Serialize());
  // Once the cooldown is over the trigger still cannot fire: nothing resets it but a question.
  clock.Advance(7 * 86400);
  EXPECT_FALSE(requester->IsOnCooldown());
  openedFreePack.Raise();
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(PermissionRequesterTest, ADecidedPermissionIsNotAskedFor) {
  for (NotificationPermission decided : {NotificationPermission::Allowed, NotificationPermission::Denied}) {
    Permission(decided);
    // An empty node each time means no cooldown and an unfired trigger, so only the decided
    // permission can hold the popup back.
    Start();
    openedFreePack.Raise();
    EXPECT_EQ(Shown(), nullptr) << static_cast<int>(decided);
  }
}

TEST_F(PermissionRequesterTest, OnlyTheGreenButtonStartsThePlatformPrompt) {
  LocalNotifications::Script().requestAnswer = static_cast<int32_t>(NotificationPermission::Allowed);
  Start();
  openedFreePack.Raise();
  Press(false);
  EXPECT_EQ(LocalNotifications::PermissionRequests(), 0);
  EXPECT_TRUE(requester->PermissionIsNotDetermined());

  // Eight days is past the cooldown, and the first question reset the trigger, so this event asks
  // again.
  clock.Advance(8 * 86400);
  openedFreePack.Raise();
  Press(true);
  EXPECT_EQ(LocalNotifications::PermissionRequests(), 1);
  EXPECT_FALSE(requester->PermissionIsNotDetermined());
}

TEST_F(PermissionRequesterTest, AStoredCooldownHoldsAndDamagedFlagsReadAsUnfired) {
  StorageDictionary trigger;
  // Text where a flag belongs is read as not fired, which is why CanFire is true below.
  trigger.Set(BaseNotificationPermissionRequestTrigger::TriggerHasBeenFiredSinceResetKey, std::string("yes"));
  StorageDictionary node;
  node.Set(LocalNotificationPermissionRequester::CooldownDateTimeKey, clock.UtcNow().AddHours(5));
  node.Set(LocalNotificationPermissionRequester::FreeCardPackTriggerKey, trigger);
  Start(node);
  EXPECT_TRUE(requester->IsOnCooldown());
  EXPECT_TRUE(requester->FreeCardPackTrigger().CanFire());
  openedFreePack.Raise();
  EXPECT_EQ(Shown(), nullptr);
  // Six hours pass the stored cooldown of five. The event raised before that showed no popup but
  // still marked the trigger, and Serialize hands the mark to the new requester.
  clock.Advance(6 * 3600);
  Start(requester->Serialize());
  openedFreePack.Raise();
  EXPECT_EQ(Shown(), nullptr) << "fired during the cooldown, it waits for the next reset";
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "LocalNotificationPermissionRequester"));
}

}  // namespace
}  // namespace fernwake::device::notifications
