#pragma once
// The requests of the cards screen's own popups: what one card pack can hold, and selling copies of
// one card. Both are dismissable and show the modal background; neither waits in the queue.

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::cards {
class CardPack;
class Card;
}  // namespace fernwake::cards

namespace fernwake::app {

// Hides every HUD region. The pack belongs to the card-pack manager, which outlives every popup.
class CardPackContentsPopupRequest final : public PopupRequest {
 public:
  explicit CardPackContentsPopupRequest(cards::CardPack& cardPack)
      : PopupRequest(PopupTypes::CardPackContentsPopup, false, true, true, false, false, HUDRegionFlags::All),
        _cardPack(&cardPack) {}
  cards::CardPack& CardPack() const { return *_cardPack; }

 private:
  cards::CardPack* _cardPack;
};

// Hides the default regions. The card belongs to the cards manager, which outlives every popup.
class SellCardPopupRequest final : public PopupRequest {
 public:
  explicit SellCardPopupRequest(cards::Card& card)
      : PopupRequest(PopupTypes::SellCardPopup, false, true, true, false, false), _card(&card) {}
  cards::Card& Card() const { return *_card; }

 private:
  cards::Card* _card;
};

}  // namespace fernwake::app
