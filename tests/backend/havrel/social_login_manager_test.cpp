// The account controls' model: its state by setting and flags, the login and logout flows with
// their popups, and the link forwards.
#include "backend/havrel/social_login_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_test_support.h"
#include "app/tutorial/dialog_intermediary.h"
#include "backend/havrel/havrel_sign_in_fixture.h"
#include "backend/popups/account_popup_requests.h"

namespace fernwake::backend {
namespace {

using host::sdk::GameServices;
using host::sdk::GameServicesAnswerKind;
using State = SocialLoginManager::State;
using testing::AccountAnswer;
using testing::PlaySignInAnswer;

// Sets up the manager over real popups and the sign-in fixture's settings, social and server
// objects. The manager works on references to them, so they must exist before it and outlive it.
class SocialLoginManagerTest : public testing::SignInTest {
 protected:
  SocialLoginManagerTest() { dialogIntermediary.SetDialogManager(&dialogs); }
  // The manager goes first, while the objects it was built on still stand. The intermediary then
  // lets go of the dialog manager, which is a member of this class and about to be destroyed.
  ~SocialLoginManagerTest() override {
    manager.reset();
    dialogIntermediary.SetDialogManager(nullptr);
  }
  // Keeps a server that the test has already made, so a test can prepare its session before the
  // manager sees it. The subscription follows construction, so states holds nothing raised by the
  // constructor. It records the state as read during the event.
  void Make() {
    if (!server) MakeServer();
    manager = std::make_unique<SocialLoginManager>(popups, *settings, *social, *server);
    manager->StateChangedEvent.Subscribe([this] { states.push_back(manager->CurrentState()); });
  }
  // Null when no popup is open or when the top one is of another class.
  std::shared_ptr<app::GenericPopupRequest> TopNotice() const {
    return std::dynamic_pointer_cast<app::GenericPopupRequest>(popups.TopPopupRequest());
  }

  app::testing::FakeDialogManager dialogs;
  app::DialogIntermediary dialogIntermediary;
  app::PopupManager popups{dialogIntermediary};
  std::unique_ptr<SocialLoginManager> manager;
  std::vector<State> states;
};

TEST_F(SocialLoginManagerTest, TheStateFollowsTheSettingNotTheBackend) {
  struct Case {
    bool socialOn;
    bool backendSignedIn;
    State state;
  };
  const Case cases[] = {
      {false, false, State::LoggedOut},
      {true, false, State::LoggedIn},  // offline with sign-in on still shows logged in
      {true, true, State::LoggedIn},
  };
  for (const Case& c : cases) {
    // The manager is dropped before the server it refers to. The setting is changed while neither
    // exists, so both are built with the row's value.
    manager.reset();
    server.reset();
    settings->ToggleSocialAuthenticationAllowed(c.socialOn);
    MakeServer();
    if (c.backendSignedIn) SignedInWithPlay();
    Make();
    EXPECT_EQ(manager->CurrentState(), c.state) << c.socialOn << c.backendSignedIn;
    // Even the signed-in row has no name, because no account data has been cached yet.
    EXPECT_EQ(manager->DisplayName(), std::nullopt);
  }
  // A state update is raised on every backend change, changed or not.
  states.clear();
  // The last row's manager is still in place here: sign-in allowed and the backend signed in.
  server->API().AuthenticationAPI().FireAuthenticatingStateChangedEvent();
  EXPECT_EQ(states, std::vector<State>{State::LoggedIn});
  // So is the account's data, which comes after the sign-in has finished and carries the name.
  states.clear();
  persistence::MasterAccountUserData account;
  account.UserId = "account-1";
  account.DisplayName = "Ada";
  server->SetCachedMasterAccountUserData(account);
  // The state is the same as before, but the name has changed. Listeners therefore have to read
  // the name again on an event that repeats the state.
  EXPECT_EQ(states, std::vector<State>{State::LoggedIn});
  EXPECT_EQ(manager->DisplayName(), "Ada");
}

TEST_F(SocialLoginManagerTest, ALoginIsBusyUntilItsOutcomeEvenWhenAnsweredAtOnce) {
  MakeServer();
  SignedInWithPlay();  // the backend answers from what it holds
  Make();
  states.clear();
  manager->Login(nullptr);
  // Only the first and last states are fixed. Busy must be raised before the backend is asked, or
  // an answer given inside the call would be overtaken by it and leave the controls busy.
  EXPECT_EQ(states.front(), State::Busy);
  EXPECT_EQ(states.back(), State::LoggedIn);
  EXPECT_TRUE(settings->SocialAuthenticationAllowed());

  // A failed one ends logged out.
  manager.reset();
  server.reset();
  settings->ToggleSocialAuthenticationAllowed(false);
  // The answer is set before the login, which finishes without a frame being run.
  GameServices::SetAnswer({GameServicesAnswerKind::Fail, "No network."});
  Make();
  manager->Login(nullptr);
  EXPECT_EQ(manager->CurrentState(), State::LoggedOut);
  EXPECT_FALSE(settings->SocialAuthenticationAllowed());
}

TEST_F(SocialLoginManagerTest, AUsernameBuildLogsInThroughTheLoginPopupAndStaysBusyUntilItCloses) {
  MakeServer(HavrelAuthenticationType::UsernamePassword);
  // Built by hand because this case needs the popup factory as an extra argument. Make's
  // subscription is missing, so the test reads CurrentState directly and not the states list.
  manager = std::make_unique<SocialLoginManager>(popups, *settings, *social, *server, [](std::function<void(bool)> close) {
    return std::make_shared<HavrelLoginPopupRequest>(std::move(close));
  });
  // Pressed in the settings popup: the login joins its sequence.
  auto settingsPopup = std::make_shared<app::GenericPopupRequest>("settings", false);
  // Requesting the popup is what gives it the parent sequence that is read next.
  popups.RequestSinglePopup(settingsPopup);
  const auto sequence = settingsPopup->ParentPopupSequence();
  ASSERT_NE(sequence, nullptr);
  manager->Login(sequence);
  auto login = std::dynamic_pointer_cast<HavrelLoginPopupRequest>(popups.TopPopupRequest());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->ParentPopupSequence(), sequence);
  EXPECT_EQ(manager->CurrentState(), State::Busy);
  // No platform sign-in was asked for.
  EXPECT_EQ(GameServices::SignIns(), 0);
  // The popup reports its result through the close callback that the manager gave it; false means
  // that nobody signed in.
  login->CloseAction(false);
  EXPECT_EQ(manager->CurrentState(), State::LoggedOut);
}

TEST_F(SocialLoginManagerTest, ALoginPressedDuringTheStartUpSignInEndsWithIt) {
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  Make();
  // The platform leaves the sign-in open, so the start-up routine is still waiting when Login is
  // called.
  GameServices::SetAnswer({GameServicesAnswerKind::Never, ""});
  Answer("auth/authenticateGooglePlay", 200, PlaySignInAnswer());
  Answer("users/getCurrentMasterUser", 200, AccountAnswer());
  runner.StartRoutine(server->SyncWithServer());
  manager->Login(nullptr);
  EXPECT_EQ(manager->CurrentState(), State::Busy);
  // Settles the one open sign-in. The frames after it give the sign-in request and then the
  // account request time to be answered.
  GameServices::AnswerOpen({GameServicesAnswerKind::Success, ""});
  Frames(10);
  EXPECT_EQ(manager->CurrentState(), State::LoggedIn);
  // A single request shows that the login joined the running sign-in and did not start a second
  // one.
  EXPECT_EQ(RequestsTo("auth/authenticateGooglePlay"), 1u);
  EXPECT_EQ(manager->DisplayName(), "Fern Player");
}

TEST_F(SocialLoginManagerTest, LogoutAsksFirstAndAlwaysEndsLoggedOut) {
  settings->ToggleSocialAuthenticationAllowed(true);
  MakeServer();
  SignedInWithPlay();
  Make();
  manager->Logout(nullptr);
  auto confirm = TopNotice();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->AnalyticsScreenName, "logout_confirm");
  // It cannot be dismissed, so one of the two buttons has to decide.
  EXPECT_FALSE(confirm->Dismissable());
  ASSERT_TRUE(confirm->GreenButton && confirm->RedButton);

