/*
 * Turns a published conflict result into an action for the running scene. A result arrives through
 * the subscribed event or is replayed by Initialize, and the switch in
 * OnConflictResolutionComplete then settles it, loads the cloud save or calls a hook that the game
 * scene overrides with a popup. The popup's choices lead back to the same settling and loading
 * methods. A null _cloudStorage marks a resolver that is switched off, while the _alive token
 * tells popup callbacks whether their resolver still exists.
 */
#include "persistence/cloud/scene_cloud_save_resolver.h"

#include <string>
#include <utility>

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::persistence {

using foundation::Localization;

SceneCloudSaveResolver::~SceneCloudSaveResolver() { OnDestroy(); }

void SceneCloudSaveResolver::Initialize(ICloudSaveModel& model) {
  // Drops the subscription and token of an earlier call, so that initializing twice does not leave
  // the handler on the former cloud storage.
  OnDestroy();
  // Needed before the replay below, which may build popup callbacks that copy this token weakly.
  _alive = std::make_shared<SceneCloudSaveResolver*>(this);
  _model = &model;
  _storageController = &model.GetStorageController();
  _cloudStorage = model.CloudStorage();
  if (_cloudStorage == nullptr) return;
  _cloudStorage->ConflictResolutionCompleteEvent.Subscribe({this, &SceneCloudSaveResolver::OnConflictResolutionComplete});
  // Catches a result published before this scene was listening. With nothing open the value is
  // None, which takes the ConflictResolved branch, so Initialize then saves at once.
  OnConflictResolutionComplete(_cloudStorage->LastResolutionResult());
}

void SceneCloudSaveResolver::OnDestroy() {
  if (_cloudStorage != nullptr) {
    _cloudStorage->ConflictResolutionCompleteEvent.Unsubscribe(
        {this, &SceneCloudSaveResolver::OnConflictResolutionComplete});
  }
  _cloudStorage = nullptr;
  _alive.reset();
}

void SceneCloudSaveResolver::OnConflictResolutionComplete(ConflictSolution result) {
  host::EngineLog::Log("[SceneCloudSaveResolver] OnConflictResolutionComplete: " + ToString(result));
  switch (result) {
    case ConflictSolution::None:
    case ConflictSolution::PickLocal:
      ConflictResolved();
      return;
    case ConflictSolution::PickCloud:
      // No popup is waiting for this outcome, hence the null callback; the success and error paths
      // test it before calling.
      OnConflictResultPickCloud(nullptr);
      return;
    case ConflictSolution::InvalidGameVersion:
      OnConflictResultInvalidGameVersion();
      return;
    // Where the hook does nothing, the result is not settled. An AskPlayer met in the welcome
    // scene therefore stays in LastResolutionResult, and the game scene's Initialize replays it
    // and asks.
    case ConflictSolution::AskPlayer:
    case ConflictSolution::SwitchedUser:
    case ConflictSolution::Unknown:
      OnConflictAskPlayer();
      return;
  }
  host::EngineLog::Error("Conflict solution `" + std::to_string(static_cast<int32_t>(result)) + "` isn't handled");
}

void SceneCloudSaveResolver::ConflictResolved() {
  if (_cloudStorage == nullptr) return;
  _cloudStorage->ConflictResolved();
  _storageController->Save();
}

void SceneCloudSaveResolver::OnConflictResultPickCloud(Callback callback) {
  if (_cloudStorage == nullptr) return;
  _cloudStorage->LoadLastCloudSaveGame([this, callback]() { OnPickCloudSuccess(callback); },
                                       [this, callback](const std::exception&) { OnPickCloudError(callback); });
}

void SceneCloudSaveResolver::OnPickCloudSuccess(Callback callback) {
  // The game is rebuilt on the loaded root before ConflictResolved saves, so that save runs with
  // the new game in place of the old one.
  _model->StartGame();
  ConflictResolved();
  if (callback) callback();
}

void SceneCloudSaveResolver::OnPickCloudError(Callback callback) {
  if (callback) callback();
}

// ---- game scene ----

void GameSceneCloudSaveResolver::Initialize(ICloudSaveModel& model, ITutorialManagerView& tutorialManagerView,
                                            ISceneLoader& sceneLoader) {
  // These pointers are set before the base Initialize because its replay can request a popup
  // immediately; with _popupManager still null that request would only be logged.
  _tutorialManagerView = &tutorialManagerView;
  _sceneLoader = &sceneLoader;
  _popupManager = model.GamePopupManager();
  SceneCloudSaveResolver::Initialize(model);
}

// Wraps a method for a popup to call later. The token is locked at call time, and once OnDestroy
// has reset it the call does nothing.
std::function<void()> GameSceneCloudSaveResolver::Guarded(void (GameSceneCloudSaveResolver::*method)()) {
  std::weak_ptr<SceneCloudSaveResolver*> alive = _alive;
  return [alive, method]() {
    if (auto self = alive.lock()) (static_cast<GameSceneCloudSaveResolver*>(*self)->*method)();
  };
}

template <class P>
bool GameSceneCloudSaveResolver::RequestPopup(P popup, bool blockTutorial) {
  // Checked before the blocker is registered, since without a popup no close callback would come
  // to unregister it.
  if (_popupManager == nullptr) {
    host::EngineLog::Error("[GameSceneCloudSaveResolver] No running game to show the popup; the conflict stays open.");
    return false;
  }
  if (blockTutorial && _tutorialManagerView != nullptr) _tutorialManagerView->RegisterBlocker(this);
  _popupManager->RequestInActiveSequence(std::move(popup));
  return true;
}

void GameSceneCloudSaveResolver::OnConflictAskPlayer() {
  if (_cloudStorage == nullptr) return;
  std::weak_ptr<SceneCloudSaveResolver*> alive = _alive;
  // Builds one popup button's callback from a method; the popup passes in `done`, which the method
  // runs when the choice has been carried out.
  auto choice = [alive](void (GameSceneCloudSaveResolver::*method)(Callback)) {
    return [alive, method](CloudConflictPopup::ConflictResolutionCallback done) {
      if (auto self = alive.lock()) {
        (static_cast<GameSceneCloudSaveResolver*>(*self)->*method)(std::move(done));
        return;
      }
      // The scene's resolver has gone: nothing carries the choice out, but the popup, which waits
      // for this answer and cannot be closed meanwhile, must still close.
      host::EngineLog::Warning("[GameSceneCloudSaveResolver] The choice came after the scene's resolver was gone; it is dropped.");
      if (done) done();
    };
  };
  RequestPopup(CloudConflictPopup{choice(&GameSceneCloudSaveResolver::AskPlayerPickLocal),
                                  choice(&GameSceneCloudSaveResolver::AskPlayerPickCloud), _cloudStorage->UTCSaveTime(),
                                  _cloudStorage->LastCloudGameState(),
                                  Guarded(&GameSceneCloudSaveResolver::OnPopupClosed)},
               true);
}

void GameSceneCloudSaveResolver::OnConflictResultInvalidGameVersion() {
  RequestPopup(MessagePopup{"cloudstorage_conflict_game_version", Localization::Key("conflict_gameversion_title"),
                            Localization::Key("conflict_gameversion_body"), false,
                            Guarded(&GameSceneCloudSaveResolver::OnPopupClosed)},
               true);
}

void GameSceneCloudSaveResolver::AskPlayerPickLocal(Callback callback) {
  ConflictResolved();
  if (callback) callback();
}

// The popup's callback travels with the load and runs only once that has succeeded or failed.
void GameSceneCloudSaveResolver::AskPlayerPickCloud(Callback callback) { OnConflictResultPickCloud(std::move(callback)); }

void GameSceneCloudSaveResolver::OnPickCloudSuccess(Callback callback) {
  SceneCloudSaveResolver::OnPickCloudSuccess(std::move(callback));
  // The old game and its popups are gone.
  _popupManager = _model->GamePopupManager();
  if (_sceneLoader != nullptr) _sceneLoader->LoadScene(GameSceneRequest{_model});
}

void GameSceneCloudSaveResolver::OnPickCloudError(Callback callback) {
  // Releases the waiting conflict popup before the error message is requested. The result is not
  // settled here.
  if (callback) callback();
  // This message registers no blocker, so it needs no close callback.
  RequestPopup(MessagePopup{"cloudstorage_conflict_error", Localization::Key("oops_something_went_wrong"),
                            Localization::Key("TQP_ERROR"), false, nullptr},
               false);
}

void GameSceneCloudSaveResolver::OnPopupClosed() {
  if (_tutorialManagerView != nullptr) _tutorialManagerView->UnregisterBlocker(this);
}

}  // namespace fernwake::persistence
