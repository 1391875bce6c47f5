/*
 * Serves the texts and sprites of one loaded language by key, from a manifest and a sprite map
 * that it takes over when built. The Try methods report a missing key through their error text;
 * GetText, GetImage and GetSpriteSheet call them, log that error and return an empty result.
 * Dispose drops the sprites and tells listeners, while the manifest and its texts stay.
 */
#include "backend/content/loaded_asset.h"

#include <optional>
#include <utility>

#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::backend {

using foundation::Localization;

LoadedAsset::LoadedAsset(AssetManifest manifest, OrderedMap<std::string, SpriteArray> images)
    : _assetManifest(std::move(manifest)), _images(std::move(images)) {}

LoadedAsset::~LoadedAsset() = default;

// Fills all three outputs either way: a missing key gives the empty text, the style None and an
// error naming the key.
bool LoadedAsset::TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                             std::string& error) const {
  AssetManifestTextMetadata entry;
  if (_assetManifest.Texts.TryGetLocalization(key, entry)) {
    text = Localization::Literal(entry.Text);
    style = entry.Style;
    error.clear();
    return true;
  }
  text = Localization::EmptyLocalizedString();
  style = TextStyleType::None;
  error = "Missing text with key '" + key + "'";
  return false;
}

bool LoadedAsset::TryGetText(const std::string& key, int expectedPlaceholderAmount, foundation::LocalizedString& text,
                             TextStyleType& style, std::string& error) const {
  // A missing key and a wrong placeholder count both return false. In the second case text and
  // style already hold the entry that was found, so callers must go by the result.
  if (!TryGetText(key, text, style, error)) return false;
  std::optional<std::string> placeholderError;
  if (!foundation::LocalizationUtilities::TryValidateFormatPlaceholders(text, expectedPlaceholderAmount,
                                                                        placeholderError)) {
    error = placeholderError.value_or(std::string());
    return false;
  }
  return true;
}

std::vector<std::string> LoadedAsset::GetTextParameters(const std::string& key) const {
  const AssetManifestTextMetadata* entry = GetTextMetaData(key);
  return entry ? entry->TextParameters : std::vector<std::string>{};
}

// The pointer leads into this object's own manifest, so it must not be kept longer than the
// object. Null means that the key is missing.
const AssetManifestTextMetadata* LoadedAsset::GetTextMetaData(const std::string& key) const {
  auto it = _assetManifest.Texts.Entries.find(key);
  return it == _assetManifest.Texts.Entries.end() ? nullptr : &it->second;
}

foundation::LocalizedString LoadedAsset::GetText(const std::string& key) const {
  TextStyleType style = TextStyleType::None;
  return GetText(key, style);
}

foundation::LocalizedString LoadedAsset::GetText(const std::string& key, TextStyleType& style) const {
  foundation::LocalizedString text;
  std::string error;
  if (!TryGetText(key, text, style, error)) {
    host::EngineLog::Error("[LoadedAsset] " + error);
    return Localization::EmptyLocalizedString();
  }
  return text;
}

bool LoadedAsset::TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite, std::string& error) const {
  sprite.reset();
  error.clear();
  auto it = _images.find(key);
  if (it == _images.end()) {
    error = "Missing image with key '" + key + "'";
    return false;
  }
  // An image without sprites fails with an empty error, unlike a missing key. GetImage relies on
  // this difference to log only missing keys.
  if (it->second.empty()) return false;
  sprite = it->second.front();
  return true;
}

std::shared_ptr<host::Sprite> LoadedAsset::GetImage(const std::string& key) const {
  std::shared_ptr<host::Sprite> sprite;
  std::string error;
  if (!TryGetImage(key, sprite, error) && !error.empty()) host::EngineLog::Error("[LoadedAsset] " + error);
  return sprite;
}

// Stricter than TryGetImage, which succeeds even when the first sprite is null.
bool LoadedAsset::HasImage(const std::string& key) const {
  auto it = _images.find(key);
  return it != _images.end() && !it->second.empty() && it->second.front() != nullptr;
}

// Needs the key in both places: the sprites come from the loaded images, the dimensions from the
// manifest entry. After Dispose the images are gone, so this fails for any key.
bool LoadedAsset::TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames,
                                    host::Vector2Int& dimensions, std::string& error) const {
  auto entry = _assetManifest.Images.Entries.find(key);
  auto sprites = _images.find(key);
  if (entry == _assetManifest.Images.Entries.end() || sprites == _images.end()) {
    frames = nullptr;
    dimensions = {0, 0};
    error = "Missing sprite sheet with key '" + key + "'";
    return false;
  }
  for (size_t i = 0; i < sprites->second.size(); ++i) {
    // Names the frames by position, so "coin" gives "coin_0", "coin_1" and so on. The sprites are
    // shared, so one that GetImage handed out earlier shows the new name too.
    if (sprites->second[i]) sprites->second[i]->name = key + "_" + std::to_string(i);
  }
  frames = foundation::MakeSpriteList(sprites->second);
  dimensions = entry->second.GetSpriteSheetDimensions();
  error.clear();
  return true;
}

foundation::SharedSpriteList LoadedAsset::GetSpriteSheet(const std::string& key, host::Vector2Int& dimensions) const {
  foundation::SharedSpriteList frames;
  std::string error;
  if (!TryGetSpriteSheet(key, frames, dimensions, error)) host::EngineLog::Error("[LoadedAsset] " + error);
  return frames;
}

void LoadedAsset::Dispose() {
  // Sprites of one image share its texture: dropping them all frees it.
  _images.clear();
  // Set before the event is raised, so a listener that looks at this object already finds it
  // invalid and without images.
  _isValid = false;
  AssetValidityChangedEvent.Raise(false);
}

}  // namespace fernwake::backend
