/*
 * Runs two modes in which a popup takes over the island screen: taking and sharing a picture, and
 * trying out an entrance style before buying it. PhotoModeView turns the first on and off by
 * requesting its popup, and treats that popup's close as the end of the mode; PhotoModePopup gets
 * the preview and the share routine from it and steps through its states. PreviewModePopup shows
 * the style while it is open and puts the active one back on closing unless it was bought. Both
 * popups disable input on opening and must release that same request on closing or destruction.
 */
#include "views/island/photo_mode.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/render/sprite.h"
#include "island/ports/building_models.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/audio/audio_manager.h"
#include "ui/tweening/tracks.h"
#include "views/island/island_popup_views.h"

namespace fernwake::views {

using foundation::Localization;

// ---- PhotoModeView ----

void PhotoModeView::Initialize(app::PopupManager* popupManager, const app::PhotoModeProperties* photoModeProperties,
                               ui::IIslandsManagerView* islandsManagerView) {
  // May give null, in which case IsEnabled stays false and the screenshot methods return empty
  // results.
  _nativeSharing = app::NativeSharing::CreateNativeSharing();
  _popupManager = popupManager;
  // Held weakly, so it does not keep the manager alive, and it expires with the manager while the
  // raw pointer beside it would not change.
  _managerLifetime = popupManager != nullptr ? popupManager->Lifetime() : std::weak_ptr<const void>();
  _photoModeProperties = photoModeProperties;
  _islandsManagerView = islandsManagerView;
  // Drops the subscription of an earlier call, also when the new manager is null.
  _popupClosed.Reset();
  if (popupManager != nullptr) {
    _popupClosed = decltype(_popupClosed)::WhileAlive(popupManager->Lifetime(), popupManager->PopupClosedEvent,
                                                      {this, &PhotoModeView::OnPopupClosed});
  }
}

bool PhotoModeView::IsEnabled() const {
  return _nativeSharing != nullptr && _photoModeProperties != nullptr && _photoModeProperties->IsEnabled();
}

const std::string& PhotoModeView::DownloadURL() const {
  // The method returns a reference, so the fallback needs storage that outlives the call; a
  // temporary would dangle.
  static const std::string none;
  return _photoModeProperties != nullptr ? _photoModeProperties->DownloadURL() : none;
}

void PhotoModeView::ToggleScreenshotTool() {
  // Stopping does not ask IsEnabled, so a running mode can be ended even after the feature was
  // switched off.
  if (_isActive) {
    Stop();
  } else if (IsEnabled()) {
    Start();
  }
}

// Without a manager nothing changes and no event is raised. The request is kept as a member so
// that Stop can withdraw exactly this one.
void PhotoModeView::Start() {
  app::PopupManager* manager = Manager();
  if (manager == nullptr) return;
  _isActive = true;
  _popupRequest = std::make_shared<island::PhotoModePopupRequest>();
  manager->RequestSinglePopup(_popupRequest);
  IsActiveChangedEvent.Raise(true);
}

void PhotoModeView::Stop() {
  // Off first: removing the request reports its close, which stops nothing a second time.
  _isActive = false;
  // Taken out of the member before the manager is called, so a close reported from inside the
  // removal finds no active mode and no request. The local keeps the request alive until the
  // method ends.
  std::shared_ptr<island::PhotoModePopupRequest> request = std::move(_popupRequest);
  _popupRequest.reset();
  // When Stop was reached from a close, the manager may have dropped the request already, so it is
  // removed only if still requested.
  if (app::PopupManager* manager = Manager(); manager != nullptr && request && manager->IsPopupRequested(request)) {
    manager->RemovePopupRequest(request, false);
  }
  IsActiveChangedEvent.Raise(false);
}

void PhotoModeView::OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool) {
  // The manager reports the close of other popups here too; the cast picks out photo mode
  // requests, and the active flag keeps Stop from running twice.
  if (_isActive && std::dynamic_pointer_cast<island::PhotoModePopupRequest>(request)) Stop();
}

