/*
 * Takes the login and registration popups through their input checks, refusals and successes
 * against a fake server that answers when a test tells it to. Both popups work in two stages: the
 * account request first, then a switch of the social sign-in, and a notice of success appears
 * after the second. Errors show in the generic popup on top, and the popup beneath has to take
 * presses again. A press on confirm locks a popup until its answer arrives, so the order of the
 * server calls in a test is the order the player would meet.
 */
#include "views/backend/havrel_login_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/web/security_utils.h"
#include "foundation/build/game_constants.h"
#include "host/loop/app.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "views/app/settings_screens_fixture.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using persistence::HavrelAPIResponseCode;
using persistence::HavrelErrorResponse;

class AccountLoginPopupsTest : public testing::EconomyPopupTest {
 protected:
  AccountLoginPopupsTest() {
    host::Application::ResetForTesting();
    fx.model.Havrel = &server;
    fx.Initialize({popups::GenericPopup::Template(), HavrelLoginPopup::Template(), HavrelRegisterPopup::Template()});
  }
  ~AccountLoginPopupsTest() override {
    // This body runs before the members are destroyed, and the base goes after them. The model's
    // pointer is therefore cleared while server still exists; otherwise the base would be torn
    // down with a dangling one.
    fx.model.Havrel = nullptr;
    // The settings are shared by the whole program, and one test writes the terms address there.
    foundation::VRNGameConstants::ResetSettingsForTesting();
    host::Application::ResetForTesting();
  }

