/*
 * Keeps the open scenes and one queue of requested operations in the host's SceneState. Load,
 * unload and asset release requests only append an entry stamped with the current frame and hand
 * back the operation to wait on. Poll then advances the loads and passes due entries, front first,
 * to Finish, which does the real opening, closing and building. Scene handles are plain integers
 * looked up in that same state, so validity and name are worked out at each call.
 */
#include "host/scenes/scene_manager.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/scenes/scene_state.h"

namespace host {

namespace detail {

// The holder has the fixed handle 1 and gets a name but no place in open, which keeps it out of
// sceneCount and GetSceneAt. The start scene then takes handle 2.
SceneState::SceneState() {
  names[kKeptSceneHandle] = kKeptSceneName;
  active = OpenScene(kStartSceneName);
}

// Handles count up and are not reused, so a handle to a closed scene cannot come to mean a newer
// one, even of the same name.
int SceneState::OpenScene(std::string name) {
  const int handle = nextHandle++;
  names[handle] = std::move(name);
  open.push_back(handle);
  return handle;
}

bool SceneState::IsOpen(int handle) const { return std::find(open.begin(), open.end(), handle) != open.end(); }

}  // namespace detail

detail::SceneState& SceneManager::State() { return *Host::Get().scenes_; }

// ---- Scene -----------------------------------------------------------------------------------

bool Scene::IsValid() const {
  // The holder is not listed in open, so it needs its own test; 0 is the handle of a default
  // Scene.
  if (handle_ == detail::kKeptSceneHandle) return true;
  return handle_ != 0 && SceneManager::State().IsOpen(handle_);
}

std::string Scene::name() const {
  const auto& names = SceneManager::State().names;
  auto it = names.find(handle_);
  return it == names.end() ? std::string() : it->second;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  if (!IsValid()) return {};
  return Host::Get().RootObjects(*this);
}

// ---- SceneManager ----------------------------------------------------------------------------

void SceneManager::Register(std::string name, SceneBuilder builder, LoadProfile profile) {
  // With 0 the load reaches 0.9 on its first poll and, if first in line and allowed, finishes in
  // that same poll.
  if (profile.framesTo90 < 0) profile.framesTo90 = 0;
  SceneManager::State().registry.insert_or_assign(std::move(name),
                                                  detail::SceneRegistration{std::move(builder), profile});
}

bool SceneManager::IsRegistered(std::string_view name) { return SceneManager::State().registry.contains(name); }

std::shared_ptr<SceneLoadOp> SceneManager::LoadAsync(std::string_view name, LoadSceneMode mode) {
  detail::SceneState& state = SceneManager::State();
  auto it = state.registry.find(name);
  if (it == state.registry.end()) {
    EngineLog::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
    return nullptr;
  }
  auto pending = std::make_shared<detail::PendingSceneOp>();
  pending->kind = detail::PendingSceneOp::Kind::Load;
  pending->requestFrame = Host::Get().clocks().frameCount;
  pending->load = std::make_shared<SceneLoadOp>(std::string(name), mode);
  // A copy: registering the name again later does not change a load already queued.
  pending->registration = it->second;
  state.queue.push_back(pending);
  return pending->load;
}

std::shared_ptr<AsyncOp> SceneManager::UnloadAsync(Scene scene) {
  detail::SceneState& state = SceneManager::State();
  if (scene.handle_ == detail::kKeptSceneHandle) {
    EngineLog::Error("The holder of objects kept across scenes cannot be unloaded.");
    return nullptr;
  }
  if (!state.IsOpen(scene.handle_)) {
    EngineLog::Error("Unloading the scene '" + scene.name() + "' failed: it is not open.");
    return nullptr;
  }
  // Scenes already on their way out do not count as staying open.
  size_t staying = state.open.size();
  // Example: with two scenes open and one unload queued, staying drops from 2 to 1, so unloading
  // the other scene is refused.
  for (const auto& p : state.queue) {
    if (p->kind != detail::PendingSceneOp::Kind::Unload) continue;
    if (p->scene == scene.handle_) {
      EngineLog::Error("The scene '" + scene.name() + "' is already being unloaded.");
      return nullptr;
    }
    // A scene that has closed since its unload was queued is no longer in open and must not be
    // subtracted twice.
    if (state.IsOpen(p->scene)) --staying;
  }
  if (staying <= 1) {
    EngineLog::Error("Unloading the last open scene '" + scene.name() + "' is not supported.");
    return nullptr;
  }
  auto pending = std::make_shared<detail::PendingSceneOp>();
  pending->kind = detail::PendingSceneOp::Kind::Unload;
  pending->requestFrame = Host::Get().clocks().frameCount;
  pending->op = std::make_shared<AsyncOp>();
  pending->scene = scene.handle_;
  state.queue.push_back(pending);
  return pending->op;
}

// When several open scenes share the name, only the earliest opened is meant. A second call before
// that unload finishes finds the same scene and is refused.
std::shared_ptr<AsyncOp> SceneManager::UnloadAsync(std::string_view name) {
  const Scene scene = GetSceneByName(name);
  if (!scene.IsValid()) {
    EngineLog::Error("Unloading the scene '" + std::string(name) + "' failed: no open scene has that name.");
    return nullptr;
  }
  return UnloadAsync(scene);
}

int SceneManager::sceneCount() { return static_cast<int>(SceneManager::State().open.size()); }

Scene SceneManager::GetSceneAt(int index) {
  const auto& open = SceneManager::State().open;
  if (index < 0 || static_cast<size_t>(index) >= open.size()) return Scene();
  return Scene(open[static_cast<size_t>(index)]);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  const detail::SceneState& state = SceneManager::State();
  for (int handle : state.open) {
    if (state.names.at(handle) == name) return Scene(handle);
  }
  return Scene();
}

Scene SceneManager::GetActiveScene() { return Scene(SceneManager::State().active); }

bool SceneManager::SetActiveScene(Scene scene) {
  detail::SceneState& state = SceneManager::State();
  // This refuses the holder too, as it is valid but not in open.
  if (!state.IsOpen(scene.handle_)) {
    EngineLog::Error("The scene '" + scene.name() + "' cannot be made active: it is not open.");
    return false;
  }
  state.active = scene.handle_;
  return true;
}

Scene SceneManager::KeptAcrossScenesHolder() { return Scene(detail::kKeptSceneHandle); }

std::shared_ptr<AsyncOp> SceneManager::UnloadUnusedAssets() {
  detail::SceneState& state = SceneManager::State();
  // The request is recorded at once; only the operation's completion waits for its turn in the
  // queue.
  state.memoryOps.push_back(MemoryOp::ReleaseUnusedAssets);
  auto pending = std::make_shared<detail::PendingSceneOp>();
  pending->kind = detail::PendingSceneOp::Kind::ReleaseAssets;
  pending->requestFrame = Host::Get().clocks().frameCount;
  pending->op = std::make_shared<AsyncOp>();
  state.queue.push_back(pending);
  return pending->op;
}

void SceneManager::CollectMemory() { SceneManager::State().memoryOps.push_back(MemoryOp::CollectMemory); }

const std::vector<MemoryOp>& SceneManager::RecordedMemoryOps() { return SceneManager::State().memoryOps; }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return SceneManager::State().loaded; }

