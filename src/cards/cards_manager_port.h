#pragma once
// What the views read of the cards: how many are new (earned and not looked at), and when a card's
// count or viewed state changes.

#include <cstdint>
#include <memory>

#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::cards {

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

}  // namespace fernwake::cards
