/*
 * Exercises the settings popup against fakes for sign-in, backend, promotions, consent and device
 * calls. A test puts the services it needs into the model, then calls Bind to create the popups
 * and Open to request the settings popup; services left out stay absent, and the popup must cope
 * with that. Changes then arrive from both sides: fakes raise state changes that the labels and
 * buttons must follow, and presses must reach the settings, the services or the popup manager.
 * Screens opened from here join the popup sequence of the stored request, so closing one leads
 * back to it.
 */
#include "views/app/settings_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/settings_popup_requests.h"
#include "settings_screens_fixture.h"
#include "views/app/about_popups.h"
#include "views/app/language_select_popup.h"
#include "views/app/notification_channel_popup.h"

namespace fernwake::views {
namespace {

using testing::FakeCrossPromo;
using testing::FakeCrossPromoAd;
using testing::FakeHavrelServer;
using testing::FakeLoginManager;
using ui::SocialLoginState;
using ToggleState = ui::widgets::AnimatedProgressToggle::State;

class SettingsPopupTest : public testing::SettingsScreensTest {
 protected:
  // Call it after the model's services are set. The settings template is put in front of the extra
  // ones that a test passes for sub-screens.
  void Bind(std::vector<popups::PopupTemplate> more = {}) {
    more.insert(more.begin(), SettingsPopup::Template());
    fx.Initialize(std::move(more));
  }
  // Keeps the request as a member, since several tests compare its popup sequence with the one
  // handed to a service or a sub-screen. A second call makes a new request for the same popup.
  SettingsPopup& Open() {
    request = std::make_shared<app::SettingsPopupRequest>();
    fx.Manager().RequestSinglePopup(request);
    auto* popup = fx.view.GetPopup<SettingsPopup>();
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    return *popup;
  }
  // A missing object counts as hidden, so a test can ask about optional parts without checking for
  // null first. Activity is read through the hierarchy, so a hidden parent hides its children too.
  static bool Shown(const host::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }
  static bool Shown(const host::Component* part) { return part != nullptr && part->gameObject().activeInHierarchy(); }
  // Collects the changes from the moment of the call, so values that a test stores beforehand do
  // not appear in the list.
  void Record() {
    settings.SettingChangedEvent.Subscribe([this](app::SettingType t) { fired.push_back(t); });
  }

  std::shared_ptr<app::SettingsPopupRequest> request;
  std::vector<app::SettingType> fired;
};

TEST_F(SettingsPopupTest, TheContentFollowsTheSignInStateAndTheTwoSwitches) {
  FakeLoginManager login;
  login.Name = "Ann";
  FakeHavrelServer havrel;
  fx.model.SocialLogin = &login;
  fx.model.Havrel = &havrel;
  Bind();
  SettingsPopup& popup = Open();

  // The columns depend on different inputs. Adding a device needs the setting and the backend's
  // authentication together, whatever the sign-in state: signed out with both it is active, signed
  // in with only one of them it is not. The label and the toggle follow the sign-in state alone,
  // and Busy blocks the toggle but not the device button.
  struct Case {
    SocialLoginState state;
    bool allowed;
    bool authenticated;
    const char* connect;
    bool addDevice;
    ToggleState toggle;
    bool toggleInteractable;
  } cases[] = {
      {SocialLoginState::LoggedOut, false, false, "Connect your game", false, ToggleState::InActive, true},
      {SocialLoginState::LoggedOut, true, true, "Connect your game", true, ToggleState::InActive, true},
      {SocialLoginState::LoggedIn, false, true, "Signed in as Ann", false, ToggleState::Active, true},
      {SocialLoginState::LoggedIn, true, false, "Signed in as Ann", false, ToggleState::Active, true},
      {SocialLoginState::LoggedIn, true, true, "Signed in as Ann", true, ToggleState::Active, true},
      {SocialLoginState::Busy, true, true, "Connect your game", true, ToggleState::InProgress, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.allowed ? " allowed" : "") +
                 (c.authenticated ? " authenticated" : ""));
    // Set before the two calls below, so that the popup finds the new value when it reacts to
    // them.
    havrel.Authenticated = c.authenticated;
    settings.ToggleSocialAuthenticationAllowed(c.allowed);
    login.SetState(c.state);
    EXPECT_EQ(popup._connectGameLabel->text(), c.connect);
    EXPECT_EQ(popup._addDeviceButton->interactable(), c.addDevice);
    EXPECT_EQ(popup._socialLoginButton->_animatedToggle->CurrentState(), c.toggle);
    EXPECT_EQ(popup._socialLoginButton->_button->interactable(), c.toggleInteractable);
  }
  EXPECT_TRUE(Shown(popup._socialLoginButton.get()));
  EXPECT_EQ(popup._socialLoginButton->_text->text(), "Login: Google Play");
}

// A deleter that is never asked to delete: the page only shows or hides its button.
class IdleAccountsDeleter final : public ui::IAccountsDeleter {
 public:
  void DeleteAccounts() override {}
  host::Event<bool>& RequestFinishedEvent() override { return _finished; }
  bool HasUnfinishedDeletion() const override { return false; }
  std::weak_ptr<const void> Lifetime() const override { return _lifetime; }

