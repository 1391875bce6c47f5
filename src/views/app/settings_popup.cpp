/*
 * Runs the settings popup: its two tabs, volume sliders, sign-in toggle, cross-promotion banners
 * and the buttons that open further popups. Initialize takes the services from the model and wires
 * the sliders, while opening fills in the content, subscribes to tab, setting and login changes,
 * and selects the settings tab. Those three subscriptions end when the popup closes; the slider
 * ones last until it is destroyed. Settings and the login manager are held as plain pointers with
 * weak lifetime tokens, and code after Initialize reaches them through accessors that return null
 * once the owner is gone. Build creates the object tree and the references on which all of this
 * relies.
 */
#include "views/app/settings_popup.h"

#include <utility>

#include "app/native/native_bindings.h"
#include "foundation/build/game_constants.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/math/color.h"
#include "views/backend/accounts_deleter_button.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/ports/ad_consent.h"

namespace fernwake::views {
using namespace popups;
using foundation::Localization;
using ui::SocialLoginState;

// ---------------------------------------------------------------- tab labels

void SettingsPopupTabView::Initialize(OnClickedCallback onClicked) {
  TabView::Initialize(std::move(onClicked));
  for (const auto& object : _objects) {
    if (object) object->Initialize();
  }
  // Dropped before the button is looked up, so that after a repeated Initialize without a button
  // no old subscription remains.
  _interactableChanged.Reset();
  if (ui::buttons::VRNButton* button = _button.get()) {
    _interactableChanged = host::EventSubscription<bool>::WhileAlive(
        *button, button->InteractableChangedEvent,
        host::Event<bool>::Handler(this, &SettingsPopupTabView::OnInteractableChanged));
    // The event reports later changes, so the present state is applied once by hand. Otherwise the
    // label would keep its authored style until the first tab switch.
    OnInteractableChanged(button->interactable());
  }
}

void SettingsPopupTabView::OnInteractableChanged(bool interactable) {
  // The selected tab's button is the one that cannot be pressed.
  if (ui::VRNText* text = _text.get()) text->ApplyStyle(interactable ? _inactiveTextStyleType : _activeTextStyleType);
}

void SettingsPopupTabView::OnDestroy() {
  _interactableChanged.Reset();
  TabView::OnDestroy();
}

// ---------------------------------------------------------------- sign-in element

void SocialLoginElementBase::Initialize(ui::ISocialLoginManager& socialLoginManager) {
  // The old subscription goes first because the element may be given a different manager. The
  // pointer, its lifetime token and the subscription must all refer to the same manager.
  _stateChanged.Reset();
  _socialLoginManager = &socialLoginManager;
  _socialLoginManagerLifetime = socialLoginManager.Lifetime();
  _stateChanged = host::EventSubscription<>::WhileAlive(
      _socialLoginManagerLifetime, socialLoginManager.StateChangedEvent(),
      host::Event<>::Handler(this, &SocialLoginElementBase::OnStateChanged));
  UpdateVisuals(false);
}

// All access to the manager goes through here. A token that was never set counts as expired, so
// the result is null before Initialize and after OnDestroy as well as once the manager is gone.
ui::ISocialLoginManager* SocialLoginElementBase::SocialLoginManager() const {
  return _socialLoginManagerLifetime.expired() ? nullptr : _socialLoginManager;
}

// The sequence is held weakly, so this element does not keep it alive. If it has ended by the time
// of a click, lock gives null and the manager receives no sequence.
void SocialLoginElementBase::UpdateContent(const std::shared_ptr<app::PopupSequence>& popupSequence) {
  _currentPopupSequence = popupSequence;
  UpdateVisuals(false);
}

// The action follows from the manager's state at the moment of the click, not from what the button
// shows. A click while Busy starts nothing. The visuals are redrawn afterwards because Login or
// Logout may have changed the state already.
void SocialLoginElementBase::OnClicked() {
  ui::ISocialLoginManager* manager = SocialLoginManager();
  if (manager == nullptr) return;
  switch (manager->CurrentState()) {
    case SocialLoginState::LoggedOut: manager->Login(_currentPopupSequence.lock()); break;
    case SocialLoginState::LoggedIn: manager->Logout(_currentPopupSequence.lock()); break;
    case SocialLoginState::Busy: break;
  }
  UpdateVisuals(true);
}

void SocialLoginElementBase::UpdateVisuals(bool animated) {
  (void)animated;
  ui::ISocialLoginManager* manager = SocialLoginManager();
  if (ui::buttons::VRNButton* button = _button.get()) {
    // Disabled while Busy so that a second login or logout cannot be started on top of a running
    // one, and also when there is no manager to serve the click.
    button->SetInteractable(manager != nullptr && manager->CurrentState() != SocialLoginState::Busy);
  }
}

void SocialLoginElementBase::OnDestroy() {
  _stateChanged.Reset();
  _socialLoginManager = nullptr;
  _socialLoginManagerLifetime.reset();
  host::Behaviour::OnDestroy();
}

// The base call comes first and sets the button. The spinner is then shown for Busy alone, so a
// manager that has gone away leaves it hidden instead of turning forever.
void SocialLoginButton::UpdateVisuals(bool animated) {
  SocialLoginElementBase::UpdateVisuals(animated);
  ui::ISocialLoginManager* manager = SocialLoginManager();
  if (host::GameObject* spinner = _spinnerObject.get()) {
    spinner->SetActive(manager != nullptr && manager->CurrentState() == SocialLoginState::Busy);
  }
}

void SocialLoginToggle::UpdateVisuals(bool animated) {
  SocialLoginElementBase::UpdateVisuals(animated);
  ui::ISocialLoginManager* manager = SocialLoginManager();
  // With the manager gone, the label and toggle keep their last look. The base call above has
  // already disabled the button.
  if (manager == nullptr) return;
  if (ui::VRNText* text = _text.get()) {
    const foundation::LocalizedString name =
        Localization::Literal(foundation::VRNGameConstants::GetSocialLoginName(manager->AuthenticationType()));
    // The simple form shows the login's name by itself; the other form puts the name into a
    // translated sentence.
    text->SetLocalizedString(_simpleText ? name : Localization::Format(Localization::Key("login_text"), {name}));
  }
  using ToggleState = ui::widgets::AnimatedProgressToggle::State;
  // The starting value is also the fallback: a state outside the three cases logs its number and
  // leaves the toggle showing InProgress.
  ToggleState shown = ToggleState::InProgress;
  const SocialLoginState state = manager->CurrentState();
  switch (state) {
    case SocialLoginState::LoggedIn: shown = ToggleState::Active; break;
    case SocialLoginState::LoggedOut: shown = ToggleState::InActive; break;
    case SocialLoginState::Busy: shown = ToggleState::InProgress; break;
    default:
      host::EngineLog::Warning("Social Login Button can't display state " +
                               std::to_string(static_cast<int32_t>(state)) + ", defaulting to Busy");
      break;
  }
  if (ui::widgets::AnimatedProgressToggle* toggle = _animatedToggle.get()) toggle->Toggle(shown, animated);
}

// ---------------------------------------------------------------- cross-promotion list

void SettingsPopupCrossPromoBannerView::Initialize(const SettingsPopupCrossPromoBannerItem& item) {
  _crossPromoAd = item.CrossPromoAd();
  _sprite = _crossPromoAd ? _crossPromoAd->Sprite() : nullptr;
  if (host::Image* image = _gameImage.get()) image->SetSprite(_sprite);
}

// The field is emptied before Release is called, so a second Deinitialize releases nothing and a
// late download click finds no ad. Whoever calls Initialize with another item has to come through
// here first for the old ad to be released.
void SettingsPopupCrossPromoBannerView::Deinitialize() {
  std::shared_ptr<app::ICrossPromoAd> ad = std::exchange(_crossPromoAd, nullptr);
  _sprite = nullptr;
  if (ad) ad->Release();
}

void SettingsPopupCrossPromoBannerView::OnDownloadClicked() {
  if (_crossPromoAd) _crossPromoAd->Click();
}

// False means there is no cross-promotion service or it has no banner list to give, and the list
// on screen is left as it was. An empty list still counts as shown. Null ads are skipped, so three
// entries with one null give two items.
bool SettingsPopupCrossPromoRecyclerScrollRect::TryShow() {
  ui::ICrossPromo* crossPromo = _crossPromo.get();
  if (crossPromo == nullptr) return false;
  const std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> banners = crossPromo->Banners();
  if (!banners) return false;
  ElementList items;
  items.reserve(banners->size());
  for (const auto& ad : *banners) {
    if (ad) items.push_back(std::make_shared<SettingsPopupCrossPromoBannerItem>(ad));
  }
  Initialize(std::move(items));
  return true;
}

void SettingsPopupCrossPromoRecyclerScrollRect::InitializeElementView(
    SettingsPopupCrossPromoBannerView& view, const std::shared_ptr<SettingsPopupCrossPromoBannerItem>& element) {
  if (!element) return;
  view.Initialize(*element);
  // The view is set up at this point; what follows just reports visibility, which needs both an ad
  // and a content transform to measure against.
  if (!element->CrossPromoAd() || content == nullptr) return;
  // Both in the content's space, as the list measures what it shows.
  const host::Vector3 position = view.gameObject().transform().localPosition();
  const host::Rect banner{position.x, position.y, element->Size().x, element->Size().y};
  // The viewport is measured in its own space, so subtracting the content's offset moves it into
  // the space of the banner's position. A viewport y of -480 with the content moved by 120 becomes
  // -600, while the width and height stay the same.
  const host::Rect viewport = viewRect().rect();
  const host::Vector3 offset = content->localPosition();
  element->CrossPromoAd()->AddViewIfFullyVisible(
      banner, host::Rect{viewport.x - offset.x, viewport.y - offset.y, viewport.width, viewport.height});
}

// ---------------------------------------------------------------- popup

void SettingsPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _settings = model.Settings();
  // Without settings the token is empty and counts as expired, so the accessor returns null in
  // that case too.
  _settingsLifetime = _settings != nullptr ? _settings->Lifetime() : std::weak_ptr<const void>();
  _user = model.User();
  _socialLoginManager = model.SocialLoginManager();
  _socialLoginManagerLifetime =
      _socialLoginManager != nullptr ? _socialLoginManager->Lifetime() : std::weak_ptr<const void>();
  _havrelServer = model.HavrelServer();
  if (SettingsPopupCrossPromoRecyclerScrollRect* list = _crossPromoScrollRect.get()) list->Initialize(model.CrossPromo());

