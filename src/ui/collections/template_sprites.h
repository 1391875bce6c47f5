#pragma once
// The sprites the stand-in templates name by key: any sprite of the asset store, by its asset
// name, looked up when a template is built. A key that finds nothing gives the missing-sprite
// marker (host::Sprite::MissingMarker, a magenta checker) instead of a plain white rectangle, and
// the key is logged once. Registered by the game's asset collections; before that (a template
// built on its own, as in a view's test) every key gives the marker, unlogged.
//
//   image.SetSprite(TemplateSpriteCollection::Get("HUDSettingsButton"));

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "host/assets/asset_store.h"
#include "ui/collections/asset_collection.h"

namespace fernwake::ui {

class TemplateSpriteCollection final : public BaseAssetCollection {
 public:
  // The store must outlive the collection.
  explicit TemplateSpriteCollection(const host::AssetStore& store);
  ~TemplateSpriteCollection() override;
  TemplateSpriteCollection(const TemplateSpriteCollection&) = delete;
  TemplateSpriteCollection& operator=(const TemplateSpriteCollection&) = delete;

  void Initialize() override;

  // The store's sprite of that name; the marker when it has none.
  static std::shared_ptr<host::Sprite> Get(std::string_view key);

 private:
  const host::AssetStore& store_;
  std::set<std::string, std::less<>> logged_;  // keys already logged as missing
  static inline TemplateSpriteCollection* instance_ = nullptr;
};

}  // namespace fernwake::ui
