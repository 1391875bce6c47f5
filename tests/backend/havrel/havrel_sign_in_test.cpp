// The game side's sign-in: the automatic sign-in by type and backend state, switching social
// sign-in, the rejection that turns it off, the master account data and the start-up wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backend/havrel/havrel_exception.h"
#include "backend/havrel/havrel_sign_in_fixture.h"
#include "support/temp_folder.h"

namespace fernwake::backend {
namespace {

using host::FakeTransport;
using host::LogLevel;
using host::sdk::GameServices;
using host::sdk::GameServicesAnswer;
using host::sdk::GameServicesAnswerKind;
using testing::AccountAnswer;
using testing::PlaySignInAnswer;
using testing::SignInTest;
using Type = HavrelAuthenticationType;

// Counts rather than flags, so a callback that fires twice fails the test. withData stays false
// when the sign-in ends in an error.
struct Outcome {
  int successes = 0;
  int errors = 0;
  bool withData = false;
};

class HavrelSignInTest : public SignInTest {
 protected:
  // Starts the automatic sign-in and runs five frames for the answers to arrive. Both callbacks
  // hold a reference to the local outcome, so the sign-in has to be over by then: a later callback
  // would write to an object that is gone.
  Outcome AutoAuthenticate() {
    Outcome outcome;
    Controller().AutoAuthenticate(
        [&outcome](const std::shared_ptr<HavrelAuthenticationDataBase>& data) {
          ++outcome.successes;
          // Success can come without data: with social sign-in off, the call succeeds and passes
          // null.
          outcome.withData = data != nullptr;
        },
        [&outcome] { ++outcome.errors; });
    Frames(5);
    return outcome;
  }
  std::vector<std::string> Analytics() const { return app::TelemetryRecorder::Default().Texts("Analytics"); }
};

// Runs the sign-in once per row. With the setting off it succeeds with null data and leaves no
// session; with it on, an existing Play session is reused without a request. A cancelled platform
// sign-in stops before a code is asked for, while a dead network fails after one code and one
// request. Neither failure turns the setting off.
TEST_F(HavrelSignInTest, AutoAuthenticateByTypeAndBackendState) {
  enum class Backend { SignedOut, SignedInWithPlay };
  enum class Reply { None, Ok, Offline };
  struct Case {
    const char* name;
    bool socialOn;
    Backend backend;
    GameServicesAnswerKind games;
    Reply reply;
    // Expected:
    bool success;
    bool withData;
    // The two counts tell how far the sign-in got: 0 and 0 when it ended before the code was
    // requested, 1 and 1 when it reached the backend.
    size_t signInRequests;
    int codeRequests;
    bool authenticatedAfter;
    bool socialOnAfter;
  };
  const Case cases[] = {
      {"new install", false, Backend::SignedOut, GameServicesAnswerKind::Success, Reply::None, true, false, 0, 0, false, false},
      {"off while signed in logs out", false, Backend::SignedInWithPlay, GameServicesAnswerKind::Success, Reply::None, true, false, 0, 0, false, false},
      {"on and signed in with Play", true, Backend::SignedInWithPlay, GameServicesAnswerKind::Success, Reply::None, true, true, 0, 0, true, true},
      {"on, signs in", true, Backend::SignedOut, GameServicesAnswerKind::Success, Reply::Ok, true, true, 1, 1, true, true},
      {"on, platform sign-in cancelled", true, Backend::SignedOut, GameServicesAnswerKind::Cancel, Reply::None, false, false, 0, 0, false, true},
      {"on, no network", true, Backend::SignedOut, GameServicesAnswerKind::Success, Reply::Offline, false, false, 1, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server goes before the social manager is replaced below, because it was built on a
    // reference to the old one.
    server.reset();
    fx.http->Clear();
    GameServices::ResetForTesting();
    app::GooglePlayGamesService::ResetForTesting();
    social = std::make_unique<SocialServicesManager>();
    // The settings object is shared by the rows, so the switch is set both ways here and nothing
    // carries over from the row before.
    settings->ToggleSocialAuthenticationAllowed(c.socialOn);
    MakeServer();
    // The row's requests are counted from this index, so whatever the list already holds does not
    // matter.
    const size_t sentBefore = fx.http->Requests().size();
    // Needs the server made above, since it writes the session into that server's credentials.
    if (c.backend == Backend::SignedInWithPlay) SignedInWithPlay();
    GameServices::SetAnswer({c.games, ""});
    if (c.reply == Reply::Ok) Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
    if (c.reply == Reply::Offline)
      fx.http->On("POST", testing::Route("auth/authenticateGooglePlay"),
                  FakeTransport::Reply::Fail(host::HttpFailure::CannotConnect));
    Answer("users/getCurrentMasterUser", 200, AccountAnswer());

    const Outcome outcome = AutoAuthenticate();
    EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
    EXPECT_EQ(outcome.errors, c.success ? 0 : 1);
    EXPECT_EQ(outcome.withData, c.withData);
    size_t signIns = 0;
    for (size_t i = sentBefore; i < fx.http->Requests().size(); ++i)
      signIns += fx.http->Requests()[i].url == testing::Route("auth/authenticateGooglePlay") ? 1 : 0;
    EXPECT_EQ(signIns, c.signInRequests);
    EXPECT_EQ(GameServices::CodeRequests(), c.codeRequests);
    EXPECT_EQ(server->API().IsAuthenticated(), c.authenticatedAfter);
    EXPECT_EQ(settings->SocialAuthenticationAllowed(), c.socialOnAfter);
    // Rows that reach the backend also check the form of the request. The sign-in has to be the
    // first request after sentBefore, as its fields are read at that index.
    if (c.signInRequests == 1) {
      EXPECT_EQ(SentField(sentBefore, "serverAuthCode"), "standin-player");
      EXPECT_EQ(SentField(sentBefore, "registerIfNotExist"), "True");
    }
  }
}

// Walks one server through on, on again and off. The success counter runs through all three steps,
// so it ends at 3.
TEST_F(HavrelSignInTest, SwitchingOnSignsInLogsTheLoginAndRaisesTheToggle) {
  MakeServer();
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  Answer("users/getCurrentMasterUser", 200, AccountAnswer());
  std::vector<Type> toggled;
  Controller().SocialAuthenticationToggledEvent.Subscribe([&](Type type) { toggled.push_back(type); });
  int successes = 0;
  Controller().SetSocialAuthenticationAllowed(true, [&] { ++successes; }, nullptr);
  Frames(5);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(settings->SocialAuthenticationAllowed());
  EXPECT_EQ(Controller().CurrentAuthenticationType(), Type::GooglePlay);
  // Exactly one event, raised with the new type.
  EXPECT_EQ(toggled, std::vector<Type>{Type::GooglePlay});
  EXPECT_TRUE(server->IsAuthenticated());
  const auto analytics = Analytics();
  EXPECT_NE(std::find(analytics.begin(), analytics.end(), "Analytics.HavrelLogin(GooglePlay, acc-1)"), analytics.end());

  // Again while signed in: no backend call, the toggle and the login event again.
  const size_t sent = fx.http->Requests().size();
  // No frames are run after this call, so the checks below also prove that success is reported
  // before it returns.
  Controller().SetSocialAuthenticationAllowed(true, [&] { ++successes; }, nullptr);
  EXPECT_EQ(fx.http->Requests().size(), sent);
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(toggled.size(), 2u);

  // Off always succeeds: logged out, the account data dropped through its setter.
  app::TelemetryRecorder::Default().Clear();
  // Switching off completes within the call as well: the session and the cached account are gone
  // without a frame being run.
  Controller().SetSocialAuthenticationAllowed(false, [&] { ++successes; }, nullptr);
  EXPECT_EQ(successes, 3);
  EXPECT_FALSE(settings->SocialAuthenticationAllowed());
  EXPECT_FALSE(server->API().IsAuthenticated());
  EXPECT_FALSE(server->CachedMasterAccountUserData().has_value());
}

// Unlike a failure in the automatic sign-in, which leaves an enabled setting on, a failure while
// switching on leaves it off.
TEST_F(HavrelSignInTest, SwitchingOnThatFailsLeavesTheSettingOff) {
  MakeServer();
  GameServices::SetAnswer({GameServicesAnswerKind::Fail, "No network."});
  int errors = 0;
  // The success callback is null, which this path has to tolerate. The error arrives within the
  // call, as no frame is run before the checks.
  Controller().SetSocialAuthenticationAllowed(true, nullptr, [&] { ++errors; });
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(settings->SocialAuthenticationAllowed());
  EXPECT_EQ(Controller().CurrentAuthenticationType(), Type::None);
  // The platform's failure is logged as an unexpected backend error.
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Message: No network."));
}

// A rejection during the start-up sign-in turns social sign-in off in one step.
TEST_F(HavrelSignInTest, ARejectedSignInTurnsSignInOffOnce) {
  // Both codes have to lead to the same result. They are also among the codes that
  // HavrelExceptionTest expects not to be logged as errors.
  for (const int code : {4, 5}) {
    SCOPED_TRACE(code);
    server.reset();
    fx.http->Clear();
    GameServices::ResetForTesting();
    app::GooglePlayGamesService::ResetForTesting();
    social = std::make_unique<SocialServicesManager>();
    // A remembered account is stored first, so that the empty read further down proves the
    // rejection deleted it.
    HavrelUtils::SaveAccountToStorage("fern", "HASH");
    settings->ToggleSocialAuthenticationAllowed(true);
    MakeServer();
    Answer("auth/authenticateGooglePlay", 418, R"({"ErrorCode":)" + std::to_string(code) + R"(,"ErrorMessage":"no"})");
    int settingEvents = 0;
    // Subscribed after the setting was switched on above, so the one event counted is the switch
    // back to off.
    settings->SettingChangedEvent.Subscribe([&](app::SettingType) { ++settingEvents; });
    // Made just before the sign-in, so messages from the setup stay out of the counts below.
    host::LogCapture capture;
    const Outcome outcome = AutoAuthenticate();
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(settings->SocialAuthenticationAllowed());
    EXPECT_EQ(settingEvents, 1);
    EXPECT_EQ(Controller().CurrentAuthenticationType(), Type::None);
    EXPECT_FALSE(server->API().IsAuthenticated());
    // Filled with a value that is not empty, so the checks fail if the load leaves its arguments
    // untouched.
    std::string name = "x", password = "x";
    HavrelUtils::LoadAccountFromStorage(name, password);
    EXPECT_EQ(name, "");
    EXPECT_EQ(password, "");
    // The refusal has to be logged once as a warning. Two would mean that the rejection was
    // handled twice.
    size_t refusals = 0;
    for (const auto& text : capture.Texts(LogLevel::Warning)) refusals += text.find("social sign-in is off") != std::string::npos;
    EXPECT_EQ(refusals, 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    // The settings outlive this pass, but the subscriber refers to this pass's settingEvents. Left
    // in place, it would write to a dead variable when the next pass switches the setting on.
    settings->SettingChangedEvent.Clear();
  }
}

// The second call has to join the sign-in already running: one platform sign-in and one backend
// request, yet both callers get their success.
TEST_F(HavrelSignInTest, TwoSignInsWhileOneRunsMakeOneRequest) {
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  // Keeps the platform sign-in open until AnswerOpen, so the second call surely arrives while the
  // first is still running.
  GameServices::SetAnswer({GameServicesAnswerKind::Never, ""});
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  Answer("users/getCurrentMasterUser", 200, AccountAnswer());
  int successes = 0;
  Controller().AutoAuthenticate([&](const auto&) { ++successes; }, nullptr);
  Controller().AutoAuthenticate([&](const auto&) { ++successes; }, nullptr);
  EXPECT_EQ(GameServices::SignIns(), 1);
  GameServices::AnswerOpen({GameServicesAnswerKind::Success, ""});
  Frames(5);
  EXPECT_EQ(RequestsTo("auth/authenticateGooglePlay"), 1u);
  EXPECT_EQ(successes, 2);
}

// A session alone is not enough for the server to count as authenticated; it needs the account
// data too. When that read fails, the session stays and the next state change starts another read.
TEST_F(HavrelSignInTest, AFailedAccountReadIsTriedAgainOnTheNextChange) {
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  Answer("users/getCurrentMasterUser", 500, "");
  AutoAuthenticate();
  // The two checks differ on purpose: the API looks at the session, the server also at the account
  // record.
  EXPECT_TRUE(server->API().IsAuthenticated());
  EXPECT_FALSE(server->IsAuthenticated());
  EXPECT_EQ(RequestsTo("users/getCurrentMasterUser"), 1u);

  // Replaces the 500 answer for the same route, so the second read can succeed.
  Answer("users/getCurrentMasterUser", 200, AccountAnswer("acc-1"));
  int changes = 0;
  server->CachedMasterAccountDataChangedEvent().Subscribe([&] { ++changes; });
  server->API().AuthenticationAPI().FireAuthenticatingStateChangedEvent();
  // One read at a time: a change while it runs asks for none.
  server->API().AuthenticationAPI().FireAuthenticatingStateChangedEvent();
  Frames(5);
  // Two in total: the failed read and one retry. The second state change adds none, otherwise this
  // would be three.
  EXPECT_EQ(RequestsTo("users/getCurrentMasterUser"), 2u);
  EXPECT_TRUE(server->IsAuthenticated());
  // Subscribed after the failed read, so this is the one change raised by the successful retry.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(app::TelemetryRecorder::Default().Texts("UserProperties").back(), "UserProperties.SetHavrelId(acc-1)");
}

// The logout is called on the API directly, not through the controller, so the server has to
// notice it by itself and drop its cached account.
TEST_F(HavrelSignInTest, ABackendLogoutFiresTheCachedDataEventAndClearsTheProperty) {
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  Answer("users/getCurrentMasterUser", 200, AccountAnswer());
  AutoAuthenticate();
  ASSERT_TRUE(server->IsAuthenticated());
  // Counting starts after the sign-in, so its own change is left out. The logout raises its event
  // within the call, with no frame run.
  int changes = 0;
  server->CachedMasterAccountDataChangedEvent().Subscribe([&] { ++changes; });
  server->API().AuthenticationAPI().Logout();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(server->CachedMasterAccountUserData().has_value());
  EXPECT_EQ(app::TelemetryRecorder::Default().Texts("UserProperties").back(), "UserProperties.SetHavrelId()");
}

TEST_F(HavrelSignInTest, TheStartUpWaitEndsAtOnceOnFailureAndHoldsTenSecondsForAReadThatNeverAnswers) {
  // A new install answers at once.
  MakeServer();
  EXPECT_TRUE(RunToEnd(server->SyncWithServer()));
  EXPECT_TRUE(fx.http->Requests().empty());

  // On, with no network: over at once, and sign-in stays on.
  server.reset();
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  GameServices::SetAnswer({GameServicesAnswerKind::Fail, "Offline."});
  // Time is read from the fixture's clock, so the test measures simulated seconds and not how long
  // the machine took.
  const double failedStart = fx.clocks().time;
  EXPECT_TRUE(RunToEnd(server->SyncWithServer()));
  EXPECT_LT(fx.clocks().time - failedStart, 0.1);
  EXPECT_TRUE(settings->SocialAuthenticationAllowed());

  // Signed in, the account read stalls: loading waits ten seconds and no longer.
  GameServices::SetAnswer({GameServicesAnswerKind::Success, ""});
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  fx.http->On("POST", testing::Route("users/getCurrentMasterUser"), FakeTransport::Reply::Stall());
  // The request timeout is set well above ten seconds. With a shorter one the stalled read would
  // fail by itself and the wait would end for the wrong reason.
  server->API().OverrideWebRequestTimeout(60);
  const double start = fx.clocks().time;
  EXPECT_TRUE(RunToEnd(server->SyncWithServer(), 0.1, 200));
  const double waited = fx.clocks().time - start;
  // The window around ten seconds leaves room for the frame step: the wait can end slightly off
  // the exact mark.
  EXPECT_GE(waited, 9.9);
  EXPECT_LE(waited, 10.2);
  EXPECT_TRUE(logs.Contains(LogLevel::Log, "Start-up sign-in ended: signed in without account data in time."));
}

// The checks run in the order terms, username, password, and the first failure decides the key. So
// the row with everything wrong reports the terms.
TEST(HavrelUtilsTest, ValidationChecksRunInOrderWithTheirKeys) {
  const std::string name25(25, 'n');
  struct Case {
    std::string username, password;
    bool terms;
    std::optional<std::string> key;
  };
  // The rows sit on both sides of the limits: names of 2 and 26 fail while 3 and 25 pass, and a
  // password of 4 fails while 5 passes. In the last row the letter c is written as \x63, because a
  // plain c after \xA9 would be read as another hex digit of that escape.
  const Case cases[] = {
      {"", "", false, "TQP_TOS_ACCEPT"},
      {"fern", "secret", false, "TQP_TOS_ACCEPT"},
      {"", "secret", true, "TQP_USERNAME_EMPTY"},
      {"fe", "secret", true, "TQP_NAME_LENGTH_ERROR"},
      {name25, "secret", true, std::nullopt},
      {name25 + "n", "secret", true, "TQP_NAME_LENGTH_ERROR"},
      // Lengths count UTF-16 units: three letters of two bytes each are three.
      {"\xC3\xA9\xC3\xA9\xC3\xA9", "secret", true, std::nullopt},
      {"fern", "", true, "TQP_PASSWORD_EMPTY"},
      {"fern", "four", true, "TQP_PASSWORD_LENGTH_ERROR"},
      {"fern", "fives", true, std::nullopt},
      {"fern", "s\xC3\xA9\x63ret", true, "TQP_PASSWORD_ASCII_ERROR"},
  };
  for (const Case& c : cases) {
    // Starts with an old value, so a valid input has to clear the error and not merely leave it
    // alone.
    std::optional<std::string> error = "stale";
    EXPECT_EQ(HavrelUtils::ValidateUsernamePasswordInput(c.username, c.password, c.terms, error), !c.key)
        << c.username << " / " << c.password;
    EXPECT_EQ(error, c.key) << c.username << " / " << c.password;
  }
}

// Constructing the exception is what writes the log entry; nothing is thrown. The text from
// ToString is built for quiet codes as well.
TEST(HavrelExceptionTest, LogsOnlyTheUnexpectedCodes) {
  struct Case {
    int code;
    bool logged;
  };
  const Case cases[] = {{0, true}, {2, false}, {4, false}, {5, false}, {8, true}, {16, true},
                        {19, false}, {20, true}, {33, false}, {35, true}};
  for (const Case& c : cases) {
    // A new capture for each row, so the count belongs to one exception.
    host::LogCapture capture;
    HavrelException exception(HavrelErrorResponse{static_cast<HavrelAPIResponseCode>(c.code), "m"});
    EXPECT_EQ(capture.Count(LogLevel::Error), c.logged ? 1u : 0u) << c.code;
    EXPECT_NE(exception.ToString().find("[VRN-HAVREL] Encountered KIB error:\nCode: "), std::string::npos);
  }
}

}  // namespace
}  // namespace fernwake::backend

namespace fernwake::backend {
namespace {

// Works on real files in a temporary folder, so a test can look at the stored bytes and swap the
// key file between reads.
class RememberedAccountTest : public ::testing::Test {
 protected:
  // The static state is cleared before it is pointed at this test's folder. The folder is a member
  // and so already exists when this body runs.
  RememberedAccountTest() {
    HavrelUtils::ResetForTesting();
    host::SecureStore::ResetForTesting();
    HavrelUtils::Configure(folder.Path());
    host::SecureStore::Configure(folder.File("key-a"));
  }
  ~RememberedAccountTest() override {
    // Runs before the folder member is destroyed, so the static state is reset while the folder
    // still exists.
    HavrelUtils::ResetForTesting();
    host::SecureStore::ResetForTesting();
  }
  std::pair<std::string, std::string> Load() {
    // Starts with old values, so an empty result shows that the load really overwrote both
    // strings.
    std::pair<std::string, std::string> account{"stale", "stale"};
    HavrelUtils::LoadAccountFromStorage(account.first, account.second);
    return account;
  }
  fernwake::testing::TempFolder folder;
  host::LogCapture logs;
};

TEST_F(RememberedAccountTest, TheHashIsSealedInThePlayersFileAndAnotherKeyReadsItAsEmptyWithoutLosingIt) {
  HavrelUtils::SaveAccountToStorage("fern", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8");
  EXPECT_EQ(Load(), (std::pair<std::string, std::string>{"fern", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8"}));
  // Nothing of the hash is readable in the file itself.
  std::string stored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    // Key files lie in the same folder and are skipped by their name prefix, leaving the stored
    // data to search.
    if (!entry.is_regular_file() || entry.path().filename().string().rfind("key-", 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    stored += std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Without this check the search below would pass even if no file had been written.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("5BAA61E4"), std::string::npos);

  // With a different key the account reads as empty and a warning is logged. The file must not be
  // deleted or overwritten then, or the return to the first key could not bring the name back.
  host::SecureStore::Configure(folder.File("key-b"));
  EXPECT_EQ(Load(), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "cannot be opened"));
  // The key back: the kept file opens again.
  host::SecureStore::Configure(folder.File("key-a"));
  EXPECT_EQ(Load().first, "fern");
  HavrelUtils::DeleteAccountFromStorage();
  EXPECT_EQ(Load(), (std::pair<std::string, std::string>{"", ""}));
}

// An integer as the name and a double as the password are not converted to text. Both come back
// empty, and each logs its own error, which makes two.
TEST_F(RememberedAccountTest, WrongKindsReadAsEmptyWithALog) {
  persistence::StorageDictionary account;
  account.Set(HavrelUtils::UsernameKey, int32_t{7});
  account.Set(HavrelUtils::PasswordKey, 2.5);
  std::string name = "stale", password = "stale";
  HavrelUtils::ReadAccount(account, name, password);
  EXPECT_EQ(name, "");
  EXPECT_EQ(password, "");
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace fernwake::backend