  // No login manager: no sign-in toggle and no delete-account button.
  if (SocialLoginToggle* toggle = _socialLoginButton.get()) {
    toggle->gameObject().SetActive(_socialLoginManager != nullptr);
    if (_socialLoginManager != nullptr) toggle->Initialize(*_socialLoginManager);
  }
  if (ui::IAccountsDeleterButton* button = _accountsDeleterButton.get()) {
    ui::IAccountsDeleter* deleter = model.AccountsDeleter();
    app::PopupManager* popupManager = model.GamePopupManager();
    // All three services are needed. If one is missing the button is not initialized and stays as
    // the template left it, which is hidden. The restart callback accepts a missing restarter and
    // then does nothing.
    if (deleter != nullptr && _socialLoginManager != nullptr && popupManager != nullptr) {
      ISessionRestarter* restarter = popupViewModel.SessionRestarter();
      button->Initialize(*deleter, *_socialLoginManager, *popupManager, [restarter] {
        if (restarter != nullptr) restarter->RequestSessionRestart();
      });
    }
  }

  // Cleared first so that a repeated Initialize does not leave two handlers on one slider. These
  // subscriptions are not tied to opening and closing.
  _sliderChanges.clear();
  if (ui::VRNSlider* slider = _musicSlider.get()) {
    _sliderChanges.push_back(host::EventSubscription<float>::WhileAlive(
        *slider, slider->onValueChanged, host::Event<float>::Handler(this, &SettingsPopup::OnMusicVolumeChanged)));
  }
  if (ui::VRNSlider* slider = _soundEffectsSlider.get()) {
    _sliderChanges.push_back(host::EventSubscription<float>::WhileAlive(
        *slider, slider->onValueChanged, host::Event<float>::Handler(this, &SettingsPopup::OnSoundVolumeChanged)));
  }
}

