/*
 * Steps the request's own work by hand and passes each yielded value on to the host, so that an
 * exception ends the work but not the scene switch waiting for HasCompleted.
 */
#include "app/scenes/scene_request.h"

#include <algorithm>
#include <exception>

#include "host/core/log.h"

namespace fernwake::app {

host::Routine SceneRequest::LoadRoutine() { return RunLoad(shared_from_this()); }

host::Routine SceneRequest::RunLoad(std::shared_ptr<SceneRequest> self) {
  host::Routine work = self->LoadDuringSceneSwitch();
  for (;;) {
    // Stays false when MoveNext throws, so failed work leaves the loop just like finished work.
    bool more = false;
    try {
      more = work.MoveNext();
    } catch (const std::exception& e) {
      host::EngineLog::Exception(e.what());
    } catch (...) {
      host::EngineLog::Exception("[SceneRequest] The work of the scene switch failed");
    }
    if (!more) break;
    co_yield work.Current();
  }
  self->_hasCompleted = true;
  self->_progress = 1;
}

void SceneRequest::UpdateProgress(int completedProcesses, int totalProcesses) {
  // A total of 0 would divide by zero; nothing is done of no work.
  if (totalProcesses <= 0) {
    _progress = 0;
    return;
  }
  // 3 of 4 gives 0.75; 5 of 4 is held at 1.
  _progress = std::clamp(static_cast<float>(completedProcesses) / static_cast<float>(totalProcesses), 0.0f, 1.0f);
}

}  // namespace fernwake::app
