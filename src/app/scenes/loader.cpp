/*
 * Runs a scene switch in two halves that share one static state. LoadScene records the request and
 * the open scenes, then opens the loader scene; the Loader component in that scene picks the
 * request up in Start and drives the rest as a routine. The isLoading flag spans both halves, so
 * it must be cleared on each path that ends a switch, or later requests would be refused.
 */
#include "app/scenes/loader.h"

#include <string>

#include "host/core/log.h"
#include "host/scenes/scene_manager.h"

namespace fernwake::app {

namespace {

// Static rather than part of the component, since the component goes away with its loader scene
// while the target scene still reads the request.
struct LoaderState {
  std::vector<host::Scene> oldScenes;
  std::shared_ptr<SceneRequest> lastSceneRequest;
  bool isLoading = false;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

// Maps scene loading onto the bar's last 60 %: 0 gives 0.4, 0.5 gives 0.7 and 1 gives 1.
float SceneShare(float p) { return p * (1.0f - Loader::SceneLoadingWeight) + Loader::SceneLoadingWeight; }

}  // namespace

void Loader::LoadScene(std::shared_ptr<SceneRequest> request) {
  LoaderState& s = State();
  if (s.isLoading) {
    const std::string requested = request ? request->SceneName() : "(data.SceneName is null)";
    const std::string loading = s.lastSceneRequest ? s.lastSceneRequest->SceneName() : "(_data.SceneName is null)";
    host::EngineLog::Error("Requested scene '" + requested + "' while '" + loading + "' is being loaded.");
    return;
  }
  if (!request) {
    // Nothing names the scenes to open: accepting it would leave the loader stuck mid-switch.
    host::EngineLog::Error("[Loader] Requested scene '(data.SceneName is null)': no request to load");
    return;
  }
  s.isLoading = true;
  s.oldScenes.clear();
  // Recorded before the loader scene is opened, so that the loader scene is not among those the
  // switch closes.
  for (int i = 0; i < host::SceneManager::sceneCount(); ++i) s.oldScenes.push_back(host::SceneManager::GetSceneAt(i));
  s.lastSceneRequest = request;
  if (!host::SceneManager::LoadAsync(request->LoaderSceneName(), host::LoadSceneMode::Additive)) {
    // The loader scene is unknown (logged by the scene manager): no loader will run this switch.
    s.isLoading = false;
  }
}

const std::shared_ptr<SceneRequest>& Loader::LastSceneRequest() { return State().lastSceneRequest; }
bool Loader::IsLoading() { return State().isLoading; }
const std::vector<host::Scene>& Loader::OldScenes() { return State().oldScenes; }
void Loader::Clear() { State() = LoaderState(); }
void Loader::ResetForTesting() { Clear(); }

void Loader::Start() {
  if (!LastSceneRequest()) {
    host::EngineLog::Error("[Loader] The loader scene started without a scene request");
    return;
  }
  StartRoutine(DoLoadingRoutine(LastSceneRequest()));
}

host::Routine Loader::DoLoadingRoutine(std::shared_ptr<SceneRequest> request) {
  SetProgress(0);
  OnStartIntro();
  co_yield DoIntroAnimation();

  // A copy, because the loop suspends between unloads and the shared list can be cleared
  // meanwhile. Scenes close in reverse order, the last one first.
  const std::vector<host::Scene> oldScenes = State().oldScenes;
  for (auto it = oldScenes.rbegin(); it != oldScenes.rend(); ++it) {
    if (!it->IsValid()) {
      host::EngineLog::Error("Tried to unload scene '" + it->name() + "', but it is invalid!");
      continue;
    }
    co_yield host::SceneManager::UnloadAsync(*it);
  }
  co_yield host::SceneManager::UnloadUnusedAssets();

  // Started beside this routine instead of being yielded, so the loop can move the bar each frame:
  // work half done shows as 0.2.
  StartRoutine(request->LoadRoutine());
  while (!request->HasCompleted()) {
    SetProgress(request->Progress() * SceneLoadingWeight);
    co_yield host::NextFrame{};
  }

  const std::string sceneName = request->SceneName();
  std::shared_ptr<host::SceneLoadOp> load =
      host::SceneManager::LoadAsync(sceneName, host::LoadSceneMode::Additive);
  if (!load) {
    // An unknown target (logged by the scene manager): stay on the loader scene, but free the
    // loader so that a later request can still switch.
    State().isLoading = false;
    // The next accepted request finds this loader scene among the open scenes and closes it as an
    // old one.
    co_return;
  }
  // Activation is held back until loading reaches 0.9, then allowed; the second loop waits for it
  // to finish.
  load->allowSceneActivation = false;
  while (load->Progress() < 0.9f) {
    SetProgress(SceneShare(load->Progress()));
    co_yield host::NextFrame{};
  }
  load->allowSceneActivation = true;
  while (!load->IsDone()) {
    SetProgress(SceneShare(load->Progress()));
    co_yield host::NextFrame{};
  }

  SetProgress(1);
  host::SceneManager::SetActiveScene(host::SceneManager::GetSceneByName(sceneName));
  OnStartOutro();
  co_yield DoOutroAnimation();

  // Not awaited: this component lives in the scene being closed, so the flag is cleared in the
  // same step.
  host::SceneManager::UnloadAsync(request->LoaderSceneName());
  host::SceneManager::UnloadUnusedAssets();
  host::SceneManager::CollectMemory();
  State().isLoading = false;
}

}  // namespace fernwake::app
