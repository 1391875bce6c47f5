#pragma once
// The milestone events' currency art port over the UI toolkit's collection of remote currency
// pictures: the pictures and names of an event's point and premium currencies come from its
// downloaded content.

#include <string>

#include "milestones/ports/milestones_events.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/currency_sprites.h"

namespace fernwake::root {

class RemoteCurrencyArt final : public milestones::IRemoteCurrencyArt {
 public:
  bool TryAddRemoteCurrency(foundation::CurrencyType type, const events::LoadedAsset& content) override {
    auto sprites = ui::RemoteCurrencySprites::TryCreateFromLoadedAsset(type, content);
    if (!sprites) return false;
    ui::RemoteCurrencySpriteAssetCollection::AddRemoteCurrency(foundation::EnumExtensions::ToCurrencyString(type),
                                                               *sprites);
    return true;
  }
  void RemoveRemoteCurrency(const std::string& currencyName) override {
    ui::RemoteCurrencySpriteAssetCollection::RemoveRemoteCurrency(currencyName);
  }
};

}  // namespace fernwake::root