app::Settings* SettingsPopup::Settings() const { return _settingsLifetime.expired() ? nullptr : _settings; }

ui::ISocialLoginManager* SettingsPopup::LoginManager() const {
  return _socialLoginManagerLifetime.expired() ? nullptr : _socialLoginManager;
}

// The content is filled before the change events are subscribed. The tab subscription must exist
// before SelectTab below, because the page switch happens in its handler.
void SettingsPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  UpdateContent();
  if (SettingsPopupTabController* tabs = _tabController.get()) {
    tabs->Initialize();
    _tabChanged = host::EventSubscription<SettingsPopupTabType>::WhileAlive(
        *tabs, tabs->TabChangedEvent, host::Event<SettingsPopupTabType>::Handler(this, &SettingsPopup::OnTabChanged));
  }
  if (SocialLoginToggle* toggle = _socialLoginButton.get(); toggle != nullptr && LoginManager() != nullptr) {
    toggle->UpdateContent(request->ParentPopupSequence());
  }
  if (app::Settings* settings = Settings()) {
    _settingChanged = host::EventSubscription<app::SettingType>::WhileAlive(
        settings->Lifetime(), settings->SettingChangedEvent,
        host::Event<app::SettingType>::Handler(this, &SettingsPopup::OnSettingChanged));
  }
  if (ui::ISocialLoginManager* manager = LoginManager()) {
    _loginStateChanged = host::EventSubscription<>::WhileAlive(
        manager->Lifetime(), manager->StateChangedEvent(),
        host::Event<>::Handler(this, &SettingsPopup::OnLoginStateChanged));
  }
  if (SettingsPopupTabController* tabs = _tabController.get()) {
    // Every opening starts on the settings tab. Selecting the tab already selected raises nothing,
    // so the pages are set here then.
    const bool wasSelected = tabs->SelectedTabId() == SettingsPopupTabType::Settings;
    tabs->SelectTab(SettingsPopupTabType::Settings);
    if (wasSelected) OnTabChanged(SettingsPopupTabType::Settings);
  }
}