std::shared_ptr<host::Texture> PhotoModeView::CreateScreenshotPreview() {
  if (!_nativeSharing) return nullptr;
  // The picture is made from the camera of the island shown now. No view or no camera gives null,
  // and the popup then carries on without a preview.
  BaseIslandView* view = CurrentBaseIslandView(_islandsManagerView.get());
  const host::Camera* camera = view != nullptr ? view->IslandCamera() : nullptr;
  if (camera == nullptr) {
    host::EngineLog::Warning("[PhotoModeView] No island camera to take a picture with");
    return nullptr;
  }
  return _nativeSharing->CreateRenderTextureFromCamera(*camera);
}

// Not a coroutine itself: the share text is read when this is called, and the caller runs the
// routine that comes back.
host::Routine PhotoModeView::CreateAndShareScreenshotRoutine() {
  // A finished, empty routine lets the caller wait on the result without a null test. The lambda
  // captures nothing, so it may vanish before its routine runs.
  if (!_nativeSharing) return [] () -> host::Routine { co_return; }();
  const std::string text = _photoModeProperties != nullptr ? _photoModeProperties->ShareText() : std::string();
  return _nativeSharing->CreateAndShareScreenshotFromScreenRoutine(ShareTitle, text);
}

void PhotoModeView::OnDestroy() {
  // Unsubscribed before the request is removed, so that removal does not call OnPopupClosed on a
  // view being destroyed. No change event is raised on this path.
  _popupClosed.Reset();
  if (_popupRequest) {
    if (app::PopupManager* manager = Manager()) manager->RemovePopupRequest(_popupRequest, true);
  }
  _popupRequest.reset();
  _popupManager = nullptr;
}

// ---- PhotoModePopup ----

void PhotoModePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _photoModeView = dynamic_cast<PhotoModeView*>(popupViewModel.PhotoModeView());
  // The raw pointer serves the calls and this reference tells whether the view still exists; the
  // routines test the reference before they use the pointer.
  if (_photoModeView != nullptr) _photoModeViewRef = host::LifetimePtr<ui::IPhotoModeView>(*_photoModeView);
  _inputDisableRequestHandler = popupViewModel.InputDisableRequestHandler();
  _gameState = model.GameState();
  if (_downloadLinkText) {
    // The address is shown as literal text and not looked up as a key; without a view the label is
    // empty.
    _downloadLinkText->SetLocalizedString(Localization::Literal(_photoModeView != nullptr ? _photoModeView->DownloadURL() : ""));
  }
  if (_photoModeToggle && _photoModeView != nullptr) _photoModeToggle->Initialize(*_photoModeView);
  // Buttons are optional, so a popup built without one of them skips its handler.
  auto bind = [this](ui::buttons::VRNButton* button, void (PhotoModePopup::*handler)()) {
    if (button != nullptr) button->onClick.Subscribe({this, handler});
  };
  bind(_takeButton.get(), &PhotoModePopup::OnTakeScreenshotClicked);
  bind(_discardButton.get(), &PhotoModePopup::OnDiscardScreenshotClicked);
  bind(_shareButton.get(), &PhotoModePopup::OnShareClicked);
}

// Starts each opening from the same point: flash reset, input off, first state. OnPopupClosed and
// OnDestroy release the same request object.
void PhotoModePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  if (_flashTweener) _flashTweener->StopAndReset(false);
  if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestDisableInput(_inputDisableRequest);
  ShowState(PopupState::TakeScreenshot);
}

// TakeScreenshot shows the take root alone. ShareScreenshot and GenerateScreenshot both show the
// share root, and the latter also hides the objects that must not be in the picture.
void PhotoModePopup::ShowState(PopupState state) {
  _state = state;
  if (_takeScreenshotRoot) _takeScreenshotRoot->SetActive(state == PopupState::TakeScreenshot);
  if (_shareScreenshotRoot) _shareScreenshotRoot->SetActive(state != PopupState::TakeScreenshot);
  // The shared capture shows the preview and the island's numbers alone.
  const bool sharing = state == PopupState::GenerateScreenshot;
  // Written in every state, not just while sharing, so leaving GenerateScreenshot brings the
  // hidden objects and safe areas back without a separate undo step.
  for (const host::Ref<host::GameObject>& object : _disableBeforeSharing) {
    if (object) object->SetActive(!sharing);
  }
  for (const host::Ref<ui::safearea::SafeAreaHandler>& fitter : _disableSafeAreas) {
    if (fitter) fitter->SetEnabled(!sharing);
  }
  // The numbers are read again on each entry to a share state, so GenerateScreenshot refreshes
  // them just before the capture.
  if (state == PopupState::TakeScreenshot || _gameState == nullptr) return;
  if (_islandNameText) _islandNameText->SetLocalizedString(Localization::Key("my_island"));
  if (_levelText) _levelText->SetLocalizedString(Localization::Integer(_gameState->Level()));
  if (_citizensText) _citizensText->SetLocalizedString(Localization::Integer(_gameState->GlobalPopulation().Value()));
  if (_employeesText) _employeesText->SetLocalizedString(Localization::Integer(_gameState->GlobalEmployees().Value()));
  if (_happinessText) _happinessText->SetLocalizedString(Localization::Percentage(_gameState->GetHappinessPercentage(), 0));
}

