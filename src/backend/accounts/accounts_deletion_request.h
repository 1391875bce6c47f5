#pragma once
// One run of the deletion steps, in order: it starts the first step not yet completed and, when a
// step succeeds, the next; the first failing step ends the request (later steps are not run, and
// steps already done are not undone). CompletedEvent follows the last success.

#include <cstddef>
#include <memory>
#include <vector>

#include "backend/accounts/account_deletion_processes.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::backend {

class AccountsDeletionRequest {
 public:
  using CompletedEventHandler = host::Delegate<void()>;
  using RequestFailedEventHandler = host::Delegate<void()>;

  explicit AccountsDeletionRequest(std::vector<std::unique_ptr<IAccountDeletionProcess>> accountDeletionProcesses);
  AccountsDeletionRequest(const AccountsDeletionRequest&) = delete;
  AccountsDeletionRequest& operator=(const AccountsDeletionRequest&) = delete;

  void StartProcess();
  // Every step is completed.
  bool IsCompleted() const;
  // The steps that finished with success, from the first on.
  size_t SucceededProcesses() const { return _succeeded; }

  host::Event<> CompletedEvent;
  host::Event<> RequestFailedEvent;

 private:
  void StartNextProcess();
  void OnProcessFinished(bool success);

  const std::vector<std::unique_ptr<IAccountDeletionProcess>> _accountDeletionProcesses;
  std::vector<host::EventSubscription<bool>> _subscriptions;
  size_t _succeeded = 0;
};

}  // namespace fernwake::backend
