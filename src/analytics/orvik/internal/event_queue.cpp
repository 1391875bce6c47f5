/*
 * Keeps analytics events until they are uploaded, in batches and one upload at a time. LogEvent
 * numbers and appends an event, then TrySendEvents either starts an upload or a timed wait that
 * leads to one. UploadRoutine removes the sent events on success, backs off on failure, and asks
 * TrySendEvents again in both cases. The pending events are guarded by lock_, whereas the sending
 * flags and routines are not and rely on running on the main thread.
 */
#include "analytics/orvik/internal/event_queue.h"

#include <algorithm>

#include <google/protobuf/arena.h>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "analytics/orvik/internal/user_properties.h"
#include "analytics/orvik/utilities.h"
#include "host/loop/host.h"
#include "host/net/http.h"

namespace fernwake::analytics::internal {

using persistence::SaveObject;

namespace {
double RealTime() { return host::Host::Get().clocks().realtimeSinceStartup; }
}  // namespace

EventQueue::EventQueue(SaveObject storage, foundation::Routines::RoutineRunner& runner,
                       const UserProperties& userProperties, const EventQueueHandlerProperties& settings)
    : storage_(std::move(storage)), runner_(runner), userProperties_(userProperties), settings_(settings) {
  if (const persistence::SaveValue::MapPtr& map = storage_.Data(); map) {
    const auto it = map->find(PendingEventsKey);
    if (it != map->end()) {
      const persistence::SaveList* list = it->second.AsList();
      if (!list) {
        Utilities::Logger().LogError("The stored pending events are no list; the queue starts empty.");
      } else {
        bool sawNull = false;
        for (const persistence::SaveValue& item : list->items) {
          if (const auto* record = item.MapHandle()) {
            pending_.push_back(StoredEvent::Restore(SaveObject(*record)));
            // Restored events are numbered afresh in their stored order, ahead of everything
            // logged later.
            pending_.back().Sequence = nextSequence_++;
          } else {
            sawNull = true;
          }
        }
        if (sawNull) {
          std::string text = "Pending events contains null:";
          for (const persistence::SaveValue& item : list->items) {
            text += "\n\t";
            if (const auto* record = item.MapHandle()) text += StoredEvent::Restore(SaveObject(*record)).EventName;
            else text += "null";
          }
          Utilities::Logger().LogError(text);
        }
      }
    }
  }
  {
    // The stored list may be longer than the present cap. The guard ends before TrySendEvents,
    // which takes the lock itself.
    std::lock_guard guard(lock_);
    EnforceCap();
  }
  TrySendEvents();
}

// The caller must hold lock_. With a cap of 1000 and 1003 events, the first 3 are erased. The
// warning comes once per overflow: the flag is cleared below the cap, not at it, because a trimmed
// queue sits exactly at the cap and the next event would warn again.
void EventQueue::EnforceCap() {
  const auto cap = static_cast<size_t>(std::max<int64_t>(settings_.QueueCap(), 1));
  if (pending_.size() <= cap) {
    if (pending_.size() < cap) overflowing_ = false;
    return;
  }
  const size_t dropped = pending_.size() - cap;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(dropped));
  if (!overflowing_) {
    Utilities::Logger().LogWarning("The pending events reached their limit of " + std::to_string(cap) +
                                   " while uploads fail; the oldest are dropped.");
    overflowing_ = true;
  }
}

void EventQueue::LogEvent(std::string eventName, const OrvikParams* eventParams) {
  StoredEvent event(std::move(eventName), eventParams, userProperties_);
  {
    std::lock_guard guard(lock_);
    // Numbered in queue order under the lock, so a sent batch is always a prefix by number.
    event.Sequence = nextSequence_++;
    pending_.push_back(std::move(event));
    EnforceCap();
  }
  // Off the main thread the decision is handed to the runner, since the state TrySendEvents
  // changes is not covered by the lock.
  if (OnMainThread()) TrySendEvents();
  else runner_.StartRoutine(DecisionRoutine());
}

host::Routine EventQueue::DecisionRoutine() {
  TrySendEvents();
  co_return;
}

size_t EventQueue::PendingCount() const {
  std::lock_guard guard(lock_);
  return pending_.size();
}

std::deque<StoredEvent> EventQueue::PendingEvents() const {
  std::lock_guard guard(lock_);
  return pending_;
}

SaveObject EventQueue::Serialize() const {
  std::vector<SaveObject> records;
  {
    // Events being uploaded are still pending and are saved as well, so they are sent again after
    // a restart if the app ends before the reply is handled.
    std::lock_guard guard(lock_);
    records.reserve(pending_.size());
    for (const StoredEvent& event : pending_) records.push_back(event.Serialize());
  }
  SaveObject storage = storage_;
  storage.Set(PendingEventsKey, records);
  return storage;
}

