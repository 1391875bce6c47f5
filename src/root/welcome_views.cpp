/*
 * Drives the title screen and its popups from a model that may be null. The title view and the
 * load-failure notice each keep the shared model and the loading services: the first passes both
 * to the game scene request, the second passes the services to a new welcome request. Pressing
 * play chooses between the two paths. The views read their parts through references that may be
 * empty, so a missing label or button is skipped. Initialize has to run before the clicks, since
 * it supplies the scene loader they use.
 */
#include "root/welcome_views.h"

#include <string>
#include <utility>

#include "root/model.h"
#include "app/telemetry/telemetry.h"
#include "foundation/build/game_constants.h"
#include "foundation/build/social_media_links.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/loop/host.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::root {
using namespace app;

using foundation::Localization;
using foundation::WelcomeSceneSocialButtonType;

// ---------------------------------------------------------------- info bar

void WelcomeSceneInfoBarView::Initialize(Model* model) {
  const User* user = model != nullptr ? &model->Device().User() : nullptr;
  // Without a user or a key the label gets the localization for an empty key, so it is set in both
  // cases and never keeps its authored text.
  const std::optional<std::string> key = User::GetUserKey(user);
  if (ui::VRNText* label = _playerIdLabel.get()) {
    label->SetLocalizedString(foundation::VRNUtilities::UserKeyLocalization(key.value_or("")));
  }
  if (ui::VRNText* label = _versionLabel.get()) {
    label->SetLocalizedString(foundation::VRNUtilities::GameVersionLocalization(false));
  }
}

// ---------------------------------------------------------------- social buttons

void WelcomeSceneSocialButtons::HideAll() {
  for (ui::buttons::VRNButton* button :
       {_youtubeButton.get(), _instagramButton.get(), _facebookButton.get(), _discordButton.get()}) {
    // Buttons are switched off through their game object, and a scene may leave out any of the
    // four.
    if (button != nullptr) button->gameObject().SetActive(false);
  }
}

void WelcomeSceneSocialButtons::Initialize() { HideAll(); }

void WelcomeSceneSocialButtons::Initialize(const WelcomeSceneSocialButtonsProperties& properties) {
  // Hiding first makes the list decide alone what shows, so buttons from an earlier call do not
  // linger.
  HideAll();
  const auto& types = properties.Buttons();
  for (size_t i = 0; i < types.size(); ++i) {
    ui::buttons::VRNButton* button = ButtonOf(types[i]);
    if (button == nullptr) continue;
    button->gameObject().SetActive(true);
    // The index in the list becomes the sibling index: for Discord, YouTube, Discord gets 0 and
    // YouTube 1. A skipped entry still uses up its index, and a button listed twice ends at its
    // later place.
    button->gameObject().transform().SetSiblingIndex(static_cast<int>(i));
  }
}

ui::buttons::VRNButton* WelcomeSceneSocialButtons::ButtonOf(WelcomeSceneSocialButtonType type) const {
  ui::buttons::VRNButton* button = nullptr;
  switch (type) {
    case WelcomeSceneSocialButtonType::YouTube:
      button = _youtubeButton.get();
      break;
    case WelcomeSceneSocialButtonType::Instagram:
      button = _instagramButton.get();
      break;
    case WelcomeSceneSocialButtonType::Facebook:
      button = _facebookButton.get();
      break;
    case WelcomeSceneSocialButtonType::Discord:
      button = _discordButton.get();
      break;
  }
  if (button != nullptr) return button;
  host::EngineLog::Error(std::string("[") + Prefix + "] Could not find button of type '" +
                         foundation::EnumExtensions::EnumName(type) + "'");
  return _youtubeButton.get();
}

void WelcomeSceneSocialButtons::OnYouTubeClicked() { foundation::SocialMediaLinks::OpenYouTube(); }
void WelcomeSceneSocialButtons::OnInstagramClicked() { foundation::SocialMediaLinks::OpenInstagram(); }
void WelcomeSceneSocialButtons::OnFacebookClicked() { foundation::SocialMediaLinks::OpenFacebook(); }
void WelcomeSceneSocialButtons::OnDiscordClicked() { foundation::SocialMediaLinks::OpenDiscord(); }

// ---------------------------------------------------------------- support button

void SupportButtonView::Initialize(Model* model) { _user = model != nullptr ? &model->Device().User() : nullptr; }