// Rereads everything it shows, so it can be called at any time and as often as needed. It runs on
// opening and again after a setting changes, and each part copes with its reference or service
// being absent.
void SettingsPopup::UpdateContent() {
  if (ui::VRNText* text = _gameVersionText.get()) {
    text->SetLocalizedString(foundation::VRNUtilities::GameVersionLocalization(true));
  }
  if (ui::VRNText* label = _playerIdLabel.get()) {
    // A key from the device or a server is shown as written, never read as markup.
    label->SetSupportRichText(false);
    // A user without a key is shown as Unknown.
    label->SetLocalizedString(Localization::Literal(app::User::GetUserKey(_user).value_or("Unknown")));
  }
  // The sliders feed the stored values back to their handlers, which then change nothing.
  app::Settings* settings = Settings();
  if (settings != nullptr) {
    if (ui::VRNSlider* slider = _musicSlider.get()) slider->SetValue(settings->MusicVolumeRange());
    if (ui::VRNSlider* slider = _soundEffectsSlider.get()) slider->SetValue(settings->SoundEffectsVolumeRange());
  }
  ui::ISocialLoginManager* manager = LoginManager();
  if (ui::VRNText* label = _connectGameLabel.get()) {
    if (manager != nullptr && manager->CurrentState() == SocialLoginState::LoggedIn) {
      // The account's name comes from the backend: shown as written, never as markup.
      label->SetSupportRichText(false);
      label->SetLocalizedString(Localization::Format(Localization::Key("MIRU_LOGGED_IN_AS"),
                                                     {Localization::Literal(manager->DisplayName().value_or(""))}));
    } else {
      // The signed-in branch turns markup off on this same label, so it has to be turned on again
      // here or the invitation text would lose it after a logout.
      label->SetSupportRichText(true);
      label->SetLocalizedString(Localization::Key("connect_your_game_to_account"));
    }
  }
  if (ui::buttons::VRNButton* button = _addDeviceButton.get()) {
    // The tests run from left to right, so the settings and the server are checked for null before
    // they are asked anything. Linking a device needs social sign-in to be allowed and an
    // authenticated server connection.
    button->SetInteractable(settings != nullptr && settings->SocialAuthenticationAllowed() && _havrelServer != nullptr &&
                            _havrelServer->IsAuthenticated());
  }
  if (host::GameObject* root = _manageConsentButtonRoot.get()) root->SetActive(ui::AdConsentManager::CanManageConsent());
}

// The kind of setting does not matter because the whole content is reread. This covers changes
// made outside the popup as well as those from its own sliders.
void SettingsPopup::OnSettingChanged(app::SettingType type) {
  (void)type;
  if (IsOpen()) UpdateContent();
}

