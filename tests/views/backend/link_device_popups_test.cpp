/*
 * Drives the device-linking popups through the popup manager and checks which popup is on top,
 * what its labels read and which calls reached the doubles. A test opens a request, presses a
 * button or calls a handler, and then answers the pending call through the login double, so it
 * decides when a call ends. The flow under test runs from asking for a code or typing one, through
 * a metadata lookup and a confirmation, to the link itself and one account refresh. Between call
 * and answer the popup that made the call is locked, and most tests look at that window.
 */
#include "views/backend/link_device_popups.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "app/popups/settings_popup_requests.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "views/app/settings_screens_fixture.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using persistence::HavrelAPIResponseCode;
using persistence::HavrelErrorResponse;

// The linking popups over the shipped texts, with the login manager and server doubles, which keep
// each call's callbacks for the test to answer.
class LinkPopupsTest : public testing::EconomyPopupTest {
 protected:
  // The doubles are in the model before Initialize runs, so whatever it reads from there finds
  // them. The generic popup's template is registered too, because errors and the success notice
  // are shown with it.
  LinkPopupsTest() {
    fx.model.SocialLogin = &login;
    fx.model.Havrel = &server;
    fx.Initialize({popups::GenericPopup::Template(), LinkDevicePopup::Template(), LinkCodeGetPopup::Template(),
                   LinkCodeUsePopup::Template(), LinkConfirmPopup::Template()});
  }
  // The doubles are members of this class and are destroyed before the base fixture, so the
  // model's pointers are cleared first and cannot dangle while the base tears down.
  ~LinkPopupsTest() override {
    fx.model.SocialLogin = nullptr;
    fx.model.Havrel = nullptr;
  }

  // Finds a popup's view by its type key and gives null when none was created. A view found here
  // need not be open, as a closed one may still be listed; Top() tells what is open.
  template <class P>
  P* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  void Open(std::shared_ptr<app::PopupRequest> request) {
    fx.Manager().RequestSinglePopup(std::move(request));
    fx.Step(3);
  }
  void Press(host::Component& button) {
    host::Click(button.gameObject());
    fx.Step(3);
  }
  std::shared_ptr<app::PopupRequest> Top() { return fx.Manager().TopPopupRequest(); }
  // The generic popup on top: its analytics name and body; "" when another popup is on top.
  std::string TopGeneric() {
    auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(Top());
    return request ? request->AnalyticsScreenName : std::string();
  }
  // The body is read just while a generic popup is on top, since an earlier one's view may still
  // exist with its old text.
  std::string TopGenericBody() {
    auto* popup = View<popups::GenericPopup>();
    return TopGeneric().empty() || popup == nullptr ? std::string() : Shown(popup->_bodyLabel);
  }
  static std::string Text(const char* key) { return Localization::Key(key)->Translate(); }
  static HavrelErrorResponse Error(HavrelAPIResponseCode code) { return {code, "refused"}; }
  // Sets the field without its change notification, so typing starts no lookup by itself. The
  // popup must have been opened before, as the view is not checked for null.
  void Type(const std::string& text) {
    LinkCodeUsePopup* popup = View<LinkCodeUsePopup>();
    popup->_inputField->SetTextWithoutNotify(text);
  }
  // The code popup with a code of that validity, open on its own.
  void OpenCode(const std::string& code, int64_t expiresInSeconds) {
    // The expiry is an absolute Unix time in whole seconds, counted from the fixture's clock: 90
    // gives a code with a minute and a half left, -5 one that ran out five seconds ago.
    const int64_t now = (fx.ui.clock.UtcNow() - foundation::DateTime::UnixEpoch()).Ticks() /
                        foundation::TimeSpan::TicksPerSecond;
    Open(std::make_shared<backend::LinkCodeGetPopupRequest>(backend::AccountLinkingCode{code, now + expiresInSeconds}));
  }

  testing::FakeLoginManager login;
  testing::FakeHavrelServer server;
};

TEST(LinkHavrelErrorPopupConverterTest, EachLinkingAnswerHasItsText) {
  struct Case {
    HavrelAPIResponseCode code;
    const char* key;
  };
  // Two answers have a text of their own. Others, even OK and Unknown, fall back to the general
  // one.
  const Case cases[] = {{HavrelAPIResponseCode::LinkCodeInvalidOrExpired, "link_invalid_or_expired"},
                        {HavrelAPIResponseCode::LinkingSameAccountBlocked, "link_same_account"},
                        {HavrelAPIResponseCode::LinkingAccountInvalidAuthData, "social_code_error"},
                        {HavrelAPIResponseCode::LinkingNotSupported, "social_code_error"},
                        {HavrelAPIResponseCode::Unknown, "social_code_error"},
                        {HavrelAPIResponseCode::OK, "social_code_error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(LinkHavrelErrorPopupConverter::ToUserErrorMessage(c.code)->Translate(),
              Localization::Key(c.key)->Translate());
  }
}

