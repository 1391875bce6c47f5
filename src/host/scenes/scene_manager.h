#pragma once
// Scene management over the process-wide host: builders registered by name, asynchronous loads
// and unloads, the open scenes in order, the active scene, and the memory clean-ups that a scene
// switch asks for.
//
// Operations run in the async phase of later frames, in the order they were asked for; a load
// held at 0.9 holds back the operations asked for after it. A load's builder runs with no
// lifecycle callbacks; when it returns, the new scene's objects are activated (creation and enable
// callbacks in hierarchy order), progress reaches 1, sceneLoaded is raised, and the operation is
// done. An unload takes one frame: the scene's objects are destroyed and the scene closes. The
// open scenes are never left empty: unloading the last one is refused.
//
// Registrations, open scenes and pending operations go with Host::ResetForTesting.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/event.h"
#include "host/routines/async_op.h"
#include "host/scenes/scene.h"

namespace host {

namespace detail {
struct SceneState;
struct PendingSceneOp;
}  // namespace detail

// Creates the scene's objects and wires their fields; top-level objects made inside it join the
// scene being built.
using SceneBuilder = std::function<void()>;

// The clean-ups recorded for tests (nothing is cached, so there is nothing to free).
enum class MemoryOp { ReleaseUnusedAssets, CollectMemory };

class SceneManager {
 public:
  SceneManager() = delete;

  // Registers (or replaces) the builder of the scene `name`.
  static void Register(std::string name, SceneBuilder builder, LoadProfile profile = {});
  static bool IsRegistered(std::string_view name);

  // Starts loading a registered scene. An unknown name logs an error and answers nullptr.
  static std::shared_ptr<SceneLoadOp> LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts closing an open scene. An invalid scene, the holder of kept objects and the last open
  // scene are refused with an error and answer nullptr.
  static std::shared_ptr<AsyncOp> UnloadAsync(Scene scene);
  // The first open scene of that name.
  static std::shared_ptr<AsyncOp> UnloadAsync(std::string_view name);

  // The open scenes, in the order they were opened.
  static int sceneCount();
  // An invalid scene when out of range.
  static Scene GetSceneAt(int index);
  // The first open scene of that name, or an invalid scene.
  static Scene GetSceneByName(std::string_view name);
  // Where objects made at the top level go.
  static Scene GetActiveScene();
  // False, with an error, for a scene that is not open.
  static bool SetActiveScene(Scene scene);
  // The holder of objects kept across scenes.
  static Scene KeptAcrossScenesHolder();

  // Done one frame later.
  static std::shared_ptr<AsyncOp> UnloadUnusedAssets();
  static void CollectMemory();
  static const std::vector<MemoryOp>& RecordedMemoryOps();

  // Raised when a load has activated its scene, before the operation reports done.
  static Event<Scene, LoadSceneMode>& sceneLoaded();

 private:
  friend class Host;
  friend class Scene;
  // Called by the host in the async phase of every frame.
  static void Poll();
  static void Finish(detail::PendingSceneOp& op);
  static detail::SceneState& State();
};

}  // namespace host
