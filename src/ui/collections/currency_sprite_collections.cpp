/*
 * Picks the sprite to draw for a currency and fills the two tables it is picked from. A lookup
 * turns the currency type into its name to probe the run-time table, then falls back to the
 * authored table, which is keyed by the type itself. Both manifest readers share one record parser
 * and differ in how they make the key. Downloaded pictures go in through AddAsset, so the run-time
 * collection must be initialised before a currency is added.
 */
#include "ui/collections/currency_sprite_collections.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::ui {

SpritePtr CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType currencyType,
                                                           CurrencySpriteSize size) {
  if (currencyType == foundation::CurrencyType::Unknown) {
    host::EngineLog::Error("No currency sprite available for currencyType: " +
                           foundation::EnumExtensions::EnumName(currencyType));
    return nullptr;
  }
  // Asked only when held, so that regular currencies never warn about the run-time collection.
  const std::string name = foundation::EnumExtensions::EnumName(currencyType);
  CurrencySpritesPtr sprites;
  // A run-time record replaces the authored one as a whole: a null sprite inside it is returned as
  // it is, with no second look in the authored table. A null record stored under the name does
  // fall through to the authored one.
  if (RemoteCurrencySpriteAssetCollection::ContainsAsset(name)) sprites = RemoteCurrencySpriteAssetCollection::GetAsset(name);
  if (!sprites) sprites = GetAsset(currencyType);
  if (!sprites) return nullptr;
  switch (size) {
    case CurrencySpriteSize::Smallest: return sprites->SmallestSprite();
    case CurrencySpriteSize::Medium: return sprites->MediumSprite();
    case CurrencySpriteSize::Large: return sprites->LargeSprite();
    case CurrencySpriteSize::Special: return sprites->SpecialSprite();
  }
  // Reached just when size holds a number that is no enumerator, such as a cast 4, because each
  // case above returns.
  host::EngineLog::Error("No currency sprite available for size: " + foundation::EnumExtensions::EnumName(size));
  return nullptr;
}

SpritePtr CurrencySpriteAssetCollection::GetCurrencySprite(const app::Currency& currency, CurrencySpriteSize size) {
  return GetCurrencySprite(currency.ToCurrencyType(), size);
}

std::optional<IapVisualisation> CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(
    foundation::CurrencyType currencyType, IapVisualisationType type) {
  CurrencySpritesPtr sprites = GetAsset(currencyType);
  if (!sprites) return std::nullopt;
  return sprites->GetCurrencyIapVisualisation(type);
}

CurrencySpritesPtr CurrencySpritesFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  if (!entry.has_currency()) {
    assets.Fail("it has no currency pictures");
    return nullptr;
  }
  const auto& c = entry.currency();
  SpritePtr smallest, medium, large, special, profit;
  if (!assets.Sprite(c.smallest(), true, smallest) || !assets.Sprite(c.medium(), true, medium) ||
      !assets.Sprite(c.large(), true, large) || !assets.Sprite(c.special(), false, special) ||
      !assets.Sprite(c.profit(), false, profit)) {
    return nullptr;
  }
  CurrencySprites::IapVisualisations iaps;
  // Manifest order is kept and matters: GetCurrencyIapVisualisation falls back to the first
  // element. With Purse listed before Safe, a request for Chest gets the Purse picture. If a type
  // is listed twice, the earlier one is found.
  for (const auto& iap : c.iap()) {
    IapVisualisationType type{};
    IapVisualisation visualisation;
    if (!assets.Key(iap.type(), type)) return nullptr;
    if (!assets.Sprite(iap.sprite(), true, visualisation.Sprite)) return nullptr;
    visualisation.PositionOffset = {iap.offset_x(), iap.offset_y()};
    iaps.emplace_back(type, std::move(visualisation));
  }
  foundation::SharedSpriteList animated;
  if (!assets.Sprites(c.animated(), animated)) return nullptr;
  return std::make_shared<const CurrencySprites>(smallest, medium, large, special, profit, std::move(iaps), animated,
                                                 c.frames_per_second());
}

std::optional<CurrencySpriteAssetCollection::Entry> CurrencySpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  foundation::CurrencyType key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  auto sprites = CurrencySpritesFromManifest(entry, assets);
  if (!sprites) return std::nullopt;
  return Entry(key, std::move(sprites));
}

void RemoteCurrencySpriteAssetCollection::AddRemoteCurrency(const std::string& currencyName,
                                                            const RemoteCurrencySprites& sprites) {
  // Before the collection is initialised this logs an error and the pictures are dropped, not
  // queued.
  AddAsset(currencyName, sprites.CurrencySprites());
}

void RemoteCurrencySpriteAssetCollection::RemoveRemoteCurrency(const std::string& currencyName) {
  // The check keeps removal silent while the collection is unregistered, when RemoveAsset would
  // log an error.
  if (ContainsAsset(currencyName)) RemoveAsset(currencyName);
}

std::optional<RemoteCurrencySpriteAssetCollection::Entry> RemoteCurrencySpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  // The key is free text, so emptiness is all that is tested. GetCurrencySprite finds the record
  // only if the key equals the type's EnumName text exactly, letter case included.
  if (entry.key().empty()) {
    assets.Fail("it has no currency name");
    return std::nullopt;
  }
  auto sprites = CurrencySpritesFromManifest(entry, assets);
  if (!sprites) return std::nullopt;
  return Entry(entry.key(), std::move(sprites));
}

}  // namespace fernwake::ui