TEST_F(LinkPopupsTest, GettingACodeTakesNoPressesWhileItRunsAndOpensTheCodeInTheSameSequence) {
  Open(std::make_shared<app::LinkDevicePopupRequest>());
  LinkDevicePopup* popup = View<LinkDevicePopup>();
  ASSERT_NE(popup, nullptr);
  auto asked = Top();
  Press(*popup->_getCodeButton);
  EXPECT_EQ(login.LinkCodeCalls, 1);
  EXPECT_FALSE(popup->Interactable());
  // Neither a second press nor the close control nor the back key does anything meanwhile.
  popup->OnGetCode();
  // These calls go straight to the handlers, past the button component, so the popup itself has to
  // refuse them while its call is pending.
  popup->OnCloseClicked();
  popup->OnBackButtonPressed();
  fx.Step(3);
  EXPECT_EQ(login.LinkCodeCalls, 1);
  EXPECT_EQ(Top(), asked);

  // The second value is an expiry in Unix seconds far enough ahead that the code popup does not
  // close itself before the checks.
  login.LinkCodeSuccess(backend::AccountLinkingCode{"K7MX2Q", 4'000'000'000});
  fx.Step(3);
  EXPECT_TRUE(popup->Interactable());
  auto code = std::dynamic_pointer_cast<backend::LinkCodeGetPopupRequest>(Top());
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->ParentPopupSequence(), asked->ParentPopupSequence());
  EXPECT_EQ(Shown(View<LinkCodeGetPopup>()->_codeLabel), "K7MX2Q");
}

TEST_F(LinkPopupsTest, AFailureToGetACodeIsOnlyLogged) {
  Open(std::make_shared<app::LinkDevicePopupRequest>());
  LinkDevicePopup* popup = View<LinkDevicePopup>();
  auto asked = Top();
  Press(*popup->_getCodeButton);
  login.LinkError(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, "Cannot connect to destination host"});
  fx.Step(3);
  EXPECT_EQ(Top(), asked);
  EXPECT_TRUE(popup->Interactable());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, "[LinkDevicePopup] Cannot connect to destination host"));
  // The failure has ended the first call, so this press starts a second one and the count goes to
  // 2.
  Press(*popup->_getCodeButton);
  EXPECT_EQ(login.LinkCodeCalls, 2);
}

TEST_F(LinkPopupsTest, TheCodeIsShownAsWrittenAndCountsDownInEngineTime) {
  OpenCode("<b>AB</b>", 90);
  LinkCodeGetPopup* popup = View<LinkCodeGetPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Shown(popup->_codeLabel), "<b>AB</b>");
  // With rich text on, the tags would be read as markup and the player would see a bold AB instead
  // of the code.
  EXPECT_FALSE(popup->_codeLabel->supportRichText());
  EXPECT_EQ(Shown(popup->_bodyText),
            Localization::Format(Localization::Key("link_get_code_body"),
                                 {Localization::Key("link_transfer_to"), Localization::Key("link_device")})
                ->Translate());
  const auto shows = [](double seconds) {
    return Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), false)->Translate();
  };
  EXPECT_EQ(Shown(popup->_timerLabel), shows(90));
  // The label follows the clock once a second.
  fx.ui.clock.Advance(30);
  // Open has already taken 3 steps, so this is step 8 of the showing and the label still has its
  // old text although the clock moved. The next 6 lead to step 14, past the once-a-second update:
  // 90 - 30 = 60.
  fx.Step(5);
  EXPECT_EQ(Shown(popup->_timerLabel), shows(90));
  fx.Step(6);
  EXPECT_EQ(Shown(popup->_timerLabel), shows(60));
  // At zero it closes.
  fx.ui.clock.Advance(60);
  // 90 - 30 - 60 leaves nothing, and 11 steps are enough to reach the next update, which notices
  // it.
  fx.Step(11);
  EXPECT_EQ(Top(), nullptr);
  // Closed, the update has stopped: a later showing counts from its own code.
  fx.ui.clock.Advance(1);
  OpenCode("NEXT", 3600 * 30);
  // The pointer from the first showing is read again: the view is reused, so each opening has to
  // set up its countdown anew. Thirty hours are counted from the advanced clock.
  EXPECT_EQ(Shown(popup->_timerLabel), shows(3600 * 30));
}