 private:
  host::Event<bool> _finished;
  // Gives callers a way to notice that the deleter is gone: the weak pointer from Lifetime expires
  // together with this token.
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

TEST_F(SettingsPopupTest, TheDeleteAccountButtonFollowsTheSignIn) {
  FakeLoginManager login;
  IdleAccountsDeleter deleter;
  fx.model.SocialLogin = &login;
  fx.model.Deleter = &deleter;
  Bind();
  SettingsPopup& popup = Open();
  // The popup holds the button by another type, so it is cast to a component to read its activity.
  // A failed cast gives null, which counts as hidden.
  auto shown = [&popup] { return Shown(dynamic_cast<host::Component*>(popup._accountsDeleterButton.get())); };
  EXPECT_FALSE(shown());
  login.SetState(SocialLoginState::LoggedIn);
  EXPECT_TRUE(shown());
  // Busy hides the button just as being signed out does; only a completed sign-in shows it.
  login.SetState(SocialLoginState::Busy);
  EXPECT_FALSE(shown());
}

TEST_F(SettingsPopupTest, VersionAndPlayerIdShowAsWrittenAndANameIsNeverReadAsMarkup) {
  FakeLoginManager login;
  // Set directly and before Bind, so no change is announced and the popup has to read the state
  // when it opens.
  login.State = SocialLoginState::LoggedIn;
  login.Name = "<b>Eve</b>";
  fx.model.SocialLogin = &login;
  Bind();
  SettingsPopup& popup = Open();
  EXPECT_EQ(popup._gameVersionText->text(), "Game version: " + foundation::VRNGameConstants::VersionString());
  EXPECT_EQ(popup._playerIdLabel->text(), "PLAYER-7");
  // The tags must appear as typed. With rich text switched off on the label, a player's name
  // cannot change how the line looks.
  EXPECT_EQ(popup._connectGameLabel->text(), "Signed in as <b>Eve</b>");
  EXPECT_FALSE(popup._connectGameLabel->supportRichText());

  // A signed-in account without a name.
  login.Name.reset();
  // Setting the same state again makes the popup read the name anew. Without a name the sentence
  // simply ends after its blank.
  login.SetState(SocialLoginState::LoggedIn);
  EXPECT_EQ(popup._connectGameLabel->text(), "Signed in as ");
}

TEST_F(SettingsPopupTest, APlayerWithoutAKeyReadsUnknown) {
  // A user built on empty storage has no key, so the label falls back to a fixed word.
  app::User anonymous{persistence::StorageDictionary()};
  fx.model.DeviceUser = &anonymous;
  Bind();
  EXPECT_EQ(Open()._playerIdLabel->text(), "Unknown");
}

TEST_F(SettingsPopupTest, WithoutTheBackendAndTheAdsThePopupShowsTheirAbsentForms) {
  Bind();
  SettingsPopup& popup = Open();
  EXPECT_FALSE(Shown(popup._socialLoginButton.get()));
  EXPECT_EQ(popup._connectGameLabel->text(), "Connect your game");
  // Allowing the setting is not enough: without a backend there is no authentication, and the
  // button stays inactive.
  settings.ToggleSocialAuthenticationAllowed(true);
  EXPECT_FALSE(popup._addDeviceButton->interactable());
  EXPECT_FALSE(Shown(popup._manageConsentButtonRoot.get()));

  popup.OnCrossPromoTabPressed();
  // With no promotion service at all, the tab shows the same message as when the service has no
  // banner list.
  EXPECT_TRUE(Shown(popup._cantLoadText.get()));
  EXPECT_FALSE(Shown(popup._settingsContainer.get()));

  // Rate us opens no store page here, and says so.
  popup.OnRateUsClicked();
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Log, "No store page is opened for net.brevanta.fernwake"));
  EXPECT_TRUE(host::Application::OpenedUrls().empty());
}