void PhotoModePopup::DiscardPreview() {
  // The image lets go of its sprite first, so it no longer shows the texture whose reference is
  // dropped next. Calling this with no preview does nothing.
  if (_screenshotImage) _screenshotImage->SetSprite(nullptr);
  _renderTexture.reset();
}

void PhotoModePopup::OnTakeScreenshotClicked() {
  if (!IsOpen() || IsClosing() || _busy) return;
  // Set before the routine starts, so a second click is refused until the routine or a close
  // clears it.
  _busy = true;
  StartRoutine(TakeScreenshotRoutine(host::Ref<PhotoModePopup>(*this)));
}

// Takes a host::Ref instead of using this: the parameter is copied into the coroutine's frame, so
// after each wait the routine can tell whether the popup was destroyed.
host::Routine PhotoModePopup::TakeScreenshotRoutine(host::Ref<PhotoModePopup> self) {
  // At most one preview: the old one goes before the new one is drawn.
  self->DiscardPreview();
  if (self->_photoModeViewRef) self->_renderTexture = self->_photoModeView->CreateScreenshotPreview();
  if (self->_renderTexture && self->_screenshotImage) {
    // This reference into the member is used before the first wait, so nothing can reset the
    // texture in between.
    const std::shared_ptr<host::Texture>& texture = self->_renderTexture;
    // The rectangle covers the whole texture and the pivot is its middle: a texture of 1080 by
    // 1920 gives {0, 0, 1080, 1920} with {0.5, 0.5}.
    self->_screenshotImage->SetSprite(host::Sprite::Create(
        texture, host::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f}));
  }
  ui::AudioManager::PlayClip(ui::Clip::CapturePhoto, false, 1.0f, 0.0f);
  if (ui::tweening::Tweener* flash = self->_flashTweener.get()) {
    // Waits frame by frame until the flash is fully white. The popup and the tweener are tested on
    // every pass, because either may be destroyed between frames.
    flash->PlayFromStart();
    while (self && self->_flashTweener && self->_flashTweener->IsPlaying()) co_yield host::NextFrame{};
    if (!self) co_return;
    // The fade back is not waited for: the share state below appears while the screen is still
    // white, so the flash covers the switch.
    if (self->_flashTweener) self->_flashTweener->PlayReverse();
  }
  if (!self) co_return;
  // Reached without any wait when there is no flash, and also when no picture could be made; the
  // share state then shows an empty preview.
  self->_busy = false;
  self->ShowState(PopupState::ShareScreenshot);
}

void PhotoModePopup::OnDiscardScreenshotClicked() {
  // A routine in progress is still working with the preview, so discarding has to wait for it.
  if (_busy) return;
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  DiscardPreview();
  ShowState(PopupState::TakeScreenshot);
}

void PhotoModePopup::OnShareClicked() {
  if (!IsOpen() || IsClosing() || _busy) return;
  _busy = true;
  StartRoutine(ShareRoutine(host::Ref<PhotoModePopup>(*this)));
}

host::Routine PhotoModePopup::ShareRoutine(host::Ref<PhotoModePopup> self) {
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  // Comes before the share routine, so that the buttons and the toggle are hidden by the time the
  // screen is captured.
  self->ShowState(PopupState::GenerateScreenshot);
  // Hands over to the share routine and resumes once it ends. If the view is gone, this step is
  // skipped and the popup returns to its normal share state.
  if (self->_photoModeViewRef) co_yield self->_photoModeView->CreateAndShareScreenshotRoutine();
  if (!self) co_return;
  self->_busy = false;
  // Whatever came of the share: the sharing logs its own failures.
  self->ShowState(PopupState::ShareScreenshot);
}

