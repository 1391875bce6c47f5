#pragma once
// What the views read of the card packs: how many can be opened now, and when that changes.

#include <cstdint>
#include <memory>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::cards {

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

}  // namespace fernwake::cards
