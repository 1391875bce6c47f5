/*
 * Runs the update check from start to install against a scripted app store. A test writes the last
 * known version into the storage node, scripts the store's answer with Offer, creates the manager
 * with Start and lets the host run, then compares the recorded store calls: "info", "start" with
 * the version, "complete" and "installed". The manager reads its state from the node and writes it
 * back only on Serialize. The store service, the platform and the action invoker are process-wide,
 * so the fixture sets them up and puts them back.
 */
#include "app/update/update_check_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../popups/popup_test_support.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/routines/action_invoker.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/app.h"
#include "host/native/app_update_service.h"
#include "host/testing/headless_host.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using Strings = std::vector<std::string>;

// The trusted clock stands still at this time until a test moves it, so recorded check times can
// be compared exactly.
const DateTime kNow(2026, 6, 10, 12, 0, 0, DateTimeKind::Utc);

// The phone's store answering as scripted, on a game runner, with the popup queue and the
// critical processes the install prompt waits for.
class UpdateCheckTest : public ::testing::Test {
 protected:
  UpdateCheckTest() {
    host::AppUpdateService::ResetForTesting();
    // Must be set before Start, because the platform decides which update checker the manager
    // gets.
    host::Application::Facts().platform = host::RuntimePlatform::Android;
  }
  ~UpdateCheckTest() override {
    // The manager goes first, while the runner, the popups and the services it works with still
    // exist.
    manager.reset();
    host::AppUpdateService::ResetForTesting();
    foundation::ActionInvoker::ResetForTesting();
    host::Application::Facts().platform = host::RuntimePlatform::Linux;
  }
  UpdateCheckManager& Start() {
    // The new manager is built before the assignment destroys the previous one, so for a moment
    // both exist when a test calls this in a loop. The saved values must already be in the node.
    manager = std::make_unique<UpdateCheckManager>(node, runner, processes, popups);
    return *manager;
  }
  static void Offer(int versionCode, std::optional<int> installError = std::nullopt) {
    host::AppUpdateScript& script = host::AppUpdateService::Script();
    // Starts from an empty script, so settings of an earlier offer are lost. Anything else a test
    // wants to script has to be set after this call.
    script = host::AppUpdateScript();
    script.availability = host::UpdateAvailability::UpdateAvailable;
    script.availableVersionCode = versionCode;
    script.installErrorCode = installError;
  }
  static const Strings& Calls() { return host::AppUpdateService::Calls(); }

  host::HeadlessHost fx{0.25f};
  foundation::ManualTrustedClock clock{kNow};
  // Declared after the clock it installs, so it is destroyed first and the clock outlives its use.
  foundation::ScopedTrustedClock installed{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  CriticalProcesses processes;
  testing::FakeDialogManager dialogs;
  DialogIntermediary intermediary;
  PopupManager popups{intermediary};
  persistence::StorageDictionary node;
  // Last of the fields, since it is constructed from the ones above.
  std::unique_ptr<UpdateCheckManager> manager;
};

TEST_F(UpdateCheckTest, ANewVersionIsOfferedOnceAndANewerOneAgain) {
  struct Case {
    const char* what;
    int stored;
    int offered;
    Strings calls;
    int storedAfter;
  } cases[] = {
      {"120 after 118: downloaded and installed", 118, 120, {"info", "start 120", "complete", "installed"}, 120},
      {"120 already offered", 120, 120, {"info"}, 120},
      {"an older code", 121, 120, {"info"}, 121},
  };
  // Only a code higher than the stored one leads past "info": 120 after 118 is installed and
  // stored, while 120 after 120 and 120 after 121 stop there and leave the stored code alone.
  for (const Case& c : cases) {
    host::AppUpdateService::ResetForTesting();
    node.Set(UpdateCheckManager::LastVersionCodeKey, c.stored);
    Offer(c.offered);
    Start();
    fx.Run(5);
    EXPECT_EQ(Calls(), c.calls) << c.what;
    EXPECT_EQ(manager->LastVersionCodeReceived(), c.storedAfter) << c.what;
    // The time of the check is recorded even when nothing was offered.
    EXPECT_EQ(manager->LastUpdateRequestDateTime(), kNow) << c.what;
    manager->Serialize();
    EXPECT_EQ(node.Get<int32_t>(UpdateCheckManager::LastVersionCodeKey, 0), c.storedAfter) << c.what;
  }
}

TEST_F(UpdateCheckTest, AFailedCheckStillRecordsItsTime) {
  host::AppUpdateService::Script().infoErrorCode = -6;
  Start();
  fx.Run(2);
  EXPECT_EQ(Calls(), Strings{"info"});
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "App Update Check Failed: -6"));
  // A check that fails is an ordinary log line and not an error.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
  EXPECT_EQ(manager->LastUpdateRequestDateTime(), kNow);
  manager->Serialize();
  // The fallback is a different date, so this value must have been written by Serialize.
  EXPECT_EQ(node.GetDateTime(UpdateCheckManager::LastUpdateCheckKey, DateTime()), kNow);
}

