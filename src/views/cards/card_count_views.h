#pragma once
// How many cards of each rarity a pack's fixed rewards give, on a card-pack shop item: as rows, one
// per rarity, or as one summed entry, in the layout the balance picks.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/card_pack_properties.h"
#include "cards/card_pack.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "ui/text/vrn_text.h"
#include "views/cards/cards_popup_rules.h"

namespace fernwake::views {

class CardCountView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _cardImage;
  host::Ref<ui::VRNText> _cardCountText;

  // The image, and the text "min-max".
  void Initialize(const std::shared_ptr<host::Sprite>& sprite, int32_t min, int32_t max);
};

class CardCountViewList : public host::Behaviour {
 public:
  struct CardViewData {
    std::shared_ptr<host::Sprite> CardSprite;
    int32_t MinCardCount = 0;
    int32_t MaxCardCount = 0;
  };

  // Authored.
  std::vector<host::Ref<CardCountView>> _cardViews;

  // View i shows entry i; views past the list's end hide.
  void Initialize(const std::vector<CardViewData>& data);
};

class CardCountViewManager : public host::Behaviour {
 public:
  // Authored.
  host::Ref<CardCountViewList> _cardViewVersion1;  // rows
  host::Ref<CardCountViewList> _cardViewVersion2;  // one entry, top left
  host::Ref<CardCountViewList> _cardViewVersion3;  // one entry, bottom left
  std::shared_ptr<host::Sprite> _commonCardSprite;
  std::shared_ptr<host::Sprite> _rareCardSprite;
  std::shared_ptr<host::Sprite> _legendaryCardSprite;
  std::shared_ptr<host::Sprite> _commonRareCardSprite;
  std::shared_ptr<host::Sprite> _commonRareLegendaryCardSprite;

  // Only the layout the manager's properties name shows, and none without card count views.
  void Initialize(const app::CardPackManagerProperties& properties, const cards::CardPack& cardPack);
  void Initialize(bool hasCardCountViews, app::CardCountViewType type,
                  const std::vector<const app::RewardItemProperties*>& rewards);
  static foundation::AnimalRarity GetHighestAnimalRarity(const cards::CardPack& cardPack);

 private:
  const std::shared_ptr<host::Sprite>& SpriteOf(CardCountSprite sprite) const;
};

}  // namespace fernwake::views
