// The consent chain at start-up against the backend stand-in's consent service.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/consent/brevant_consent_manager.h"
#include "ads/consent/consent_api.h"
#include "ads/consent/consent_requester.h"
#include "host/net/curl_transport.h"
#include "host/sdk/consent_dialog.h"
#include "host/storage/prefs.h"
#include "root/scene_fixture.h"
#include "support/backend_standin.h"
#include "support/split_transport.h"
#include "support/temp_folder.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::ConsentDialog;
using host::sdk::ConsentDialogAction;

class ConsentStandinTest : public SceneTest {
 protected:
  explicit ConsentStandinTest(std::vector<std::string> standinArguments = {}) : standin(std::move(standinArguments)) {
    ConsentDialog::ResetForTesting();
    ads::ConsentRequester::ResetForTesting();
    ads::BrevantConsent::Settings() = ads::BrevantConsent::ConsentSettings{folder.Path(), standin.Url() + "consent/"};
    // A copy of the fixture's services, so that just the three consent members change and the rest
    // stay as the scene tests set them.
    auto s = std::make_shared<ModelLoadingServices>(*services);
    const auto shipped = ModelLoadingServices::ForThisBuild(folder.Path());
    s->makerConsent = shipped->makerConsent;
    s->trackingPermission = shipped->trackingPermission;
    s->sendConsentData = shipped->sendConsentData;
    services = s;
    host::Http::SetTransport(std::make_shared<fernwake::testing::LoopbackSplitTransport>(standin.Url(), curl, fx.http));
  }
  ~ConsentStandinTest() override {
    ads::BrevantConsentManager::Release();
    ads::ConsentRequester::ResetForTesting();
    ConsentDialog::ResetForTesting();
    host::Http::SetTransport(fx.http);
    ads::BrevantConsent::Settings() = ads::BrevantConsent::ConsentSettings{};
  }

  // A later start of the program: a new host, a new consent client, the same data.
  void Restart() {
    // The dialog is not reset here, so its count of shows runs on across starts.
    ads::BrevantConsentManager::Release();
    Reboot();
    // The new host starts on its own preference store; the device's stays.
    host::EnginePrefs::Set(&consentPrefs);
    ads::ConsentRequester::ResetForTesting();
    host::Http::SetTransport(std::make_shared<fernwake::testing::LoopbackSplitTransport>(standin.Url(), curl, fx.http));
  }
  bool FramesUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      fx.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Checked once more, so that a condition met by the last step still counts.
    return done();
  }

  fernwake::testing::TempFolder folder;
  fernwake::testing::BackendStandin standin;
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
  host::MemoryPrefStore consentPrefs;
  host::ScopedEnginePrefs scopedPrefs{consentPrefs};
};

TEST_F(ConsentStandinTest, TheFirstStartAsksAndReportsOnceALaterStartNeither) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ASSERT_NE(BootToWelcome(), nullptr);
  EXPECT_EQ(ConsentDialog::Shows(), 1);
  ASSERT_TRUE(FramesUntil([&] { return standin.ReceivedConsents().size() == 1; }));
  const std::string data = standin.ReceivedConsents()[0];
  // A match at position 0 is a prefix test; it stops before the install id's value.
  EXPECT_EQ(data.rfind(R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":")", 0), 0u) << data;
  EXPECT_NE(data.find(R"("ConsentGiven":true)"), std::string::npos) << data;
  // The answer has arrived too, not only the request.
  ASSERT_TRUE(FramesUntil([] { return !ads::BrevantConsentManager::ConsentAPI().ShouldSendDataToServer(); }));

  // The sending flag is down by now; restarting sooner could leave the record due and bring a
  // second report.
  Restart();
  ASSERT_NE(BootToWelcome(), nullptr);
  EXPECT_EQ(ConsentDialog::Shows(), 1) << "consent is stored: no dialog";
  // The condition never holds, so all 60 frames pass and a stray second report has time to arrive.
  FramesUntil([] { return false; }, 60);
  EXPECT_EQ(standin.ReceivedConsents().size(), 1u) << "nothing changed";
}

TEST_F(ConsentStandinTest, ADialogThatCannotShowLetsTheGameStartWithoutConsent) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ConsentDialog::SetAction(ConsentDialogAction::Fail);
  ASSERT_NE(BootToGame(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[AndroidConsentRequester] Failed to call 'ShowConsentDialog'."));
  // A failed dialog is still reported, as consent not given.
  ASSERT_TRUE(FramesUntil([&] { return standin.ReceivedConsents().size() == 1; }));
  EXPECT_NE(standin.ReceivedConsents()[0].find(R"("ConsentGiven":false)"), std::string::npos);
}

TEST_F(ConsentStandinTest, ADialogClosedWithoutAnAnswerEndsTheWait) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ConsentDialog::SetAction(ConsentDialogAction::Never);
  GameScenes::BuildFirstScene(services);
  FramesUntil([] { return ConsentDialog::IsShowing(); });
  // The dialog stays unanswered for 120 more frames, and loading must not reach its first step.
  fx.Step(120);
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Log, "[LoadModelSceneRequest] Step 1/9"));
  ConsentDialog::SetAction(ConsentDialogAction::Close);
  EXPECT_TRUE(FramesUntil([&] { return fx.logs.Contains(host::LogLevel::Log, "[LoadModelSceneRequest] Step 1/9"); }));
}

class FailingConsentStandinTest : public ConsentStandinTest {
 protected:
  FailingConsentStandinTest() : ConsentStandinTest({"--consent-status", "500"}) {}
};

TEST_F(FailingConsentStandinTest, ARefusedRecordIsSentAgainAtTheNextStart) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ASSERT_NE(BootToWelcome(), nullptr);
  // The warning marks the failed reply as handled; before it, a raised flag would prove nothing.
  ASSERT_TRUE(FramesUntil([&] { return fx.logs.Contains(host::LogLevel::Warning, "[Consent] Failed to send consent data to the server."); }));
  EXPECT_TRUE(ads::BrevantConsentManager::ConsentAPI().ShouldSendDataToServer());
}

}  // namespace
}  // namespace fernwake::root::testing
