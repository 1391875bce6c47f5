#pragma once
// An event: a list of delegates raised synchronously on the main thread. A raise walks the list it
// found when it began, so handlers may subscribe or unsubscribe (themselves or others) while it
// runs: a handler added during a raise first runs on the next raise, a handler removed during a
// raise still runs in it.
//
// The list is shared with running raises and copied only when one holds it; otherwise subscribing
// and unsubscribing change it in place, so thousands of tiles subscribing one by one stay linear.

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "host/core/delegate.h"

namespace host {

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // An event belongs to its owner: copying one would share handlers by accident.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Subscribe(Handler handler) {
    if (!handler) return;
    std::lock_guard lock(mutex_);
    Writable().push_back(std::move(handler));
  }

  // Removes the last subscription equal to the handler; nothing when there is none.
  void Unsubscribe(const Handler& handler) {
    std::lock_guard lock(mutex_);
    if (!handlers_) return;
    auto it = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (it == handlers_->rend()) return;
    const auto index = std::distance(it, handlers_->rend()) - 1;
    if (handlers_->size() == 1) {
      handlers_.reset();
      return;
    }
    List& list = Writable();
    list.erase(list.begin() + index);
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.reset();
  }

  // Calls every handler subscribed when the raise begins, in subscription order. An exception from a
  // handler stops the raise and goes to the caller, as with any direct call.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = Snapshot();
    if (!snapshot) return;
    for (const Handler& h : *snapshot) h(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_ ? handlers_->size() : 0;
  }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Handler& handler) const {
    std::lock_guard lock(mutex_);
    return handlers_ && std::find(handlers_->begin(), handlers_->end(), handler) != handlers_->end();
  }

 private:
  using List = std::vector<Handler>;

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(mutex_);
    return handlers_;
  }

  // The list to change, under the lock. Snapshots are taken only under the lock, so a count of one
  // means no raise can be walking it; a raise that still holds it gets it untouched.
  List& Writable() {
    if (!handlers_) {
      handlers_ = std::make_shared<List>();
    } else if (handlers_.use_count() > 1) {
      handlers_ = std::make_shared<List>(*handlers_);
    }
    return *handlers_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<List> handlers_;
};

}  // namespace host
