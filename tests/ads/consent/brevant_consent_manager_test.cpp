/*
 * Tests the consent dialog, the report of its answer to a server, and the separate tracking
 * permission. The dialog tests step the manager's routine by hand against a scripted dialog and
 * preferences in memory. The report tests write the stored answer directly into those preferences
 * and count the requests that the fake transport received. The manager, its settings and the
 * dialog keep process-wide state, so the fixture puts them back after each test; the tracking test
 * installs its own scripted facade.
 */
#include "ads/consent/brevant_consent_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/consent/apple_att_manager.h"
#include "ads/consent/consent_api.h"
#include "ads/consent/consent_requester.h"
#include "host/native/java.h"
#include "host/sdk/consent_dialog.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "support/temp_folder.h"

namespace fernwake::ads {
namespace {

using host::sdk::ConsentDialog;
using host::sdk::ConsentDialogAction;

// Used both as the configured address and as the one the fake transport answers, so the two cannot
// drift apart.
constexpr const char* kUrl = "http://consent.test/";

class BrevantConsentTest : public ::testing::Test {
 protected:
  BrevantConsentTest() {
    host::java::FakeRegistry::ResetForTesting();
    ConsentRequester::ResetForTesting();
    BrevantConsent::Settings() = BrevantConsent::ConsentSettings{folder.Path(), kUrl};
    fx.http->On("POST", kUrl, host::FakeTransport::Reply::Answer(200));
  }
  ~BrevantConsentTest() override {
    // Released first, while the preferences, the transport and the folder still exist; as members
    // they are destroyed after this body.
    BrevantConsentManager::Release();
    BrevantConsent::Settings() = BrevantConsent::ConsentSettings{};
    ConsentRequester::ResetForTesting();
    host::java::FakeRegistry::ResetForTesting();
  }

  // Runs the routine frame by frame; whether it ended within `frames`.
  bool RunsToEnd(host::Routine& routine, int frames) {
    // The routine is taken by reference, so a second call goes on where the first one stopped. On
    // the step that ends it no further frame is run.
    for (int i = 0; i < frames; ++i) {
      if (!routine.MoveNext()) return true;
      ConsentDialog::JoinWorkers();
      fx.Step();
    }
    return false;
  }

