/*
 * Turns a pack's rewards into "min-max" card counts and puts them into the layout the balance
 * selects. The manager gets row entries and an optional single entry from MakeCardCountEntries,
 * resolves a sprite for each, and passes them to its three lists, which pass one entry to each
 * view. All three lists are refreshed on every call, but at most one is left active.
 */
#include "views/cards/card_count_views.h"

#include "foundation/text/localization.h"

namespace fernwake::views {

void CardCountView::Initialize(const std::shared_ptr<host::Sprite>& sprite, int32_t min, int32_t max) {
  if (_cardImage) _cardImage->SetSprite(sprite);
  if (_cardCountText) {
    using foundation::Localization;
    // Equal bounds are not merged: 2 and 5 give "2-5", while 3 and 3 give "3-3".
    _cardCountText->SetLocalizedString(
        Localization::Concat({Localization::Integer(min), Localization::Literal("-"), Localization::Integer(max)}));
  }
}

void CardCountViewList::Initialize(const std::vector<CardViewData>& data) {
  // With three views and two entries, views 0 and 1 are filled and view 2 is hidden; entries
  // beyond the last view are dropped.
  for (size_t i = 0; i < _cardViews.size(); ++i) {
    CardCountView* view = _cardViews[i].get();
    if (view == nullptr) continue;
    const bool shown = i < data.size();
    if (shown) view->Initialize(data[i].CardSprite, data[i].MinCardCount, data[i].MaxCardCount);
    view->gameObject().SetActive(shown);
  }
}

foundation::AnimalRarity CardCountViewManager::GetHighestAnimalRarity(const cards::CardPack& cardPack) {
  // The views:: prefix is needed, because the bare name would find this member function, which
  // takes a pack and not a reward list.
  return views::GetHighestAnimalRarity(cardPack.Properties().Rewards());
}

const std::shared_ptr<host::Sprite>& CardCountViewManager::SpriteOf(CardCountSprite sprite) const {
  switch (sprite) {
    case CardCountSprite::Rare:
      return _rareCardSprite;
    case CardCountSprite::Legendary:
      return _legendaryCardSprite;
    case CardCountSprite::CommonRare:
      return _commonRareCardSprite;
    case CardCountSprite::CommonRareLegendary:
      return _commonRareLegendaryCardSprite;
    // Common leaves the switch and shares the final return with any value not listed.
    case CardCountSprite::Common:
      break;
  }
  return _commonCardSprite;
}

void CardCountViewManager::Initialize(const app::CardPackManagerProperties& properties,
                                      const cards::CardPack& cardPack) {
  Initialize(properties.HasCardCountViews(), properties.CardCountViewType(), cardPack.Properties().Rewards());
}

void CardCountViewManager::Initialize(bool hasCardCountViews, app::CardCountViewType type,
                                      const std::vector<const app::RewardItemProperties*>& rewards) {
  const CardCountEntries entries = MakeCardCountEntries(rewards);
  const auto data = [this](const CardCountEntry& entry) {
    return CardCountViewList::CardViewData{SpriteOf(entry.sprite), entry.minCardCount, entry.maxCardCount};
  };
  std::vector<CardCountViewList::CardViewData> rows;
  for (const CardCountEntry& entry : entries.rows) rows.push_back(data(entry));
  // Stays empty when there is no single entry, and an empty list hides every view it is given to.
  std::vector<CardCountViewList::CardViewData> single;
  if (entries.single) single.push_back(data(*entries.single));

  const bool shown = hasCardCountViews;
  const auto place = [](const host::Ref<CardCountViewList>& list, const std::vector<CardCountViewList::CardViewData>& d,
                        bool active) {
    CardCountViewList* view = list.get();
    if (view == nullptr) return;
    view->Initialize(d);
    // The explicit false also hides a layout that an earlier call had shown.
    view->gameObject().SetActive(active);
  };
  place(_cardViewVersion1, rows, shown && type == app::CardCountViewType::BottomLeftRows);
  place(_cardViewVersion2, single, shown && type == app::CardCountViewType::TopLeft);
  place(_cardViewVersion3, single, shown && type == app::CardCountViewType::BottomLeft);
}

}  // namespace fernwake::views