// Shows one page and hides the other, then stops for the settings tab. The banners are requested
// again on every switch to the cross-promotion tab, so a list that was not available earlier can
// appear on a later visit. A missing list counts as not shown and brings up the notice.
void SettingsPopup::OnTabChanged(SettingsPopupTabType tab) {
  if (host::GameObject* page = _settingsContainer.get()) page->SetActive(tab == SettingsPopupTabType::Settings);
  if (host::GameObject* page = _crossPromoContainer.get()) page->SetActive(tab == SettingsPopupTabType::CrossPromo);
  if (tab != SettingsPopupTabType::CrossPromo) return;
  SettingsPopupCrossPromoRecyclerScrollRect* list = _crossPromoScrollRect.get();
  const bool shown = list != nullptr && list->TryShow();
  if (host::GameObject* text = _cantLoadText.get()) text->SetActive(!shown);
}

// Goes through the controller and does not touch the pages, so the tab labels and the pages change
// together by way of OnTabChanged.
void SettingsPopup::OnSettingsTabPressed() {
  if (SettingsPopupTabController* tabs = _tabController.get()) tabs->SelectTab(SettingsPopupTabType::Settings);
}

void SettingsPopup::OnCrossPromoTabPressed() {
  if (SettingsPopupTabController* tabs = _tabController.get()) tabs->SelectTab(SettingsPopupTabType::CrossPromo);
}

// Stores the level and derives the on/off switch from it: 0.4 is stored and turns music on, 0 is
// stored and turns it off. UpdateContent also reaches this when it sets the slider, so the handler
// must stay harmless for a value that is already stored.
void SettingsPopup::OnMusicVolumeChanged(float value) {
  app::Settings* settings = Settings();
  if (settings == nullptr) return;
  settings->SetMusicVolumeRange(value);
  settings->ToggleMusic(value > 0);
}

// Works like the music handler but on the sound effects' own level and switch, so one can be
// silent while the other plays.
void SettingsPopup::OnSoundVolumeChanged(float value) {
  app::Settings* settings = Settings();
  if (settings == nullptr) return;
  settings->SetSoundEffectsVolumeRange(value);
  settings->ToggleSoundEffects(value > 0);
}

// The new popup joins the sequence this popup was opened in. The open check comes before Request
// is read, since the sequence is taken from the current request; a click that arrives after
// closing is dropped.
void SettingsPopup::RequestInSequence(std::shared_ptr<app::PopupRequest> request) {
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr || !IsOpen()) return;
  manager->RequestInSequence(Request()->ParentPopupSequence(), std::move(request));
}

void SettingsPopup::OnAboutClicked() { RequestInSequence(std::make_shared<app::AboutBrevantPopupRequest>()); }
void SettingsPopup::OnLanguageClicked() { RequestInSequence(std::make_shared<app::LanguageSelectPopupRequest>()); }
void SettingsPopup::OnNotificationsClicked() {
  RequestInSequence(std::make_shared<app::NotificationChannelPopupRequest>());
}
void SettingsPopup::OnAccountLinkClicked() { RequestInSequence(std::make_shared<app::LinkDevicePopupRequest>()); }

// Goes straight to the native binding with the app's identifier; the rate-us question popup is not
// shown on this path.
void SettingsPopup::OnRateUsClicked() { app::NativeBindings::RateThisApp(foundation::VRNGameConstants::AppIdentifier()); }

void SettingsPopup::OnManageConsentClicked() {
  if (app::PopupManager* manager = PopupManager()) ui::AdConsentManager::ManageConsent(*manager);
}

// Covers exactly the subscriptions made in OnPopupOpen. One added there has to be released here
// too, or it would go on calling a closed popup.
void SettingsPopup::Unsubscribe() {
  _tabChanged.Reset();
  _settingChanged.Reset();
  _loginStateChanged.Reset();
}

void SettingsPopup::OnPopupClosed() {
  Unsubscribe();
  Popup::OnPopupClosed();
}

// Unsubscribes again because the popup may be destroyed while still open. The slider subscriptions
// from Initialize end here and not on closing, so the sliders still work at the next opening.
void SettingsPopup::OnDestroy() {
  Unsubscribe();
  _sliderChanges.clear();
  Popup::OnDestroy();
}

// ---------------------------------------------------------------- template

