#pragma once
// What the walker balloons use of the live events, the milestone events and their boosts: the
// roster's first organizer that matches, with its running milestone event and the reason its
// currencies are earned with; the event's boosts module and its downloadable art (the opaque
// handle the boosts carry); and the walker boost, with its end and the reward of its record.
//
// Implemented by the live events' roster and its organizers, and by the milestone events when they
// land; until then no organizer has a milestone event, so no event balloon is made.

#include <functional>
#include <memory>

#include "app/currency/currency.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::walkers {

// The boost of a milestone event during which walkers give event currency.
class IWalkerEventCurrencyBoost {
 public:
  virtual ~IWalkerEventCurrencyBoost() = default;
  // Raised once, when the boost ends; the boost may go right after.
  virtual host::Event<>& BoostEndedEvent() = 0;
  // What a balloon of this boost pays: the reward of the boost's record.
  virtual app::Currency Reward() const = 0;
  // Expires with the object: balloons that follow its end may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IMilestonesEventBoostsModule {
 public:
  virtual ~IMilestonesEventBoostsModule() = default;
  // The running boost of that type, or none.
  virtual IWalkerEventCurrencyBoost* GetActiveBoostOfType(foundation::BoostType boostType) = 0;
};

// A running milestone event.
class IWalkerMilestonesEvent {
 public:
  virtual ~IWalkerMilestonesEvent() = default;
  // None for an event without boosts.
  virtual IMilestonesEventBoostsModule* BoostsModule() = 0;
  // The event's downloadable art, handed to the balloon's view untouched; may be none.
  virtual const economy::RequestableAsset* EventAsset() const = 0;
};

class IWalkerEventOrganizer {
 public:
  virtual ~IWalkerEventOrganizer() = default;
  // Its running event when that is a milestone event; none otherwise.
  virtual IWalkerMilestonesEvent* MilestonesEvent() const = 0;
  // The reason the currencies of its event are earned with.
  virtual foundation::CurrenciesEarnedReason EarnedReason() const = 0;
};

class IWalkerEventRoster {
 public:
  using OrganizerPredicate = std::function<bool(const IWalkerEventOrganizer&)>;

  virtual ~IWalkerEventRoster() = default;
  // The first organizer that passes, in roster order; none when none does.
  virtual IWalkerEventOrganizer* FindEventOrganizer(const OrganizerPredicate& predicate) = 0;
};

}  // namespace fernwake::walkers
