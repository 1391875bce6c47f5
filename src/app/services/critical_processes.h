#pragma once
// The registry of work that must not be interrupted (an ad showing, a purchase, a save): while any
// is registered, the session restart, the splash trigger, the update prompt and the ad budgets
// hold back. One object counts as often as it is registered.

#include <vector>

#include "host/core/event.h"

namespace fernwake::app {

class CriticalProcesses {
 public:
  // Raised when the registry turns from empty to not empty (on register) or back (on unregister).
  void RegisterCriticalProcess(const void* process);
  // Removes one registration of the process; an object not registered changes nothing.
  void UnregisterCriticalProcess(const void* process);
  bool HasCriticalProcess() const { return !_criticalProcesses.empty(); }

  host::Event<> HasProcessChangedEvent;

 private:
  std::vector<const void*> _criticalProcesses;
};

}  // namespace fernwake::app
