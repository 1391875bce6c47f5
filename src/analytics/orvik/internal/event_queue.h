#pragma once
// The pending events of the package, kept first in, first out, saved with the package file, and
// uploaded in batches: one raw POST per batch whose body is a serialised TQAnalyticsContainer.
// Events leave the queue only after the upload that carried them succeeded; while uploads fail the
// queue keeps at most QueueCap events, dropping the oldest.
//
// Events may be logged from any thread: one lock guards the pending events. Every send decision,
// the routines and their handles stay on the main thread (a log from another thread posts its
// decision there through the package runner).

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "analytics/orvik/internal/stored_event.h"
#include "analytics/orvik/orvik_value.h"
#include "analytics/orvik/queue_settings.h"
#include "foundation/routines/package_routine_runner.h"
#include "host/routines/routine.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

class UserProperties;

class EventQueue {
 public:
  static constexpr const char* PendingEventsKey = "PendingEvents";
  static constexpr float InitialBackOffSeconds = 2.0f;
  static constexpr float MaxBackOffSeconds = 300.0f;

  // Restores the pending events, then makes the first send decision. The runner, the properties and
  // the settings must outlive the queue (or the runner be released first).
  EventQueue(persistence::SaveObject storage, foundation::Routines::RoutineRunner& runner,
             const UserProperties& userProperties, const EventQueueHandlerProperties& settings);

  // Callable from any thread.
  void LogEvent(std::string eventName, const OrvikParams* eventParams);
  persistence::SaveObject Serialize() const;

  // The send decision (main thread): an upload at once when the queue is full, else the wait.
  void TrySendEvents();

  size_t PendingCount() const;
  // Copies of the pending events, oldest first (for tests and tools).
  std::deque<StoredEvent> PendingEvents() const;
  bool IsSendingData() const { return isSendingData_; }
  bool IsWaiting() const { return waitRoutine_.has_value(); }
  float BackOffSeconds() const { return backOffSeconds_; }

 private:
  host::Routine WaitRoutine();
  host::Routine UploadRoutine(std::string body, uint64_t lastSequence);
  host::Routine DecisionRoutine();
  void StartSendDataRoutine();
  // Under the lock: drops the oldest events beyond the cap, with one warning per overflow.
  void EnforceCap();
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

  persistence::SaveObject storage_;
  foundation::Routines::RoutineRunner& runner_;
  const UserProperties& userProperties_;
  const EventQueueHandlerProperties& settings_;
  std::thread::id mainThread_ = std::this_thread::get_id();

  mutable std::mutex lock_;
  std::deque<StoredEvent> pending_;
  uint64_t nextSequence_ = 1;
  bool overflowing_ = false;

  double lastSendTime_ = 0;
  std::optional<host::Routine> waitRoutine_;
  bool isSendingData_ = false;
  float backOffSeconds_ = InitialBackOffSeconds;
  bool offlineLogged_ = false;
};

}  // namespace fernwake::analytics::internal