TEST_F(SettingsPopupTest, RateUsAndThePrivacyOptionsGoToTheirServices) {
  testing::FakeDeviceBindings bindings;
  // The device calls and the consent manager are reached through static installs instead of the
  // model, and both are in place before the popup is created.
  app::NativeBindings::Install(&bindings);
  testing::FakeConsent consent;
  consent.Can = true;
  ui::AdConsentManager::Install(&consent);
  Bind();
  SettingsPopup& popup = Open();
  // The fake reports that consent can be managed, and this is what makes the button's root
  // visible.
  EXPECT_TRUE(Shown(popup._manageConsentButtonRoot.get()));
  popup.OnRateUsClicked();
  popup.OnManageConsentClicked();
  EXPECT_EQ(bindings.Rated, std::vector<std::string>{"net.brevanta.fernwake"});
  EXPECT_EQ(consent.Managed, 1);
}

TEST_F(SettingsPopupTest, EachSliderStoresItsVolumeAndSwitchesItsSoundOnExactlyAboveZero) {
  Bind();
  SettingsPopup& popup = Open();
  // The member pointers let one loop check both sliders, each against its own pair of getters.
  struct Case {
    const char* name;
    host::Ref<ui::VRNSlider> slider;
    float (app::Settings::*volume)() const;
    bool (app::Settings::*enabled)() const;
  } cases[] = {
      {"music", popup._musicSlider, &app::Settings::MusicVolumeRange, &app::Settings::MusicEnabled},
      {"sound effects", popup._soundEffectsSlider, &app::Settings::SoundEffectsVolumeRange,
       &app::Settings::SoundEffectsEnabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The values cross zero in both directions: off, on at a quarter, off again, then on at full
    // volume. Zero both stores the volume and switches the sound off, and 0.25 switches it back
    // on.
    for (float value : {0.0f, 0.25f, 0.0f, 1.0f}) {
      c.slider->SetValue(value);
      EXPECT_EQ((settings.*c.volume)(), value);
      EXPECT_EQ((settings.*c.enabled)(), value > 0);
      // The slider must keep the value it was given while the setting it changed reports back.
      EXPECT_EQ(c.slider->value(), value);
    }
  }
}

TEST_F(SettingsPopupTest, OpeningSetsTheSlidersFromTheStoredValuesAndChangesNothing) {
  settings.SetMusicVolumeRange(0.4f);
  settings.SetSoundEffectsVolumeRange(0.0f);
  settings.ToggleSoundEffects(false);
  // Recording starts after the three stored values are in place, so whatever lands in the list
  // comes from the popup.
  Record();
  Bind();
  SettingsPopup& popup = Open();
  EXPECT_FLOAT_EQ(popup._musicSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(popup._soundEffectsSlider->value(), 0.0f);
  popup.ClosePopup(true);
  // The second opening fills the same sliders again. If filling them counted as player input, the
  // values would be written back and the list would not stay empty.
  Open();
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(settings.MusicEnabled());
  EXPECT_FALSE(settings.SoundEffectsEnabled());
}

TEST_F(SettingsPopupTest, TheSignInToggleLogsInOrOutIntoThePopupsSequenceAndIgnoresPressesWhileBusy) {
  FakeLoginManager login;
  fx.model.SocialLogin = &login;
  Bind();
  SettingsPopup& popup = Open();
  SocialLoginToggle& toggle = *popup._socialLoginButton;
  toggle.OnClicked();
  ASSERT_EQ(login.Logins.size(), 1u);
  // The sign-in gets the popup's own sequence, so that popups it opens can belong to the settings
  // screen.
  EXPECT_EQ(login.Logins[0], request->ParentPopupSequence());
  login.SetState(SocialLoginState::LoggedIn);
  toggle.OnClicked();
  ASSERT_EQ(login.Logouts.size(), 1u);
  EXPECT_EQ(login.Logouts[0], request->ParentPopupSequence());
  login.SetState(SocialLoginState::Busy);
  // While Busy, a press must start neither a login nor a logout, so both counts stay at one.
  toggle.OnClicked();
  EXPECT_EQ(login.Logins.size(), 1u);
  EXPECT_EQ(login.Logouts.size(), 1u);
}

TEST_F(SettingsPopupTest, AnUnknownSignInStateShowsBusyWithAWarning) {
  FakeLoginManager login;
  fx.model.SocialLogin = &login;
  Bind();
  SettingsPopup& popup = Open();
  // The value 7 lies outside the states the toggle can display, which forces its fallback.
  login.SetState(static_cast<SocialLoginState>(7));
  EXPECT_EQ(popup._socialLoginButton->_animatedToggle->CurrentState(), ToggleState::InProgress);
  EXPECT_TRUE(
      fx.ui.fx.logs.Contains(host::LogLevel::Warning, "Social Login Button can't display state 7, defaulting to Busy"));
}

TEST_F(SettingsPopupTest, SubScreensJoinThePopupsSequenceAndClosingOneReturnsToItOnItsTab) {
  Bind({LanguageSelectPopup::Template(), NotificationChannelPopup::Template(), AboutBrevantPopup::Template()});
  SettingsPopup& popup = Open();
  // Leaving the default tab first makes the check below meaningful: a popup that was opened anew
  // would be on the settings tab, while one that only lay underneath is still on this one.
  popup.OnCrossPromoTabPressed();
  struct Case {
    const char* name;
    void (SettingsPopup::*press)();
    app::PopupType type;
  } cases[] = {
      {"language", &SettingsPopup::OnLanguageClicked, LanguageSelectPopup::Type},
      {"notifications", &SettingsPopup::OnNotificationsClicked, NotificationChannelPopup::Type},
      {"about", &SettingsPopup::OnAboutClicked, AboutBrevantPopup::Type},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (popup.*c.press)();
    const auto top = fx.Manager().TopPopupRequest();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->PopupType(), c.type);
    // A shared sequence is what ties the sub-screen to the settings popup and brings the same
    // request back on top after closing.
    EXPECT_EQ(top->ParentPopupSequence(), request->ParentPopupSequence());
    popups::Popup* screen = fx.view.GetPopup(c.type);
    ASSERT_NE(screen, nullptr);
    screen->OnCloseClicked();
    fx.Step();
    EXPECT_EQ(fx.Manager().TopPopupRequest(), request);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup._tabController->SelectedTabId(), SettingsPopupTabType::CrossPromo);
    EXPECT_TRUE(Shown(popup._crossPromoContainer.get()));
  }
  // The device-link request joins the same sequence; its popup comes with the backend.
  std::vector<std::shared_ptr<app::PopupRequest>> opened;
  // No template is bound for the device-link popup, so the test catches the request from the
  // manager's event instead of looking for a screen.
  fx.Manager().PopupOpenedEvent.Subscribe([&opened](std::shared_ptr<app::PopupRequest> r) { opened.push_back(r); });
  popup.OnAccountLinkClicked();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(dynamic_cast<app::LinkDevicePopupRequest*>(opened[0].get()), nullptr);
  EXPECT_EQ(opened[0]->ParentPopupSequence(), request->ParentPopupSequence());
}

