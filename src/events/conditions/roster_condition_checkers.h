#pragma once
// The checkers that read the roster: whether an organizer of a class passes (or none does), and
// whether an organizer is the one of its kind to leave Pending first.

#include <functional>
#include <memory>
#include <utility>

#include "events/conditions/condition_utility.h"
#include "events/director/event_roster.h"

namespace fernwake::events {

// The roster checkers answer anew whenever an organizer is added, changes state or is removed.
inline void FollowRoster(LiveEventRoster& roster, const host::Delegate<void(economy::IEventOrganizer&)>& handler,
                         bool follow) {
  for (auto* event : {&roster.EventOrganizerAddedEvent(), &roster.EventOrganizerStateChangedEvent(),
                      &roster.EventOrganizerRemovedEvent()}) {
    if (follow)
      event->Subscribe(handler);
    else
      event->Unsubscribe(handler);
  }
}

// The part both roster checkers share: while enabled, answer anew on every roster change.
class RosterFollowingChecker : public ConditionUtilityBase {
 protected:
  RosterFollowingChecker(LiveEventRoster& roster, std::function<void()> changed)
      : ConditionUtilityBase(std::move(changed)), _roster(roster) {}

  void OnEnable() override {
    FollowRoster(_roster, Handler(), true);
    UpdateConditionMet(Conditions());
  }
  void OnDisable() override { FollowRoster(_roster, Handler(), false); }

  LiveEventRoster& _roster;

 private:
  host::Delegate<void(economy::IEventOrganizer&)> Handler() {
    return Guard<economy::IEventOrganizer&>("RosterChanged", &RosterFollowingChecker::OnRosterChanged);
  }
  void OnRosterChanged() { UpdateConditionMet(Conditions()); }
};

// Met when an organizer of class T passing the predicate exists (or, with shouldExist false, when
// none does); watches both ways.
template <class T>
class EventRosterConditionChecker final : public RosterFollowingChecker {
 public:
  using Predicate = std::function<bool(const T&)>;
  EventRosterConditionChecker(LiveEventRoster& roster, Predicate predicate, bool shouldExist,
                              std::function<void()> changed)
      : RosterFollowingChecker(roster, std::move(changed)), _predicate(std::move(predicate)),
        _shouldExist(shouldExist) {}
  bool Conditions() const override { return _roster.EventOrganizerExists<T>(_predicate) == _shouldExist; }
  void Release() override { OnDisable(); }

 private:
  Predicate _predicate;
  bool _shouldExist;
};

// Lets one organizer of class T (a time-based kind) leave Pending at a time: met while none of
// the kind is past Pending and, among those waiting on a checker of this class, its own organizer
// has the least time left on its end timer. Unlike the others it keeps listening while disabled
// and withdraws a met answer when a rival makes it untrue, until its own organizer leaves Pending.
template <class T>
class FirstActivatableEventOfTypeConditionChecker final : public RosterFollowingChecker {
 public:
  FirstActivatableEventOfTypeConditionChecker(LiveEventRoster& roster, T& eventOrganizer, std::function<void()> changed)
      : RosterFollowingChecker(roster, std::move(changed)), _organizer(eventOrganizer) {
    SubscribeWatch(true);
  }
  ~FirstActivatableEventOfTypeConditionChecker() override { SubscribeWatch(false); }

  bool Conditions() const override {
    for (const T* organizer : _roster.FindEventOrganizers<T>())
      if (!organizer->Initialized() || organizer->State() != EventOrganizerState::Pending) return false;
    return _roster.IsFirstAwaitingEventOrganizer<T>(_organizer, [](const T& organizer) {
      return dynamic_cast<const FirstActivatableEventOfTypeConditionChecker*>(
                 organizer.GetFirstAwaitingTryPreStartCondition()) != nullptr;
    });
  }
  void Release() override {
    SubscribeWatch(false);
    OnDisable();
  }

 private:

  // The second subscription, which lives from construction until its own organizer leaves Pending
  // (or the checker is released).
  host::Delegate<void(economy::IEventOrganizer&)> WatchHandler() {
    // The checker may be dropped by an earlier handler of the same raise: the token tells.
    std::weak_ptr<const bool> alive = _alive;
    return host::Delegate<void(economy::IEventOrganizer&)>::Keyed(
        this, "FirstActivatableWatch", [this, alive](economy::IEventOrganizer& changed) {
          if (alive.lock()) OnWatched(changed);
        });
  }
  void SubscribeWatch(bool on) {
    if (on == _watching) return;
    _watching = on;
    FollowRoster(_roster, WatchHandler(), on);
  }
  void OnWatched(economy::IEventOrganizer& changed) {
    if (!_watching) return;  // a raise still calls a handler removed during it
    if (&changed == static_cast<economy::IEventOrganizer*>(&_organizer) &&
        _organizer.State() != EventOrganizerState::Pending) {
      SubscribeWatch(false);
      return;
    }
    if (ConditionsMet()) {
      auto keepAlive = weak_from_this().lock();
      UpdateConditionMet(Conditions());
    }
  }

  T& _organizer;
  bool _watching = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace fernwake::events
