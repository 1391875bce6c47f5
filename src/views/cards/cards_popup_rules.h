#pragma once
// The rules of the cards screen that need no UI tree: the order of the collection, where a card's
// frame leads, the amount the sell popup offers, and the card counts a pack shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/card_properties.h"
#include "app/records/reward_item_properties.h"
#include "cards/card.h"
#include "cards/cards_manager.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_types.h"
#include "host/math/vector.h"
#include "host/text/culture.h"
#include "ui/recycler/recycler_types.h"

namespace fernwake::views {

// ---- the collection ----

// One card of the collection grid.
class CardsCollectionItemElement final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr float Width = 234.0f;
  static constexpr float Height = 300.0f;

  // The name is translated once, for the order and the cell.
  CardsCollectionItemElement(cards::Card& card, std::string localizedName)
      : _card(&card), _localizedName(std::move(localizedName)) {}

  cards::Card& Card() const { return *_card; }
  host::Vector2 Size() const override { return {Width, Height}; }
  const std::string& LocalizedName() const { return _localizedName; }
  // Set once an item view showed the element; only those cards count as viewed on closing.
  bool HasBeenSeen() const { return _hasBeenSeen; }
  void SetSeen() { _hasBeenSeen = true; }

 private:
  cards::Card* _card;
  std::string _localizedName;
  bool _hasBeenSeen = false;
};

using CardsCollectionElements = std::vector<std::shared_ptr<CardsCollectionItemElement>>;

// Every card of the manager, rarest first and by name (the culture's text order) within a rarity.
CardsCollectionElements MakeCardsCollectionElements(const cards::CardsManager& manager,
                                                    const host::Cultures::TextComparison& compare);
// The first element, in order, whose card is earned and new: where the grid scrolls to.
std::optional<size_t> FirstNewCardIndex(const CardsCollectionElements& elements);
// Marks the cards of the elements an item view showed as viewed; cards never shown stay new.
void SetSeenCardsViewed(const CardsCollectionElements& elements);

// The pack whose contents a card of that rarity opens.
foundation::CardPackType CardPackOfRarity(foundation::AnimalRarity rarity);

// What a tap on a card's frame does.
struct CardFrameAction {
  // Unlocked: the pack whose contents popup opens.
  std::optional<foundation::CardPackType> contentsOf;
  // Locked below its level: that level, named in the notice. Locked otherwise (a card only packs
  // bring, not earned yet): none, and the notice says only to keep playing.
  std::optional<int32_t> unlockLevel;
};
CardFrameAction CardFrameActionFor(const app::CardProperties& card, foundation::AnimalRarity rarity, int32_t level,
                                   economy::GameStats& gameStats);

// ---- the sell popup ----

// The amount to sell held against the cards the player has now (K), and which buttons work.
struct SellCardAmount {
  int64_t amount = 0;
  bool plusInteractable = false;
  bool minusInteractable = false;
  bool confirmInteractable = false;
};
// The amount clamped to 0..K: cards spent elsewhere while the popup is open lower it.
SellCardAmount SellCardAmountAt(int64_t amount, int64_t held);
SellCardAmount SellCardAmountPlus(int64_t amount, int64_t held);
SellCardAmount SellCardAmountMinus(int64_t amount, int64_t held);

// ---- card counts of a pack ----

enum class CardCountSprite : int32_t { Common = 0, Rare = 1, Legendary = 2, CommonRare = 3, CommonRareLegendary = 4 };

struct CardCountEntry {
  CardCountSprite sprite = CardCountSprite::Common;
  int32_t minCardCount = 0;
  int32_t maxCardCount = 0;
  bool operator==(const CardCountEntry&) const = default;
};

struct CardCountEntries {
  // Rarest first, one per rarity the pack gives, from its highest down.
  std::vector<CardCountEntry> rows;
  // The sum of the rows under the sprite of the pack's highest rarity; none without card items.
  std::optional<CardCountEntry> single;
};

// The highest rarity among the card items of a pack's fixed rewards (Common without any).
foundation::AnimalRarity GetHighestAnimalRarity(const std::vector<const app::RewardItemProperties*>& rewards);
// A later card item of one rarity replaces an earlier one. A rarity below the highest that the pack
// lacks has no row and adds nothing to the single entry.
CardCountEntries MakeCardCountEntries(const std::vector<const app::RewardItemProperties*>& rewards);

}  // namespace fernwake::views
