/*
 * Builds a currency's picture record from a downloaded asset and pairs it with the currency's
 * names. The factory first has TryLoadFromLoadedAsset find the images by currency name plus
 * suffix, then reads the texts the same way. Gaps are filled from pieces that are present, so a
 * large icon and one text are the least an asset must hold. Finished records are shared as const,
 * so a change of pictures means building a new record.
 */
#include "ui/collections/currency_sprites.h"

#include "foundation/text/enum_extensions.h"

namespace fernwake::ui {

// A null animation list is swapped for an empty one, so readers of AnimatedSprites can test for
// frames without a null check first. The single sprites are stored as given and may be null.
CurrencySprites::CurrencySprites(SpritePtr smallest, SpritePtr medium, SpritePtr large, SpritePtr special,
                                 SpritePtr profit, IapVisualisations iapVisualisations,
                                 foundation::SharedSpriteList animatedSprites, float animatedFramesPerSecond)
    : _smallestSprite(std::move(smallest)),
      _mediumSprite(std::move(medium)),
      _largeSprite(std::move(large)),
      _specialSprite(std::move(special)),
      _profitSprite(std::move(profit)),
      _iapVisualisations(std::move(iapVisualisations)),
      _animatedSprites(animatedSprites ? std::move(animatedSprites) : foundation::MakeSpriteList({})),
      _animatedFramesPerSecond(animatedFramesPerSecond) {}

std::optional<IapVisualisation> CurrencySprites::GetCurrencyIapVisualisation(IapVisualisationType type) const {
  for (const auto& [t, visualisation] : _iapVisualisations) {
    if (t == type) return visualisation;
  }
  // Must come before front(), which is undefined on an empty vector.
  if (_iapVisualisations.empty()) return std::nullopt;
  return _iapVisualisations.front().second;
}

bool CurrencySprites::TryLoadFromLoadedAsset(const std::string& currencyName, const LoadedAsset& asset,
                                             float frameRate, std::shared_ptr<const CurrencySprites>& sprites,
                                             host::Vector2Int& spriteSheetDimensions, std::string& error) {
  // Cleared first so that a failed load leaves no earlier record behind; spriteSheetDimensions is
  // written on success only.
  sprites = nullptr;
  SpritePtr large;
  if (!asset.TryGetImage(currencyName + "LargeIcon", large, error) || !large) {
    if (error.empty()) error = "Missing image with key '" + currencyName + "LargeIcon'";
    return false;
  }
  auto orLarge = [&](const std::string& suffix) {
    SpritePtr sprite;
    std::string ignored;
    // The && binds tighter than the ?:, so an image that is reported found but is null also falls
    // back to the large icon.
    return asset.TryGetImage(currencyName + suffix, sprite, ignored) && sprite ? sprite : large;
  };
  SpritePtr smallest = orLarge("SmallIcon");
  SpritePtr medium = orLarge("MediumIcon");
  SpritePtr special = orLarge("SpecialIcon");
  SpritePtr profit = orLarge("Profit");

  foundation::SharedSpriteList frames;
  host::Vector2Int dimensions{1, 1};
  std::string sheetError;
  // Errors go to a separate string because a missing sheet does not fail the load. Frames and
  // dimensions are then reset together, whatever the call left in them, so that one frame goes
  // with a 1 by 1 sheet.
  if (!asset.TryGetSpriteSheet(currencyName + "SpriteSheet", frames, dimensions, sheetError) || !frames ||
      frames->empty()) {
    frames = foundation::MakeSpriteList({smallest});
    dimensions = {1, 1};
  }
  sprites = std::make_shared<const CurrencySprites>(smallest, medium, large, special, profit, IapVisualisations{},
                                                    frames, frameRate);
  spriteSheetDimensions = dimensions;
  // Success leaves the error empty even if the caller passed in old text.
  error.clear();
  return true;
}

RemoteCurrencySprites::RemoteCurrencySprites(foundation::CurrencyType currencyType, CurrencySpritesPtr sprites,
                                             host::Vector2Int spriteSheetDimensions,
                                             foundation::LocalizedString nameSingular,
                                             foundation::LocalizedString namePlural)
    : _currencyType(currencyType),
      _currencySprites(std::move(sprites)),
      _spriteSheetDimensions(spriteSheetDimensions),
      _nameSingular(std::move(nameSingular)),
      _namePlural(std::move(namePlural)) {}

std::optional<RemoteCurrencySprites> RemoteCurrencySprites::TryCreateFromLoadedAsset(
    foundation::CurrencyType currencyType, const LoadedAsset& asset) {
  return TryCreateFromLoadedAsset(currencyType, foundation::EnumExtensions::EnumName(currencyType), asset);
}

std::optional<RemoteCurrencySprites> RemoteCurrencySprites::TryCreateFromLoadedAsset(
    foundation::CurrencyType currencyType, const std::string& currencyName, const LoadedAsset& asset) {
  CurrencySpritesPtr sprites;
  host::Vector2Int dimensions{1, 1};
  std::string error;
  if (!CurrencySprites::TryLoadFromLoadedAsset(currencyName, asset, kFramesPerSecond, sprites, dimensions, error)) {
    return std::nullopt;
  }
  auto text = [&](const char* suffix) -> foundation::LocalizedString {
    foundation::LocalizedString value;
    TextStyleType style = TextStyleType::None;
    std::string ignored;
    // Null stands for a missing text, and the fallbacks below rely on that.
    return asset.TryGetText(currencyName + suffix, value, style, ignored) ? value : nullptr;
  };
  const auto name = text("Name");
  const auto singularText = text("Singular");
  const auto pluralText = text("Plural");
  if (!name && !singularText && !pluralText) return std::nullopt;
  // The order of these two lines matters, since the plural's last resort is the singular already
  // chosen. With only Singular "Gem", the plural finds neither Plural nor Name and becomes "Gem"
  // too. With only Plural "Gems", both are "Gems". The test above ensures that neither ends up
  // null.
  const auto singular = singularText ? singularText : name ? name : pluralText;
  const auto plural = pluralText ? pluralText : name ? name : singular;
  return RemoteCurrencySprites(currencyType, std::move(sprites), dimensions, singular, plural);
}

const foundation::LocalizedString& RemoteCurrencySprites::GetLocalization(int64_t amount) const {
  // Amounts of 0 and -1 take the plural. The reference points into this object and must not
  // outlive it.
  return amount == 1 ? _nameSingular : _namePlural;
}

}  // namespace fernwake::ui
