#pragma once
// The pictures of one currency: icons in four sizes, a profit icon, an animated loop and the store
// pictures of its offers. Regular currencies have authored records; the currencies of a milestone
// event build theirs from the event's downloaded asset.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "ui/collections/currency_sprite_types.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

using SpritePtr = std::shared_ptr<host::Sprite>;

struct IapVisualisation {
  SpritePtr Sprite;
  host::Vector2 PositionOffset;  // shifts the picture in its slot
};

class CurrencySprites {
 public:
  using IapVisualisations = std::vector<std::pair<IapVisualisationType, IapVisualisation>>;

  CurrencySprites(SpritePtr smallest, SpritePtr medium, SpritePtr large, SpritePtr special, SpritePtr profit,
                  IapVisualisations iapVisualisations, foundation::SharedSpriteList animatedSprites,
                  float animatedFramesPerSecond);

  const SpritePtr& SmallestSprite() const { return _smallestSprite; }
  const SpritePtr& MediumSprite() const { return _mediumSprite; }
  const SpritePtr& LargeSprite() const { return _largeSprite; }
  const SpritePtr& SpecialSprite() const { return _specialSprite; }
  const SpritePtr& ProfitSprite() const { return _profitSprite; }
  const foundation::SharedSpriteList& AnimatedSprites() const { return _animatedSprites; }
  float AnimatedFramesPerSecond() const { return _animatedFramesPerSecond; }

  // The visualisation stored for the type, else the first one, none when there are none.
  std::optional<IapVisualisation> GetCurrencyIapVisualisation(IapVisualisationType type) const;

  // The record of a downloaded currency: the image N + "LargeIcon" is required; "SmallIcon",
  // "MediumIcon", "SpecialIcon" and "Profit" fall back to it; the sheet N + "SpriteSheet" gives the
  // animation and its dimensions, else the smallest icon alone at (1, 1). No store pictures.
  static bool TryLoadFromLoadedAsset(const std::string& currencyName, const LoadedAsset& asset, float frameRate,
                                     std::shared_ptr<const CurrencySprites>& sprites,
                                     host::Vector2Int& spriteSheetDimensions, std::string& error);

 private:
  SpritePtr _smallestSprite, _mediumSprite, _largeSprite, _specialSprite, _profitSprite;
  IapVisualisations _iapVisualisations;
  foundation::SharedSpriteList _animatedSprites;
  float _animatedFramesPerSecond;
};

using CurrencySpritesPtr = std::shared_ptr<const CurrencySprites>;

// The pictures and names of a milestone event's currency, from its downloaded asset.
class RemoteCurrencySprites {
 public:
  static constexpr float kFramesPerSecond = 24;

  RemoteCurrencySprites(foundation::CurrencyType currencyType, CurrencySpritesPtr sprites,
                        host::Vector2Int spriteSheetDimensions, foundation::LocalizedString nameSingular,
                        foundation::LocalizedString namePlural);

  // Uses the type's member name as the currency name. None when the pictures or the names do not
  // load.
  static std::optional<RemoteCurrencySprites> TryCreateFromLoadedAsset(foundation::CurrencyType currencyType,
                                                                       const LoadedAsset& asset);
  static std::optional<RemoteCurrencySprites> TryCreateFromLoadedAsset(foundation::CurrencyType currencyType,
                                                                       const std::string& currencyName,
                                                                       const LoadedAsset& asset);

  // The singular name for an amount of 1, the plural for any other.
  const foundation::LocalizedString& GetLocalization(int64_t amount) const;

  foundation::CurrencyType CurrencyType() const { return _currencyType; }
  const CurrencySpritesPtr& CurrencySprites() const { return _currencySprites; }
  host::Vector2Int SpriteSheetDimensions() const { return _spriteSheetDimensions; }
  const foundation::LocalizedString& NameSingular() const { return _nameSingular; }
  const foundation::LocalizedString& NamePlural() const { return _namePlural; }

 private:
  foundation::CurrencyType _currencyType;
  CurrencySpritesPtr _currencySprites;
  host::Vector2Int _spriteSheetDimensions;
  foundation::LocalizedString _nameSingular, _namePlural;
};

}  // namespace fernwake::ui
