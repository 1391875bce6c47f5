/*
 * Keeps one list entry per registration and signals only when the list gains its first entry or
 * loses its last.
 */
#include "app/services/critical_processes.h"

#include <algorithm>

namespace fernwake::app {

void CriticalProcesses::RegisterCriticalProcess(const void* process) {
  const bool wasEmpty = _criticalProcesses.empty();
  _criticalProcesses.push_back(process);
  if (wasEmpty) HasProcessChangedEvent.Raise();
}

void CriticalProcesses::UnregisterCriticalProcess(const void* process) {
  auto it = std::find(_criticalProcesses.begin(), _criticalProcesses.end(), process);
  if (it == _criticalProcesses.end()) return;
  // Erases a single entry: after two registrations, the first unregister raises nothing.
  _criticalProcesses.erase(it);
  if (_criticalProcesses.empty()) HasProcessChangedEvent.Raise();
}

}  // namespace fernwake::app
