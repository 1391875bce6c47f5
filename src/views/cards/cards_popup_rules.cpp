/*
 * Computes plain values for the cards views and holds no state of its own between calls. The
 * collection functions share one list: it is built and sorted first, then searched for an index,
 * and later walked to mark cards viewed, which writes to the cards themselves. The sell functions
 * all pass through one clamping step, and the pack functions group reward items by rarity before
 * adding them up.
 */
#include "views/cards/cards_popup_rules.h"

#include <algorithm>
#include <array>

#include "cards/card.h"
#include "foundation/text/localization.h"

namespace fernwake::views {

using foundation::AnimalRarity;
using foundation::CardPackType;

// ---- the collection ----

CardsCollectionElements MakeCardsCollectionElements(const cards::CardsManager& manager,
                                                    const host::Cultures::TextComparison& compare) {
  CardsCollectionElements elements;
  elements.reserve(manager.Cards().size());
  for (const auto& card : manager.Cards()) {
    // A card without a name is listed and sorted under its identifier.
    const foundation::LocalizedString& name = card->CardName();
    elements.push_back(std::make_shared<CardsCollectionItemElement>(*card, name ? name->Translate() : card->Identifier()));
  }
  // Stable, so cards with equal rarity and equal names keep the manager's order. An empty compare
  // function falls back to plain string order.
  std::stable_sort(elements.begin(), elements.end(), [&compare](const auto& a, const auto& b) {
    const AnimalRarity ra = a->Card().AnimalRarity(), rb = b->Card().AnimalRarity();
    if (ra != rb) return ra > rb;
    return compare ? compare(a->LocalizedName(), b->LocalizedName()) < 0 : a->LocalizedName() < b->LocalizedName();
  });
  return elements;
}

std::optional<size_t> FirstNewCardIndex(const CardsCollectionElements& elements) {
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i]->Card().HasBeenEarned() && elements[i]->Card().IsNew()) return i;
  return std::nullopt;
}

void SetSeenCardsViewed(const CardsCollectionElements& elements) {
  for (const auto& element : elements)
    if (element->HasBeenSeen()) element->Card().SetViewed();
}

CardPackType CardPackOfRarity(AnimalRarity rarity) {
  switch (rarity) {
    case AnimalRarity::Legendary:
      return CardPackType::Wild;
    case AnimalRarity::Rare:
      return CardPackType::Explore;
    case AnimalRarity::Common:
      break;
  }
  return CardPackType::Basic;
}

CardFrameAction CardFrameActionFor(const app::CardProperties& card, AnimalRarity rarity, int32_t level,
                                   economy::GameStats& gameStats) {
  CardFrameAction action;
  // Both fields stay empty for a card that is locked although the level is reached. With an unlock
  // level of 8, a locked card gives unlockLevel 8 at level 5 and nothing at level 8.
  if (cards::IsCardUnlocked(card, level, gameStats)) {
    action.contentsOf = CardPackOfRarity(rarity);
  } else if (level < card.UnlockLevel()) {
    action.unlockLevel = card.UnlockLevel();
  }
  return action;
}

// ---- the sell popup ----

SellCardAmount SellCardAmountAt(int64_t amount, int64_t held) {
  // A negative count is taken as 0, because clamp needs its upper bound not to be below its lower
  // one. Amount 5 with 3 held gives 3, with plus off and minus and confirm on.
  const int64_t k = std::max<int64_t>(held, 0);
  SellCardAmount out;
  out.amount = std::clamp<int64_t>(amount, 0, k);
  out.plusInteractable = out.amount < k;
  out.minusInteractable = out.amount > 0;
  out.confirmInteractable = out.amount > 0;
  return out;
}

SellCardAmount SellCardAmountPlus(int64_t amount, int64_t held) {
  // Clamps before stepping, so a stale amount moves from its corrected value: 9 with 4 held is
  // first 4, and since plus is off there it stays 4.
  const SellCardAmount now = SellCardAmountAt(amount, held);
  return now.plusInteractable ? SellCardAmountAt(now.amount + 1, held) : now;
}

SellCardAmount SellCardAmountMinus(int64_t amount, int64_t held) {
  const SellCardAmount now = SellCardAmountAt(amount, held);
  return now.minusInteractable ? SellCardAmountAt(now.amount - 1, held) : now;
}

// ---- card counts of a pack ----

namespace {

const app::RewardCardItemProperties* AsCardItem(const app::RewardItemProperties* item) {
  return dynamic_cast<const app::RewardCardItemProperties*>(item);
}

}  // namespace

AnimalRarity GetHighestAnimalRarity(const std::vector<const app::RewardItemProperties*>& rewards) {
  AnimalRarity highest = AnimalRarity::Common;
  for (const app::RewardItemProperties* item : rewards)
    if (const auto* card = AsCardItem(item); card != nullptr && card->AnimalRarity() <= AnimalRarity::Legendary)
      highest = std::max(highest, card->AnimalRarity());
  return highest;
}

CardCountEntries MakeCardCountEntries(const std::vector<const app::RewardItemProperties*>& rewards) {
  // By rarity: Common, Rare, Legendary.
  std::array<std::optional<CardCountEntry>, 3> byRarity;
  constexpr std::array<CardCountSprite, 3> sprites = {CardCountSprite::Common, CardCountSprite::Rare,
                                                       CardCountSprite::Legendary};
  for (const app::RewardItemProperties* item : rewards) {
    const auto* card = AsCardItem(item);
    if (card == nullptr) continue;
    const auto index = static_cast<size_t>(card->AnimalRarity());
    // Skips a rarity outside the table; a negative one also lands here, as the cast makes it a
    // very large index.
    if (index >= byRarity.size()) continue;
    byRarity[index] = CardCountEntry{sprites[index], card->MinAmount(), card->MaxAmount()};
  }

  CardCountEntries out;
  const AnimalRarity highest = GetHighestAnimalRarity(rewards);
  CardCountEntry sum;
  bool any = false;
  // Signed counter, so the loop can end by going below 0.
  for (int32_t r = static_cast<int32_t>(highest); r >= 0; --r) {
    const std::optional<CardCountEntry>& entry = byRarity[static_cast<size_t>(r)];
    if (!entry) continue;
    out.rows.push_back(*entry);
    sum.minCardCount += entry->minCardCount;
    sum.maxCardCount += entry->maxCardCount;
    any = true;
  }
  if (any) {
    // The sprite follows the highest rarity alone. Common 2 to 4 with Legendary 0 to 1 and no Rare
    // gives a single entry of 2 to 5 under CommonRareLegendary.
    sum.sprite = highest == AnimalRarity::Legendary ? CardCountSprite::CommonRareLegendary
                 : highest == AnimalRarity::Rare    ? CardCountSprite::CommonRare
                                                    : CardCountSprite::Common;
    out.single = sum;
  }
  return out;
}

}  // namespace fernwake::views
