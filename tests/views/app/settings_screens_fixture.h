/*
 * Each double here records the calls it gets and keeps any callbacks, so a test can act as the
 * backend: it drives a screen, reads the record, then runs a kept callback to answer.
 * SettingsScreensTest ties the pieces together. Member order matters there: ThreeLanguages puts
 * the global resources and cultures in place first, then the popup fixture and the device records
 * are built, and the constructor body points the fixture's model at those records. Consent manager
 * and native bindings are installed process-wide, and ThreeLanguages takes them out again when it
 * is destroyed.
 */
#pragma once
// What the tests of the settings popup and the screens it opens stand on: the popup fixture with
// three languages (English in use, with a small text table; German; French without texts), the
// device's settings and user on their own records, and doubles of the backend's sign-in, the ads
// subsystem's consent and cross-promotion, and the device's notification channels and store page.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/cross_promo_ad.h"
#include "app/device/user.h"
#include "app/native/native_bindings.h"
#include "app/scenes/scene_request.h"
#include "app/settings/settings.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/core/event.h"
#include "host/loop/app.h"
#include "host/math/rect.h"
#include "host/render/sprite.h"
#include "host/storage/resources.h"
#include "persistence/storage/storage_dictionary.h"
#include "popups/popup_fixture.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/backend.h"
#include "ui/text/text_style.h"

namespace fernwake::views::testing {

// Stands for the game scene request the model makes.
class StubSceneRequest final : public app::SceneRequest {
 public:
  std::string SceneName() const override { return "Game"; }
  std::string LoaderSceneName() const override { return "Loading"; }
  host::Routine LoadDuringSceneSwitch() override { return {}; }
};

// One "key = value" pair per line, with {0} and {1} filled in by the screen. The last two lines
// work together: the maker's name goes into {1} of the description, which the about test reads as
// "Fernwake is made by Brevanta."
inline constexpr const char* kEnglishTexts =
    "your_game_version = Game version: {0}\n"
    "connect_your_game_to_account = Connect your game\n"
    "MIRU_LOGGED_IN_AS = Signed in as {0}\n"
    "social_login = Sign in\n"
    "login_text = Login: {0}\n"
    "current_language = Current language\n"
    "language.German = German\n"
    "language.French = French\n"
    "about-brevant-description = {0} is made by {1}.\n"
    "velto.tq = Brevanta\n";

// Login and Logout only record the request and leave State alone, so a test that wants the sign-in
// to succeed must move the state itself through SetState.
class FakeLoginManager final : public ui::ISocialLoginManager {
 public:
  ui::SocialLoginState CurrentState() const override { return State; }
  host::Event<>& StateChangedEvent() override { return Changed; }
  std::optional<std::string> DisplayName() const override { return Name; }
  foundation::HavrelAuthenticationType AuthenticationType() const override { return Type; }
  // The list shares ownership of the sequence, so a recorded sequence lives at least as long as
  // its entry here.
  void Login(const std::shared_ptr<app::PopupSequence>& sequence) override { Logins.push_back(sequence); }
  void Logout(const std::shared_ptr<app::PopupSequence>& sequence) override { Logouts.push_back(sequence); }
  // The linking calls wait for the test to answer through the kept callbacks.
  void GetLinkCode(std::function<void(const backend::AccountLinkingCode&)> onSuccess,
                   ui::HavrelErrorCallback onError) override {
    ++LinkCodeCalls;
    LinkCodeSuccess = std::move(onSuccess);
    // All three linking calls store their error callback in this one field, so LinkError answers
    // whichever call came last. The success callbacks have a field each.
    LinkError = std::move(onError);
  }
  void GetLinkCodeMetadata(const std::string& linkCode,
                           std::function<void(const std::string&, const backend::AccountLinkingMetadata&)> onSuccess,
                           ui::HavrelErrorCallback onError) override {
    // Every code is kept in order, but only the newest callbacks are: a second request replaces
    // the pair a test has not yet answered.
    MetadataCodes.push_back(linkCode);
    MetadataSuccess = std::move(onSuccess);
    LinkError = std::move(onError);
  }
  void LinkAccount(const std::string& linkCode, std::function<void()> onSuccess,
                   ui::HavrelErrorCallback onError) override {
    LinkedCodes.push_back(linkCode);
    LinkSuccess = std::move(onSuccess);
    LinkError = std::move(onError);
  }
  // Expires when this object is destroyed, which lets a holder notice that the manager is gone.
  std::weak_ptr<const void> Lifetime() const override { return _lifetime; }

  void SetState(ui::SocialLoginState state) {
    // The state is stored before the event is raised, so a listener that asks CurrentState sees
    // the new value. The event is raised even when the state stays the same.
    State = state;
    Changed.Raise();
  }

