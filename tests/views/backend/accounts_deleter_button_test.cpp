/*
 * Follows an account deletion from the settings button through two confirmations and a spinner to
 * its result. Clicks go through the real popup queue, while the deleter and the login are fakes
 * that a test moves by hand: it sets the sign-in state, then raises the finished event with the
 * outcome. A success leaves one way on, the OK button that runs the restart callback; a failure
 * closes without a restart and can be tried again. After each click some frames are stepped, so
 * that popups can open and close.
 */
#include "views/backend/accounts_deleter_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "popups/template_parts.h"
#include "views/app/settings_screens_fixture.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using testing::FakeLoginManager;
using ui::SocialLoginState;

// Only records: DeleteAccounts counts its calls and raises nothing, so a deletion stays pending
// until the test raises finished with its outcome.
class FakeAccountsDeleter final : public ui::IAccountsDeleter {
 public:
  void DeleteAccounts() override { ++deletions; }
  host::Event<bool>& RequestFinishedEvent() override { return finished; }
  bool HasUnfinishedDeletion() const override { return unfinished; }
  std::weak_ptr<const void> Lifetime() const override { return _lifetime; }

  int deletions = 0;
  bool unfinished = false;
  host::Event<bool> finished;

 private:
  // Weak pointers to it expire with the fake, which lets a holder tell that the deleter is gone.
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

// The button as the settings page holds it, on the game canvas, with the generic and spinner popups.
class AccountsDeleterButtonTest : public testing::EconomyPopupTest {
 protected:
  AccountsDeleterButtonTest() {
    fx.Initialize({popups::GenericPopup::Template(), popups::SpinnerPopup::Template()});
    ui::buttons::VRNButton& pressable =
        popups::parts::Button("AccountsDeleterButton", fx.ui.canvasObject, {360, 80}, {0, 0}, "account_deletion");
    button = &pressable.gameObject().Add<AccountsDeleterButton>();
    pressable.onClick.Subscribe({button, &AccountsDeleterButton::OnClicked});
    // The state is set before Initialize, so the button starts out for a signed-in player and can
    // be pressed.
    login.State = SocialLoginState::LoggedIn;
    button->Initialize(deleter, login, fx.Manager(), [this] { ++restarts; });
  }

