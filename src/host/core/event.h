#pragma once
// An event: a list of delegates raised synchronously on the main thread. Subscribing and
// unsubscribing swap in a new list atomically, and a raise walks the list it found when it began,
// so handlers may subscribe or unsubscribe (themselves or others) while it runs: a handler added
// during a raise first runs on the next raise, a handler removed during a raise still runs in it.

#include <algorithm>
#include <atomic>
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
    std::shared_ptr<const List> current = handlers_.load();
    for (;;) {
      auto next = std::make_shared<List>(current ? *current : List{});
      next->push_back(handler);
      if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  // Removes the last subscription equal to the handler; nothing when there is none.
  void Unsubscribe(const Handler& handler) {
    std::shared_ptr<const List> current = handlers_.load();
    for (;;) {
      if (!current) return;
      auto it = std::find(current->rbegin(), current->rend(), handler);
      if (it == current->rend()) return;
      auto next = std::make_shared<List>(*current);
      next->erase(next->begin() + (std::distance(it, current->rend()) - 1));
      std::shared_ptr<const List> replacement;
      if (!next->empty()) replacement = std::move(next);
      if (handlers_.compare_exchange_weak(current, std::move(replacement))) return;
    }
  }

  void Clear() { handlers_.store(nullptr); }

  // Calls every handler subscribed when the raise begins, in subscription order. An exception from a
  // handler stops the raise and goes to the caller, as with any direct call.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = handlers_.load();
    if (!snapshot) return;
    for (const Handler& h : *snapshot) h(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t Count() const {
    std::shared_ptr<const List> current = handlers_.load();
    return current ? current->size() : 0;
  }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Handler& handler) const {
    std::shared_ptr<const List> current = handlers_.load();
    return current && std::find(current->begin(), current->end(), handler) != current->end();
  }

 private:
  using List = std::vector<Handler>;
  std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace host
