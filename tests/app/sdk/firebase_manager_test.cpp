/*
 * Checks that FirebaseManager stays usable when the service is absent: its routines end at once
 * with a warning, and its config, gift and popup parts give empty answers instead of failing. The
 * test starts both routines on a RoutineHost, then asks each part in turn.
 */
#include "app/sdk/firebase_manager.h"

#include <gtest/gtest.h>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/routines/routine_host.h"
#include "host/testing/headless_host.h"

namespace fernwake::app {
namespace {

TEST(FirebaseManagerTest, WithoutTheServiceEverythingAnswersAsAbsent) {
  host::HeadlessHost fx;
  host::RoutineHost runner;
  EXPECT_FALSE(FirebaseManager::IsAvailable());

  host::Routine init = FirebaseManager::Initialize();
  ASSERT_TRUE(runner.StartRoutine(init));
  // The routine is accepted by the runner and yet finished when StartRoutine returns, so no frame
  // has to be stepped for it.
  EXPECT_FALSE(runner.IsRunningRoutine(init));  // ends at once
  host::Routine sync = FirebaseManager::SyncWithServer();
  ASSERT_TRUE(runner.StartRoutine(sync));
  EXPECT_FALSE(runner.IsRunningRoutine(sync));
  // The whole list is compared, so each routine must warn exactly once and in this order.
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Warning),
            (std::vector<std::string>{
                "[Firebase] FirebaseApp dependencies are unavailable (Deps Status: Absent). -> Not "
                "initializing Firebase.",
                "[Firebase RemoteConfig] FirebaseApp is unavailable. -> Not syncing."}));
  EXPECT_FALSE(FirebaseManager::IsAvailable());

  IFirebaseRemoteConfig& config = FirebaseManager::RemoteConfig();
  EXPECT_FALSE(config.IsAvailable());
  EXPECT_FALSE(config.LastSyncSuccess());
  EXPECT_EQ(config.GetPropertyOverrides(), IPropertyOverrideProvider::PropertyOverrides());
  EXPECT_EQ(config.ContextName(), "FirebaseRemoteConfig");

  EXPECT_FALSE(FirebaseManager::MessagingGifts().HasUnclaimedGift());
  EXPECT_TRUE(FirebaseManager::MessagingGifts().ClaimGiftMessages().empty());
  EXPECT_FALSE(FirebaseManager::MessagingPopupRequest().HasPopupRequest());
  EXPECT_EQ(FirebaseManager::MessagingPopupRequest().ClaimPopupRequest(), nullptr);

  // The popup queue takes the wrapper's popup requests as they are wired in the game.
  DialogIntermediary dialogs;
  // A source that never has a request must leave the new queue without a popup or an active
  // sequence.
  PopupManager popups(dialogs, &FirebaseManager::MessagingPopupRequest());
  EXPECT_FALSE(popups.IsShowingPopup());
  EXPECT_EQ(popups.ActivePopupSequence(), nullptr);
}

}  // namespace
}  // namespace fernwake::app
