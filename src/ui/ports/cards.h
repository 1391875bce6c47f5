#pragma once
// What the views read of the cards and the card packs: how many packs can be opened now and how
// many cards are new. The card-pack manager implements the first; until the cards manager lands only
// tests provide the second.

#include <cstdint>
#include <memory>

#include "cards/card_pack_manager_port.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::ui {

// The card-pack manager's own port.
using ICardPackManager = cards::ICardPackManager;

class ICardsManager {
 public:
  virtual ~ICardsManager() = default;
  // The number of cards marked new.
  virtual int32_t NewCards() const = 0;
  // A card's status changed.
  host::Event<> CardStatusChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::ui
