/*
 * Carries the model from scene to scene and connects it to the views placed there. Each start
 * after the first reads the request the loader kept last, takes a shared hold on its model, and
 * passes parts of the model to the views. A view missing from the scene is skipped, along with
 * whatever needs it. Pause and quit go to the autosaver before the model, and the quit drops the
 * hold, after which both handlers return at once.
 */
#include "root/bootstrappers.h"

#include "host/core/fast_cast.h"
#include "root/breadcrumb_step.h"
#include "root/model.h"
#include "app/scenes/loader.h"
#include "app/sharing/native_sharing.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/ports/expansion_tiles.h"
#include "host/loop/screen.h"
#include "ui/audio/audio_manager.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/app/language_select_popup.h"

namespace fernwake::root {
using namespace app;

void FirstBootstrapper::OnFirstFrame() {
  // The maker's packages start here, once per process.
  if (_services && _services->initializePackages) _services->initializePackages();
  host::Screen::SetSleepTimeout(host::SleepTimeout::NeverSleep);
  Loader::LoadScene(std::make_shared<WelcomeSceneRequest>(_services));
}

// ---------------------------------------------------------------- welcome scene

GameQuitter* WelcomeBootstrapper::Quitter() const {
  // _ownQuitter is made only when the scene starts without a model. In a scene that had one, the
  // quit empties _model and the result becomes null.
  if (_model) return &_model->GameQuitter();
  return _ownQuitter.get();
}

void WelcomeBootstrapper::OnFirstFrame() {
  // 1
  auto request = std::dynamic_pointer_cast<LoadModelSceneRequest>(Loader::LastSceneRequest());
  // The cast also gives null when there is no request at all. The scene then stays unbound: _model
  // is empty, no music starts, and pause and quit do nothing.
  if (!request) {
    host::EngineLog::Error(NotLoadedBySceneLoaderError);
    return;
  }
  // 2
  _model = request->Model();
  const std::shared_ptr<const ModelLoadingServices> services = request->Services();
  // 3
  if (_model) {
    if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->Initialize(_model->StorageController());
    _cloudSaveResolver.Initialize(*_model);
    // A model can come without a game; the performance views then stay unbound while the rest of
    // the scene is still set up.
    if (Game* game = _model->Game()) {
      if (PerformanceMonitorView* view = _performanceMonitorView.get()) view->Initialize(game->PerformanceMonitor());
      if (AntiAliasingPerformanceView* view = _antiAliasingPerformanceView.get()) {
        view->Initialize(game->AntiAliasingPerformanceListener());
      }
    }
    host::EngineLog::Log("[WelcomeBootstrapper] The welcome scene runs with the game built from the save");
  } else {
    host::EngineLog::Warning("[WelcomeBootstrapper] The welcome scene opens without a model: loading it failed");
  }
  // 4
  WelcomeSceneLoader* loader = _sceneLoader.get();
  WelcomeScenePopupManagerView* popups = _popupManagerView.get();
  // The popup view needs the loader, and the title screen needs both, so if either is missing
  // neither is bound. A null _model is passed on as it is, so both must cope with having none.
  if (loader != nullptr && popups != nullptr) {
    popups->Initialize(_model, *loader, services);
    if (WelcomeView* welcome = _welcomeView.get()) welcome->Initialize(_model, *loader, *popups, services);
  }
  // 5
  if (!_model) _ownQuitter = std::make_unique<GameQuitter>();
  // Quitter() is dereferenced here, so the scene's own quitter has to exist by now when there is
  // no model. With the line above, the result is never null at this point.
  if (BackButtonHandlerViewWelcome* back = _backButtonHandler.get(); back != nullptr && popups != nullptr) {
    back->Initialize(*Quitter(), *popups);
  }
  // 6
  ui::AudioManager::PlayMusic(ui::MusicScene::Welcome);
}

void WelcomeBootstrapper::OnAppPause(bool paused) {
  if (!_model) return;
  if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->ApplicationPaused(paused);
  _model->ApplicationPaused(paused);
}

void WelcomeBootstrapper::OnAppQuit() {
  if (!_model) return;
  if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->ApplicationQuit();
  _model->ApplicationQuit();
  _model.reset();
}

// ---------------------------------------------------------------- game scene

namespace {

// The cloud-save resolver's way back into the game scene: a new request for the same model.
class CloudGameSceneLoader final : public persistence::ISceneLoader {
 public:
  CloudGameSceneLoader(GameSceneLoader& loader, std::shared_ptr<root::Model> model,
                       std::shared_ptr<const ModelLoadingServices> services)
      : _loader(loader), _model(std::move(model)), _services(std::move(services)) {}
  void LoadScene(const persistence::GameSceneRequest&) override {
    // Does nothing once the model is gone. Otherwise the lock holds the model until the new
    // request has taken it over, so it can't vanish in between.
    if (auto model = _model.lock()) _loader.LoadScene(std::make_shared<GameSceneRequest>(std::move(model), _services));
  }