void PhotoModePopup::OnPopupClosed() {
  DiscardPreview();
  // A close can come while a routine is waiting; a flag left set would refuse all clicks the next
  // time the popup opens.
  _busy = false;
  if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestEnableInput(_inputDisableRequest);
  Popup::OnPopupClosed();
}

void PhotoModePopup::OnDestroy() {
  DiscardPreview();
  // Covers destruction without a prior close, which would otherwise leave the input off. After a
  // normal close it releases the same request again.
  if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestEnableInput(_inputDisableRequest);
  Popup::OnDestroy();
}

PhotoModePopup& PhotoModePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("PhotoModePopup", {1080, 1920});
  auto& popup = frame.root.Add<PhotoModePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  // The panel stands in for the screen; it lets the island show through until a picture is taken.
  if (auto* background = panel.Get<host::Image>()) background->SetColor(host::Color{0, 0, 0, 0});
  namespace parts = popups::parts;
  host::GameObject& flash = parts::Element("Flash", panel, {1080, 1920});
  auto& flashImage = flash.Add<host::Image>();
  // White with zero alpha, so the flash is invisible at rest. Its track raises alpha alone, from 0
  // to 1 in 0.15 seconds, and PlayReverse takes it back.
  flashImage.SetColor(host::Color{1, 1, 1, 0});
  auto& flashTrack = flash.Add<ui::tweening::ImageColorTweenerTrack>(ui::tweening::ImageColorTweenerTrack::Settings{
      .component = &flashImage, .from = host::Color{1, 1, 1, 0}, .to = host::Color{1, 1, 1, 1}, .timing = {.duration = 0.15f}});
  popup._flashTweener = &flash.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&flashTrack}});

  popup._takeScreenshotRoot = &parts::Element("Take", panel, {1080, 300}, {0, -800});
  popup._takeButton = &parts::Button("TakeButton", *popup._takeScreenshotRoot, {300, 160}, {0, 0}, "take_photo");
  popup._shareScreenshotRoot = &parts::Element("Share", panel, {1080, 1920});
  // The preview is the 1080 by 1920 panel scaled by 0.8: 864 by 1536, with the proportions kept.
  popup._screenshotImage = &parts::Element("Preview", *popup._shareScreenshotRoot, {864, 1536}, {0, 60}).Add<host::Image>();
  host::GameObject& numbers = parts::Element("IslandPanel", *popup._shareScreenshotRoot, {864, 220}, {0, -620});
  popup._islandNameText = &parts::Label("IslandName", numbers, {400, 60}, {-200, 70});
  popup._levelText = &parts::Label("Level", numbers, {200, 60}, {300, 70});
  popup._citizensText = &parts::Label("Citizens", numbers, {260, 60}, {-280, -30});
  popup._employeesText = &parts::Label("Employees", numbers, {260, 60}, {0, -30});
  popup._happinessText = &parts::Label("Happiness", numbers, {260, 60}, {280, -30});
  // Sits under the share root and not in the hidden list, so the download address is part of the
  // shared picture.
  popup._downloadLinkText = &parts::Label("DownloadLink", *popup._shareScreenshotRoot, {864, 50}, {0, -760});
  host::GameObject& shareButtons = parts::Element("ShareButtons", *popup._shareScreenshotRoot, {1080, 160}, {0, -880});
  popup._discardButton = &parts::Button("DiscardButton", shareButtons, {300, 140}, {-200, 0}, "discard");
  popup._shareButton = &parts::Button("ShareButton", shareButtons, {300, 140}, {200, 0}, "share");
  // Hiding the parent element takes both buttons out of the capture with one entry.
  popup._disableBeforeSharing.emplace_back(&shareButtons);
  // Made under the panel, not under either root, so the toggle stays visible while taking and
  // while reviewing, and is hidden just for the capture.
  auto& toggle = host::Instantiate(PhotoModeToggle::Template(), &panel);
  popup._photoModeToggle = &toggle;
  popup._disableBeforeSharing.emplace_back(&toggle.gameObject());
  return popup;
}

// ---- PreviewModePopup ----

