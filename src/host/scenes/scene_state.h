#pragma once
// The host's scene bookkeeping, shared by the host and the scene manager; not for other code.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/scenes/scene_manager.h"

namespace host::detail {

inline constexpr int kKeptSceneHandle = 1;
inline constexpr const char* kKeptSceneName = "KeptAcrossScenes";
inline constexpr const char* kStartSceneName = "Start";

struct SceneRegistration {
  SceneBuilder builder;
  LoadProfile profile;
};

struct PendingSceneOp {
  enum class Kind { Load, Unload, ReleaseAssets } kind;
  int64_t requestFrame = 0;
  // Loads.
  std::shared_ptr<SceneLoadOp> load;
  SceneRegistration registration;
  int steps = 0;
  // Unloads and asset releases.
  std::shared_ptr<AsyncOp> op;
  int scene = 0;
};

struct SceneState {
  SceneState();

  std::map<std::string, SceneRegistration, std::less<>> registry;
  std::vector<int> open;  // handles, in opening order
  std::unordered_map<int, std::string> names;
  int active = 0;
  int building = 0;  // the scene whose builder runs now
  int nextHandle = kKeptSceneHandle + 1;
  std::deque<std::shared_ptr<PendingSceneOp>> queue;
  std::vector<MemoryOp> memoryOps;
  Event<Scene, LoadSceneMode> loaded;

  int OpenScene(std::string name);
  bool IsOpen(int handle) const;
  // Where a new top-level object goes.
  int TargetScene() const { return building != 0 ? building : active; }
};

}  // namespace host::detail
