#pragma once
// An event: a list of delegates raised synchronously on the main thread. Subscribing and
// unsubscribing replace the list with a new one, and a raise walks the list it found when it began,
// so handlers may subscribe or unsubscribe (themselves or others) while it runs: a handler added
// during a raise first runs on the next raise, a handler removed during a raise still runs in it.

#include <algorithm>
#include <memory>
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
    auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }

  // Removes the last subscription equal to the handler; nothing when there is none.
  void Unsubscribe(const Handler& handler) {
    if (!handlers_) return;
    auto it = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (it == handlers_->rend()) return;
    auto next = std::make_shared<List>(*handlers_);
    next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
    handlers_ = next->empty() ? nullptr : std::move(next);
  }

  void Clear() { handlers_.reset(); }

  // Calls every handler subscribed when the raise begins, in subscription order. An exception from a
  // handler stops the raise and goes to the caller, as with any direct call.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = handlers_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot) h(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t Count() const { return handlers_ ? handlers_->size() : 0; }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Handler& handler) const {
    return handlers_ && std::find(handlers_->begin(), handlers_->end(), handler) != handlers_->end();
  }

 private:
  using List = std::vector<Handler>;
  std::shared_ptr<const List> handlers_;
};

}  // namespace host
