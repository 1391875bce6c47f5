#pragma once
// The manifest ("manifest.json") that every downloaded asset carries: its texts and images by key,
// and how one image file becomes sprites.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/json_value.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"

namespace fernwake::backend {

using foundation::TextStyleType;

// A manifest that does not have the expected shape.
class AssetManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SpriteUsage : int32_t { UI = 0, Game = 1 };

// The nine-slice border in the sprite order: x = Left, y = Bottom, z = Right, w = Top.
struct ImageSlicedMetadata {
  std::array<float, 4> Border{0, 0, 0, 0};
  static constexpr std::array<float, 4> DefaultBorder{0, 0, 0, 0};
  static ImageSlicedMetadata Default() { return {}; }
  static ImageSlicedMetadata ParseFromJson(const foundation::JsonObject& json);
};

// A grid of equal cells: x = columns, y = rows.
struct ImageSpriteSheetMetadata {
  // A sheet of more cells than this is refused: each cell becomes a sprite.
  static constexpr int64_t MaxCells = 4096;
  host::Vector2Int Dimensions{1, 1};
  static constexpr host::Vector2Int DefaultDimensions{1, 1};
  static ImageSpriteSheetMetadata Default() { return {}; }
  static ImageSpriteSheetMetadata ParseFromJson(const foundation::JsonObject& json);
};

struct AssetManifestTextMetadata {
  TextStyleType Style = TextStyleType::None;
  std::string Text;
  std::vector<std::string> TextParameters;
  static AssetManifestTextMetadata ParseFromJson(const foundation::JsonObject& json);
};

struct AssetManifestImageMetadata {
  std::string ImagePath;
  std::optional<ImageSlicedMetadata> _slicedMetadata;
  std::optional<ImageSpriteSheetMetadata> _spriteSheetMetadata;
  SpriteUsage _usage = SpriteUsage::UI;

  static AssetManifestImageMetadata ParseFromJson(const foundation::JsonObject& json);
  std::array<float, 4> GetBorder() const;
  host::Vector2Int GetSpriteSheetDimensions() const;
  // One texture of the image and its sprites, cells from the bottom row up, left to right. Throws
  // std::runtime_error for bytes that do not decode and for cells under one pixel.
  std::vector<std::shared_ptr<host::Sprite>> LoadImages(std::span<const uint8_t> imageBytes) const;
};

struct AssetManifestTexts {
  OrderedMap<std::string, AssetManifestTextMetadata> Entries;
  static AssetManifestTexts ParseFromJson(const foundation::JsonObject& json);
  bool TryGetLocalization(const std::string& key, AssetManifestTextMetadata& text) const;
};

struct AssetManifestImages {
  OrderedMap<std::string, AssetManifestImageMetadata> Entries;
  static AssetManifestImages ParseFromJson(const foundation::JsonObject& json);
};

struct AssetManifest {
  static constexpr const char* TextsKey = "Texts";
  static constexpr const char* ImagesKey = "Images";
  AssetManifestTexts Texts;
  AssetManifestImages Images;
  // Throws AssetManifestError with the reason.
  static AssetManifest ParseFromJson(std::string_view json);
};

}  // namespace fernwake::backend
