/*
 * Keeps a short trail of shared breadcrumbs under one lock and sends the free functions to an
 * installed log or, without one, to the built-in trail. An entry reaches its trail's lock and
 * clock through a weak pointer, so its holder can still complete it after it has dropped off the
 * trail or the trail is gone.
 */
#include "persistence/clock/plugin_breadcrumbs.h"

#include <atomic>
#include <chrono>
#include <deque>

namespace fernwake::persistence {

namespace detail {
struct TrailState {
  mutable std::mutex mutex;
  std::deque<std::shared_ptr<PluginBreadcrumb>> trail;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
};
}  // namespace detail

// Completing and adding metadata take the trail's lock: a report may be copying the trail on
// another thread at that moment.
void PluginBreadcrumb::Complete() {
  const auto trail = _trail.lock();
  // Declared after `trail` so that it is destroyed first: the mutex is released while the state
  // that owns it is still alive.
  std::unique_lock<std::mutex> lock;
  // An entry without a trail completes at 0.0, which still differs from the unset -1.0 and so
  // counts as completed.
  const double now = trail ? trail->Now() : 0.0;
  if (trail) lock = std::unique_lock(trail->mutex);
  if (CompleteTimeSinceStartup == UnsetTimeSinceStartup) CompleteTimeSinceStartup = now;
}

void PluginBreadcrumb::AddMetadata(const std::string& key, const std::string& value) {
  const auto trail = _trail.lock();
  std::unique_lock<std::mutex> lock;
  if (trail) lock = std::unique_lock(trail->mutex);
  if (!Metadata) Metadata.emplace();
  (*Metadata)[key] = value;
}

PluginBreadcrumbTrail::PluginBreadcrumbTrail() : _state(std::make_shared<detail::TrailState>()) {}

double PluginBreadcrumbTrail::RealTimeSinceStartup() const { return _state->Now(); }

std::shared_ptr<PluginBreadcrumb> PluginBreadcrumbTrail::AddBreadcrumb(std::string_view name) {
  auto crumb = std::make_shared<PluginBreadcrumb>(std::string(name), 0.0);
  crumb->_trail = _state;
  std::lock_guard lock(_state->mutex);
  // Taken under the lock, so the trail's start times never go backwards.
  crumb->StartTimeSinceStartup = _state->Now();
  // An eleventh entry makes the size 11 for a moment, then the oldest goes. The caller's shared
  // pointer keeps a dropped entry usable.
  _state->trail.push_back(crumb);
  while (_state->trail.size() > MaxBreadcrumbTrail) _state->trail.pop_front();
  return crumb;
}

std::vector<PluginBreadcrumb> PluginBreadcrumbTrail::GetBreadcrumbs() const {
  std::vector<PluginBreadcrumb> copy;
  std::lock_guard lock(_state->mutex);
  copy.reserve(_state->trail.size());
  for (const auto& crumb : _state->trail) {
    copy.push_back(*crumb);
    copy.back()._trail.reset();  // a copy is a record, not a live entry
  }
  return copy;
}

namespace {

struct Slot {
  std::mutex mutex;
  std::unique_ptr<PluginBreadcrumbTrail> own = std::make_unique<PluginBreadcrumbTrail>();
  std::atomic<IPluginBreadcrumbs*> installed{nullptr};
};

Slot& State() {
  static Slot slot;
  return slot;
}

IPluginBreadcrumbs& Current() {
  Slot& s = State();
  if (IPluginBreadcrumbs* log = s.installed.load()) return *log;
  return *s.own;
}

}  // namespace

IPluginBreadcrumbs* PluginBreadcrumbs::Install(IPluginBreadcrumbs* log) {
  Slot& s = State();
  // The log is held as a raw pointer and not owned, so it must outlive its time as the installed
  // one. The exchange is atomic, so two threads installing at once cannot both get the same
  // predecessor back.
  IPluginBreadcrumbs* previous = s.installed.exchange(log);
  return previous ? previous : s.own.get();
}

std::shared_ptr<PluginBreadcrumb> PluginBreadcrumbs::AddBreadcrumb(std::string_view name) {
  try {
    return Current().AddBreadcrumb(name);
  } catch (...) {
    return nullptr;  // the breadcrumb log never fails its caller
  }
}

std::vector<PluginBreadcrumb> PluginBreadcrumbs::GetBreadcrumbs() { return Current().GetBreadcrumbs(); }

double PluginBreadcrumbs::RealTimeSinceStartup() { return State().own->RealTimeSinceStartup(); }

void PluginBreadcrumbs::ResetForTesting() {
  Slot& s = State();
  // Cleared before the built-in trail is replaced, because it may point at that trail if a caller
  // installed what Install returned.
  s.installed.store(nullptr);
  s.own = std::make_unique<PluginBreadcrumbTrail>();
}

}  // namespace fernwake::persistence
