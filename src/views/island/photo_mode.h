#pragma once
// Photo mode and preview mode. The photo-mode view owns the mode: a toggle opens the photo popup,
// which hides the HUD and blocks taps on the island, draws the island camera into a preview beside
// the island's numbers and shares a capture of the screen through the platform's share sheet. The
// preview popup tries an entrance style on the entrance, flies the camera there and offers the
// style's purchase; leaving without buying puts the active style back and reopens the entrance
// popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/records/balance_groups.h"
#include "app/scenes/input_disable_port.h"
#include "app/sharing/native_sharing_port.h"
#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/render/texture.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "island/islands_manager.h"
#include "island/requests/island_popup_requests.h"
#include "popups/popup.h"
#include "ui/buttons/iap_button.h"
#include "ui/buttons/vrn_button.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/islands.h"
#include "ui/ports/store_purchases.h"
#include "ui/safearea/safe_area_handler.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/hud/hud_toggles.h"

namespace fernwake::views {

class PhotoModeView final : public host::Behaviour, public ui::IPhotoModeView {
 public:
  // The product's title, the share sheet's header.
  static constexpr const char* ShareTitle = "Fernwake";

  // The managers and the islands view must outlive the view (or be scene objects it outlives).
  void Initialize(app::PopupManager* popupManager, const app::PhotoModeProperties* photoModeProperties,
                  ui::IIslandsManagerView* islandsManagerView);

  bool IsEnabled() const override;
  bool IsActive() const override { return _isActive; }
  void ToggleScreenshotTool() override;
  const std::string& DownloadURL() const;

  // The current island camera drawn into a new screen-sized texture; none without a sharing
  // object, an island view or its camera.
  std::shared_ptr<host::Texture> CreateScreenshotPreview();
  // Shares a capture of the screen with the share title and the share text; ends at once without
  // a sharing object.
  host::Routine CreateAndShareScreenshotRoutine();

  app::INativeSharing* NativeSharing() const { return _nativeSharing.get(); }
  const std::shared_ptr<island::PhotoModePopupRequest>& PopupRequest() const { return _popupRequest; }

 protected:
  void OnDestroy() override;

 private:
  void Start();
  void Stop();
  void OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool instant);
  app::PopupManager* Manager() const { return _managerLifetime.expired() ? nullptr : _popupManager; }

  std::unique_ptr<app::INativeSharing> _nativeSharing;
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _managerLifetime;
  const app::PhotoModeProperties* _photoModeProperties = nullptr;
  ui::InterfaceRef<ui::IIslandsManagerView> _islandsManagerView;
  std::shared_ptr<island::PhotoModePopupRequest> _popupRequest;
  bool _isActive = false;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool> _popupClosed;
};

class PhotoModePopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::PhotoModePopup;
  enum class PopupState : int32_t { TakeScreenshot = 0, ShareScreenshot = 1, GenerateScreenshot = 2 };

  // Authored.
  host::Ref<ui::tweening::Tweener> _flashTweener;
  host::Ref<host::GameObject> _takeScreenshotRoot;
  host::Ref<host::GameObject> _shareScreenshotRoot;
  host::Ref<PhotoModeToggle> _photoModeToggle;
  host::Ref<host::Image> _screenshotImage;
  host::Ref<ui::VRNText> _downloadLinkText;
  host::Ref<ui::VRNText> _islandNameText;
  host::Ref<ui::VRNText> _levelText;
  host::Ref<ui::VRNText> _citizensText;
  host::Ref<ui::VRNText> _employeesText;
  host::Ref<ui::VRNText> _happinessText;
  std::vector<host::Ref<host::GameObject>> _disableBeforeSharing;
  std::vector<host::Ref<ui::safearea::SafeAreaHandler>> _disableSafeAreas;
  host::Ref<ui::buttons::VRNButton> _takeButton;
  host::Ref<ui::buttons::VRNButton> _discardButton;
  host::Ref<ui::buttons::VRNButton> _shareButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return std::string(island::PhotoModePopupRequest::AnalyticsScreenName); }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnTakeScreenshotClicked();
  void OnDiscardScreenshotClicked();
  void OnShareClicked();

  PopupState State() const { return _state; }
  // The shown preview; none before a picture or after a discard.
  const std::shared_ptr<host::Texture>& RenderTexture() const { return _renderTexture; }
  bool IsBusy() const { return _busy; }

  static PhotoModePopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  static host::Routine TakeScreenshotRoutine(host::Ref<PhotoModePopup> self);
  static host::Routine ShareRoutine(host::Ref<PhotoModePopup> self);
  void ShowState(PopupState state);
  void DiscardPreview();

  host::LifetimePtr<ui::IPhotoModeView> _photoModeViewRef;
  PhotoModeView* _photoModeView = nullptr;
  economy::GameState* _gameState = nullptr;
  app::IInputDisableRequestHandler* _inputDisableRequestHandler = nullptr;
  const app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::PhotoMode,
                                                      app::InputHandlerFlags::IslandInput};
  std::shared_ptr<host::Texture> _renderTexture;
  PopupState _state = PopupState::TakeScreenshot;
  bool _busy = false;
};

class PreviewModePopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::PreviewModePopup;
  static constexpr float CameraAnimationDuration = 0.6f;
  static constexpr float PreviewZoom = 350.0f;
  // Shared by every preview popup: camera, taps and overlays off.
  static const app::InputDisableRequest& InputDisableRequest();

  // Authored.
  host::Ref<ui::VRNText> _headerText;
  host::Ref<ui::buttons::IAPButton> _iapButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(island::PreviewModePopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnIAPButtonClicked(const ui::StoreProductPtr& product);

  island::IZooEntranceStyle* ZooEntranceStyle() const { return _zooEntranceStyle.get(); }

  static PreviewModePopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void MoveCamera(foundation::GridPoint destination);
  void RequestEntrancePopup();

  island::IslandsManager* _islandsManager = nullptr;
  island::IZooEntranceStylesManager* _zooEntranceStylesManager = nullptr;
  app::IInputDisableRequestHandler* _inputDisableRequestHandler = nullptr;
  ui::IIslandsManagerView* _islandsManagerView = nullptr;
  ui::PurchaseHandler* _purchaseHandler = nullptr;
  std::unique_ptr<ui::ToggleableIAPWatcher> _iapWatcher;
  host::LifetimePtr<island::IZooEntranceStyle> _zooEntranceStyle;
  // Expires with the view, so that a purchase collected after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
