#pragma once
// The scene components that start the first scene, the welcome scene and the game scene.
//
// The first scene's bootstrapper keeps the screen awake and asks the loader for the welcome scene,
// which brings the model up on the way. The welcome scene's bootstrapper takes the model from the
// request that brought the scene up (none when loading it failed) and binds the scene to it: the
// autosaver and the performance views (with a model), the popup view, the title screen, the back
// key and the welcome music. The game scene's bootstrapper binds every view of the scene that
// exists to the model's game, in a fixed order, and starts the scene's services. The application's
// pause, resume and quit reach the autosaver and the model (and in the game scene the session
// restarter).

#include <memory>

#include "app/performance/performance_views.h"
#include "root/back_button_handlers.h"
#include "root/model_popup_model.h"
#include "root/scene_requests.h"
#include "root/server_syncer.h"
#include "views/ads/cross_promo_popup_scheduler_view.h"
#include "views/device/rating_requester_view.h"
#include "root/session_restarter.h"
#include "root/splash_screen_trigger_view.h"
#include "root/welcome_views.h"
#include "app/scenes/input_disable_port.h"
#include "app/scenes/scene_loader.h"
#include "app/services/auto_saver.h"
#include "views/app/game_state_view.h"
#include "views/hud/hud_view.h"
#include "views/island/islands_manager_view.h"
#include "views/island/photo_mode.h"
#include "views/tutorials/dialog_manager_view.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "economy/rewards/reward_distributor_view.h"
#include "foundation/time/timing_view.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "persistence/cloud/scene_cloud_save_resolver.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/popup_manager_view.h"
#include "ui/flying/building_currency_animator.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animator.h"
#include "ui/flying/interface_ref.h"

namespace fernwake::root {
using namespace app;

class Model;

class FirstBootstrapper : public host::Behaviour {
 public:
  // The services the welcome request's model steps call.
  void SetServices(std::shared_ptr<const ModelLoadingServices> services) { _services = std::move(services); }

 protected:
  void OnFirstFrame() override;

 private:
  std::shared_ptr<const ModelLoadingServices> _services;
};

inline constexpr const char* NotLoadedBySceneLoaderError = "Scene was not loaded using Scene Loader!";

class WelcomeBootstrapper : public host::Behaviour {
 public:
  static constexpr const char* NotLoadedBySceneLoaderError = root::NotLoadedBySceneLoaderError;

  // Authored; each may be absent.
  host::Ref<AutoSaver> _autoSaver;
  host::Ref<WelcomeSceneLoader> _sceneLoader;
  host::Ref<PerformanceMonitorView> _performanceMonitorView;
  host::Ref<AntiAliasingPerformanceView> _antiAliasingPerformanceView;
  host::Ref<WelcomeView> _welcomeView;
  host::Ref<BackButtonHandlerViewWelcome> _backButtonHandler;
  host::Ref<WelcomeScenePopupManagerView> _popupManagerView;

  // None when the model could not be loaded, or after the quit.
  const std::shared_ptr<root::Model>& Model() const { return _model; }
  // The quitter the back key uses: the model's, or the scene's own without a model.
  GameQuitter* Quitter() const;

 protected:
  void OnFirstFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<root::Model> _model;
  // Without a model the back key still asks to quit.
  std::unique_ptr<GameQuitter> _ownQuitter;
  // Settles the cloud storage's silent outcomes while the welcome scene runs.
  persistence::WelcomeSceneCloudSaveResolver _cloudSaveResolver;
};

class GameBootstrapper : public host::Behaviour {
 public:
  static constexpr const char* BreadcrumbName = "game_bootstrapper";
  // Logged once when the HUD is bound: the HUD rows the game leaves out, with what each waits for.
  static constexpr const char* HUDRowsLeftOutLog =
      "[GameBootstrapper] HUD rows left out: helicopter bar (the helicopter's building), upgrades toggle "
      "(buildings: upgrade views), entrance and social buttons (their popups)";

  // Authored; each may be absent. The views of later subsystems join at their positions.
  host::Ref<foundation::TimingView> _timingView;
  host::Ref<views::PhotoModeView> _photoModeView;
  // Shows the islands manager's current island.
  host::Ref<views::IslandsManagerView> _islandsManagerView;
  host::Ref<views::HUDView> _hudView;
  // _vipSequenceManager: shop and offers.
  host::Ref<views::GameStateView> _gameStateView;
  host::Ref<SplashScreenTriggerView> _splashScreenTriggerView;
  host::Ref<popups::PopupManagerView> _popupManagerView;
  host::Ref<GameSceneLoader> _gameSceneLoader;
  host::Ref<views::RatingRequesterView> _ratingRequesterView;
  host::Ref<GameScenePerformanceMonitorView> _performanceMonitorView;
  host::Ref<views::CrossPromoPopupSchedulerView> _crossPromoPopupSchedulerView;
  host::Ref<ui::CurrencyAnimationSpawner> _currencyAnimationSpawner;
  host::Ref<ui::CurrencyAnimator> _currencyAnimator;
  host::Ref<ui::BuildingCurrencyAnimator> _buildingCurrencyAnimator;
  host::Ref<BackButtonHandlerViewGame> _backButtonHandler;
  // Bound once the game holds the tutorial manager.
  host::Ref<views::TutorialManagerView> _tutorialManagerView;
  host::Ref<views::DialogManagerView> _dialogManagerView;
  host::Ref<ServerSyncer> _serverSyncer;
  host::Ref<AutoSaver> _autoSaver;
  host::Ref<SessionRestarter> _sessionRestarter;
  // The island subsystem's input-disable handler; absent until it lands.
  ui::InterfaceRef<IInputDisableRequestHandler> _inputDisableRequestHandler;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  host::Ref<economy::RewardDistributorView> _rewardDistributorView;
  host::Ref<host::Camera> _uiCamera;

  // True and the model when the last scene request is a game request or a session restart (with a
  // model); else false and no model.
  static bool TryGetModelFromSceneRequest(std::shared_ptr<root::Model>& model);

  // None before the scene started, when it was not loaded with a model, and after the quit.
  const std::shared_ptr<root::Model>& Model() const { return _model; }
  // The record handed to every popup; set once bound.
  const popups::PopupViewModel& PopupViewModel() const { return _popupViewModel; }

 protected:
  void OnFirstFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnDestroy() override;

 private:
  void Bind(Game& game, std::shared_ptr<const ModelLoadingServices> services);

  std::shared_ptr<root::Model> _model;
  std::unique_ptr<ModelPopupModel> _popupModel;
  popups::PopupViewModel _popupViewModel;
  // Acts on the cloud storage's conflict results; a chosen cloud save loads the game scene again
  // through the scene's loader.
  std::unique_ptr<persistence::ISceneLoader> _cloudSceneLoader;
  persistence::GameSceneCloudSaveResolver _cloudSaveResolver;
};

}  // namespace fernwake::root
