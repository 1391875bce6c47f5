// The platform's game-services sign-in over the host's plug-in stand-in, and the other platform's
// game-center service over its bridge, which supports nothing here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/native/platform_facades.h"
#include "app/sdk/game_center_service.h"
#include "app/sdk/google_play_games_service.h"
#include "app/telemetry/telemetry.h"
#include "host/sdk/game_services.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {
namespace {

using host::sdk::GameServices;
using host::sdk::GameServicesAnswer;
using host::sdk::GameServicesAnswerKind;

// Keeps the outcome of every callback in one log, so the tests can check who was answered, with
// what and in which order.
class PlaystoreTest : public ::testing::Test {
 protected:
  PlaystoreTest() {
    GameServices::ResetForTesting();
    GooglePlayGamesService::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    TelemetryRecorder::Default().Clear();
  }
  ~PlaystoreTest() override {
    GooglePlayGamesService::ResetForTesting();
    GameServices::ResetForTesting();
  }
  IGooglePlayGamesImplementation::Action Succeeded(const std::string& who) {
    return [this, who] { log.push_back(who + " ok"); };
  }
  IGooglePlayGamesImplementation::TextCallback Failed(const std::string& who) {
    return [this, who](const std::string& message) { log.push_back(who + " failed: " + message); };
  }
  std::vector<std::string> Breadcrumbs() const {
    std::vector<std::string> names;
    for (const auto& crumb : persistence::PluginBreadcrumbs::GetBreadcrumbs()) {
      // A breadcrumb whose completion time is still negative has not been closed, and is marked so
      // that the expected lists can tell the two apart.
      names.push_back(crumb.Name + (crumb.CompleteTimeSinceStartup >= 0 ? "" : " (open)"));
    }
    return names;
  }
  std::vector<std::string> log;
};

TEST_F(PlaystoreTest, ConfiguresThePlugInOncePerProcess) {
  GooglePlayGamesPlaystoreImplementation first;
  GooglePlayGamesPlaystoreImplementation second;
  // The second object must find the plug-in already configured: one configuration and one
  // breadcrumb for two constructions.
  EXPECT_EQ(GameServices::Configurations(), 1);
  EXPECT_EQ(Breadcrumbs(), std::vector<std::string>{"gpgs_initialize"});
}

TEST_F(PlaystoreTest, TwoSignInsWhileOneRunsStartOneAndBothLearnTheOutcome) {
  for (const bool success : {true, false}) {
    // Resets the counters for each pass, so the sign-in counts below belong to that outcome alone.
    GameServices::ResetForTesting();
    TelemetryRecorder::Default().Clear();
    log.clear();
    // With this answer the sign-in stays open until AnswerOpen is called, which leaves room for a
    // second caller to join it.
    GameServices::SetAnswer({GameServicesAnswerKind::Never, ""});
    GooglePlayGamesPlaystoreImplementation games;
    games.Authenticate(Succeeded("first"), Failed("first"));
    games.Authenticate(Succeeded("second"), Failed("second"));
    EXPECT_EQ(GameServices::SignIns(), 1);
    EXPECT_TRUE(log.empty());
    // One answer has to reach both callers, in the order in which they asked.
    GameServices::AnswerOpen(success ? GameServicesAnswer{GameServicesAnswerKind::Success, ""}
                                     : GameServicesAnswer{GameServicesAnswerKind::Fail, "No network."});
    if (success) {
      EXPECT_EQ(log, (std::vector<std::string>{"first ok", "second ok"}));
      // Two callers shared the sign-in, yet the login is reported once. A failed one reports
      // nothing.
      EXPECT_EQ(TelemetryRecorder::Default().Texts("Analytics"),
                std::vector<std::string>{"Analytics.GooglePlayGamesLogin(standin-player)"});
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{"first failed: No network.", "second failed: No network."}));
      EXPECT_TRUE(TelemetryRecorder::Default().Texts("Analytics").empty());
    }
    // Signed in, a further call succeeds at once without the plug-in; signed out, it tries again.
    games.Authenticate(Succeeded("third"), Failed("third"));
    // Only the number of sign-ins is checked: 1 after a success, as the third call never reaches
    // the plug-in, and 2 after a failure.
    EXPECT_EQ(GameServices::SignIns(), success ? 1 : 2);
  }
}

