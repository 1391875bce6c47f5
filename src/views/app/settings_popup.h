#pragma once
// The settings popup: music and sound volume, the game version and the player id, sign-in to the
// backend account, linking another device, the ads privacy options, and the buttons that open the
// language, notification-channel, rating and about screens. A second tab lists banners of the
// maker's other games. The screens it opens join its own popup sequence, so closing them shows the
// settings popup again on the tab it was on.
//
// What the game does not have yet stays out rather than pretends: without the backend there is no
// sign-in toggle and no delete-account button, the connect label asks to connect, and adding a
// device cannot be pressed; without the ads subsystem the privacy button is hidden and the
// cross-promotion tab says it cannot load.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/popups/popup_types.h"
#include "app/popups/settings_popup_requests.h"
#include "app/settings/settings.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/vrn_button_components.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/backend.h"
#include "ui/progress/vrn_slider.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/animated_toggle.h"

namespace fernwake::views {
using namespace popups;

enum class SettingsPopupTabType : int32_t { Settings = 0, CrossPromo = 1 };

// A tab button whose label takes the active style while its tab is selected (its button is then
// not interactable) and the inactive style otherwise.
class SettingsPopupTabView final : public ui::tabs::TabView<SettingsPopupTabType> {
 public:
  // Authored.
  ui::TextStyleType _activeTextStyleType = ui::TextStyleType::BrownGr;
  ui::TextStyleType _inactiveTextStyleType = ui::TextStyleType::DarkBrownGr;
  host::Ref<ui::VRNText> _text;
  std::vector<host::Ref<ui::buttons::VRNButtonObject>> _objects;

  void Initialize(OnClickedCallback onClicked) override;

 protected:
  void OnDestroy() override;

 private:
  void OnInteractableChanged(bool interactable);

  host::EventSubscription<bool> _interactableChanged;
};

class SettingsPopupTabController final
    : public ui::tabs::TabController<SettingsPopupTabView, SettingsPopupTabType> {};

// A sign-in control over the backend's login manager: pressing it signs in or out, into the
// popup sequence it was given; it only shows the manager's state.
class SocialLoginElementBase : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::buttons::VRNButton> _button;

  // Follows the manager's state (which must outlive this element or expire through its Lifetime).
  void Initialize(ui::ISocialLoginManager& socialLoginManager);
  // The sequence the login and logout popups join; refreshes without animation.
  void UpdateContent(const std::shared_ptr<app::PopupSequence>& popupSequence);
  // Bound to the button.
  void OnClicked();

  ui::ISocialLoginManager* SocialLoginManager() const;

 protected:
  virtual void UpdateVisuals(bool animated);
  void OnDestroy() override;

 private:
  void OnStateChanged() { UpdateVisuals(true); }

  ui::ISocialLoginManager* _socialLoginManager = nullptr;
  std::weak_ptr<const void> _socialLoginManagerLifetime;
  host::EventSubscription<> _stateChanged;
  std::weak_ptr<app::PopupSequence> _currentPopupSequence;
};

// Shows a spinner while the sign-in is busy.
class SocialLoginButton final : public SocialLoginElementBase {
 public:
  host::Ref<host::GameObject> _spinnerObject;

 protected:
  void UpdateVisuals(bool animated) override;
};

// A three-state switch (off, busy, on) labelled with the sign-in kind.
class SocialLoginToggle final : public SocialLoginElementBase {
 public:
  host::Ref<ui::widgets::AnimatedProgressToggle> _animatedToggle;
  // The bare sign-in name, without the "login_text" frame.
  bool _simpleText = false;
  host::Ref<ui::VRNText> _text;

 protected:
  void UpdateVisuals(bool animated) override;
};

// One banner of the cross-promotion list.
class SettingsPopupCrossPromoBannerItem final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr host::Vector2 BannerSize{512, 128};

  explicit SettingsPopupCrossPromoBannerItem(std::shared_ptr<app::ICrossPromoAd> crossPromoAd)
      : _crossPromoAd(std::move(crossPromoAd)) {}
  host::Vector2 Size() const override { return BannerSize; }
  const std::shared_ptr<app::ICrossPromoAd>& CrossPromoAd() const { return _crossPromoAd; }

 private:
  std::shared_ptr<app::ICrossPromoAd> _crossPromoAd;
};

class SettingsPopupCrossPromoBannerView final : public host::Behaviour {
 public:
  host::Ref<host::Image> _gameImage;

