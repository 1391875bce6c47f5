#include "app/popups/popup_manager.h"

#include <algorithm>

#include "app/tutorial/dialog_intermediary.h"

namespace fernwake::app {

namespace {

template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

PopupManager::PopupManager(DialogIntermediary& dialogIntermediary, IMessagingPopupRequest* messagingPopupRequest)
    : _dialogIntermediary(dialogIntermediary) {
  _dialogIntermediary.DialogChangedEvent.Subscribe({this, &PopupManager::OnDialogChanged});
  _dialogIntermediary.DialogUpdatedEvent.Subscribe({this, &PopupManager::OnDialogUpdated});
  if (messagingPopupRequest != nullptr && messagingPopupRequest->HasPopupRequest()) {
    if (RequestPtr request = messagingPopupRequest->ClaimPopupRequest()) {
      auto sequence = std::make_shared<PopupSequence>();
      sequence->AddRequest(std::move(request));
      RequestSequence(std::move(sequence));
    }
  }
}

PopupManager::~PopupManager() {
  _dialogIntermediary.DialogChangedEvent.Unsubscribe({this, &PopupManager::OnDialogChanged});
  _dialogIntermediary.DialogUpdatedEvent.Unsubscribe({this, &PopupManager::OnDialogUpdated});
  if (_activePopupSequence) {
    _activePopupSequence->NextPopupRequestedEvent.Unsubscribe({this, &PopupManager::TryOpenNextPopup});
  }
}

void PopupManager::RequestSinglePopup(RequestPtr request) {
  if (!request) return;
  auto sequence = std::make_shared<PopupSequence>();
  sequence->AddRequest(std::move(request));
  RequestSequence(std::move(sequence));
}

void PopupManager::RequestSequence(SequencePtr sequence) {
  if (!sequence) return;
  if (sequence != _activePopupSequence) _popupSequences.push_back(std::move(sequence));
  TryOpenNextPopup();
}

void PopupManager::RequestInActiveSequence(RequestPtr request) {
  if (!request) return;
  if (_activePopupSequence) {
    // The sequence raises its next-request event into the scheduler; keep it alive meanwhile.
    SequencePtr active = _activePopupSequence;
    active->AddRequest(std::move(request));
  } else {
    RequestSinglePopup(std::move(request));
  }
}

void PopupManager::RequestInSequence(const SequencePtr& sequence, RequestPtr request) {
  if (!request) return;
  if (!sequence || sequence->IsDisposed()) {
    RequestSinglePopup(std::move(request));
    return;
  }
  SequencePtr keep = sequence;
  keep->AddRequest(std::move(request));
}

void PopupManager::RemovePopupRequest(const RequestPtr& request, bool instant) {
  if (!request) return;
  if (std::find(_openedPopupRequests.begin(), _openedPopupRequests.end(), request) != _openedPopupRequests.end()) {
    ClosePopup(request, instant);
    return;
  }
  if (_activePopupSequence) _activePopupSequence->RemoveRequest(request);
  for (const auto& sequence : _popupSequences) sequence->RemoveRequest(request);
}

void PopupManager::ClosePopup(const RequestPtr& request, bool instant) {
  if (!request) return;
  RequestPtr closed = request;  // the caller's pointer may live in a list this changes
  _previousPopupRequest = closed;
  EraseFirst(_openedPopupRequests, closed);
  FirePopupClosedEvent(closed, instant);
  TryOpenNextPopup();
}

void PopupManager::ClearAllPopups() {
  _popupSequences.clear();
  _openedPopupRequests.clear();
}

void PopupManager::CloseAllPopups(bool instant) {
  _popupSequences.clear();
  CloseAllOpenPopups(instant);
}

void PopupManager::CloseAllOpenPopups(bool instant) {
  const std::vector<RequestPtr> open = _openedPopupRequests;
  for (const auto& request : open) ClosePopup(request, instant);
}

void PopupManager::ClosePopupSequence(const SequencePtr& popupSequence, bool instant) {
  if (!popupSequence) return;
  SequencePtr sequence = popupSequence;
  std::vector<RequestPtr> toClose;
  for (const auto& request : _openedPopupRequests) {
    if (request->ParentPopupSequence() == sequence) toClose.push_back(request);
  }
  for (const auto& request : toClose) ClosePopup(request, instant);
  sequence->Dispose();
}

bool PopupManager::IsPopupRequested(const RequestPtr& request) const {
  if (!request) return false;
  if (std::find(_openedPopupRequests.begin(), _openedPopupRequests.end(), request) != _openedPopupRequests.end()) {
    return true;
  }
  if (_activePopupSequence && _activePopupSequence->Contains(request)) return true;
  return std::any_of(_popupSequences.begin(), _popupSequences.end(),
                     [&](const SequencePtr& sequence) { return sequence->Contains(request); });
}

void PopupManager::TryOpenNextPopup() {
  if (_dialogIntermediary.HasActiveDialog() && !_dialogIntermediary.IsPaused()) return;
  // A handler of an event raised below may request or close popups, which runs the scheduler again
  // from the newer state; this run then stops, so it never acts on what it saw before.
  const uint64_t run = ++_schedulerRuns;

  if (_activePopupSequence) {
    SequencePtr active = _activePopupSequence;
    if (!_openedPopupRequests.empty()) {
      // Announces the top popup again, so the view shows it after the popup above it closed.
      FireCurrentPopupChangedEvent(_openedPopupRequests.back());
      if (run != _schedulerRuns) return;
    }
    if (active->HasNextRequest()) {
      if (active->CanProgress(!_openedPopupRequests.empty())) OpenPopupNow(active->Pop());
      return;
    }
    if (!active->MayDisposeWhenEmpty() || !_openedPopupRequests.empty()) return;
    FinishActiveSequence();
    if (run != _schedulerRuns) return;
  }

  if (!_popupSequences.empty() && _openedPopupRequests.empty()) {
    SequencePtr next = _popupSequences.front();
    _activePopupSequence = next;
    next->NextPopupRequestedEvent.Subscribe({this, &PopupManager::TryOpenNextPopup});
    _popupSequences.erase(_popupSequences.begin());
    OpenPopupNow(next->Pop());
    if (run != _schedulerRuns) return;
  }

  FirePopupSequenceUpdatedEvent();
}

void PopupManager::FinishActiveSequence() {
  SequencePtr finished = std::move(_activePopupSequence);
  _activePopupSequence = nullptr;
  finished->NextPopupRequestedEvent.Unsubscribe({this, &PopupManager::TryOpenNextPopup});
  // Cleared before the disposed event: a handler that asks for a popup in the active sequence gets
  // a sequence of its own instead of one that is already finished.
  finished->Dispose();
}

void PopupManager::OpenPopupNow(RequestPtr request) {
  if (!request || !request->IsValid()) {
    TryOpenNextPopup();
    return;
  }
  const uint64_t run = _schedulerRuns;
  _openedPopupRequests.push_back(request);
  FirePopupOpenedEvent(request);
  // A handler that closed it, or opened another on top, has announced the current popup already.
  if (run != _schedulerRuns) return;
  FireCurrentPopupChangedEvent(request);
}

}  // namespace fernwake::app