TEST_F(SettingsPopupTest, EveryOpeningStartsOnTheSettingsTabWithTheLabelsStyledByTheSelection) {
  Bind();
  SettingsPopup& popup = Open();
  auto& tabs = popup._tabController->_tabs;
  ASSERT_EQ(tabs.size(), 2u);
  // Reads both labels afresh on each call, so the same helper serves before and after a tab
  // change.
  const auto styles = [&] {
    return std::vector<ui::TextStyleType>{tabs[0]->_text->textStyleType(), tabs[1]->_text->textStyleType()};
  };
  EXPECT_EQ(styles(), (std::vector{ui::TextStyleType::BrownGr, ui::TextStyleType::DarkBrownGr}));
  EXPECT_TRUE(Shown(popup._settingsContainer.get()));
  EXPECT_FALSE(Shown(popup._crossPromoContainer.get()));
  // Raised on the tab's own button, so the path from the click through the tab controller to the
  // containers is covered as well.
  tabs[1]->_button->onClick.Raise();
  EXPECT_EQ(styles(), (std::vector{ui::TextStyleType::DarkBrownGr, ui::TextStyleType::BrownGr}));
  EXPECT_FALSE(Shown(popup._settingsContainer.get()));
  // Closed while the promotion tab is selected; the next opening must reset the tab, the label
  // styles and the visible container together.
  popup.ClosePopup(true);
  Open();
  EXPECT_EQ(popup._tabController->SelectedTabId(), SettingsPopupTabType::Settings);
  EXPECT_EQ(styles(), (std::vector{ui::TextStyleType::BrownGr, ui::TextStyleType::DarkBrownGr}));
  EXPECT_TRUE(Shown(popup._settingsContainer.get()));
}

