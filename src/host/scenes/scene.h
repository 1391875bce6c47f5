#pragma once
// A scene: a named set of root objects that is loaded and unloaded as one. Scene is a small value
// handle; a scene that was unloaded (or never existed) reads invalid but keeps its name.
//
// The host starts with one open scene, "Start", where objects made before any load go. The holder
// of objects kept across scenes is a scene of its own ("KeptAcrossScenes"): valid, but never
// among the open scenes.

#include <memory>
#include <string>
#include <vector>

#include "host/routines/async_op.h"

namespace host {

class GameObject;

enum class LoadSceneMode {
  // Closes every open scene (their objects are destroyed; kept ones stay) and opens the new one
  // as the active scene.
  Single,
  // Opens the new scene beside the others; the active scene stays as it is.
  Additive,
};

class Scene {
 public:
  // An invalid scene.
  Scene() = default;

  // Open (or the kept-across-scenes holder).
  bool IsValid() const;
  // Empty for a handle that never named a scene.
  std::string name() const;
  // The top-level objects, in creation order; none for an invalid scene.
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t rootCount() const { return GetRootGameObjects().size(); }
  int handle() const { return handle_; }

  friend bool operator==(const Scene&, const Scene&) = default;

 private:
  friend class Host;
  friend class SceneManager;
  friend class GameObject;
  explicit Scene(int handle) : handle_(handle) {}
  int handle_ = 0;
};

// How a registered scene loads: the number of frames its progress takes to climb to 0.9.
struct LoadProfile {
  int framesTo90 = 3;
};

// A scene load in progress. Progress climbs to 0.9 and waits there while activation is held back
// (allowSceneActivation false); once allowed, the next frame builds and activates the scene,
// progress reaches 1 and the operation is done.
class SceneLoadOp : public AsyncOp {
 public:
  SceneLoadOp(std::string sceneName, LoadSceneMode mode) : sceneName_(std::move(sceneName)), mode_(mode) {}

  bool allowSceneActivation = true;

  const std::string& sceneName() const { return sceneName_; }
  LoadSceneMode mode() const { return mode_; }
  // The scene that was opened; invalid until the load is done.
  Scene scene() const { return scene_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadSceneMode mode_;
  Scene scene_;
};

}  // namespace host