void EventQueue::TrySendEvents() {
  if (EndPoint::AnalyticsEndPoint().empty()) {
    if (!offlineLogged_) {
      Utilities::Logger().Log("No analytics address is set: events are kept in the package file and not sent.");
      offlineLogged_ = true;
    }
    return;
  }
  const size_t n = PendingCount();
  // With MaxQueueLength 20, 20 events start an upload at once, while 1 to 19 start a wait unless a
  // wait or an upload is already running.
  if (n >= static_cast<size_t>(std::max(settings_.MaxQueueLength.GetValue(), 1))) {
    if (waitRoutine_) {
      runner_.StopRoutine(*waitRoutine_);
      waitRoutine_.reset();
    }
    StartSendDataRoutine();
  } else if (n > 0 && !waitRoutine_ && !isSendingData_) {
    waitRoutine_ = WaitRoutine();
    runner_.StartRoutine(*waitRoutine_);
  }
}

host::Routine EventQueue::WaitRoutine() {
  // The interval counts from the start of the last upload: with 30 seconds set and 12 gone, 18
  // remain. Nothing is waited for once it has passed.
  const double remaining = settings_.SendIntervalSeconds.GetValue() - (RealTime() - lastSendTime_);
  if (remaining > 0) co_yield host::RealSeconds{remaining};
  // Cleared first, so that a later TrySendEvents can start a new wait.
  waitRoutine_.reset();
  StartSendDataRoutine();
}

void EventQueue::StartSendDataRoutine() {
  // Returning here loses nothing, because the running upload calls TrySendEvents when it ends.
  if (isSendingData_) return;
  // One arena for the whole batch: thousands of small messages without a heap call each.
  google::protobuf::Arena arena;
  TQAnalyticsContainer& container = *google::protobuf::Arena::CreateMessage<TQAnalyticsContainer>(&arena);
  container.set_table_prefix(settings_.TablePrefix());
  uint64_t lastSequence = 0;
  {
    std::lock_guard guard(lock_);
    const auto limit = static_cast<size_t>(std::max(settings_.ChunkSize.GetValue(), 1));
    auto* events = container.mutable_tqanalyticsevents();
    events->Reserve(static_cast<int>(std::min(pending_.size(), limit + 1)));
    for (const StoredEvent& event : pending_) {
      event.ToAnalyticsEvent(*events->Add());
      lastSequence = event.Sequence;
      // The test follows the add, so a batch holds up to limit + 1 events: 101 for a ChunkSize of
      // 100.
      if (static_cast<size_t>(events->size()) > limit) break;
    }
  }
  if (container.tqanalyticsevents_size() == 0) return;
  // Set before the routine starts, so no second batch can be built from the same events. The body
  // is serialised into its own string because the arena ends with this function.
  isSendingData_ = true;
  runner_.StartRoutine(UploadRoutine(container.SerializeAsString(), lastSequence));
}

// The parameters are taken by value so that they live in the routine across its waits.
host::Routine EventQueue::UploadRoutine(std::string body, uint64_t lastSequence) {
  lastSendTime_ = RealTime();
  auto request = host::HttpRequest::PostRaw(EndPoint::AnalyticsEndPoint(), std::move(body), "application/octet-stream");
  request->SetTimeout(Utilities::RequestTimeoutSeconds);
  co_yield request->Send();
  if (request->Result() == host::HttpResult::Success) {
    // The batch is a prefix of the queue by logging order; events dropped by the cap meanwhile are
    // simply no longer there.
    std::lock_guard guard(lock_);
    while (!pending_.empty() && pending_.front().Sequence <= lastSequence) pending_.pop_front();
    if (pending_.size() < static_cast<size_t>(std::max<int64_t>(settings_.QueueCap(), 1))) overflowing_ = false;
    backOffSeconds_ = InitialBackOffSeconds;
  } else {
    Utilities::Logger().LogWarning("POST request failed with status code " + std::to_string(request->ResponseCode()) + ".");
    // Consecutive failures double the wait up to MaxBackOffSeconds, and a success resets it.
    // isSendingData_ stays set meanwhile, so even a full queue starts no upload until the wait is
    // over.
    const float wait = backOffSeconds_;
    // Real time: a paused game still retries.
    co_yield host::RealSeconds{wait};
    backOffSeconds_ = std::min(2.0f * backOffSeconds_, MaxBackOffSeconds);
  }
  request->Dispose();
  isSendingData_ = false;
  // The flag must be cleared first, or a full queue could not start its next batch here. After a
  // failure the events are still pending and are picked up again.
  TrySendEvents();
}

}  // namespace fernwake::analytics::internal
