/*
 * Keeps waiting requests in a deque whose head opens next; adding and disposing change the state
 * first and raise their event last, so handlers see the result.
 */
#include "app/popups/popup_sequence.h"

#include <algorithm>

namespace fernwake::app {

void PopupSequence::AddRequest(std::shared_ptr<PopupRequest> request) {
  if (!request) return;
  // Gives an empty parent instead of throwing when no shared pointer owns the sequence.
  request->SetParentPopupSequence(weak_from_this().lock());
  // Read before the moves below leave the pointer null.
  const bool enqueue = request->Enqueue();
  if (request->FirstInQueue()) {
    // Later head requests overtake earlier ones: adding A, then B, pops B first.
    _popupQueue.push_front(std::move(request));
  } else {
    _popupQueue.push_back(std::move(request));
  }
  if (!enqueue) NextPopupRequestedEvent.Raise();
}

bool PopupSequence::CanProgress(bool /*hasOpenPopups*/) const { return true; }

std::shared_ptr<PopupRequest> PopupSequence::Pop() {
  if (_popupQueue.empty()) return nullptr;
  auto request = std::move(_popupQueue.front());
  _popupQueue.pop_front();
  return request;
}

std::shared_ptr<PopupRequest> PopupSequence::Peek() const {
  return _popupQueue.empty() ? nullptr : _popupQueue.front();
}

bool PopupSequence::Contains(const std::shared_ptr<PopupRequest>& request) const {
  // Compares pointers, not contents.
  return std::find(_popupQueue.begin(), _popupQueue.end(), request) != _popupQueue.end();
}

void PopupSequence::RemoveRequest(const std::shared_ptr<PopupRequest>& request) {
  auto it = std::find(_popupQueue.begin(), _popupQueue.end(), request);
  if (it != _popupQueue.end()) _popupQueue.erase(it);
}

void PopupSequence::Dispose() {
  // The queue is left intact, so requests can still be popped after disposal.
  _isDisposed = true;
  SequenceDisposedEvent.Raise();
}

}  // namespace fernwake::app