  // Going back changes nothing and still raises the state.
  states.clear();
  // Runs the button's action directly. The shared pointer keeps the popup alive, so its other
  // button can be used afterwards.
  confirm->GreenButton->GetAction()();
  EXPECT_EQ(states, std::vector<State>{State::LoggedIn});

  // Confirmed: off, logged out.
  confirm->RedButton->GetAction()();
  // No frame is run after the press, so the logout is complete when the action returns and does
  // not wait for an answer from the backend.
  EXPECT_EQ(manager->CurrentState(), State::LoggedOut);
  EXPECT_FALSE(settings->SocialAuthenticationAllowed());
  EXPECT_FALSE(server->API().IsAuthenticated());
}

TEST_F(SocialLoginManagerTest, LinkCallsForwardTheirAnswersAndErrorsUnchanged) {
  MakeServer();
  SignedInWithPlay();
  Make();
  Answer("users/getLinkCode", 200, R"({"ResponseCode":1,"LinkCode":{"Code":"XY12","ExpirationUTCSeconds":1800000000}})");
  Answer("users/linkAccount", 418, R"({"ErrorCode":11,"ErrorMessage":"expired"})");
  std::vector<std::string> got;
  manager->GetLinkCode([&](const AccountLinkingCode& code) { got.push_back(code.Code); }, nullptr);
  manager->LinkAccount("XY12", [&] { got.push_back("linked"); },
                       [&](const HavrelErrorResponse& e) { got.push_back(std::to_string(static_cast<int>(e.ErrorCode)) + " " + e.ErrorMessage); });
  // Cleared after both calls and before the frames that deliver their answers, so a state raised
  // by a link answer would be recorded.
  states.clear();
  Frames(5);
  // The answers come in the order of the calls, and the refusal keeps its number and text. The
  // success callback of LinkAccount is not run.
  EXPECT_EQ(got, (std::vector<std::string>{"XY12", "11 expired"}));
  EXPECT_TRUE(states.empty());
}

}  // namespace
}  // namespace fernwake::backend
