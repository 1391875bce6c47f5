#pragma once
// Acts on the cloud storage's conflict results in whichever scene runs. The welcome scene carries
// out only the silent outcomes and leaves questions open; the game scene asks the player, warns of
// a newer game version, loads a chosen cloud save, rebuilds the game and loads the scene again.

#include <functional>
#include <memory>

#include "persistence/cloud/conflict_resolver.h"
#include "persistence/cloud/scene_ports.h"
#include "persistence/cloud/conflict_popups.h"

namespace fernwake::persistence {

class SceneCloudSaveResolver {
 public:
  using Callback = std::function<void()>;

  SceneCloudSaveResolver() = default;
  virtual ~SceneCloudSaveResolver();
  SceneCloudSaveResolver(const SceneCloudSaveResolver&) = delete;
  SceneCloudSaveResolver& operator=(const SceneCloudSaveResolver&) = delete;

  // Keeps the model's storage and cloud storage, listens to its results and handles the open one
  // at once.
  void Initialize(ICloudSaveModel& model);
  // Scene unload: stops listening and forgets the cloud storage, so later settling does nothing.
  void OnDestroy();

  void OnConflictResolutionComplete(ConflictSolution result);
  // Settles the open result and saves at once (which uploads the cloud root).
  void ConflictResolved();
  void OnConflictResultPickLocal() { ConflictResolved(); }
  void OnConflictResultPickCloud(Callback callback);

 protected:
  virtual void OnConflictAskPlayer() {}
  virtual void OnConflictResultInvalidGameVersion() {}
  virtual void OnPickCloudSuccess(Callback callback);
  virtual void OnPickCloudError(Callback callback);

  ICloudSaveModel* _model = nullptr;
  StorageController* _storageController = nullptr;
  HavrelCloudStorage* _cloudStorage = nullptr;
  // Callbacks handed to popups hold this weakly: a popup may outlive the scene's resolver.
  std::shared_ptr<SceneCloudSaveResolver*> _alive = std::make_shared<SceneCloudSaveResolver*>(this);
};

class WelcomeSceneCloudSaveResolver final : public SceneCloudSaveResolver {};

class GameSceneCloudSaveResolver final : public SceneCloudSaveResolver {
 public:
  void Initialize(ICloudSaveModel& model, ITutorialManagerView& tutorialManagerView, ISceneLoader& sceneLoader);

  void AskPlayerPickLocal(Callback callback);
  void AskPlayerPickCloud(Callback callback);
  void OnPopupClosed();

 protected:
  void OnConflictAskPlayer() override;
  void OnConflictResultInvalidGameVersion() override;
  void OnPickCloudSuccess(Callback callback) override;
  void OnPickCloudError(Callback callback) override;

 private:
  // Registers the tutorial blocker and hands the popup to the popup manager; false (logged) when no
  // game runs to show it.
  template <class P>
  bool RequestPopup(P popup, bool blockTutorial);
  std::function<void()> Guarded(void (GameSceneCloudSaveResolver::*method)());

  ICloudConflictPopups* _popupManager = nullptr;
  ITutorialManagerView* _tutorialManagerView = nullptr;
  ISceneLoader* _sceneLoader = nullptr;
};

}  // namespace fernwake::persistence