  // Assigning State directly raises no event, which suits setting a starting state before a screen
  // is opened.
  ui::SocialLoginState State = ui::SocialLoginState::LoggedOut;
  host::Event<> Changed;
  std::optional<std::string> Name;
  foundation::HavrelAuthenticationType Type = foundation::HavrelAuthenticationType::GooglePlay;
  std::vector<std::shared_ptr<app::PopupSequence>> Logins;
  std::vector<std::shared_ptr<app::PopupSequence>> Logouts;
  int LinkCodeCalls = 0;
  std::vector<std::string> MetadataCodes;
  std::vector<std::string> LinkedCodes;
  std::function<void(const backend::AccountLinkingCode&)> LinkCodeSuccess;
  std::function<void(const std::string&, const backend::AccountLinkingMetadata&)> MetadataSuccess;
  std::function<void()> LinkSuccess;
  ui::HavrelErrorCallback LinkError;

 private:
  // Only the ownership count matters; the number it points to is not read.
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

// The sign-in calls wait for the test to answer through the kept callbacks.
struct FakeHavrelServer final : ui::IHavrelServer {
  // These answers come straight from the fields below. No call in this double changes them, so a
  // successful sign-in needs the test to set Authenticated as well as run the callback.
  bool IsAuthenticated() const override { return Authenticated; }
  bool IsAuthenticatedWithUsername() const override { return WithUsername; }
  foundation::HavrelAuthenticationType SocialAuthenticationType() const override { return Type; }
  void RefreshCachedMasterAccountData() override { ++Refreshes; }
  void AuthenticateUserName(const std::string& username, const std::string& hashedPassword,
                            std::function<void(const std::optional<std::string>&)> onSuccess,
                            ui::HavrelErrorCallback onError) override {
    // Name and hash are joined by one space: "ann" with "h1" is recorded as "ann h1".
    SignIns.push_back(username + " " + hashedPassword);
    SignInSuccess = std::move(onSuccess);
    Error = std::move(onError);
  }
  void RegisterUsernamePassword(const std::string& username, const std::string& hashedPassword,
                                std::function<void()> onSuccess, ui::HavrelErrorCallback onError) override {
    Registrations.push_back(username + " " + hashedPassword);
    RegisterSuccess = std::move(onSuccess);
    // Shared with AuthenticateUserName, so Error belongs to the later of the two calls.
    Error = std::move(onError);
  }
  void SetSocialAuthenticationAllowed(bool on, std::function<void()> onSuccess,
                                      std::function<void()> onError) override {
    // Records the requested value only; the switch counts as done when the test runs
    // SwitchSuccess. Its failure callback takes no argument, hence a field apart from Error.
    Switches.push_back(on);
    SwitchSuccess = std::move(onSuccess);
    SwitchError = std::move(onError);
  }

  bool Authenticated = false;
  bool WithUsername = false;
  foundation::HavrelAuthenticationType Type = foundation::HavrelAuthenticationType::UsernamePassword;
  int Refreshes = 0;
  std::vector<std::string> SignIns;
  std::vector<std::string> Registrations;
  std::vector<bool> Switches;
  std::function<void(const std::optional<std::string>&)> SignInSuccess;
  std::function<void()> RegisterSuccess;
  ui::HavrelErrorCallback Error;
  std::function<void()> SwitchSuccess;
  std::function<void()> SwitchError;
};

class FakeCrossPromoAd final : public app::ICrossPromoAd {
 public:
  // With loaded set to false the sprite stays null and IsValid answers false, which stands for a
  // picture that has not arrived. Otherwise the sprite has a 400 × 200 rectangle and no texture.
  explicit FakeCrossPromoAd(bool loaded = true)
      : _sprite(loaded ? host::Sprite::Create(nullptr, host::Rect{0, 0, 400, 200}, {0.5f, 0.5f}) : nullptr) {}
  std::shared_ptr<host::Sprite> Sprite() const override { return _sprite; }
  bool IsValid() const override { return _sprite != nullptr; }
  void AddView() override { ++Views; }
  // Counts a view only when no edge of the creative lies outside the viewport; touching edges
  // still count. In a viewport from 0 to 800 across, a creative from 400 to 800 passes and one
  // from 401 to 801 does not.
  void AddViewIfFullyVisible(const host::Rect& creative, const host::Rect& viewport) override {
    if (creative.xMin() >= viewport.xMin() && creative.xMax() <= viewport.xMax() && creative.yMin() >= viewport.yMin() &&
        creative.yMax() <= viewport.yMax()) {
      // The same counter as AddView, so Views alone does not tell which of the two calls was made.
      ++Views;
    }
  }
  void Click() override { ++Clicks; }
  void Release() override { ++Releases; }

  int Views = 0;
  int Clicks = 0;
  int Releases = 0;

