/*
 * Drives the steps as a chain without waiting on them: each step's finished event comes back to
 * OnProcessFinished, which starts the next one or reports the failure. A step that finishes at
 * once therefore starts its successor inside its own StartProcess call.
 */
#include "backend/accounts/accounts_deletion_request.h"

#include <algorithm>
#include <utility>

namespace fernwake::backend {

AccountsDeletionRequest::AccountsDeletionRequest(
    std::vector<std::unique_ptr<IAccountDeletionProcess>> accountDeletionProcesses)
    : _accountDeletionProcesses(std::move(accountDeletionProcesses)) {
  _subscriptions.reserve(_accountDeletionProcesses.size());
  for (const auto& process : _accountDeletionProcesses) {
    _subscriptions.emplace_back(process->ProcessFinishedEvent(),
                                host::Delegate<void(bool)>(this, &AccountsDeletionRequest::OnProcessFinished));
  }
}

void AccountsDeletionRequest::StartProcess() { StartNextProcess(); }

bool AccountsDeletionRequest::IsCompleted() const {
  return std::all_of(_accountDeletionProcesses.begin(), _accountDeletionProcesses.end(),
                     [](const auto& process) { return process->IsCompleted(); });
}

void AccountsDeletionRequest::StartNextProcess() {
  // The search begins at the front each time and relies on a step being marked completed before it
  // raises its event; otherwise it would find the same step again. An empty list completes at
  // once.
  for (const auto& process : _accountDeletionProcesses) {
    if (!process->IsCompleted()) {
      process->StartProcess();
      return;
    }
  }
  CompletedEvent.Raise();
}

void AccountsDeletionRequest::OnProcessFinished(bool success) {
  if (!success) {
    RequestFailedEvent.Raise();
    return;
  }
  ++_succeeded;
  StartNextProcess();
}

}  // namespace fernwake::backend
