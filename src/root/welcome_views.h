#pragma once
// The welcome scene's views: the title screen with its intro, play button, player id, version,
// social, terms and privacy buttons; the scene's own popups (the quit confirmation and the notice
// that the game could not be loaded, with its restart and support buttons), which it opens without
// a popup queue; and the main camera's depth texture.
//
// Pressing play enters the game scene with the loaded model, once per scene. Without a model (it
// could not be loaded) play opens the load-failure notice instead, each time it is pressed while
// the notice is closed; its restart starts a new welcome request, which loads the model again.

#include <memory>
#include <optional>
#include <vector>

#include "root/scene_requests.h"
#include "app/records/balance_groups.h"
#include "app/scenes/scene_loader.h"
#include "app/services/game_quitter.h"
#include "foundation/text/enum_types.h"
#include "host/anim/animator.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "host/routines/routine.h"
#include "popups/modal_background.h"
#include "views/app/quit_game_popups.h"
#include "views/app/welcome_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::app {
class User;
}  // namespace fernwake::app

namespace fernwake::root {
using namespace app;

class Model;

class WelcomeSceneInfoBarView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _playerIdLabel;
  host::Ref<ui::VRNText> _versionLabel;

  // The player id of the model's user ("unknown" without one or without a key) and the version.
  void Initialize(Model* model);
};

class WelcomeSceneSocialButtons : public host::Behaviour {
 public:
  static constexpr const char* Prefix = "WelcomeSceneSocialButtons";

  // Authored.
  host::Ref<ui::buttons::VRNButton> _youtubeButton;
  host::Ref<ui::buttons::VRNButton> _instagramButton;
  host::Ref<ui::buttons::VRNButton> _facebookButton;
  host::Ref<ui::buttons::VRNButton> _discordButton;

  // Hides every button.
  void Initialize();
  // Shows the listed buttons only, in the list's order among their siblings.
  void Initialize(const WelcomeSceneSocialButtonsProperties& properties);

  void OnYouTubeClicked();
  void OnInstagramClicked();
  void OnFacebookClicked();
  void OnDiscordClicked();

 private:
  // A type without a button is logged and the YouTube button stands in.
  ui::buttons::VRNButton* ButtonOf(foundation::WelcomeSceneSocialButtonType type) const;
  void HideAll();
};

class SupportButtonView : public host::Behaviour {
 public:
  static constexpr const char* FriendCode = "Unknown";

  // Keeps the model's user (none without a model); the model must outlive the view.
  void Initialize(Model* model);
  // Opens the support mail with the player's id; without a support address in this build, nothing.
  void OnClicked();

 private:
  User* _user = nullptr;
};

// The notice that the game could not be loaded.
class ModelCrashedPopupWelcome final : public views::WelcomePopup {
 public:
  static constexpr const char* ScreenName = "model_crash_notice";
  static constexpr const char* BodyKey = "game_loading_failed_notice_body";

  // Authored.
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<SupportButtonView> _supportButtonView;

  std::string AnalyticsScreenName() const override { return ScreenName; }
  // The services are those the restart's loading steps call.
  void Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader, popups::ModalBackground& modalBackground,
                  host::Camera* uiCamera, std::shared_ptr<const ModelLoadingServices> services = nullptr);
  // Loads a new welcome request, which starts the model again.
  void OnRestartClicked();

  static ModelCrashedPopupWelcome& Build();

 private:
  std::shared_ptr<Model> _model;
  host::Ref<SceneLoader> _sceneLoader;
  std::shared_ptr<const ModelLoadingServices> _services;
};

class WelcomeScenePopupManagerView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<popups::ModalBackground> _modalBackground;
  host::Ref<host::Camera> _uiCamera;
  host::Ref<ModelCrashedPopupWelcome> _modelCrashedPopup;
  host::Ref<views::QuitGamePopupWelcome> _quitGamePopup;

  void Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                  std::shared_ptr<const ModelLoadingServices> services = nullptr);
  // Each opens its popup when it is not open, and reports its screen.
  void ShowModelCrashedPopup();
  void ShowQuitGamePopup(GameQuitter& gameQuitter);
  // The load-failure notice when open, else the quit popup when open, else none.
  views::WelcomePopup* TopPopup() const;
};

class WelcomeView : public host::Behaviour {
 public:
  static constexpr float AnimationDuration = 5.5f;
  static constexpr float CrossSellingHUDDelay = 1.0f;
  static constexpr const char* SkipTrigger = "Skip";
  static constexpr const char* ScreenName = "welcome_scene";

  // Authored.
  host::Ref<WelcomeSceneInfoBarView> _infoBarView;
  host::Ref<WelcomeSceneSocialButtons> _socialButtons;
  host::Ref<host::GameObject> _hudRoot;
  std::vector<host::Ref<ui::tweening::Tweener>> _playTweeners;
  std::vector<host::Ref<host::Animator>> _introAnimators;
  host::Ref<ui::buttons::VRNButton> _playButton;
  host::Ref<ui::VRNText> _playButtonText;

  // The model may be absent (loading it failed). The services go on with the game request.
  void Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader, WelcomeScenePopupManagerView& popupManagerView,
                  std::shared_ptr<const ModelLoadingServices> services = nullptr);
  bool HasGameCrashed() const { return _model == nullptr; }
  // The intro has ended and the controls show.
  bool IsShowingControls() const { return _controlsShown; }

  void OnPlayClick();
  void OnTermsOfServiceClicked();
  void OnPrivacyPolicyClicked();
  void OnSkipAnimationClicked();

 protected:
  void OnDestroy() override;

 private:
  host::Routine IntroRoutine();

  std::shared_ptr<Model> _model;
  host::Ref<SceneLoader> _sceneLoader;
  host::Ref<WelcomeScenePopupManagerView> _popupManagerView;
  std::shared_ptr<const ModelLoadingServices> _services;
  bool _hasClickedPlay = false;
  bool _skipAnimation = false;
  bool _controlsShown = false;
  bool _screenPushed = false;
};

// Makes the scene's camera render a depth texture when the scene starts.
class SetDepthTextureMode : public host::Behaviour {
 public:
  host::Ref<host::Camera> _camera;

 protected:
  void OnFirstFrame() override;
};

}  // namespace fernwake::root