namespace {

ui::VRNSlider& Slider(const std::string& name, host::GameObject& parent, host::Vector2 position) {
  host::GameObject& object = parts::Element(name, parent, {500, 40}, position);
  object.Add<host::Image>().SetColor(host::Color{0.8f, 0.72f, 0.55f, 1});
  host::GameObject& fillArea = parts::Element("FillArea", object, {500, 40});
  host::GameObject& fill = parts::Element("Fill", fillArea, {0, 0});
  fill.Add<host::Image>().SetColor(host::Color{0.36f, 0.62f, 0.25f, 1});
  auto& slider = object.Add<ui::VRNSlider>();
  // The fill has no size of its own and the slider draws its value through this rectangle. It must
  // be set before UpdateVisuals, or the first drawing would have nothing to resize.
  slider.fillRect = &host::RectTransform::Ensure(fill);
  slider.UpdateVisuals();
  return slider;
}

SettingsPopupTabView& Tab(const std::string& name, host::GameObject& parent, host::Vector2 position,
                          SettingsPopupTabType id, const char* key) {
  ui::buttons::VRNButton& button = parts::Button(name, parent, {300, 90}, position, key);
  auto& tab = button.gameObject().Add<SettingsPopupTabView>();
  tab._tabId = id;
  tab._button = &button;
  // The tab styles the first text of its button. A button without texts leaves the reference
  // empty, and the style change is then skipped.
  if (!button.texts().empty()) tab._text = button.texts().front().get();
  return tab;
}

}  // namespace