TEST_F(SettingsPopupTest, TheCrossPromotionTabShowsTheBannersOrSaysItCannotLoad) {
  FakeCrossPromo promo;
  fx.model.Promo = &promo;
  Bind();
  SettingsPopup& popup = Open();
  auto first = std::make_shared<FakeCrossPromoAd>();
  auto second = std::make_shared<FakeCrossPromoAd>();
  struct Case {
    const char* name;
    // An absent list and an empty one are different answers: without a list the tab says it cannot
    // load, while an empty list counts as loaded and shows neither message nor banner.
    std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> banners;
    bool cantLoad;
    size_t shown;
  } cases[] = {
      {"no banner list", std::nullopt, true, 0},
      {"an empty list", std::vector<std::shared_ptr<app::ICrossPromoAd>>{}, false, 0},
      {"two banners", std::vector<std::shared_ptr<app::ICrossPromoAd>>{first, second}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    promo.List = c.banners;
    // Going to the other tab and back makes the popup read the list that was just replaced.
    popup.OnSettingsTabPressed();
    popup.OnCrossPromoTabPressed();
    EXPECT_EQ(Shown(popup._cantLoadText.get()), c.cantLoad);
    EXPECT_EQ(popup._crossPromoScrollRect->VisibleViewCount(), c.shown);
  }
  // The loop ended with two banners, so the first visible view belongs to the first of them.
  SettingsPopupCrossPromoBannerView* view = popup._crossPromoScrollRect->VisibleView(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CrossPromoAd(), first);
  EXPECT_EQ(view->_gameImage->sprite(), first->Sprite());
  EXPECT_EQ(first->Views, 1);  // fully inside the list
  view->OnDownloadClicked();
  EXPECT_EQ(first->Clicks, 1);
  // The banner keeps its creative while the list lives and releases it when it goes.
  EXPECT_EQ(first->Releases, 0);
  // Destroying the view must give the creative back exactly once.
  host::DestroyNow(view->gameObject());
  EXPECT_EQ(first->Releases, 1);
}

}  // namespace
}  // namespace fernwake::views
