#pragma once
// The authored pictures of the regular currencies, and those of milestone event currencies
// registered at run time from downloaded assets. A currency with run-time pictures is drawn with
// them; removing them falls back to the authored ones.

#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/currency_sprites.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace entries {
struct CurrencySpriteDictionary : SerializableDictionary<foundation::CurrencyType, CurrencySpritesPtr> {
  using SerializableDictionary::SerializableDictionary;
};
struct RemoteCurrencySpriteDictionary : SerializableDictionary<std::string, CurrencySpritesPtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class CurrencySpriteAssetCollection
    : public DictionaryAssetCollection<entries::CurrencySpriteDictionary, foundation::CurrencyType, CurrencySpritesPtr,
                                       CurrencySpriteAssetCollection> {
 public:
  using CurrencySpriteDictionary = entries::CurrencySpriteDictionary;

  // The run-time pictures of the currency first, then the authored ones; none (logged) for Unknown
  // or a size outside the four.
  static SpritePtr GetCurrencySprite(foundation::CurrencyType currencyType, CurrencySpriteSize size);
  static SpritePtr GetCurrencySprite(const app::Currency& currency, CurrencySpriteSize size);
  // The authored store picture only.
  static std::optional<IapVisualisation> GetCurrencyIapVisualisation(foundation::CurrencyType currencyType,
                                                                     IapVisualisationType type);

  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class RemoteCurrencySpriteAssetCollection
    : public DictionaryAssetCollection<entries::RemoteCurrencySpriteDictionary, std::string, CurrencySpritesPtr,
                                       RemoteCurrencySpriteAssetCollection> {
 public:
  using CurrencySpriteDictionary = entries::RemoteCurrencySpriteDictionary;

  // Replaces earlier pictures of that name.
  static void AddRemoteCurrency(const std::string& currencyName, const RemoteCurrencySprites& sprites);
  static void RemoveRemoteCurrency(const std::string& currencyName);

  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// Reads one currency record of a manifest entry (shared by both currency collections).
CurrencySpritesPtr CurrencySpritesFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);

}  // namespace fernwake::ui
