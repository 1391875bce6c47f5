#pragma once
// One downloaded asset loaded for use: its manifest and the sprites of every image, read by key.
// Disposing it frees the sprites and their textures at once and tells the views that listen.

#include <memory>
#include <string>
#include <vector>

#include "backend/content/asset_manifest.h"
#include "events/ports/requestable_assets.h"
#include "foundation/collections/ordered_map.h"
#include "host/core/event.h"

namespace fernwake::backend {

using SpriteArray = std::vector<std::shared_ptr<host::Sprite>>;

class LoadedAsset final : public events::LoadedAsset {
 public:
  LoadedAsset(AssetManifest manifest, OrderedMap<std::string, SpriteArray> images);
  ~LoadedAsset() override;
  LoadedAsset(const LoadedAsset&) = delete;
  LoadedAsset& operator=(const LoadedAsset&) = delete;

  // The entry's text as a literal (its parameters are not applied) and its style; false with
  // "Missing text with key '<key>'" for a key the manifest lacks.
  bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                  std::string& error) const override;
  // As above, and the text must use exactly the expected number of placeholders.
  bool TryGetText(const std::string& key, int expectedPlaceholderAmount, foundation::LocalizedString& text,
                  TextStyleType& style, std::string& error) const;
  std::vector<std::string> GetTextParameters(const std::string& key) const override;
  const AssetManifestTextMetadata* GetTextMetaData(const std::string& key) const;
  // The text, or the empty text with the error logged.
  foundation::LocalizedString GetText(const std::string& key) const;
  foundation::LocalizedString GetText(const std::string& key, TextStyleType& style) const;

  bool TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite, std::string& error) const override;
  std::shared_ptr<host::Sprite> GetImage(const std::string& key) const;
  bool HasImage(const std::string& key) const;
  bool TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames, host::Vector2Int& dimensions,
                         std::string& error) const override;
  foundation::SharedSpriteList GetSpriteSheet(const std::string& key, host::Vector2Int& dimensions) const;

  bool IsValid() const { return _isValid; }
  // Frees every sprite and texture; raises AssetValidityChangedEvent with false.
  void Dispose();
  host::Event<bool> AssetValidityChangedEvent;

  const AssetManifest& Manifest() const { return _assetManifest; }

 private:
  AssetManifest _assetManifest;
  OrderedMap<std::string, SpriteArray> _images;
  bool _isValid = true;
};

}  // namespace fernwake::backend