TEST_F(PlaystoreTest, SigningOutFailsTheWaitingCallers) {
  GameServices::SetAnswer({GameServicesAnswerKind::Never, ""});
  GooglePlayGamesPlaystoreImplementation games;
  games.Authenticate(Succeeded("waiting"), Failed("waiting"));
  // The plug-in has not answered yet, so it is the sign-out itself that must settle the waiting
  // caller, or its callback would never run.
  games.SignOut();
  EXPECT_EQ(log, std::vector<std::string>{"waiting failed: Manually signed out of Google Play."});
  EXPECT_FALSE(games.UserId().has_value());
}

TEST_F(PlaystoreTest, AServerAuthCodeSignsInFirstAndAFailedSignInAsksNoCode) {
  GooglePlayGamesPlaystoreImplementation games;
  // A cancelled sign-in reaches the caller through the failure callback with the plug-in's own
  // text, and the code is never requested.
  GameServices::SetAnswer({GameServicesAnswerKind::Cancel, ""});
  games.GetServerAuthCode([this](const std::string& code) { log.push_back("code " + code); }, Failed("code"));
  EXPECT_EQ(log, std::vector<std::string>{"code failed: " + std::string(GameServices::CancelledMessage)});
  EXPECT_EQ(GameServices::CodeRequests(), 0);

  log.clear();
  // The same object is used again, which shows that a cancelled attempt does not stop a later one.
  GameServices::SetAnswer({GameServicesAnswerKind::Success, ""});
  games.GetServerAuthCode([this](const std::string& code) { log.push_back("code " + code); }, Failed("code"));
  EXPECT_EQ(log, std::vector<std::string>{"code standin-player"});
  EXPECT_EQ(games.UserId(), "standin-player");
  // Two authenticate entries for the two attempts, the cancelled one closed as well. The user id
  // entry comes before the code request, so it belongs to the sign-in; the UserId call just above
  // adds none.
  EXPECT_EQ(Breadcrumbs(), (std::vector<std::string>{"gpgs_initialize", "gpgs_authenticate", "gpgs_authenticate",
                                                     "gpgs_get_user_id", "gpgs_get_server_auth_code"}));
}

TEST_F(PlaystoreTest, AnOpenSignInLeavesItsBreadcrumbOpen) {
  GameServices::SetAnswer({GameServicesAnswerKind::Never, ""});
  GooglePlayGamesPlaystoreImplementation games;
  // Both callbacks may be null. The sign-in still starts and leaves its breadcrumb.
  games.Authenticate(nullptr, nullptr);
  EXPECT_EQ(Breadcrumbs(), (std::vector<std::string>{"gpgs_initialize", "gpgs_authenticate (open)"}));
}

TEST(GooglePlayGamesDummyTest, AnswersAsTheMockPlayer) {
  GooglePlayGamesService service(std::make_shared<GooglePlayGamesDummyImplementation>());
  std::vector<std::string> got;
  service.Instance().GetServerAuthCode([&](const std::string& v) { got.push_back(v); }, nullptr);
  service.Instance().GetDisplayName([&](const std::string& v) { got.push_back(v); }, nullptr);
  // Passes no callbacks at all, which the dummy has to accept; it adds nothing to the list checked
  // next.
  service.Instance().GetUserId(nullptr, nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"MOCK_CODE", "MOCK_DISPLAY_NAME"}));
  // True without any call to Authenticate: the dummy counts as signed in from the start.
  EXPECT_TRUE(service.Instance().Authenticated());
}

TEST(GameCenterServiceTest, FailsAtOnceWithTheBridgesTextAndIsNotDisabled) {
  GameCenterService service;
  std::vector<std::string> errors;
  int successes = 0;
  service.Authenticate([&] { ++successes; }, [&](const std::string& e) { errors.push_back(e); });
  // Both calls must fail before they return, since the errors are read straight after without
  // stepping a frame.
  service.GetSignatureVerification([&](const std::string&, const std::string&, const std::string&, uint64_t) { ++successes; },
                                   [&](const std::string& e) { errors.push_back(e); });
  const std::string bridge(GameCenterSDK::PlatformUnsupportedMessage);
  EXPECT_EQ(errors, (std::vector<std::string>{bridge, bridge}));
  EXPECT_EQ(successes, 0);
  // Lack of support is reported as an ordinary failure and does not mark the service as disabled
  // for the session. The name and id stay empty strings.
  EXPECT_FALSE(service.GameCenterDisabledThisSession());
  EXPECT_EQ(service.GetDisplayName(), "");
  EXPECT_EQ(service.GetPlayerId(), "");
}

}  // namespace
}  // namespace fernwake::app
