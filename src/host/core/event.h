#pragma once
// An event: a list of delegates raised synchronously on the main thread. A raise walks the list it
// found when it began, so handlers may subscribe or unsubscribe (themselves or others) while it
// runs: a handler added during a raise first runs on the next raise, a handler removed during a
// raise still runs in it.
//
// The list is shared with running raises and copied only when one holds it; otherwise subscribing
// and unsubscribing change it in place, so thousands of tiles subscribing one by one stay linear.
// Each subscription gets a token, rising in list order: unsubscribing by token finds its entry by
// a binary search and only blanks it, and blanked entries are swept out once they are half of the
// list, so releasing thousands of tiles in any order stays linear too.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <utility>
#include <vector>

#include "host/core/delegate.h"
#include "host/core/inline_room.h"

namespace host {

namespace detail {
// The lock of one event's handler list. Events are raised and changed on the main thread almost
// always, so it is nearly never contended: four bytes, taken and given back with one atomic
// operation each in line, where a mutex took forty bytes and a library call for each. A thread
// that finds it held marks it contended and sleeps until the holder lets go (the classic
// three-state futex lock), so the holder wakes someone only when someone waits.
class EventLock {
 public:
  void lock() {
    int expected = kFree;
    if (state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) return;
    while (state_.exchange(kContended, std::memory_order_acquire) != kFree)
      state_.wait(kContended, std::memory_order_relaxed);
  }
  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) == kContended) state_.notify_one();
  }

 private:
  static constexpr int kFree = 0, kHeld = 1, kContended = 2;
  std::atomic<int> state_{kFree};
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // An event belongs to its owner: copying one would share handlers by accident.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The token names this subscription alone, for Unsubscribe(token); 0 for an empty handler, which
  // is not subscribed.
  uint64_t Subscribe(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(listLock_);
    const uint64_t token = ++lastToken_;
    Writable().push_back(Entry{token, std::move(handler)});
    ++live_;
    return token;
  }

  // Removes the last subscription equal to the handler; nothing when there is none.
  void Unsubscribe(const Handler& handler) {
    std::lock_guard lock(listLock_);
    if (!handlers_) return;
    const Entries& entries = handlers_->entries;
    auto it = std::find_if(entries.rbegin(), entries.rend(),
                           [&](const Entry& e) { return e.handler && e.handler == handler; });
    if (it == entries.rend()) return;
    Remove(static_cast<size_t>(std::distance(it, entries.rend()) - 1));
  }

  // Removes the subscription the token was given for; nothing when it is gone already (or 0).
  void Unsubscribe(uint64_t token) {
    if (token == 0) return;
    std::lock_guard lock(listLock_);
    if (!handlers_) return;
    // Tokens rise along the list; a blanked entry keeps its token (with an empty handler) until the
    // sweep drops it.
    const Entries& entries = handlers_->entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), token,
                               [](const Entry& e, uint64_t t) { return e.token < t; });
    if (it == entries.end() || it->token != token || !it->handler) return;
    Remove(static_cast<size_t>(it - entries.begin()));
  }

  void Clear() {
    std::lock_guard lock(listLock_);
    handlers_.reset();
    live_ = 0;
  }

  // Calls every handler subscribed when the raise begins, in subscription order. An exception from a
  // handler stops the raise and goes to the caller, as with any direct call.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = Snapshot();
    if (!snapshot) return;
    for (const Entry& e : snapshot->entries)
      if (e.handler) e.handler(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t Count() const {
    std::lock_guard lock(listLock_);
    return live_;
  }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Handler& handler) const {
    std::lock_guard lock(listLock_);
    return handlers_ && std::any_of(handlers_->entries.begin(), handlers_->entries.end(),
                                    [&](const Entry& e) { return e.handler && e.handler == handler; });
  }

 private:
  struct Entry {
    uint64_t token;
    // Empty once unsubscribed, until the sweep.
    Handler handler;
  };
  using Entries = std::pmr::vector<Entry>;
  // The first entry lives in the list's own block: an event's first subscriber costs one allocation
  // rather than the list's and then its buffer's, and most events never get a second.
  struct List {
    InlineRoom<sizeof(Entry), alignof(Entry)> room;
    Entries entries{&room};
  };

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(listLock_);
    return handlers_;
  }

  // The list to change, under the lock. Snapshots are taken only under the lock, so a count of one
  // means no raise can be walking it; a raise that still holds it gets it untouched (the copy leaves
  // blanked entries behind).
  Entries& Writable() {
    if (!handlers_) {
      handlers_ = std::make_shared<List>();
    } else if (handlers_.use_count() > 1) {
      auto copy = std::make_shared<List>();
      copy->entries.reserve(live_);
      for (const Entry& e : handlers_->entries)
        if (e.handler) copy->entries.push_back(e);
      handlers_ = std::move(copy);
    }
    return handlers_->entries;
  }

  // Blanks the live entry at the index of the current list, under the lock.
  void Remove(size_t index) {
    if (--live_ == 0) {
      handlers_.reset();
      return;
    }
    const uint64_t token = handlers_->entries[index].token;
    Entries& list = Writable();
    // The copy may have dropped blanked entries before it: find the entry again by its token.
    auto it = std::lower_bound(list.begin(), list.end(), token, [](const Entry& e, uint64_t t) { return e.token < t; });
    it->handler = Handler();
    if (list.size() >= 2 * live_)
      list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.handler; }), list.end());
  }

  mutable detail::EventLock listLock_;
  std::shared_ptr<List> handlers_;
  // Subscriptions in the list that are not blanked.
  size_t live_ = 0;
  uint64_t lastToken_ = 0;
};

}  // namespace host