const app::InputDisableRequest& PreviewModePopup::InputDisableRequest() {
  // One object for the whole program, so the release on closing names the same request as the
  // disabling on opening. It covers the island's input alone.
  static const app::InputDisableRequest request(app::InputDisableRequestSource::PreviewModePopup,
                                                app::InputHandlerFlags::Island);
  return request;
}

void PreviewModePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager();
  _zooEntranceStylesManager = model.ZooEntranceStylesManager();
  _inputDisableRequestHandler = popupViewModel.InputDisableRequestHandler();
  _islandsManagerView = popupViewModel.IslandsManagerView();
  _purchaseHandler = model.PurchaseHandler();
  // The button was given a reference to the watcher, so it lets go before the watcher is
  // destroyed. This also makes a repeated Initialize start afresh.
  if (_iapButton) _iapButton->Deinitialize();
  _iapWatcher.reset();
  // The filter reads the current style each time it is asked, so one watcher serves every opening
  // of the popup. It captures this, and OnDestroy therefore drops the watcher.
  if (ui::IAPStoreWatchers* store = model.IAPStore()) {
    // The product of the style being previewed; none matches while no style is set.
    _iapWatcher = store->CreateIAPWatcher([this](const app::FERNStoreProduct& product) {
      const island::IZooEntranceStyle* style = ZooEntranceStyle();
      return style != nullptr && product.GameProductName == style->StoreProductName();
    });
  }
  if (_iapButton && _iapWatcher) {
    _iapButton->Initialize(*_iapWatcher, [this](const ui::StoreProductPtr& product) { OnIAPButtonClicked(product); });
  }
}

void PreviewModePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<island::PreviewModePopupRequest>();
  island::IZooEntranceStyle* style = request ? request->ZooEntranceStyle() : nullptr;
  // A tracked pointer, because the style may be destroyed while the popup is open; later uses then
  // find null. A request without a style clears the one from the last opening.
  _zooEntranceStyle = style != nullptr ? host::LifetimePtr<island::IZooEntranceStyle>(*style)
                                       : host::LifetimePtr<island::IZooEntranceStyle>();
  // Shows the style without buying it; OnPopupClosed or OnDestroy must undo this for a style that
  // is still not purchased.
  if (style != nullptr && _zooEntranceStylesManager != nullptr) _zooEntranceStylesManager->PreviewZooEntranceStyle(style->Style());
  if (request) MoveCamera(request->Destination());
  if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestDisableInput(InputDisableRequest());
  if (_headerText && style != nullptr) {
    _headerText->SetLocalizedString(Localization::Format(
        Localization::Key("buy_x_style"), {foundation::EnumExtensions::ToLocalizedString(style->Style())}));
  }
  // Enabled last, since the watcher's filter compares products with the style stored above.
  if (_iapWatcher) _iapWatcher->Enable();
}

// The scroll goes through the island model and the zoom through its view. Both get the same
// duration, so they run together, and either is skipped when its side is missing.
void PreviewModePopup::MoveCamera(foundation::GridPoint destination) {
  if (island::Island* island = _islandsManager != nullptr ? _islandsManager->CurrentIsland() : nullptr) {
    island->CameraOperator().ScrollTo(destination, CameraAnimationDuration);
  }
  if (IslandCameraOperatorView* operatorView = CurrentCameraOperatorView(_islandsManagerView)) {
    operatorView->ZoomTo(operatorView->Zoom(), PreviewZoom, CameraAnimationDuration);
  }
}

void PreviewModePopup::OnIAPButtonClicked(const ui::StoreProductPtr& product) {
  if (_purchaseHandler == nullptr || !product) return;
  // The purchase may finish long after this call. The weak token tells whether the popup still
  // exists, the copied style pointer survives the reset in OnPopupClosed, and the kept request
  // identifies the opening that started the purchase.
  std::weak_ptr<const void> alive = _lifetime.Get();
  host::LifetimePtr<island::IZooEntranceStyle> bought = _zooEntranceStyle;
  const std::shared_ptr<app::PopupRequest> shown = Request();
  _purchaseHandler->InitiatePurchase(
      product,
      [this, alive, bought, shown] {
        // Bought: the style is applied even when the popup closed meanwhile; only an open popup
        // showing that purchase closes.
        island::IZooEntranceStyle* style = bought.get();
        // The token is tested before the manager member, because reading any member of a destroyed
        // popup would be invalid.
        if (style != nullptr && !alive.expired() && _zooEntranceStylesManager != nullptr) {
          _zooEntranceStylesManager->ApplyZooEntranceStyle(*style);
        }
        // If the popup was closed and opened again for another style meanwhile, its request
        // differs from the stored one and it stays open.
        if (!alive.expired() && IsOpen() && !IsClosing() && Request() == shown) ClosePopup(!CanPlayCloseAnimation());
      },
      nullptr);
}