  // Takes the item's creative and shows its picture.
  void Initialize(const SettingsPopupCrossPromoBannerItem& item);
  // Releases the creative.
  void Deinitialize();
  // The banner's download button.
  void OnDownloadClicked();

  const std::shared_ptr<app::ICrossPromoAd>& CrossPromoAd() const { return _crossPromoAd; }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  std::shared_ptr<app::ICrossPromoAd> _crossPromoAd;
  std::shared_ptr<host::Sprite> _sprite;
};

class SettingsPopupCrossPromoRecyclerScrollRect final
    : public ui::recycler::RecyclerScrollRect<SettingsPopupCrossPromoBannerItem, SettingsPopupCrossPromoBannerView> {
 public:
  using RecyclerScrollRect::Initialize;
  using RecyclerScrollRect::RecyclerScrollRect;

  // The cross-promotion owner; none without the ads subsystem.
  void Initialize(ui::ICrossPromo* crossPromo) { _crossPromo = crossPromo; }
  // Fills the list with the owner's banners; false without an owner or without a banner list (an
  // empty list is shown and answers true).
  bool TryShow();

 protected:
  void InitializeElementView(SettingsPopupCrossPromoBannerView& view,
                             const std::shared_ptr<SettingsPopupCrossPromoBannerItem>& element) override;
  // The banner keeps its creative while it is pooled; it releases it when it goes.
  void DeinitializeElementView(SettingsPopupCrossPromoBannerView& view) override { (void)view; }

 private:
  ui::InterfaceRef<ui::ICrossPromo> _crossPromo;
};

class SettingsPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SettingsPopup;
  static constexpr const char* ScreenName = "settings";

  // Authored.
  host::Ref<SettingsPopupTabController> _tabController;
  host::Ref<host::GameObject> _settingsContainer;
  host::Ref<host::GameObject> _crossPromoContainer;
  host::Ref<ui::VRNSlider> _musicSlider;
  host::Ref<ui::VRNSlider> _soundEffectsSlider;
  host::Ref<ui::VRNText> _gameVersionText;
  host::Ref<ui::VRNText> _playerIdLabel;
  host::Ref<ui::VRNText> _connectGameLabel;
  host::Ref<SocialLoginToggle> _socialLoginButton;
  // The backend's button; none until the backend lands.
  ui::InterfaceRef<ui::IAccountsDeleterButton> _accountsDeleterButton;
  host::Ref<ui::buttons::VRNButton> _addDeviceButton;
  host::Ref<host::GameObject> _manageConsentButtonRoot;
  host::Ref<SettingsPopupCrossPromoRecyclerScrollRect> _crossPromoScrollRect;
  host::Ref<host::GameObject> _cantLoadText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // Bound in the scene.
  void OnSettingsTabPressed();
  void OnCrossPromoTabPressed();
  void OnMusicVolumeChanged(float value);
  void OnSoundVolumeChanged(float value);
  void OnAboutClicked();
  void OnLanguageClicked();
  void OnRateUsClicked();
  void OnNotificationsClicked();
  void OnAccountLinkClicked();
  void OnManageConsentClicked();

  // The version, the player id, the sliders, the connect label, the add-device button and the
  // privacy button, from the settings, the user and the sign-in state.
  void UpdateContent();

  static SettingsPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnTabChanged(SettingsPopupTabType tab);
  void OnSettingChanged(app::SettingType type);
  void OnLoginStateChanged() { UpdateContent(); }
  // Into this popup's own sequence.
  void RequestInSequence(std::shared_ptr<app::PopupRequest> request);
  void Unsubscribe();
  ui::ISocialLoginManager* LoginManager() const;
  app::Settings* Settings() const;

  app::Settings* _settings = nullptr;
  std::weak_ptr<const void> _settingsLifetime;
  app::User* _user = nullptr;
  ui::ISocialLoginManager* _socialLoginManager = nullptr;
  std::weak_ptr<const void> _socialLoginManagerLifetime;
  ui::IHavrelServer* _havrelServer = nullptr;
  host::EventSubscription<SettingsPopupTabType> _tabChanged;
  host::EventSubscription<app::SettingType> _settingChanged;
  host::EventSubscription<> _loginStateChanged;
  std::vector<host::EventSubscription<float>> _sliderChanges;
};

}  // namespace fernwake::views