TEST_F(UpdateCheckTest, TheInstallWaitsForNoPopupAndNoCriticalProcess) {
  Offer(120);
  popups.RequestSinglePopup(testing::Request("Shop"));
  ASSERT_TRUE(popups.IsShowingPopup());
  // Only the address matters, as the identity of the process; the same one has to be used to
  // unregister it.
  const int purchase = 0;
  processes.RegisterCriticalProcess(&purchase);
  Start();
  fx.Run(10);
  // The download has started, but "complete" is held back by the open popup and the running
  // purchase. No version was stored, so 120 counted as new.
  EXPECT_EQ(Calls(), (Strings{"info", "start 120"}));
  EXPECT_TRUE(manager->InstallRequestRoutineRunning());

  // Removes one of the two obstacles, to show that the other is enough to hold the install back.
  popups.CloseAllPopups(true);
  fx.Run(3);
  EXPECT_EQ(Calls().size(), 2u) << "a purchase still runs";
  processes.UnregisterCriticalProcess(&purchase);
  // Longer than a second, so a look that comes once a second is sure to fall within this run.
  fx.Run(1.25);  // the next check of the second
  EXPECT_EQ(Calls(), (Strings{"info", "start 120", "complete", "installed"}));
  EXPECT_FALSE(manager->InstallRequestRoutineRunning());
}

TEST_F(UpdateCheckTest, AFailedInstallChecksAgainOnlyAfterSevenDays) {
  struct Case {
    int daysSinceCheck;
    int checks;
  } cases[] = {{3, 1}, {8, 2}};
  for (const Case& c : cases) {
    host::AppUpdateService::ResetForTesting();
    node.Set(UpdateCheckManager::LastVersionCodeKey, 118);
    Offer(120, 7);
    // The previous round moved the clock, so it is put back before the new manager makes its
    // check.
    clock.Set(kNow);
    Start();
    fx.Run(1);
    // The run must end while the download is under way, so that the clock can be moved before the
    // install fails.
    ASSERT_EQ(Calls(), (Strings{"info", "start 120"})) << c.daysSinceCheck;
    // The download takes its time; the install fails that many days after the check.
    clock.Set(kNow.AddDays(c.daysSinceCheck));
    fx.Run(3);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Flexible Android Update Failed: 7"));
    // Each "info" call is one check: after 3 days the failure leaves it at the first one, after 8
    // days a second follows.
    const auto infos = std::count(Calls().begin(), Calls().end(), "info");
    EXPECT_EQ(infos, c.checks) << c.daysSinceCheck << " days";
  }
}

TEST_F(UpdateCheckTest, OneRoutineAtATime) {
  node.Set(UpdateCheckManager::LastVersionCodeKey, 118);
  Offer(120);
  // Set after Offer, which would have wiped it, and long enough for the routine to be caught in
  // the middle of the download.
  host::AppUpdateService::Script().downloadFrames = 20;
  Start();
  fx.Step(3);
  // The cast holds because the fixture runs as Android, which gives the manager this type of
  // checker.
  auto& checker = static_cast<UpdateCheckerGooglePlay&>(manager->UpdateChecker());
  ASSERT_EQ(checker.State(), UpdateCheckerGooglePlay::RoutineState::DownloadUpdate);
  // A second check while the download runs is refused with an error and must not disturb it.
  checker.PerformUpdateCheck();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Cannot start update check, routine DownloadUpdate is already running."));
  manager->Release();
  EXPECT_EQ(checker.State(), UpdateCheckerGooglePlay::RoutineState::None);
  // Gives a download that had not been stopped time to finish and ask for the install.
  fx.Run(10);
  EXPECT_FALSE(manager->InstallRequestRoutineRunning()) << "the stopped download never asks to install";

  // Nothing to download or install before a check collected the store's answer.
  UpdateCheckerGooglePlay fresh(*manager, runner);
  fresh.RequestDownloadUpdate();
  fresh.RequestInstallUpdate();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Cannot request update download, no update info was collected."));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Cannot request update install, no update info was collected."));
}

TEST_F(UpdateCheckTest, TheDesktopUsesTheStubAndDamagedValuesReadAsDefaults) {
  // Overrides the fixture's platform, which works because the manager does not exist yet.
  host::Application::Facts().platform = host::RuntimePlatform::Linux;
  Offer(120);
  // A string in place of a number, and below it a number in place of a date. Each is reported
  // once, which makes the two errors, and reads as its default: -1 and the smallest date.
  node.Set(UpdateCheckManager::LastVersionCodeKey, "118");
  node.Set(UpdateCheckManager::LastUpdateCheckKey, 3.5);
  Start();
  fx.Run(5);
  EXPECT_TRUE(Calls().empty()) << "no store on the desktop";
  EXPECT_EQ(manager->LastVersionCodeReceived(), -1);
  EXPECT_EQ(manager->LastUpdateRequestDateTime(), DateTime::MinValue());
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace fernwake::app