TEST_F(LinkPopupsTest, ACodePastItsExpiryClosesAtTheFirstUpdate) {
  OpenCode("OLD", -5);
  fx.Step(3);
  EXPECT_EQ(Top(), nullptr);
}

// The largest 64-bit number of seconds is far beyond what a DateTime holds, and turning it into
// ticks would overflow. The popup has to stop at MaxValue, so the label shows the time from now to
// that date.
TEST_F(LinkPopupsTest, AnExpiryBeyondTheDateRangeReadsClamped) {
  Open(std::make_shared<backend::LinkCodeGetPopupRequest>(
      backend::AccountLinkingCode{"FAR", std::numeric_limits<int64_t>::max()}));
  LinkCodeGetPopup* popup = View<LinkCodeGetPopup>();
  ASSERT_NE(Top(), nullptr);
  const foundation::TimeSpan left = foundation::DateTime::MaxValue() - fx.ui.clock.UtcNow();
  EXPECT_EQ(Shown(popup->_timerLabel), Localization::TimeSpan(left, false)->Translate());
}

TEST_F(LinkPopupsTest, ABlankCodeShowsItIsInvalidWithoutAsking) {
  // Nothing at all, plain spaces, and a tab with a no-break and an ideographic space: the blank
  // check must know Unicode blanks as well as ASCII ones.
  for (const std::string& typed : {std::string(), std::string("   "), std::string("\t\u00a0\u3000")}) {
    SCOPED_TRACE("'" + typed + "'");
    Open(std::make_shared<backend::LinkCodeUsePopupRequest>());
    Type(typed);
    Press(*View<LinkCodeUsePopup>()->_confirmButton);
    EXPECT_EQ(TopGeneric(), "gs_error");
    EXPECT_EQ(TopGenericBody(), Text("link_invalid_or_expired"));
    // The error popup and the code popup both go before the next round, or the next TopGeneric()
    // could read this round's error.
    fx.Manager().CloseAllPopups(true);
    fx.Step(3);
  }
  EXPECT_TRUE(login.MetadataCodes.empty());
}

TEST_F(LinkPopupsTest, ThePastedCodeIsSentWithoutTheBlanksAroundIt) {
  Open(std::make_shared<backend::LinkCodeUsePopupRequest>());
  LinkCodeUsePopup* popup = View<LinkCodeUsePopup>();
  // A no-break space and a space lead and a newline trails, as a paste may bring them; the six
  // characters between are what must be sent.
  Type("\u00a0 K7MX2Q\n");
  Press(*popup->_confirmButton);
  ASSERT_EQ(login.MetadataCodes.size(), 1u);
  EXPECT_EQ(login.MetadataCodes[0], "K7MX2Q");
  EXPECT_FALSE(popup->Interactable());
  // Ending the edit or pressing again while the lookup runs does nothing.
  popup->OnEndEdit("K7MX2Q");
  popup->OnConfirmClicked();
  popup->OnCloseClicked();
  fx.Step(3);
  EXPECT_EQ(login.MetadataCodes.size(), 1u);
  EXPECT_NE(Top(), nullptr);

  login.MetadataSuccess("K7MX2Q", backend::AccountLinkingMetadata{"<i>Ada</i>", 31});
  fx.Step(3);
  auto confirm = std::dynamic_pointer_cast<backend::LinkConfirmPopupRequest>(Top());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->LinkCode, "K7MX2Q");
  // The code popup is unlocked once its lookup is answered, though the confirmation now lies over
  // it.
  EXPECT_TRUE(popup->Interactable());
  LinkConfirmPopup* confirmView = View<LinkConfirmPopup>();
  EXPECT_EQ(Shown(confirmView->_displayNameLabel), "<i>Ada</i>");
  EXPECT_FALSE(confirmView->_displayNameLabel->supportRichText());
  EXPECT_EQ(Shown(confirmView->_levelLabel), Localization::Integer(31)->Translate());
}

