/*
 * Each request is recorded, given an operation object and queued with a frame count; a poller on
 * the host counts the frames down and then runs the closure that finishes the operation. The
 * script, the call record and the queue share one static state. The operation is returned before
 * it is done, so callers wait on it.
 */
#include "host/native/app_update_service.h"

#include <functional>

#include "host/loop/host.h"

namespace host {

namespace {

struct Pending {
  int frames;
  std::function<void()> finish;
};

struct UpdateState {
  AppUpdateScript script;
  std::vector<std::string> calls;
  std::vector<Pending> pending;
  // The host's id for Poll; -1 while it was never added.
  int poller = -1;
};

UpdateState& State() {
  static UpdateState state;
  return state;
}

void Poll() {
  // Finishing may queue more work: take the due ones out first.
  std::vector<std::function<void()>> due;
  auto& pending = State().pending;
  for (auto it = pending.begin(); it != pending.end();) {
    // A count of 3 finishes on the third poll, and 0 or less on the next one. Erasing in place
    // keeps the order in which work was queued.
    if (--it->frames <= 0) {
      due.push_back(std::move(it->finish));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& finish : due) finish();
}

void After(int frames, std::function<void()> finish) {
  UpdateState& s = State();
  // The host drops its pollers when it is reset: add ours again when it is gone.
  if (s.poller < 0 || !Host::Get().HasAsyncPoller(s.poller)) s.poller = Host::Get().AddAsyncPoller(Poll);
  s.pending.push_back(Pending{frames, std::move(finish)});
}

}  // namespace

AppUpdateScript& AppUpdateService::Script() { return State().script; }

std::shared_ptr<AppUpdateInfoOp> AppUpdateService::GetAppUpdateInfo() {
  State().calls.push_back("info");
  auto op = std::make_shared<AppUpdateInfoOp>();
  // Copied now, so changing the script later does not alter a request already under way.
  const AppUpdateScript script = State().script;
  After(script.infoFrames, [op, script] {
    if (script.infoErrorCode)
      op->errorCode = *script.infoErrorCode;
    else
      op->info = AppUpdateInfo{script.availability, script.availableVersionCode};
    // Comes last, so the answer is already in place when the operation reads as done.
    op->Complete();
  });
  return op;
}

std::shared_ptr<AppUpdateDownloadOp> AppUpdateService::StartUpdate(const AppUpdateInfo& info, bool) {
  State().calls.push_back("start " + std::to_string(info.availableVersionCode));
  auto op = std::make_shared<AppUpdateDownloadOp>();
  After(State().script.downloadFrames, [op] { op->Complete(); });
  return op;
}

std::shared_ptr<AppUpdateInstallOp> AppUpdateService::CompleteUpdate() {
  State().calls.push_back("complete");
  auto op = std::make_shared<AppUpdateInstallOp>();
  const std::optional<int> error = State().script.installErrorCode;
  After(1, [op, error] {
    if (error) {
      op->errorCode = *error;
      op->Complete();
    } else {
      State().calls.push_back("installed");
    }
  });
  return op;
}

const std::vector<std::string>& AppUpdateService::Calls() { return State().calls; }

void AppUpdateService::ResetForTesting() {
  UpdateState& s = State();
  // The poller goes first, since the fresh state forgets its id. Work still queued is dropped, and
  // its operations stay incomplete.
  if (s.poller >= 0 && Host::Get().HasAsyncPoller(s.poller)) Host::Get().RemoveAsyncPoller(s.poller);
  s = UpdateState();
}

}  // namespace host