 private:
  GameSceneLoader& _loader;
  // Weak, because the bootstrapper keeps this loader beyond the quit: a shared hold would keep the
  // model alive after _model is reset there.
  std::weak_ptr<root::Model> _model;
  std::shared_ptr<const ModelLoadingServices> _services;
};

// The buildings' object views for every island view of the game scene: it outlives them all, so
// no grid view is left with a factory gone before it.
views::GridObjectViews& GameObjectViews() {
  // Made on the first call and kept until the process ends, so successive game scenes share it,
  // and a Bind with an islands view sets its own game's services on it.
  static views::GridObjectViews objectViews;
  return objectViews;
}

// What the islands view opens with: the island's buildings by base key and cell, then how many
// roads, scenery tiles, expansion chests and signs it holds.
void LogShownIsland(const island::Island* island) {
  if (island == nullptr) {
    host::EngineLog::Log("[GameBootstrapper] No island is open");
    return;
  }
  std::string buildings;
  int scenery = 0;
  int chests = 0;
  int signs = 0;
  // Buildings() lists scenery, chests and signs along with the real buildings, so the first
  // matching type decides and whatever is left counts as a building. Roads aren't counted here but
  // come from RoadCount().
  for (island::IGridObject* tile : island->Buildings()) {
    if (host::FastCast<island::IslandScenery>(tile) != nullptr) {
      ++scenery;
    } else if (host::FastCast<island::IslandExpansionChest>(tile) != nullptr) {
      ++chests;
    } else if (host::FastCast<island::IslandExpansionSign>(tile) != nullptr) {
      ++signs;
    } else {
      if (!buildings.empty()) buildings += ", ";
      buildings += std::string(tile->BaseKey()) + " at " + tile->Area().Index.ToString();
    }
  }
  // An island without roads or chests, but with one building, two scenery tiles and one sign,
  // gives the building and then "0 roads, 2 scenery, 0 expansion chests, 1 expansion signs". With
  // nothing built the list reads "no buildings".
  host::EngineLog::Log("[GameBootstrapper] The islands view opens " + island::Island::GetIslandStorageKey(island->IslandId()) +
                       ": " + (buildings.empty() ? std::string("no buildings") : buildings) + "; " +
                       std::to_string(island->RoadCount()) + " roads, " + std::to_string(scenery) + " scenery, " +
                       std::to_string(chests) + " expansion chests, " + std::to_string(signs) + " expansion signs");
}

}  // namespace

bool GameBootstrapper::TryGetModelFromSceneRequest(std::shared_ptr<root::Model>& model) {
  // Cleared first, so a caller that passes in an old model doesn't keep it when no request
  // matches.
  model.reset();
  const std::shared_ptr<SceneRequest>& request = Loader::LastSceneRequest();
  if (auto* game = dynamic_cast<GameSceneRequest*>(request.get())) {
    model = game->Model();
  } else if (auto* restart = dynamic_cast<SessionRestartSceneRequest*>(request.get())) {
    model = restart->Model();
  }
  // A request of the right type can still carry no model, which counts as a failure too.
  return model != nullptr;
}

void WelcomeBootstrapper::OnDestroy() {
  _cloudSaveResolver.OnDestroy();
  host::Behaviour::OnDestroy();
}

void GameBootstrapper::OnDestroy() {
  // The resolver is declared after _cloudSceneLoader, so when the members are destroyed it goes
  // before the loader it was given.
  _cloudSaveResolver.OnDestroy();
  host::Behaviour::OnDestroy();
}

void GameBootstrapper::OnFirstFrame() {
  // 1
  std::shared_ptr<root::Model> model;
  Game* game = nullptr;
  if (TryGetModelFromSceneRequest(model)) game = model->Game();
  // A model without a game fails like a missing request. _model has not been set at this point, so
  // pause and quit do nothing in this scene.
  if (game == nullptr) {
    host::EngineLog::Error(NotLoadedBySceneLoaderError);
    return;
  }
  // The member is set before Bind, which reads _model for the popup model, the quitter, the
  // autosaver and more. Moving the pointer doesn't move the model, so game still points at the
  // same object.
  _model = std::move(model);
  std::shared_ptr<const ModelLoadingServices> services;
  const std::shared_ptr<SceneRequest>& request = Loader::LastSceneRequest();
  if (auto* gameRequest = dynamic_cast<GameSceneRequest*>(request.get())) services = gameRequest->Services();
  if (auto* restart = dynamic_cast<SessionRestartSceneRequest*>(request.get())) services = restart->Services();
  // 2
  Bind(*game, std::move(services));
  host::EngineLog::Log("[GameBootstrapper] The game scene is bound to the game");
}

// The steps build on each other: the popup model exists before the HUD and the popup view take it,
// and the tutorial view comes after the islands, HUD and popup views it works with. Absent views
// are passed on to others as null pointers, so a new step must not rely on an optional view.
void GameBootstrapper::Bind(Game& game, std::shared_ptr<const ModelLoadingServices> services) {
  IInputDisableRequestHandler* inputDisable = _inputDisableRequestHandler.get();
  // 2.1
  if (foundation::TimingView* view = _timingView.get()) view->Initialize(&game.Timing());
  // 2.2
  if (views::PhotoModeView* view = _photoModeView.get()) {
    view->Initialize(&game.PopupManager(), &game.Properties().PhotoModeProperties(), _islandsManagerView.get());
  }
  // 2.3 (the VIP and gift-shop managers and the event roster join the islands view with their
  //     views)
  views::IslandsManagerView* islandsView = _islandsManagerView.get();
  if (islandsView != nullptr) {
    // The factory gets the game's services before the islands view is initialized with it, so
    // views made from then on can use them.
    GameObjectViews().SetGameServices({.eventRoster = &game.EventRoster(), .breedingManager = &game.BreedingManager()});
    // The cast gives null both when the scene has no input handler and when the handler lacks the
    // island side's interface.
    islandsView->Initialize(game.IslandsManager(), game.Timing(),
                            dynamic_cast<island::InputDisableRequestHandler*>(inputDisable), &game.GameplayModeManager(),
                            game.PopupManager(), _uiCamera.get(), _popupManagerView.get(), game.GameState(),
                            &GameObjectViews(), &game.ZooEntranceStylesManager(), &game.BreedingManager());
    LogShownIsland(game.IslandsManager().CurrentIsland());
  }
  // 2.4
  _popupModel = std::make_unique<ModelPopupModel>(_model, services);
  if (views::HUDView* hud = _hudView.get()) {
    // The record takes the popup model as a raw pointer; the bootstrapper owns it, so it outlives
    // the call. Entries from the scene can be null, while those taken from the game by reference
    // can't.
    views::HUDView::Collaborators collaborators;
    collaborators.gameState = &game.GameState();
    collaborators.balanceRoot = &game.Properties();
    collaborators.popupManager = &game.PopupManager();
    collaborators.popupModel = _popupModel.get();
    collaborators.islandsManager = &game.IslandsManager();
    collaborators.buildingWarehouseManager = &game.BuildingWarehouseManager();
    collaborators.buildingsManager = &game.BuildingsManager();
    collaborators.eventRoster = &game.EventRoster();
    collaborators.eventDirector = &game.EventDirector();
    collaborators.boostsManager = &game.BoostsManager();
    collaborators.craneManager = &game.CraneManager();
    collaborators.helicopterManager = &game.HelicopterManager();
    collaborators.photoModeView = _photoModeView.get();
    collaborators.hudRegionUpdater = _hudRegionUpdater.get();
    collaborators.hudVideoButtonManager = &game.HUDVideoButtonManager();
    collaborators.storyChaptersManager = &game.StoryChaptersManager();
    collaborators.questsManager = &game.QuestsManager();
    collaborators.dialogManager = &game.DialogIntermediary();
    collaborators.tutorialManager = &game.TutorialIntermediary();
    collaborators.tutorials = &game.TutorialManager().Intermediary();
    collaborators.currencyAnimator = _currencyAnimator.get();
    collaborators.buildingCurrencyAnimator = _buildingCurrencyAnimator.get();
    collaborators.specialDealsManager = &game.SpecialDealsManagerPort();
    collaborators.shopManager = &game.ShopManagerPort();
    collaborators.cardPackManager = &game.CardPackManager();
    collaborators.cardsManager = &game.CardsManager();
    hud->Initialize(collaborators);
    host::EngineLog::Log(HUDRowsLeftOutLog);
  }
  // 2.5 the VIP sequence manager: shop and offers
  // 2.6
  if (views::GameStateView* view = _gameStateView.get()) view->Initialize(game.GameState(), std::weak_ptr<const void>(_model));
  // 2.7
  if (SplashScreenTriggerView* view = _splashScreenTriggerView.get()) {
    view->Initialize(game.CriticalProcesses(), game.Properties().SplashScreenTriggerProperties(),
                     game.Properties().FeatureFlagProperties(), inputDisable);
  }
  // 2.8 (the VIP sequence manager, the islands view and the photo-mode view join the record with
  // their subsystems)
  _popupViewModel = popups::PopupViewModel(_uiCamera.get(), _hudRegionUpdater.get(), _rewardDistributorView.get(),
                                           inputDisable, _sessionRestarter.get());
  _popupViewModel.SetPhotoModeView(_photoModeView.get());
  _popupViewModel.SetIslandsManagerView(_islandsManagerView.get());
  if (popups::PopupManagerView* view = _popupManagerView.get()) {
    view->Initialize(game.PopupManager(), *_popupModel, _popupViewModel);
  }
  // 2.9 the device-link confirmation popup: backend and online services
  if (GameSceneLoader* loader = _gameSceneLoader.get()) loader->SetIslandsManagerView(islandsView);
  // 2.10
  if (views::RatingRequesterView* view = _ratingRequesterView.get()) {
    view->Initialize(game.RatingRequester(), game.PopupManager());
  }
  // 2.11
  if (GameScenePerformanceMonitorView* view = _performanceMonitorView.get()) {
    view->Initialize(game.PerformanceMonitor(), islandsView);
  }
  // 2.12
  if (views::CrossPromoPopupSchedulerView* view = _crossPromoPopupSchedulerView.get()) {
    view->Initialize(game.CrossPromoPopupScheduler());
  }
  // 2.13
  if (ui::CurrencyAnimationSpawner* spawner = _currencyAnimationSpawner.get()) {
    // The spawner comes first because both animators are initialized with it.
    spawner->Initialize(game.Timing(), islandsView, _uiCamera.get());
    if (ui::CurrencyAnimator* animator = _currencyAnimator.get()) {
      animator->Initialize(*spawner, game.GameState(), &game.CraneManager(), &game.BuildingWarehouseManager());
    }
    if (ui::BuildingCurrencyAnimator* animator = _buildingCurrencyAnimator.get()) {
      animator->Initialize(*spawner, islandsView);
    }
  }
  // 2.14
  if (_popupManagerView) {
    if (GameSceneLoader* loader = _gameSceneLoader.get()) {
      if (auto* popup = _popupManagerView->GetPopup<views::LanguageSelectPopup>()) popup->Initialize(*loader);
    }
  }
  // 2.15
  if (BackButtonHandlerViewGame* back = _backButtonHandler.get(); back != nullptr && _popupManagerView) {
    back->Initialize(_model->GameQuitter(), *_popupManagerView);
  }
  // 2.16 the tutorial manager view catches up on a tutorial already running (a new game's
  //      introduction); the dialog manager view: tutorials and dialogs
  if (views::TutorialManagerView* view = _tutorialManagerView.get()) {
    view->Initialize(game.TutorialManager(), {.tutorialCharacter = &game.TutorialManagerPopupsPort(),
                                              .uiCamera = _uiCamera.get(),
                                              .popupManagerView = _popupManagerView.get(),
                                              .islandsManagerView = islandsView,
                                              .hudRegionUpdater = _hudRegionUpdater.get(),
                                              .hudView = _hudView.get(),
                                              .inputDisableRequestHandler = inputDisable,
                                              .aboutYouData = &game.AboutYouData(),
                                              .dialogManager = &game.DialogManager()});
  }
  if (views::DialogManagerView* view = _dialogManagerView.get()) {
    view->Initialize(game.DialogManager(), inputDisable, _hudRegionUpdater.get(), _popupManagerView.get());
  }
  // 2.17
  if (ServerSyncer* syncer = _serverSyncer.get()) syncer->Initialize(_model->Zodurod().GameServer(), game);
  // 2.18
  if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->Initialize(_model->StorageController());
  // 2.19
  if (SessionRestarter* restarter = _sessionRestarter.get()) {
    if (GameSceneLoader* loader = _gameSceneLoader.get()) restarter->Initialize(_model, *loader, services);
  }
  // 2.20
  NativeSharingView::Initialize(game.Properties().FeatureFlagProperties(),
                                game.Properties().NativeSharingButtonProperties(),
                                game.Properties().PhotoModeProperties(), game.PopupManager());
  // 2.21 the cloud-save resolver, over the scene's loader of the game scene
  if (GameSceneLoader* loader = _gameSceneLoader.get()) {
    // The resolver needs both the loader and the tutorial view; without either it is never
    // initialized, though OnDestroy still calls it.
    if (views::TutorialManagerView* tutorials = _tutorialManagerView.get()) {
      _cloudSceneLoader = std::make_unique<CloudGameSceneLoader>(*loader, _model, services);
      _cloudSaveResolver.Initialize(*_model, *tutorials, *_cloudSceneLoader);
    }
  }
  // 2.22
  ui::AudioManager::PlayMusic(ui::MusicScene::Game);
}

void GameBootstrapper::OnAppPause(bool paused) {
  if (!_model) return;
  // Opened after the check, so without a model nothing is traced. It closes when the method
  // returns and so covers the autosaver, the model and the session restarter.
  BreadcrumbStep step(paused, BreadcrumbName);
  if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->ApplicationPaused(paused);
  _model->ApplicationPaused(paused);
  if (SessionRestarter* restarter = _sessionRestarter.get()) restarter->ApplicationPause(paused);
}

void GameBootstrapper::OnAppQuit() {
  if (!_model) return;
  BreadcrumbStep step(PluginBreadcrumbKeys::AppQuit(BreadcrumbName));
  if (AutoSaver* autoSaver = _autoSaver.get()) autoSaver->ApplicationQuit();
  _model->ApplicationQuit();
  // If this is the last hold, the model is destroyed here while the step is still open, so a hang
  // in its destructor is traced too.
  _model.reset();
}

}  // namespace fernwake::root
