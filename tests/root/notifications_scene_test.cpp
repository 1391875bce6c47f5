// The game's local notifications on the headless host over the shipped balance: a pause schedules
// the park's notifications in time order with their badges, a channel the player switches off in
// the channel popup drops its notifications, and the come-back rewards pay out once
// after days away on the trusted clock, saved at the collection, while moving the device clock
// alone pays nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/popups/settings_popup_requests.h"
#include "device/notifications/come_back_notifications_manager.h"
#include "device/notifications/local_notification_manager.h"
#include "device/plugins/android_native_bindings.h"
#include "host/native/device_time.h"
#include "host/sdk/notifications.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/selectable.h"
#include "root/scene_fixture.h"
#include "views/app/notification_channel_popup.h"
#include "views/economy/receive_reward_popup.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::LocalNotifications;

// First base: the phone allows notifications before the game is built.
struct AllowedNotifications {
  AllowedNotifications() {
    LocalNotifications::ResetForTesting();
    LocalNotifications::Script().permission = static_cast<int32_t>(host::sdk::NotificationPermission::Allowed);
  }
  ~AllowedNotifications() { LocalNotifications::ResetForTesting(); }
};

class NotificationsSceneTest : public AllowedNotifications, public ShippedGameSceneTest {
 protected:
  void Away(double trustedSeconds, double deviceSeconds) {
    fx.host.EnterBackground();
    fx.Step();
    clock.Advance(trustedSeconds);
    host::DeviceTime::AdjustClock(deviceSeconds);
    fx.host.ReturnToForeground();
    // A long absence restarts the session: the game scene is built again.
    scene = RunToGame();
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    fx.Run(2);
  }
  views::ReceiveRewardPopup* ComeBackPopupOnTop() {
    for (int i = 0; i < 300; ++i) {
      auto request = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(game->PopupManager().TopPopupRequest());
      auto* popup = dynamic_cast<views::ReceiveRewardPopup*>(scene->_popupManagerView->TopPopup());
      if (popup && request &&
          request->CurrenciesEarnedReason == foundation::CurrenciesEarnedReason::ComeBackNotification)
        return popup;
      fx.Step();
    }
    return nullptr;
  }
  int ComeBackPopupsRequested() const {
    int n = 0;
    game->PopupManager().IsPopupRequested<app::ReceiveRewardPopupRequest>([&n](const app::ReceiveRewardPopupRequest& r) {
      if (r.CurrenciesEarnedReason == foundation::CurrenciesEarnedReason::ComeBackNotification) ++n;
      return false;
    });
    return n;
  }
  // The pending come-back reward in the save on disk.
  int64_t SavedPendingCash() {
    persistence::StorageController stored(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    stored.Migrate();
    persistence::StorageDictionary node =
        stored.GameRoot().GetStorageDict(Game::ComeBackNotificationsManagerStorageKey);
    if (!node.Contains(device::notifications::ComeBackNotificationsManager::PendingRewardKey)) return 0;
    return app::Reward(node.GetStorageDict(device::notifications::ComeBackNotificationsManager::PendingRewardKey),
                       game->Properties().BuildingPropertiesList())
        .Currencies()
        .GetValue("Cash");
  }
};

TEST_F(NotificationsSceneTest, APauseSchedulesTheParksNotificationsInTimeOrderWithBadges) {
  fx.host.EnterBackground();
  fx.Step();
  const auto scheduled = LocalNotifications::Scheduled();
  ASSERT_FALSE(scheduled.empty());
  int comeBack = 0;
  for (size_t i = 0; i < scheduled.size(); ++i) {
    EXPECT_EQ(scheduled[i].badgeCount, static_cast<int32_t>(i + 1));
    if (i > 0) {
      EXPECT_LE(scheduled[i - 1].seconds, scheduled[i].seconds);
    }
    EXPECT_EQ(scheduled[i].title, "Fernwake");
    if (scheduled[i].notificationId == 1) ++comeBack;
  }
  // A new player has every come-back day still ahead.
  EXPECT_EQ(comeBack, 4);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[Notifications] Scheduled 1 on FreeRewards"));
  fx.host.ReturnToForeground();
  fx.Step();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << "coming back cancels what was scheduled";
}

TEST_F(NotificationsSceneTest, AChannelSwitchedOffDropsItsLinesAtTheNextPause) {
  auto onChannel = [](const char* channel) {
    int n = 0;
    for (const auto& scheduled : LocalNotifications::Scheduled()) n += scheduled.channelId == channel ? 1 : 0;
    return n;
  };
  fx.host.EnterBackground();
  fx.Step();
  ASSERT_GT(onChannel("ZooEntrance"), 0) << "the entrance reminds of its register";
  fx.host.ReturnToForeground();
  fx.Step();
  // The player switches the entrance off in the channel popup, as the settings popup opens it,
  // over the device's bindings as the program installs them.
  device::AndroidNativeBindings bindings(prefs);
  app::NativeBindings::Install(&bindings);
  struct Uninstall {
    ~Uninstall() { app::NativeBindings::Install(nullptr); }
  } uninstall;
  game->PopupManager().RequestSinglePopup(std::make_shared<app::NotificationChannelPopupRequest>());
  views::NotificationChannelPopup* popup = nullptr;
  for (int i = 0; i < 120 && popup == nullptr; ++i) {
    fx.Step();
    popup = dynamic_cast<views::NotificationChannelPopup*>(scene->_popupManagerView->TopPopup());
  }
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->ItemViews().size(), 5u) << "five channels show in the settings";
  const app::INotificationChannel* zooEntrance = nullptr;
  for (const auto& channel : device::notifications::LocalNotificationManager::AllNotificationChannels())
    if (channel->ChannelId() == "ZooEntrance") zooEntrance = channel.get();
  views::NotificationChannelPopupItemView* entrance = nullptr;
  for (const auto& row : popup->ItemViews())
    if (row->NotificationChannel().get() == zooEntrance) entrance = row.get();
  ASSERT_NE(entrance, nullptr);
  ASSERT_TRUE(entrance->_checkMarkObject->activeSelf());
  host::Click(entrance->gameObject().GetInChildren<host::Button>()->gameObject());
  EXPECT_FALSE(entrance->_checkMarkObject->activeSelf());
  popup->OnCloseClicked();
  fx.Run(1);
  fx.host.EnterBackground();
  fx.Step();
  EXPECT_EQ(onChannel("ZooEntrance"), 0);
  EXPECT_GT(onChannel("FreeRewards"), 0) << "the other channels keep theirs";
  fx.host.ReturnToForeground();
  fx.Step();
}