 private:
  std::shared_ptr<host::Sprite> _sprite;
};

struct FakeCrossPromo final : ui::ICrossPromo {
  std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> Banners() const override { return List; }
  // Starts without a value, which is a different answer from a list that holds no banners; a test
  // can set up either.
  std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> List;
};

struct FakeCrossPromoPopupScheduler final : ui::ICrossPromoPopupScheduler {
  void ShowedPromo() override { ++Showed; }
  int Showed = 0;
};

struct FakeConsent final : ui::IAdConsentManager {
  bool CanManageConsent() const override { return Can; }
  void ManageConsent(app::PopupManager&) override { ++Managed; }
  // Off by default, so a test of the consent entry has to turn it on before the screen asks.
  bool Can = false;
  int Managed = 0;
};

class FakeChannel final : public app::INotificationChannel {
 public:
  // The name serves twice: "General" gives the title "General" and the action text "General
  // action". Both are literals, so they need no entry in the text tables.
  FakeChannel(std::string name, bool showInSettings, bool enabled)
      : _settings{foundation::Localization::Literal(name), foundation::Localization::Literal(name + " action"),
                  showInSettings},
        _enabled(enabled) {}
  const app::NotificationChannelSettings& Settings() const override { return _settings; }
  bool IsEnabled() const override { return _enabled; }
  // Flips the flag in memory only, so two toggles bring the channel back to where it started.
  void ToggleEnabled() override { _enabled = !_enabled; }

 private:
  app::NotificationChannelSettings _settings;
  bool _enabled;
};

// Overrides just the two calls the screens' tests need and inherits the rest. It takes effect only
// once a test passes it to NativeBindings::Install, which takes a plain pointer, so the test keeps
// the object alive while screens use it.
struct FakeDeviceBindings final : app::UnknownDeviceBindings {
  std::vector<std::shared_ptr<app::INotificationChannel>> AllNotificationChannels() override { return Channels; }
  void RateThisApp(const std::string& appIdentifier) override { Rated.push_back(appIdentifier); }
  std::vector<std::shared_ptr<app::INotificationChannel>> Channels;
  std::vector<std::string> Rated;
};

// English in use (with the texts above), German and French; set up before the records are read.
struct ThreeLanguages {
  // Clears what an earlier test may have left, then sets the overrides. Localization is reset
  // last, after the resources and the default language it draws on have been replaced.
  ThreeLanguages() {
    host::Application::ResetForTesting();
    foundation::VRNGameConstants::ResetSettingsForTesting();
    host::Resources::ClearOverridesForTesting();
    host::Resources::SetOverrideForTesting(
        "Localization/Cultures",
        foundation::testing::CultureXml(
            {{"English", "en-US", "T/English"}, {"German", "de-DE", "T/German"}, {"French", "fr-FR", ""}}));
    host::Resources::SetOverrideForTesting("T/English", kEnglishTexts);
    // German has this single text, enough to see one label change after a switch of language.
    host::Resources::SetOverrideForTesting("T/German", "current_language = Aktuelle Sprache\n");
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
  }
  // Runs after the popup fixture and the records are gone, because this object is the first member
  // of the test class. The installed pointers are removed before the global state is reset.
  ~ThreeLanguages() {
    ui::AdConsentManager::Install(nullptr);
    app::NativeBindings::Install(nullptr);
    foundation::Localization::ResetForTesting();
    // No value removes the forced "en" set by the constructor.
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
    host::Resources::ClearOverridesForTesting();
    foundation::VRNGameConstants::ResetSettingsForTesting();
    host::Application::ResetForTesting();
  }
};

class SettingsScreensTest : public ::testing::Test {
 protected:
  // This body runs after all members are built, so nothing in their initialisers may count on the
  // styles or the model pointers set here.
  SettingsScreensTest() {
    // The text styles the screens switch between.
    for (ui::TextStyleType type : {ui::TextStyleType::BrownGr, ui::TextStyleType::DarkBrownGr,
                                   ui::TextStyleType::BlackShSt, ui::TextStyleType::DarkBeigeGr}) {
      // Default settings are enough, since the tests compare the style type and not its look. The
      // entries go in before Initialize is called on the collection.
      textStyles.Assets().emplace_back(type, std::make_shared<const ui::TextStyleSettings>());
    }
    textStyles.Initialize();
    // The model gets plain pointers to members of this class. A test that wants other records must
    // replace them before the screen reads the model.
    fx.model.DeviceSettings = &settings;
    fx.model.DeviceUser = &user;
    // Drops messages logged during set-up, so log checks see only what the test itself caused.
    fx.ui.fx.logs.Clear();
  }

  // An empty key leaves the entry out of the record instead of storing an empty text.
  static persistence::StorageDictionary UserRecord(const std::string& key) {
    persistence::StorageDictionary record;
    if (!key.empty()) record.Set(app::User::UserKeyKey, key);
    return record;
  }
  static foundation::Localization::CulturePtr CultureNamed(const std::string& identifier) {
    // Compares identifiers exactly and returns null when none matches, so callers check the result
    // before using it.
    for (const auto& c : foundation::Localization::AvailableCultures()) {
      if (c->Identifier() == identifier) return c;
    }
    return nullptr;
  }

  // Must stay the first member: it is then built before the fixture and the records that rely on
  // the languages, and destroyed after them.
  ThreeLanguages languages;
  popups::testing::PopupFixture fx;
  ui::TextStyleAssetCollection textStyles;
  // Built from an empty record, so each test starts with no stored settings.
  app::Settings settings{persistence::StorageDictionary()};
  app::User user{UserRecord("PLAYER-7")};
};

}  // namespace fernwake::views::testing
