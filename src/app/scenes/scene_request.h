#pragma once
// A request to switch scenes: the scene to reach, the loader scene shown meanwhile, and the work
// run while the old scenes are gone and the target is not loaded yet. Requests are shared: the
// loader keeps the last accepted one for the target scene's bootstrapper to read.

#include <memory>
#include <string>

#include "host/routines/routine.h"

namespace fernwake::app {

class SceneRequest : public std::enable_shared_from_this<SceneRequest> {
 public:
  virtual ~SceneRequest() = default;

  virtual std::string SceneName() const = 0;
  virtual std::string LoaderSceneName() const = 0;
  virtual host::Routine LoadDuringSceneSwitch() = 0;

  // The share of the request's own work done, 0 to 1.
  float Progress() const { return _progress; }
  bool HasCompleted() const { return _hasCompleted; }

  // Runs LoadDuringSceneSwitch to its end, then marks the request complete with full progress.
  // Work that ends by throwing is logged and still completes the request, so the switch goes on.
  // The request must be owned by a shared_ptr: the routine keeps it alive while it runs.
  host::Routine LoadRoutine();

  // Progress = completed / total, clamped to 0..1 (0 when total is not positive).
  void UpdateProgress(int completedProcesses, int totalProcesses);

 protected:
  SceneRequest() = default;

 private:
  static host::Routine RunLoad(std::shared_ptr<SceneRequest> self);

  float _progress = 0;
  bool _hasCompleted = false;
};

}  // namespace fernwake::app