TEST_F(NotificationsSceneTest, DaysAwayPayTheComeBackRewardOnceAndTheCollectionIsSavedAtOnce) {
  Away(3.0 * 86400, 3.0 * 86400);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[Notifications] shown 1 on FreeRewards"));
  views::ReceiveRewardPopup* popup = ComeBackPopupOnTop();
  ASSERT_NE(popup, nullptr) << "the day-2 reward opens its popup";
  EXPECT_EQ(ComeBackPopupsRequested(), 1);
  auto request = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(game->PopupManager().TopPopupRequest());
  const int64_t reward = request->Reward.Currencies().GetValue("Cash");
  EXPECT_GT(reward, 0);
  const int64_t cashBefore = game->GameState().Balance().GetValue("Cash");
  fx.Run(3);
  host::Click(popup->_collectButton->gameObject());
  fx.Run(20);
  EXPECT_EQ(game->GameState().Balance().GetValue("Cash"), cashBefore + reward);
  EXPECT_TRUE(game->ComeBackNotificationsManager().PendingReward().IsEmpty());
  // Written at the collection, without waiting for the next pause.
  EXPECT_EQ(SavedPendingCash(), 0);
  // Resuming again offers nothing more.
  fx.host.EnterBackground();
  fx.Step();
  fx.host.ReturnToForeground();
  fx.Run(2);
  EXPECT_EQ(ComeBackPopupsRequested(), 0);
}

TEST_F(NotificationsSceneTest, MovingTheDeviceClockForwardAlonePaysNothing) {
  Away(5, 10.0 * 86400);
  fx.Run(5);
  EXPECT_EQ(ComeBackPopupsRequested(), 0);
  EXPECT_TRUE(game->ComeBackNotificationsManager().PendingReward().IsEmpty());
}

}  // namespace
}  // namespace fernwake::root::testing