  // The scoped preferences refer to `prefs`, so they are declared after it and undone before it
  // goes.
  host::HeadlessHost fx{1.0f};
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs scopedPrefs{prefs};
  fernwake::testing::TempFolder folder;
};

TEST_F(BrevantConsentTest, StoredConsentSkipsTheDialog) {
  prefs.SetInt(ConsentDialog::ConsentKey, 1);
  host::Routine routine = BrevantConsentManager::RequestConsentRoutine();
  // With one frame allowed, the routine has to end on its very first step.
  EXPECT_TRUE(RunsToEnd(routine, 1));
  EXPECT_EQ(ConsentDialog::Shows(), 0);
}

TEST_F(BrevantConsentTest, EveryWayTheDialogEndsEndsTheWait) {
  struct Case {
    const char* name;
    ConsentDialogAction action;
    bool worker;
    bool consentAfter;
  } cases[] = {
      {"accepted", ConsentDialogAction::Accept, false, true},
      {"accepted on a worker thread", ConsentDialogAction::Accept, true, true},
      {"the show fails", ConsentDialogAction::Fail, false, false},
  };
  for (const Case& c : cases) {
    // A consent left by an accepted row would let the next row skip the dialog, and its count of
    // shows would be 0.
    prefs.DeleteAll();
    ConsentDialog::ResetForTesting();
    ConsentDialog::SetAction(c.action);
    ConsentDialog::SetAnswerOnWorkerThread(c.worker);
    host::Routine routine = BrevantConsentManager::RequestConsentRoutine();
    EXPECT_TRUE(RunsToEnd(routine, 5)) << c.name;
    EXPECT_EQ(BrevantConsentManager::HasConsent(), c.consentAfter) << c.name;
    EXPECT_EQ(ConsentDialog::Shows(), 1) << c.name;
  }
}

TEST_F(BrevantConsentTest, ADialogClosedWithoutAnAnswerEndsTheWaitAfterThirtyFrames) {
  ConsentDialog::SetAction(ConsentDialogAction::Never);
  host::Routine routine = BrevantConsentManager::RequestConsentRoutine();
  // The dialog stays open for 100 steps, far beyond the limit for a closed one, so that limit
  // cannot be counting while it is open.
  EXPECT_FALSE(RunsToEnd(routine, 100)) << "an open dialog is waited for";
  ConsentDialog::SetAction(ConsentDialogAction::Close);
  // One step short of the limit the routine must still wait. The three steps after it leave a
  // little room for the frame in which the closing is noticed.
  EXPECT_FALSE(RunsToEnd(routine, BrevantConsentManager::ClosedDialogFrames - 1));
  EXPECT_TRUE(RunsToEnd(routine, 3));
  EXPECT_FALSE(BrevantConsentManager::HasConsent());
}

TEST_F(BrevantConsentTest, EachLoadReportsButOnlyChangesReachTheService) {
  prefs.SetInt(ConsentDialog::ConsentKey, 1);
  // Stored in milliseconds: 1000 is read back below as one second after the epoch.
  prefs.SetString(ConsentDialog::TimeStampKey, "1000");
  const ConsentIdentifiers ids{"install", "save-guid", std::nullopt, "user-key"};
  BrevantConsentManager::TrySendDataToServer(ids);
  // Gives the request the frames it needs to reach the transport before it is counted.
  fx.Step(2);
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  const BrevantConsent::ConsentData& data = BrevantConsentManager::ConsentAPI().Data();
  EXPECT_EQ(data.Status, BrevantConsent::ConsentStatus::Given);
  EXPECT_EQ(BrevantConsent::SecondsSinceEpoch(data.Timestamp), 1u);
  EXPECT_EQ(data.Ids.InstallId, "install");
  EXPECT_EQ(data.Ids.SaveId, "save-guid");
  EXPECT_EQ(data.Ids.TavrinFriendCode, "user-key");
  // An id that was not given has to come out as absent, not as an empty text.
  EXPECT_EQ(data.Ids.GooglePlayId, std::nullopt);
  EXPECT_EQ(data.Ids.FacebookId, std::nullopt);
  EXPECT_EQ(data.Ids.GameCenterId, std::nullopt);

  BrevantConsentManager::Release();  // a later start
  // The same data again after a Release: what was last sent must outlast the manager's own state,
  // or each start would send it anew.
  BrevantConsentManager::TrySendDataToServer(ids);
  fx.Step(2);
  EXPECT_EQ(fx.http->Requests().size(), 1u) << "nothing changed";

  // Only the stored consent changes here, not the time or the ids, and that alone has to cause a
  // second request.
  prefs.SetInt(ConsentDialog::ConsentKey, 0);
  BrevantConsentManager::TrySendDataToServer(ids);
  fx.Step(2);
  EXPECT_EQ(fx.http->Requests().size(), 2u) << "the consent was withdrawn";
}

TEST_F(BrevantConsentTest, AnAnswerTimeOutsideTheCalendarIsTheEpoch) {
  // Both values are whole numbers but no usable times: the first lies before the epoch, the second
  // is the largest signed 64-bit number. The answer time falls back to the epoch.
  for (const char* stored : {"-5", "9223372036854775807"}) {
    prefs.SetString(ConsentDialog::TimeStampKey, stored);
    BrevantConsentManager::TrySendDataToServer({"install", std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(BrevantConsentManager::ConsentAPI().Data().Timestamp, foundation::DateTime::UnixEpoch()) << stored;
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "lies outside the calendar")) << stored;
  }
}

// A tracking facade with a scripted status that counts its prompts.
class ScriptedTracking final : public app::IATTImplementation {
 public:
  bool Available() override { return available; }
  bool PermissionRequired() override { return required; }
  app::TrackingConsentStatus ConsentStatus() override { return status; }
  std::string IDFA() override { return {}; }
  std::string IDFV() override { return {}; }
  // Calls back before returning, which lets the routine under test finish in a single step. The
  // scripted `status` is left as it was.
  void RequestAppTrackingConsent(const std::function<void(app::TrackingConsentStatus)>& callback) override {
    ++prompts;
    callback(app::TrackingConsentStatus::Authorized);
  }
  bool available = true, required = true;
  app::TrackingConsentStatus status = app::TrackingConsentStatus::NotDetermined;
  int prompts = 0;
};

// A permission that is unavailable or not required counts as consent whatever the status says, as
// the denied row shows. Otherwise only an authorized status does, and only an undecided one is
// asked about.
TEST(AppleATTManager, OnlyAnOpenRequiredPermissionIsAsked) {
  host::HeadlessHost fx;
  using S = app::TrackingConsentStatus;
  struct Case {
    const char* name;
    bool available, required;
    S status;
    bool hasConsent, asks;
  } cases[] = {
      {"not available", false, true, S::NotDetermined, true, false},
      {"not required", true, false, S::Denied, true, false},
      {"open", true, true, S::NotDetermined, false, true},
      {"authorized", true, true, S::Authorized, true, false},
      {"denied", true, true, S::Denied, false, false},
      {"restricted", true, true, S::Restricted, false, false},
  };
  for (const Case& c : cases) {
    ScriptedTracking tracking;
    tracking.available = c.available;
    tracking.required = c.required;
    tracking.status = c.status;
    // The manager gets a pointer to a local of this loop, so it is taken out again before the
    // iteration ends.
    AppleATTManager::Install(&tracking);
    EXPECT_EQ(AppleATTManager::HasConsent(), c.hasConsent) << c.name;
    EXPECT_EQ(AppleATTManager::ShouldAskPermission(), c.asks) << c.name;
    host::Routine routine = AppleATTManager::RequestATTIfRequiredRoutine();
    EXPECT_FALSE(routine.MoveNext()) << c.name << ": the routine ends at once";
    // Checked after the step, since the prompt comes from running the routine and not from
    // creating it or from the two queries above.
    EXPECT_EQ(tracking.prompts, c.asks ? 1 : 0) << c.name;
    AppleATTManager::Install(nullptr);
  }
  // This platform's own facade: nothing to ask.
  EXPECT_TRUE(AppleATTManager::HasConsent());
  EXPECT_FALSE(AppleATTManager::ShouldAskPermission());
  host::Routine routine = AppleATTManager::RequestATTIfRequiredRoutine();
  EXPECT_FALSE(routine.MoveNext());
}

}  // namespace
}  // namespace fernwake::ads