  bool ButtonShown() const { return button->gameObject().activeInHierarchy(); }
  void Press() {
    host::Click(button->gameObject());
    fx.Step(3);
  }
  // Looks among the views created so far, which are kept by popup type. A view stays there after
  // its popup closes, so finding one does not mean that it is open; TopGeneric answers that. Null
  // until the first generic popup.
  popups::GenericPopup* Generic() const {
    auto it = fx.view.CreatedPopups().find(std::string(popups::GenericPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<popups::GenericPopup*>(it->second.get());
  }
  // The analytics name of the generic popup on top; "" when the top is none or another popup.
  std::string TopGeneric() {
    // The cast gives null both for an empty queue and for another kind of request, such as the
    // spinner's.
    auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
    return request ? request->AnalyticsScreenName : std::string();
  }
  static std::string Text(const char* key) { return foundation::Localization::Key(key)->Translate(); }
  static std::string Label(const popups::GenericPopupButton& b) { return Shown(b._buttonWithoutIconLabel); }
  void Click(const popups::GenericPopupButton& b) {
    host::Click(b._button->gameObject());
    fx.Step(5);
  }
  // Presses the button and confirms twice, as far as the spinner.
  void ConfirmTwice() {
    Press();
    // Both popups put the confirming answer on the red button and the way out on the green one.
    Click(Generic()->_redButton);
    Click(Generic()->_redButton);
  }

  FakeAccountsDeleter deleter;
  FakeLoginManager login;
  AccountsDeleterButton* button = nullptr;
  int restarts = 0;
};

TEST_F(AccountsDeleterButtonTest, TheButtonShowsWhileSignedInOrWhileADeletionIsUnfinished) {
  struct Case {
    SocialLoginState state;
    bool unfinished;
    bool shown;
  };
  // An unfinished deletion outweighs the sign-in state: signed out, the button is hidden without
  // one and shown with one. Busy counts as not signed in.
  const Case cases[] = {
      {SocialLoginState::LoggedIn, false, true},  {SocialLoginState::LoggedOut, false, false},
      {SocialLoginState::Busy, false, false},     {SocialLoginState::LoggedOut, true, true},
      {SocialLoginState::LoggedIn, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.unfinished ? " unfinished" : ""));
    // The flag is a plain field that tells nobody of its change, so it is set before SetState, on
    // which the button looks again.
    deleter.unfinished = c.unfinished;
    login.SetState(c.state);
    EXPECT_EQ(ButtonShown(), c.shown);
  }
}

TEST_F(AccountsDeleterButtonTest, TwoConfirmationsLeadToTheSpinnerAndOneDeletion) {
  Press();
  ASSERT_EQ(TopGeneric(), "delete_account");
  popups::GenericPopup* popup = Generic();
  EXPECT_EQ(Shown(popup->_titleLabel), Text("account_deletion"));
  EXPECT_EQ(Shown(popup->_bodyLabel), Text("are_you_sure_continue") + " " + Text("delete_account_lose_social_cloudsave") +
                                          " " + Text("local_save_data_will_remain_available"));
  EXPECT_EQ(Label(popup->_greenButton), Text("timewarp_cancel"));
  EXPECT_EQ(Label(popup->_redButton), Text("timewarp_confirm"));
  EXPECT_TRUE(popup->_genericPopupImage->gameObject().activeInHierarchy());

  // Cancel closes it and deletes nothing.
  Click(popup->_greenButton);
  EXPECT_EQ(TopGeneric(), "");
  EXPECT_EQ(deleter.deletions, 0);

  Press();
  // The view is reused for the new request, so the pointer taken before the cancel still applies.
  Click(popup->_redButton);
  ASSERT_EQ(TopGeneric(), "delete_account_confirm");
  EXPECT_EQ(Shown(popup->_bodyLabel), Text("are_you_sure_continue") + " " + Text("cannot_be_undone"));
  EXPECT_EQ(Label(popup->_greenButton), Text("cancel"));
  EXPECT_EQ(Label(popup->_redButton), Text("delete_my_data"));
  EXPECT_EQ(deleter.deletions, 0);

  Click(popup->_redButton);
  EXPECT_EQ(deleter.deletions, 1);
  auto spinner = std::dynamic_pointer_cast<app::SpinnerPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->Text()->Translate(), Text("deleting_account"));
  EXPECT_EQ(Shown(dynamic_cast<popups::SpinnerPopup*>(fx.view.TopPopup())->_spinnerText), Text("deleting_account"));
}

TEST_F(AccountsDeleterButtonTest, ASuccessRestartsTheSessionOnlyThroughItsOkButton) {
  ConfirmTwice();
  ASSERT_EQ(deleter.deletions, 1);
  // Signed out with no deletion left unfinished, so the button has to be gone below.
  login.SetState(SocialLoginState::LoggedOut);
  deleter.finished.Raise(true);
  // Gives the spinner time to close and the result time to open.
  fx.Step(10);
  EXPECT_EQ(TopGeneric(), "delete_account_success");
  EXPECT_EQ(fx.Manager().OpenedPopupRequests().size(), 1u);  // the spinner has closed
  popups::GenericPopup* popup = Generic();
  EXPECT_EQ(Shown(popup->_titleLabel), Text("account_deletion"));
  EXPECT_EQ(Shown(popup->_bodyLabel),
            Text("user_data_was_deleted") + " " +
                foundation::Localization::Format(foundation::Localization::Key("x_will_restart_play_locally"),
                                                 {foundation::Localization::Literal("Fernwake")})
                    ->Translate());
  // With no close button, and the back key and background ignored below, the player cannot leave
  // without the restart.
  EXPECT_FALSE(popup->_closeButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(ButtonShown());

  // Neither the back key nor the background closes it.
  popup->OnBackButtonPressed();
  popup->OnModalBackgroundClicked();
  fx.Step(5);
  EXPECT_EQ(TopGeneric(), "delete_account_success");
  EXPECT_EQ(restarts, 0);
  Click(popup->_greenButton);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(TopGeneric(), "");
}

TEST_F(AccountsDeleterButtonTest, AFailureTellsSoAndKeepsTheButtonForARetry) {
  ConfirmTwice();
  // The backend account went, so sign-in is off, but the game API's data is still there.
  deleter.unfinished = true;
  // The unfinished flag is already set by now, so the button survives the sign-out; in the other
  // order this call would hide it.
  login.SetState(SocialLoginState::LoggedOut);
  deleter.finished.Raise(false);
  fx.Step(10);
  ASSERT_EQ(TopGeneric(), "delete_account_failed");
  popups::GenericPopup* popup = Generic();
  EXPECT_EQ(Shown(popup->_titleLabel), Text("oops_something_went_wrong"));
  EXPECT_EQ(Shown(popup->_bodyLabel), Text("TQP_ERROR"));
  EXPECT_EQ(Label(popup->_greenButton), Text("ok"));
  EXPECT_TRUE(ButtonShown());
  Click(popup->_greenButton);
  EXPECT_EQ(TopGeneric(), "");
  EXPECT_EQ(restarts, 0);

  // The whole path opens again, both confirmations included, and asks the deleter a second time.
  ConfirmTwice();
  EXPECT_EQ(deleter.deletions, 2);
}

}  // namespace
}  // namespace fernwake::views