TEST_F(LinkPopupsTest, ARefusedLookupShowsTheTextOfItsAnswer) {
  struct Case {
    HavrelAPIResponseCode code;
    const char* key;
    host::LogLevel logged;
  };
  // The two answers a player can cause by the code typed are logged as warnings, and BadRequest as
  // an error.
  for (const Case& c : {Case{HavrelAPIResponseCode::LinkCodeInvalidOrExpired, "link_invalid_or_expired", host::LogLevel::Warning},
                        Case{HavrelAPIResponseCode::LinkingSameAccountBlocked, "link_same_account", host::LogLevel::Warning},
                        Case{HavrelAPIResponseCode::BadRequest, "social_code_error", host::LogLevel::Error}}) {
    SCOPED_TRACE(c.key);
    Open(std::make_shared<backend::LinkCodeUsePopupRequest>());
    Type("ABC");
    View<LinkCodeUsePopup>()->Confirm();
    login.LinkError(Error(c.code));
    fx.Step(3);
    EXPECT_EQ(TopGenericBody(), Text(c.key));
    EXPECT_TRUE(View<LinkCodeUsePopup>()->Interactable());
    EXPECT_TRUE(Logs().Contains(c.logged, "[LinkCodeUsePopup] refused"));
    fx.Manager().CloseAllPopups(true);
    fx.Step(3);
  }
}

TEST_F(LinkPopupsTest, ALinkStaysLockedUntilItsNoticeClosesEverythingAndRefreshesTheAccount) {
  // The flow as the settings popup starts it: the link popup, the typed code, its confirmation.
  Open(std::make_shared<app::LinkDevicePopupRequest>());
  Press(*View<LinkDevicePopup>()->_useCodeButton);
  Type("K7MX2Q");
  View<LinkCodeUsePopup>()->Confirm();
  login.MetadataSuccess("K7MX2Q", backend::AccountLinkingMetadata{"Ada", 31});
  fx.Step(3);
  LinkConfirmPopup* popup = View<LinkConfirmPopup>();
  ASSERT_NE(std::dynamic_pointer_cast<backend::LinkConfirmPopupRequest>(Top()), nullptr);
  Press(*popup->_confirmButton);
  ASSERT_EQ(login.LinkedCodes.size(), 1u);
  // A second confirm and a cancel while the link runs are both dropped, so one code is sent and
  // the confirmation stays.
  popup->OnConfirm();
  popup->OnCancel();
  fx.Step(3);
  EXPECT_EQ(login.LinkedCodes.size(), 1u);

  login.LinkSuccess();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "link_device_success");
  auto* notice = View<popups::GenericPopup>();
  EXPECT_EQ(Shown(notice->_titleLabel), Text("link_device"));
  EXPECT_EQ(Shown(notice->_bodyLabel), Text("link_account_success"));
  // Success does not unlock the confirmation, unlike a refusal: the accounts are linked, and a
  // further press must not send the code again.
  EXPECT_FALSE(popup->Interactable());
  notice->OnBackButtonPressed();
  fx.Step(3);
  EXPECT_EQ(TopGeneric(), "link_device_success");
  // The refresh hangs on the notice's own button. The back key neither closes the notice nor
  // starts it.
  EXPECT_EQ(server.Refreshes, 0);
  host::Click(notice->_greenButton._button->gameObject());
  fx.Step(10);
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  EXPECT_EQ(server.Refreshes, 1);
}

TEST_F(LinkPopupsTest, ARefusedLinkIsLoggedAndTheConfirmationTakesPressesAgain) {
  Open(std::make_shared<backend::LinkConfirmPopupRequest>("K7MX2Q", backend::AccountLinkingMetadata{"Ada", 3}));
  LinkConfirmPopup* popup = View<LinkConfirmPopup>();
  popup->OnConfirm();
  // The refusal ends the call, so the popup unlocks behind the error and no account refresh
  // follows.
  login.LinkError(Error(HavrelAPIResponseCode::LinkingSameAccountBlocked));
  fx.Step(3);
  EXPECT_EQ(TopGenericBody(), Text("link_same_account"));
  EXPECT_TRUE(popup->Interactable());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning,
                              "[LinkConfirmPopup] Couldn't link accounts with the given code, as it was not valid"));
  EXPECT_EQ(server.Refreshes, 0);
}

TEST_F(LinkPopupsTest, AnAnswerAfterThePopupWentIsDropped) {
  Open(std::make_shared<backend::LinkCodeUsePopupRequest>());
  Type("K7MX2Q");
  View<LinkCodeUsePopup>()->Confirm();
  fx.Manager().CloseAllPopups(true);
  fx.Step(3);
  // The double still holds the callback after its popup closed. Answering it must not open a
  // confirmation, which would show as a request on top.
  login.MetadataSuccess("K7MX2Q", backend::AccountLinkingMetadata{"Ada", 31});
  fx.Step(3);
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
}  // namespace fernwake::views
