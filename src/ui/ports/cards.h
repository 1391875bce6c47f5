#pragma once
// What the views read of the cards and the card packs: how many packs can be opened now and how
// many cards are new. The card-pack manager and the cards manager implement them.

#include "cards/card_pack_manager_port.h"
#include "cards/cards_manager_port.h"

namespace fernwake::ui {

// The card-pack manager's own port.
using ICardPackManager = cards::ICardPackManager;
// The cards manager's own port.
using ICardsManager = cards::ICardsManager;

}  // namespace fernwake::ui