  template <class P>
  P* View() const {
    // Null until a popup of this type has been created. An entry can outlive its closed popup, so
    // Top is what tells which one is open.
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  std::shared_ptr<app::PopupRequest> Top() { return fx.Manager().TopPopupRequest(); }
  std::string TopGeneric() {
    auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(Top());
    return request ? request->AnalyticsScreenName : std::string();
  }
  std::string TopGenericBody() {
    // Read only while a generic popup is on top, since the view could otherwise still show an
    // earlier popup's text.
    return TopGeneric().empty() ? std::string() : Shown(View<popups::GenericPopup>()->_bodyLabel);
  }
  static std::string Text(const char* key) { return Localization::Key(key)->Translate(); }
  void CloseTopGeneric() {
    host::Click(View<popups::GenericPopup>()->_greenButton._button->gameObject());
    fx.Step(5);
  }
  HavrelLoginPopup* OpenLogin() {
    // Each report of the closing login is appended, so closes shows both its value and how often
    // it came.
    fx.Manager().RequestSinglePopup(
        std::make_shared<backend::HavrelLoginPopupRequest>([this](bool signedIn) { closes.push_back(signedIn); }));
    fx.Step(3);
    return View<HavrelLoginPopup>();
  }
  HavrelRegisterPopup* OpenRegister(bool requireTerms = true, std::string name = "") {
    fx.Manager().RequestSinglePopup(std::make_shared<backend::HavrelRegisterPopupRequest>(
        "register_failed_key", [this] { ++loggedIn; }, [this] { ++closeButtons; }, requireTerms, true,
        std::move(name)));
    fx.Step(3);
    return View<HavrelRegisterPopup>();
  }
  static void Fill(host::Ref<host::InputField>& user, host::Ref<host::InputField>& pass, const std::string& u,
                   const std::string& p) {
    user->SetTextWithoutNotify(u);
    pass->SetTextWithoutNotify(p);
  }
  // The cases of a table share one fixture, so a popup left open by one would still be in the
  // queue for the next.
  void ResetQueue() {
    fx.Manager().CloseAllPopups(true);
    fx.Step(3);
  }

  testing::FakeHavrelServer server;
  std::vector<bool> closes;
  int loggedIn = 0;
  int closeButtons = 0;
};

TEST_F(AccountLoginPopupsTest, TheLoginChecksOnlyThatBothAreGivenAndSendsTheHash) {
  struct Case {
    const char* user;
    const char* password;
    const char* error;  // none: sent
  };
  // With both fields empty it is the name that is reported, so the name is checked first.
  const Case cases[] = {{"", "", "TQP_USERNAME_EMPTY"},
                        {"", "secret", "TQP_USERNAME_EMPTY"},
                        {"ab", "", "TQP_PASSWORD_EMPTY"},
                        // No lengths: a two-letter name and a one-letter password reach the backend.
                        {"ab", "x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    HavrelLoginPopup* popup = OpenLogin();
    server.SignIns.clear();
    Fill(popup->_usernameField, popup->_passwordField, c.user, c.password);
    popup->OnConfirmButtonClicked();
    fx.Step(3);
    if (c.error != nullptr) {
      EXPECT_EQ(TopGenericBody(), Text(c.error));
      EXPECT_TRUE(server.SignIns.empty());
      EXPECT_TRUE(popup->Interactable());
    } else {
      ASSERT_EQ(server.SignIns.size(), 1u);
      // The server gets the name, a space and the hash; the password as typed is not sent.
      EXPECT_EQ(server.SignIns[0], std::string(c.user) + " " + app::SecurityUtils::ToHashedString(c.password));
      EXPECT_FALSE(popup->Interactable());
    }
    ResetQueue();
  }
}

TEST_F(AccountLoginPopupsTest, TheLoginNamesTheSignInKindAsWritten) {
  HavrelLoginPopup* popup = OpenLogin();
  EXPECT_EQ(Shown(popup->_bodyText),
            Localization::Format(Localization::Key("login_text"),
                                 {Localization::Literal(foundation::VRNGameConstants::GetSocialName(server.Type))})
                ->Translate());
}

TEST_F(AccountLoginPopupsTest, ARefusedLoginShowsItsTextAndTakesPressesAgain) {
  struct Case {
    HavrelAPIResponseCode code;
    const char* key;
    bool unhandled;
  };
  // An unknown account and a wrong password give the same text, which does not tell the player
  // which of the two was wrong. The other codes here fall back to the general text and are logged
  // as unhandled.
  const Case cases[] = {{HavrelAPIResponseCode::AccountNotFound, "TQP_INVALID_USERNAME_OR_PASSWORD", false},
                        {HavrelAPIResponseCode::InvalidCredential, "TQP_INVALID_USERNAME_OR_PASSWORD", false},
                        {HavrelAPIResponseCode::BadRequest, "social_code_error", true},
                        {HavrelAPIResponseCode::Unknown, "social_code_error", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(persistence::ToString(c.code));
    Logs().Clear();
    HavrelLoginPopup* popup = OpenLogin();
    Fill(popup->_usernameField, popup->_passwordField, "ada", "secret");
    popup->OnConfirmButtonClicked();
    server.Error(HavrelErrorResponse{c.code, "refused"});
    fx.Step(3);
    EXPECT_EQ(TopGenericBody(), Text(c.key));
    EXPECT_TRUE(popup->Interactable());
    EXPECT_EQ(Logs().Contains(host::LogLevel::Warning, "[HavrelLoginPopup]: Unhandled API response: (" +
                                                           persistence::ToString(c.code) + ") refused"),
              c.unhandled);
    ResetQueue();
  }
  // A refused sign-in must not go on to the switch.
  EXPECT_TRUE(server.Switches.empty());
}

TEST_F(AccountLoginPopupsTest, ASignInSwitchesSocialSignInOnAndItsNoticeClosesTheLogin) {
  HavrelLoginPopup* popup = OpenLogin();
  Fill(popup->_usernameField, popup->_passwordField, "ada", "secret");
  popup->OnConfirmButtonClicked();
  // The sign-in is under way, so this second confirm and the close after it are both ignored: one
  // request, and no report in closes.
  popup->OnConfirmButtonClicked();
  popup->OnCloseClicked();
  EXPECT_EQ(server.SignIns.size(), 1u);
  // The name looks like markup, and the notice has to insert it as a literal.
  server.SignInSuccess(std::optional<std::string>("<b>ada</b>"));
  // The switch is asked for once the sign-in has succeeded, and the popup is still open while it
  // runs.
  ASSERT_EQ(server.Switches, std::vector<bool>{true});
  fx.Step(3);
  EXPECT_EQ(TopGeneric(), "");  // the notice waits for the switch
  // Set before SwitchSuccess, so that the server already stands as signed in when the popup hears
  // of the switch.
  server.WithUsername = true;
  server.SwitchSuccess();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "havrel_login_success");
  EXPECT_EQ(TopGenericBody(), Localization::Format(Localization::Key("login_user_success"),
                                                   {Localization::Literal("<b>ada</b>")})
                                  ->Translate());
  EXPECT_FALSE(View<popups::GenericPopup>()->_closeButton->gameObject().activeInHierarchy());
  // The login is still open beneath the notice; closing the notice closes it too and sends the one
  // report.
  EXPECT_TRUE(closes.empty());
  CloseTopGeneric();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(AccountLoginPopupsTest, AFailedSwitchAfterTheSignInLeavesTheLoginUsable) {
  HavrelLoginPopup* popup = OpenLogin();
  Fill(popup->_usernameField, popup->_passwordField, "ada", "secret");
  popup->OnConfirmButtonClicked();
  server.SignInSuccess(std::optional<std::string>("ada"));
  // Signed in but not switched: the popup unlocks just as after a refused sign-in, and closing it
  // then reports false.
  server.SwitchError();
  fx.Step(3);
  EXPECT_EQ(TopGenericBody(), Text("social_code_error"));
  EXPECT_TRUE(popup->Interactable());
  CloseTopGeneric();
  // It can be closed, and it reports the state it closes in.
  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(AccountLoginPopupsTest, ClosingTheLoginWithoutSigningInReportsFalseOnce) {
  HavrelLoginPopup* popup = OpenLogin();
  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(AccountLoginPopupsTest, TheRegistrationChecksItsInputInOrder) {
  struct Case {
    bool tick;
    const char* user;
    const char* password;
    const char* error;  // none: sent
  };
  // The checks run terms, name, then password, and the first failure is the one shown: the second
  // case fails all three and names the terms. Two letters are too short for a name and three are
  // enough; three are too short for a password and six are enough. In the non-ASCII password the c
  // is written as an escape, because a plain c is a hex digit and would be read into the escape
  // before it.
  const Case cases[] = {{false, "ada", "secret", "TQP_TOS_ACCEPT"},
                        {false, "", "", "TQP_TOS_ACCEPT"},
                        {true, "", "secret", "TQP_USERNAME_EMPTY"},
                        {true, "ab", "secret", "TQP_NAME_LENGTH_ERROR"},
                        {true, "ada", "", "TQP_PASSWORD_EMPTY"},
                        {true, "ada", "abc", "TQP_PASSWORD_LENGTH_ERROR"},
                        {true, "ada", "s\xC3\xA9\x63ret", "TQP_PASSWORD_ASCII_ERROR"},
                        {true, "ada", "secret", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tick ? "ticked " : "") + c.user + "/" + c.password);
    server.Registrations.clear();
    HavrelRegisterPopup* popup = OpenRegister();
    // One click has to leave the box ticked in each of these cases, so opening the popup must
    // clear the tick of the case before.
    if (c.tick) popup->OnCheckboxClicked();
    EXPECT_EQ(popup->TermsAccepted(), c.tick);
    Fill(popup->_usernameField, popup->_passwordField, c.user, c.password);
    popup->OnConfirmButtonClicked();
    fx.Step(3);
    if (c.error != nullptr) {
      EXPECT_EQ(TopGenericBody(), Text(c.error));
      EXPECT_TRUE(server.Registrations.empty());
      EXPECT_TRUE(popup->Interactable());
    } else {
      ASSERT_EQ(server.Registrations.size(), 1u);
      EXPECT_EQ(server.Registrations[0], std::string(c.user) + " " + app::SecurityUtils::ToHashedString(c.password));
    }
    ResetQueue();
  }
}

TEST_F(AccountLoginPopupsTest, TheRegistrationOpensWithItsRequestsNameTermsRowAndLinks) {
  foundation::VRNGameConstants::Settings().TermsOfServiceUrl = "https://example.org/terms";
  HavrelRegisterPopup* popup = OpenRegister(true, "Ada");
  EXPECT_EQ(popup->_usernameField->text(), "Ada");
  EXPECT_TRUE(popup->_tosContainer->activeSelf());
  EXPECT_FALSE(popup->_checkMark->activeSelf());
  EXPECT_EQ(Shown(popup->_tosText), Localization::Format(Localization::Key("velto.register.haveReadFormat"),
                                                         {Localization::Key("TQP_TOS")})
                                        ->Translate());
  popup->OnCheckboxClicked();
  EXPECT_TRUE(popup->_checkMark->activeSelf());
  popup->OnCheckboxClicked();
  EXPECT_FALSE(popup->TermsAccepted());
  popup->OnTermsOfServiceClicked();
  EXPECT_EQ(host::Application::OpenedUrls(), std::vector<std::string>{"https://example.org/terms"});
  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_EQ(closeButtons, 1);
  EXPECT_EQ(loggedIn, 0);

  // Without the terms required, nothing needs ticking.
  popup = OpenRegister(false);
  // With the row hidden the player has nothing to tick, so acceptance has to start out true, or
  // the confirm could not pass.
  EXPECT_FALSE(popup->_tosContainer->activeSelf());
  EXPECT_TRUE(popup->TermsAccepted());
}

TEST_F(AccountLoginPopupsTest, ARefusedRegistrationShowsItsTextAndTakesPressesAgain) {
  struct Case {
    HavrelAPIResponseCode code;
    const char* key;
  };
  // A taken name has a text of its own; BadRequest falls back to the key that OpenRegister hands
  // to the request.
  for (const Case& c : {Case{HavrelAPIResponseCode::AccountExists, "TQP_DUPLICATE_USER"},
                        Case{HavrelAPIResponseCode::BadRequest, "register_failed_key"}}) {
    SCOPED_TRACE(c.key);
    HavrelRegisterPopup* popup = OpenRegister(false);
    Fill(popup->_usernameField, popup->_passwordField, "ada", "secret");
    popup->OnConfirmButtonClicked();
    server.Error(HavrelErrorResponse{c.code, "refused"});
    fx.Step(3);
    EXPECT_EQ(TopGenericBody(), Text(c.key));
    EXPECT_TRUE(popup->Interactable());
    ResetQueue();
  }
  // Logged as an error here, where the login popup logs a warning. The log is not cleared between
  // the cases, so both checks cover the two of them.
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "[HavrelRegisterPopup] Unhandled login errorcode"));
  EXPECT_FALSE(Logs().Contains(host::LogLevel::Warning, "[HavrelRegisterPopup] Unhandled login errorcode"));
}

TEST_F(AccountLoginPopupsTest, ARegistrationFromTheLoginSignsInAndClosesBoth) {
  HavrelLoginPopup* login = OpenLogin();
  login->OnRegisterClicked();
  fx.Step(3);
  auto request = std::dynamic_pointer_cast<backend::HavrelRegisterPopupRequest>(Top());
  ASSERT_NE(request, nullptr);
  // The login popup builds this request itself, so its values are checked here and do not come
  // from OpenRegister.
  EXPECT_EQ(request->SocialErrorKey, "social_code_error");
  EXPECT_TRUE(request->RequireAcceptingTOS);
  EXPECT_TRUE(request->Dismissable());
  HavrelRegisterPopup* popup = View<HavrelRegisterPopup>();
  popup->OnCheckboxClicked();
  Fill(popup->_usernameField, popup->_passwordField, "ada", "secret");
  popup->OnConfirmButtonClicked();
  server.RegisterSuccess();
  // A failed switch first: the popup is usable again.
  server.SwitchError();
  fx.Step(3);
  EXPECT_EQ(TopGenericBody(), Text("social_code_error"));
  EXPECT_TRUE(popup->Interactable());
  CloseTopGeneric();

  // The retry starts over with a new registration; the failed switch is not repeated on its own.
  popup->OnConfirmButtonClicked();
  server.RegisterSuccess();
  server.WithUsername = true;
  server.SwitchSuccess();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "havrel_register_success");
  EXPECT_EQ(TopGenericBody(), Text("TQP_ACCOUNT_CREATED"));
  // One press closes the notice, the registration and the login beneath it, and the login reports
  // true once.
  CloseTopGeneric();
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  EXPECT_EQ(closes, std::vector<bool>{true});
}

}  // namespace
}  // namespace fernwake::views