void PreviewModePopup::OnPopupClosed() {
  if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestEnableInput(InputDisableRequest());
  if (_iapWatcher) _iapWatcher->Disable();
  // Read before the reset below. An unpurchased style is taken off the entrance and the player is
  // led back to the entrance popup; if a purchase completes after that, its callback applies the
  // style again.
  island::IZooEntranceStyle* style = ZooEntranceStyle();
  if (style != nullptr && !style->IsPurchased()) {
    if (_zooEntranceStylesManager != nullptr) _zooEntranceStylesManager->ReturnToActiveStyle();
    RequestEntrancePopup();
  }
  _zooEntranceStyle.reset();
  Popup::OnPopupClosed();
}

void PreviewModePopup::RequestEntrancePopup() {
  app::PopupManager* popupManager = PopupManager();
  island::Island* island = _islandsManager != nullptr ? _islandsManager->CurrentIsland() : nullptr;
  if (popupManager == nullptr || island == nullptr) return;
  // The search takes the grid object that passes the type test and returns it as a plain grid
  // object, so the cast is repeated below. If none is found, the cast of null gives null and no
  // popup is requested.
  island::IGridObject* found = island->Grid().FindGridObject(
      [](const island::IGridObject& o) { return dynamic_cast<const island::IZooEntranceBuilding*>(&o) != nullptr; });
  if (auto* entrance = dynamic_cast<island::IZooEntranceBuilding*>(found)) {
    popupManager->RequestSinglePopup(std::make_shared<island::ZooEntrancePopupRequest>(*entrance));
  }
}

void PreviewModePopup::OnDestroy() {
  // Destroyed while open (the scene goes): the entrance must not keep a style that was not bought,
  // and the island's input must not stay off.
  if (IsOpen()) {
    island::IZooEntranceStyle* style = ZooEntranceStyle();
    // Same return to the active style as on closing, but without requesting the entrance popup,
    // since the scene may be going away.
    if (style != nullptr && !style->IsPurchased() && _zooEntranceStylesManager != nullptr) {
      _zooEntranceStylesManager->ReturnToActiveStyle();
    }
    if (_inputDisableRequestHandler != nullptr) _inputDisableRequestHandler->RequestEnableInput(InputDisableRequest());
  }
  _zooEntranceStyle.reset();
  // Button before watcher, as in Initialize, because the button still refers to the watcher.
  if (_iapButton) _iapButton->Deinitialize();
  _iapWatcher.reset();
  Popup::OnDestroy();
}

PreviewModePopup& PreviewModePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("PreviewModePopup", {1000, 300});
  auto& popup = frame.root.Add<PreviewModePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  // Moves the small panel away from the middle, so the previewed entrance stays in view.
  host::RectTransform::Ensure(panel).SetAnchoredPosition({0, -760});
  namespace parts = popups::parts;
  popup._headerText = &parts::Label("Header", panel, {900, 70}, {0, 90});
  // Built without a text key because its label is used for the price: the button's first text is
  // handed to the IAPButton, or null if it has none.
  auto& buy = parts::Button("BuyButton", panel, {320, 130}, {150, -50}, "");
  auto& iap = buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{
      .button = &buy, .priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get()});
  // The click goes to the IAPButton, which Initialize connects to OnIAPButtonClicked when a store
  // watcher exists.
  buy.onClick.Subscribe({&iap, &ui::buttons::IAPButton::OnClicked});
  popup._iapButton = &iap;
  auto& back = parts::Button("CloseButton", panel, {320, 130}, {-250, -50}, "cancel");
  // Cast to the base so that the object matches the class of the handler, which is a member of
  // Popup.
  back.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

}  // namespace fernwake::views
