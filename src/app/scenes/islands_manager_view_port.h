#pragma once
// What the application shell asks of the islands view (implemented by the island subsystem when it
// lands; until then nothing provides it and the callers do without).

namespace fernwake::app {

class IIslandsManagerView {
 public:
  virtual ~IIslandsManagerView() = default;
  // True while an island is being loaded and shown.
  virtual bool IsLoading() const = 0;
  // Switches off the pointer event system of the current island view's island input; nothing
  // while no island view is shown.
  virtual void DisableCurrentIslandPointerInput() = 0;
};

}  // namespace fernwake::app