void SupportButtonView::OnClicked() {
  const std::string& address = foundation::VRNGameConstants::Settings().SupportEmailAddress;
  if (address.empty()) {
    foundation::VRNGameConstants::OpenAddress(address, "the support mailbox");
    return;
  }
  // A player without a key is written as "Unknown", the same text that is passed as the friend
  // code.
  const std::string playerId = User::GetUserKey(_user).value_or(FriendCode);
  host::Application::OpenURL(foundation::VRNGameConstants::GetSupportEmailString(playerId, FriendCode));
}

// ---------------------------------------------------------------- load-failure notice

void ModelCrashedPopupWelcome::Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                                          popups::ModalBackground& modalBackground, host::Camera* uiCamera,
                                          std::shared_ptr<const ModelLoadingServices> services) {
  // The notice shares ownership of the model, which keeps the user that the support button points
  // to alive as long as the notice holds it.
  _model = std::move(model);
  _sceneLoader = &sceneLoader;
  _services = std::move(services);
  if (ui::VRNText* body = _bodyText.get()) {
    body->SetLocalizedString(
        Localization::Format(Localization::Key(BodyKey), {foundation::VRNUtilities::GameTitleLocalization()}));
  }
  // Uses the member because the parameter has been moved from and is null by now.
  if (SupportButtonView* support = _supportButtonView.get()) support->Initialize(_model.get());
  WelcomePopup::Initialize(modalBackground, uiCamera);
}

void ModelCrashedPopupWelcome::OnRestartClicked() {
  // The request receives the services but not the model held here, so the new welcome scene does
  // not start from the failed one.
  if (SceneLoader* loader = _sceneLoader.get()) loader->LoadScene(std::make_shared<WelcomeSceneRequest>(_services));
}

// Creates the popup's objects and wires their clicks, but leaves it without scene loader,
// background and body text. Initialize must follow before it is opened.
ModelCrashedPopupWelcome& ModelCrashedPopupWelcome::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("ModelCrashedPopupWelcome", {900, 1100});
  auto& popup = frame.root.Add<ModelCrashedPopupWelcome>();
  popups::AttachFrame(popup, frame);
  popups::parts::Label("Title", frame.panel, {800, 120}, {0, 450}, "game_loading_failed_notice_title");
  // Has no text key, unlike the title, because the body contains the game's title and is formatted
  // in Initialize.
  popup._bodyText = &popups::parts::Label("Body", frame.panel, {800, 400}, {0, 120});
  auto& support = popups::parts::Button("SupportButton", frame.panel, {360, 140}, {-200, -420}, "contact_support");
  auto& supportView = support.gameObject().Add<SupportButtonView>();
  // The handler is bound to the view component added to the button's own object, so both belong to
  // the same object.
  support.onClick.Subscribe({&supportView, &SupportButtonView::OnClicked});
  popup._supportButtonView = &supportView;
  auto& restart = popups::parts::Button("RestartButton", frame.panel, {360, 140}, {200, -420}, "restart");
  restart.onClick.Subscribe({&popup, &ModelCrashedPopupWelcome::OnRestartClicked});
  return popup;
}

// ---------------------------------------------------------------- popup view

void WelcomeScenePopupManagerView::Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                                              std::shared_ptr<const ModelLoadingServices> services) {
  popups::ModalBackground* background = _modalBackground.get();
  // Both popups need the background by reference, so without one neither is initialized.
  if (background == nullptr) {
    host::EngineLog::Error("[WelcomeScenePopupManagerView] No modal background: the scene's popups stay closed");
    return;
  }
  background->Initialize();
  if (ModelCrashedPopupWelcome* crashed = _modelCrashedPopup.get()) {
    // Model and services can be moved because the quit popup below needs neither.
    crashed->Initialize(std::move(model), sceneLoader, *background, _uiCamera.get(), std::move(services));
  }
  if (views::QuitGamePopupWelcome* quit = _quitGamePopup.get()) quit->Initialize(*background, _uiCamera.get());
}

void WelcomeScenePopupManagerView::ShowModelCrashedPopup() {
  ModelCrashedPopupWelcome* popup = _modelCrashedPopup.get();
  // The open check also keeps the screen from being pushed a second time for the same popup.
  if (popup == nullptr || popup->IsOpen()) return;
  popup->Open();
  popup->PushScreenView();
}

void WelcomeScenePopupManagerView::ShowQuitGamePopup(GameQuitter& gameQuitter) {
  views::QuitGamePopupWelcome* popup = _quitGamePopup.get();
  if (popup == nullptr || popup->IsOpen()) return;
  popup->Open(gameQuitter);
  popup->PushScreenView();
}