void SceneManager::Poll() {
  Host& host = Host::Get();
  const int64_t frame = host.clocks().frameCount;
  // Every load asked for before this frame moves on, whether or not it is first in line.
  // A copy of even an empty queue allocates: a steady frame, with nothing queued, makes none.
  if (!SceneManager::State().queue.empty()) {
    const auto snapshot = SceneManager::State().queue;
    for (const auto& p : snapshot) {
      // An entry stamped with this frame waits for a later one, so no operation finishes in the
      // frame that asked for it.
      if (p->kind != detail::PendingSceneOp::Kind::Load || p->requestFrame >= frame) continue;
      // With framesTo90 of 3 and a request in frame 10, frames 11, 12 and 13 give 0.3, 0.6 and
      // 0.9, and frame 14 brings steps to 4, which lets the load finish. Steps go on counting
      // while activation is held back, so the first poll after it is allowed can finish the load.
      // With 0 the first branch is taken, so nothing is divided by zero.
      const int n = p->registration.profile.framesTo90;
      ++p->steps;
      // The last step sets 0.9 itself: 0.9f * 3 / 3 rounds to just below it, and callers wait for
      // progress to reach 0.9 while activation is held back.
      p->load->SetProgress(p->steps >= n ? 0.9f : 0.9f * static_cast<float>(p->steps) / static_cast<float>(n));
    }
  }
  // Then the operations finish in the order they were asked for.
  for (;;) {
    detail::SceneState& state = SceneManager::State();
    if (state.queue.empty()) return;
    std::shared_ptr<detail::PendingSceneOp> p = state.queue.front();
    // Entries are queued in frame order, so everything behind this one is too new as well. This
    // also ends the loop for operations that a builder or handler asks for during this poll.
    if (p->requestFrame >= frame) return;
    // Returns instead of looking further: a load that is not ready holds back all entries behind
    // it.
    if (p->kind == detail::PendingSceneOp::Kind::Load &&
        (p->steps <= p->registration.profile.framesTo90 || !p->load->allowSceneActivation)) {
      return;
    }
    // Removed before it is finished, so an operation that throws is not run again next frame. The
    // local pointer keeps the entry alive meanwhile.
    state.queue.pop_front();
    try {
      Finish(*p);
    } catch (...) {
      EngineLog::CaughtException();
    }
  }
}

