#pragma once
// The popup queue of a running game and the one road by which a feature asks for a popup. It owns
// no views: it decides which requests count as open and in which order waiting requests open, and
// tells its listeners through events. Requests come in sequences; at most one sequence is active,
// the others wait in arrival order until it is finished and nothing is open. The whole queue waits
// while a character dialog is active and not paused. Nothing of it is saved.
//
// Events are raised synchronously and a handler may request or close popups again; the scheduler
// then runs nested, and the outer run stops once a nested run has changed the active sequence.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/popups/popup_request.h"
#include "app/popups/popup_sequence.h"
#include "host/core/event.h"

namespace fernwake::app {

class DialogIntermediary;

// A popup request held from a push message by the analytics, messaging and remote-configuration
// wrapper, which implements this port. The game gives none until that wrapper exists.
class IMessagingPopupRequest {
 public:
  virtual ~IMessagingPopupRequest() = default;
  virtual bool HasPopupRequest() const = 0;
  // Parses the held message data into a request (none when it names none) and forgets the data.
  virtual std::shared_ptr<PopupRequest> ClaimPopupRequest() = 0;
};

class PopupManager {
 public:
  using RequestPtr = std::shared_ptr<PopupRequest>;
  using SequencePtr = std::shared_ptr<PopupSequence>;

  explicit PopupManager(DialogIntermediary& dialogIntermediary, IMessagingPopupRequest* messagingPopupRequest = nullptr);
  ~PopupManager();
  PopupManager(const PopupManager&) = delete;
  PopupManager& operator=(const PopupManager&) = delete;

  // The request in a new sequence of its own.
  void RequestSinglePopup(RequestPtr request);
  // Appends the sequence to the waiting ones unless it is the active one (a waiting one is appended
  // again), then runs the scheduler.
  void RequestSequence(SequencePtr sequence);
  // Into the active sequence; without one as a single popup.
  void RequestInActiveSequence(RequestPtr request);
  // Into the given sequence; a missing or disposed one makes it a single popup.
  void RequestInSequence(const SequencePtr& sequence, RequestPtr request);

  // An open request is closed; a queued one is taken out of every queue silently.
  void RemovePopupRequest(const RequestPtr& request, bool instant);
  void ClosePopup(const RequestPtr& request, bool instant);
  // Forgets the waiting sequences and the open requests without events; the active sequence stays.
  void ClearAllPopups();
  // Drops the waiting sequences (not disposed), then closes every open popup.
  void CloseAllPopups(bool instant);
  // Closes the open requests in opening order; the active sequence may open its next ones meanwhile.
  void CloseAllOpenPopups(bool instant);
  // Closes the sequence's open requests, then disposes it; its queued requests still open later.
  void ClosePopupSequence(const SequencePtr& popupSequence, bool instant);

  // Open, queued in the active sequence, or queued in a waiting sequence.
  bool IsPopupRequested(const RequestPtr& request) const;
  template <class M>
  bool IsPopupRequested(const std::function<bool(const M&)>& predicate = {}) const {
    for (const auto& request : _openedPopupRequests) {
      auto* m = dynamic_cast<const M*>(request.get());
      if (m != nullptr && (!predicate || predicate(*m))) return true;
    }
    if (_activePopupSequence && _activePopupSequence->IsPopupRequested<M>(predicate)) return true;
    for (const auto& sequence : _popupSequences) {
      if (sequence->IsPopupRequested<M>(predicate)) return true;
    }
    return false;
  }

  const SequencePtr& ActivePopupSequence() const { return _activePopupSequence; }
  // In opening order; the last one is the top popup.
  const std::vector<RequestPtr>& OpenedPopupRequests() const { return _openedPopupRequests; }
  const RequestPtr& PreviousPopupRequest() const { return _previousPopupRequest; }
  bool IsShowingPopup() const { return !_openedPopupRequests.empty(); }
  RequestPtr TopPopupRequest() const { return _openedPopupRequests.empty() ? nullptr : _openedPopupRequests.back(); }

  void OnDialogChanged() { TryOpenNextPopup(); }
  void OnDialogUpdated() { TryOpenNextPopup(); }

  void FireCurrentPopupChangedEvent(const RequestPtr& request) { CurrentPopupChangedEvent.Raise(request); }
  void FirePopupOpenedEvent(const RequestPtr& request) { PopupOpenedEvent.Raise(request); }
  void FirePopupClosedEvent(const RequestPtr& request, bool instant) { PopupClosedEvent.Raise(request, instant); }
  void FirePopupSequenceUpdatedEvent() { PopupSequenceUpdatedEvent.Raise(); }

  // A request became, or is announced again as, the current popup.
  host::Event<RequestPtr> CurrentPopupChangedEvent;
  host::Event<RequestPtr> PopupOpenedEvent;
  // Instant asks the view to close without animation.
  host::Event<RequestPtr, bool> PopupClosedEvent;
  // The scheduler reached its last step.
  host::Event<> PopupSequenceUpdatedEvent;

  // Expires when the manager goes. Scene views may outlive the game (at quit the game is released
  // before the scene is torn down); they check it before they touch the manager again.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  void TryOpenNextPopup();
  void OpenPopupNow(RequestPtr request);
  void FinishActiveSequence();

  DialogIntermediary& _dialogIntermediary;
  std::vector<SequencePtr> _popupSequences;
  SequencePtr _activePopupSequence;
  std::vector<RequestPtr> _openedPopupRequests;
  RequestPtr _previousPopupRequest;
  // Counts scheduler runs, so that a run can tell that an event handler ran the scheduler again.
  uint64_t _schedulerRuns = 0;
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace fernwake::app