// Fills every reference that Initialize and OnPopupOpen read. The order matters in places: parents
// are made before their children, and list settings are completed before they are moved into the
// list.
SettingsPopup& SettingsPopup::Build() {
  PopupFrame frame = BuildPopupFrame("SettingsPopup", {900, 1400});
  auto& popup = frame.root.Add<SettingsPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 630}, "settings");
  auto& close = parts::Button("CloseButton", panel, {100, 100}, {400, 650}, "close_symbol");
  close.onClick.Subscribe({static_cast<Popup*>(&popup), &Popup::OnCloseClicked});

  host::GameObject& tabsObject = parts::Element("Tabs", panel, {800, 90}, {0, 530});
  auto& tabs = tabsObject.Add<SettingsPopupTabController>();
  tabs._tabs = {&Tab("SettingsTab", tabsObject, {-160, 0}, SettingsPopupTabType::Settings, "settings"),
                &Tab("CrossPromoTab", tabsObject, {160, 0}, SettingsPopupTabType::CrossPromo, "more_games")};
  popup._tabController = &tabs;

  // The settings page.
  host::GameObject& settings = parts::Element("SettingsContainer", panel, {800, 1000}, {0, -60});
  popup._settingsContainer = &settings;
  parts::Label("MusicLabel", settings, {250, 60}, {-270, 420}, "music");
  popup._musicSlider = &Slider("MusicSlider", settings, {120, 420});
  parts::Label("SoundLabel", settings, {250, 60}, {-270, 340}, "sound_effects");
  popup._soundEffectsSlider = &Slider("SoundEffectsSlider", settings, {120, 340});
  // Makes a button on the settings page and wires it in one step. The returned pointer is needed
  // for the add-device button alone, whose state UpdateContent changes later.
  const auto button = [&](const char* name, host::Vector2 position, const char* key, void (SettingsPopup::*handler)()) {
    auto& b = parts::Button(name, settings, {360, 100}, position, key);
    b.onClick.Subscribe({&popup, handler});
    return &b;
  };
  button("LanguageButton", {-190, 230}, "language", &SettingsPopup::OnLanguageClicked);
  button("NotificationsButton", {190, 230}, "notifications", &SettingsPopup::OnNotificationsClicked);
  button("RateUsButton", {-190, 110}, "rate_us", &SettingsPopup::OnRateUsClicked);
  button("AboutButton", {190, 110}, "about", &SettingsPopup::OnAboutClicked);
  popup._connectGameLabel = &parts::Label("ConnectGameLabel", settings, {760, 80}, {0, -10});
  // The sign-in toggle: a button with its label; its three looks come with the scene's art.
  ui::buttons::VRNButton& login = parts::Button("SocialLoginToggle", settings, {360, 100}, {-190, -120}, {});
  auto& toggle = login.gameObject().Add<SocialLoginToggle>();
  toggle._button = &login;
  if (!login.texts().empty()) toggle._text = login.texts().front().get();
  toggle._animatedToggle = &login.gameObject().Add<ui::widgets::AnimatedProgressToggle>();
  // OnClicked belongs to the base element, so the toggle is passed as that type to match the
  // handler.
  login.onClick.Subscribe({static_cast<SocialLoginElementBase*>(&toggle), &SocialLoginElementBase::OnClicked});
  popup._socialLoginButton = &toggle;
  popup._addDeviceButton = button("AddDeviceButton", {190, -120}, "add_device", &SettingsPopup::OnAccountLinkClicked);
  // The delete-account button shows itself once it has a deleter and the player is signed in.
  ui::buttons::VRNButton& deleteAccount =
      parts::Button("AccountsDeleterButton", settings, {360, 80}, {0, -510}, "account_deletion");
  auto& deleter = deleteAccount.gameObject().Add<AccountsDeleterButton>();
  deleteAccount.onClick.Subscribe({&deleter, &AccountsDeleterButton::OnClicked});
  deleteAccount.gameObject().SetActive(false);
  popup._accountsDeleterButton = &deleter;
  // The consent button sits in a root of its own because UpdateContent shows or hides that root,
  // depending on whether consent can be managed.
  host::GameObject& consent = parts::Element("ManageConsentButtonRoot", settings, {360, 100}, {0, -240});
  popup._manageConsentButtonRoot = &consent;
  parts::Button("ManageConsentButton", consent, {360, 100}, {0, 0}, "privacy_options")
      .onClick.Subscribe({&popup, &SettingsPopup::OnManageConsentClicked});
  popup._gameVersionText = &parts::Label("GameVersionText", settings, {760, 60}, {0, -380});
  popup._playerIdLabel = &parts::Label("PlayerIdLabel", settings, {760, 60}, {0, -440});

  // The cross-promotion page: the banner list, or the notice that nothing could be loaded.
  host::GameObject& crossPromo = parts::Element("CrossPromoContainer", panel, {800, 1000}, {0, -60});
  popup._crossPromoContainer = &crossPromo;
  host::GameObject& listObject = parts::Element("CrossPromoScrollRect", crossPromo, {560, 960});
  host::GameObject& content = parts::Element("Content", listObject, {560, 0});
  ui::recycler::RecyclerScrollRectSettings<SettingsPopupCrossPromoBannerView> list;
  list.content = &host::RectTransform::Ensure(content);
  list.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  list.spacing = {0, 20};
  // The list receives a way to make banners, not a finished one. Each call builds a new banner
  // whose download button is bound to that banner's own view, so a click reaches the ad the view
  // holds at that moment.
  list.viewTemplate = host::Template<SettingsPopupCrossPromoBannerView>(
      "CrossPromoBanner", []() -> SettingsPopupCrossPromoBannerView& {
        host::GameObject& banner = host::GameObject::Create("CrossPromoBanner");
        host::RectTransform::Ensure(banner).SetSizeDelta(SettingsPopupCrossPromoBannerItem::BannerSize);
        auto& view = banner.Add<SettingsPopupCrossPromoBannerView>();
        view._gameImage = &parts::Element("GameImage", banner, SettingsPopupCrossPromoBannerItem::BannerSize).Add<host::Image>();
        parts::Button("DownloadButton", banner, {160, 70}, {160, -20}, "download")
            .onClick.Subscribe({&view, &SettingsPopupCrossPromoBannerView::OnDownloadClicked});
        return view;
      });
  popup._crossPromoScrollRect = &listObject.Add<SettingsPopupCrossPromoRecyclerScrollRect>(std::move(list));
  // The object is stored, not the label, because OnTabChanged switches the whole notice on or off.
  popup._cantLoadText = &parts::Label("CantLoadText", crossPromo, {760, 120}, {0, 0}, "cross_promo_cant_load").gameObject();
  // Starts hidden to agree with the settings tab, which every opening selects first.
  crossPromo.SetActive(false);
  return popup;
}

PopupTemplate SettingsPopup::Template() {
  return PopupTemplate::Of<SettingsPopup>(std::function<SettingsPopup&()>(&SettingsPopup::Build));
}

}  // namespace fernwake::views
