#pragma once
// An ordered queue of popup requests shown one after another; a single popup is a sequence of one.
// Sequences live in shared pointers: a request remembers the sequence it was added to, weakly.

#include <deque>
#include <functional>
#include <memory>

#include "app/popups/popup_request.h"
#include "host/core/event.h"

namespace fernwake::app {

class PopupSequence : public std::enable_shared_from_this<PopupSequence> {
 public:
  PopupSequence() = default;
  virtual ~PopupSequence() = default;
  PopupSequence(const PopupSequence&) = delete;
  PopupSequence& operator=(const PopupSequence&) = delete;

  // Whether the popup queue may finish the sequence now; by default once the queue is empty.
  virtual bool MayDisposeWhenEmpty() const { return _popupQueue.empty(); }
  // Takes the request into the queue (at its head with FirstInQueue) and makes this its parent
  // sequence; a request without Enqueue raises NextPopupRequestedEvent. An empty request is ignored.
  virtual void AddRequest(std::shared_ptr<PopupRequest> request);
  // Whether the next request may open now; by default always, also over open popups.
  virtual bool CanProgress(bool hasOpenPopups) const;

  bool HasNextRequest() const { return !_popupQueue.empty(); }
  // The head of the queue, removed; none when empty.
  std::shared_ptr<PopupRequest> Pop();
  std::shared_ptr<PopupRequest> Peek() const;
  bool Contains(const std::shared_ptr<PopupRequest>& request) const;
  // Removes the first occurrence; raises nothing.
  void RemoveRequest(const std::shared_ptr<PopupRequest>& request);
  // Whether a queued request is an M that the predicate accepts (no predicate accepts every M).
  template <class M>
  bool IsPopupRequested(const std::function<bool(const M&)>& predicate = {}) const {
    for (const auto& request : _popupQueue) {
      auto* m = dynamic_cast<const M*>(request.get());
      if (m != nullptr && (!predicate || predicate(*m))) return true;
    }
    return false;
  }

  // Marks the sequence finished and raises SequenceDisposedEvent (every time it is called).
  void Dispose();
  bool IsDisposed() const { return _isDisposed; }

  host::Event<> NextPopupRequestedEvent;
  host::Event<> SequenceDisposedEvent;

 protected:
  std::deque<std::shared_ptr<PopupRequest>> _popupQueue;

 private:
  bool _isDisposed = false;
};

}  // namespace fernwake::app