views::WelcomePopup* WelcomeScenePopupManagerView::TopPopup() const {
  // Checked first, so the notice wins when both popups are open.
  if (ModelCrashedPopupWelcome* crashed = _modelCrashedPopup.get(); crashed != nullptr && crashed->IsOpen()) {
    return crashed;
  }
  if (views::QuitGamePopupWelcome* quit = _quitGamePopup.get(); quit != nullptr && quit->IsOpen()) return quit;
  return nullptr;
}

// ---------------------------------------------------------------- title screen

void WelcomeView::Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                             WelcomeScenePopupManagerView& popupManagerView,
                             std::shared_ptr<const ModelLoadingServices> services) {
  _model = std::move(model);
  _sceneLoader = &sceneLoader;
  _popupManagerView = &popupManagerView;
  _services = std::move(services);
  // The flag keeps a repeated Initialize from pushing the screen twice, and lets OnDestroy pop
  // only what was pushed.
  if (!_screenPushed) {
    ScreenView::PushScreenView(ScreenName);
    _screenPushed = true;
  }
  if (WelcomeSceneInfoBarView* infoBar = _infoBarView.get()) infoBar->Initialize(_model.get());
  if (WelcomeSceneSocialButtons* social = _socialButtons.get()) {
    // Both a missing model and a model without a game lead to the version that hides the social
    // buttons.
    if (Game* game = _model ? _model->Game() : nullptr) {
      social->Initialize(game->Properties().WelcomeSceneSocialButtonsProperties());
    } else {
      social->Initialize();
    }
  }
  StartRoutine(IntroRoutine());
}

void WelcomeView::OnDestroy() {
  if (_screenPushed) ScreenView::PopScreenView(ScreenName);
  _screenPushed = false;
}

// Runs across frames: hides the HUD, waits for the intro to end or be skipped, then shows the
// controls and starts the play tweeners. Started at clock time 12.0, it waits until 17.5 unless
// the skip flag is set earlier.
host::Routine WelcomeView::IntroRoutine() {
  if (host::GameObject* hud = _hudRoot.get()) hud->SetActive(false);
  const double end = host::Host::Get().clocks().time + AnimationDuration;
  while (host::Host::Get().clocks().time < end && !_skipAnimation) co_yield host::NextFrame{};
  // The reference is read again and no raw pointer is kept across the suspended frames.
  if (host::GameObject* hud = _hudRoot.get()) hud->SetActive(true);
  _controlsShown = true;
  for (const host::Ref<ui::tweening::Tweener>& tweener : _playTweeners) {
    if (tweener) tweener->Play();
  }
  co_yield host::Seconds{CrossSellingHUDDelay};
}

void WelcomeView::OnSkipAnimationClicked() {
  // The intro routine sees the flag at its next check and shows the controls, while the trigger
  // moves the animators on. Both are needed for picture and controls to stay together. The flag is
  // not cleared again.
  _skipAnimation = true;
  for (const host::Ref<host::Animator>& animator : _introAnimators) {
    if (animator) animator->SetTrigger(SkipTrigger);
  }
}

void WelcomeView::OnPlayClick() {
  if (_hasClickedPlay) return;
  // Set before anything else so that a second press does nothing while the game scene loads. Only
  // the path without a model clears it, which lets the player open the notice again after closing
  // it.
  _hasClickedPlay = true;
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  if (_model) {
    if (SceneLoader* loader = _sceneLoader.get()) loader->LoadScene(std::make_shared<GameSceneRequest>(_model, _services));
    return;
  }
  if (WelcomeScenePopupManagerView* popups = _popupManagerView.get()) popups->ShowModelCrashedPopup();
  _hasClickedPlay = false;
}

void WelcomeView::OnTermsOfServiceClicked() {
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  foundation::VRNGameConstants::OpenAddress(foundation::VRNGameConstants::Settings().TermsOfServiceUrl,
                                            "the terms of use");
}

void WelcomeView::OnPrivacyPolicyClicked() {
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  foundation::VRNGameConstants::OpenAddress(foundation::VRNGameConstants::Settings().PrivacyPolicyUrl,
                                            "the privacy policy");
}

// ---------------------------------------------------------------- camera

void SetDepthTextureMode::OnFirstFrame() {
  // Assigns the mode, so a different mode set on the camera before the first frame is replaced and
  // not combined.
  if (host::Camera* camera = _camera.get()) camera->depthTextureMode = host::DepthTextureMode::Depth;
}

}  // namespace fernwake::root
