#pragma once
// What the boosts need from subsystems built after the economy: the live events' roster (event
// boosts follow the state of their event's organizer) and the facilities of the current island
// (the collect-profit action). The live events and the islands implement these.

#include <string_view>
#include <vector>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"

namespace fernwake::economy {

// The event's requestable asset, handed through untouched (the HUD takes its icon from it). The
// content port's asset (ui::RequestableAsset) is this, so an organizer answers its asset once.
class RequestableAsset {
 public:
  virtual ~RequestableAsset() = default;
};

enum class EventOrganizerState : int32_t { Pending = 0, PreStart = 1, Active = 2, Expired = 3, Ended = 4, Cancelled = 5 };

class IEventOrganizer {
 public:
  virtual ~IEventOrganizer() = default;
  virtual EventOrganizerState State() const = 0;
  virtual const RequestableAsset* EventAsset() const = 0;
  // Raised with the organizer after its state changed.
  virtual host::Event<IEventOrganizer&>& StateChangedEvent() = 0;
};

class IEventRoster {
 public:
  virtual ~IEventRoster() = default;
  // None when no organizer has that identifier.
  virtual IEventOrganizer* FindEventOrganizerById(std::string_view identifier) = 0;
  // Raised with an organizer as it leaves the roster; it is still alive during the raise.
  virtual host::Event<IEventOrganizer&>& EventOrganizerRemovedEvent() = 0;
};

// A facility building of the current island, through its profit module.
class IProfitFacility {
 public:
  virtual ~IProfitFacility() = default;
  virtual foundation::CurrencyType MainProfitCurrency() const = 0;
  virtual bool TryCollectProfit() = 0;
};

class IIslandFacilities {
 public:
  virtual ~IIslandFacilities() = default;
  // The facility buildings of the current island in the island's order.
  virtual std::vector<IProfitFacility*> CurrentIslandFacilities() = 0;
};

}  // namespace fernwake::economy