void SceneManager::Finish(detail::PendingSceneOp& p) {
  Host& host = Host::Get();
  switch (p.kind) {
    case detail::PendingSceneOp::Kind::Unload:
      // A single-mode load ahead in the queue may have closed the scene already; the unload still
      // completes, so its waiters go on.
      if (State().IsOpen(p.scene)) host.CloseScene(p.scene);
      p.op->Complete();
      return;
    case detail::PendingSceneOp::Kind::ReleaseAssets:
      p.op->Complete();
      return;
    case detail::PendingSceneOp::Kind::Load:
      break;
  }
  SceneLoadOp& load = *p.load;
  if (load.mode() == LoadSceneMode::Single) {
    // A copy, because open changes while its scenes are being closed.
    const std::vector<int> closing = State().open;
    for (int handle : closing) host.CloseScene(handle);
  }
  const int handle = State().OpenScene(load.sceneName());
  // An additive load becomes active only when active is 0, which stands for no active scene.
  if (load.mode() == LoadSceneMode::Single || State().active == 0) State().active = handle;
  load.scene_ = Scene(handle);

  const size_t mark = host.BeginBuild();
  // While building is set, TargetScene prefers it to the active scene, so an additive scene's
  // builder fills its own scene. The old value is put back afterwards, not 0, so an enclosing
  // build keeps its target.
  const int outer = State().building;
  State().building = handle;
  try {
    // A builder that throws does not fail the load: the error is logged, the scene stays open with
    // what was made so far, and the steps below still run.
    if (p.registration.builder) p.registration.builder();
  } catch (...) {
    EngineLog::CaughtException("Building the scene '" + load.sceneName() + "' failed: ");
  }
  State().building = outer;
  // Comes after building is restored, so top-level objects made by activation callbacks no longer
  // go to the new scene just because it was being built.
  host.EndBuild(mark, false);

  load.SetProgress(1.0f);
  // A failing handler must not leave the load unfinished: whoever waits on it would wait forever.
  try {
    State().loaded.Raise(load.scene_, load.mode());
  } catch (...) {
    EngineLog::CaughtException();
  }
  load.Complete();
}

}  // namespace host
