#pragma once
// What the views read of the cards and the card packs: how many packs can be opened now and how
// many cards are new. The cards subsystem implements these; until it lands only tests provide them.

#include <cstdint>
#include <memory>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::ui {

class ICardPackManager {
 public:
  virtual ~ICardPackManager() = default;
  // How many of the pack kinds Free, Basic, Explore and Wild can be opened now (0 to 4).
  virtual int32_t TotalOpenableCardPacks() const = 0;
  // (card pack type) when one of them changes.
  host::Event<foundation::CardPackType> CardPackOpenableChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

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
