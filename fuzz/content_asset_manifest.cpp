// Feeds arbitrary text to the downloaded content's manifest parser: it gives a manifest within its
// limits or fails with its own error, and never throws anything else.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/content/asset_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const fernwake::backend::AssetManifest manifest = fernwake::backend::AssetManifest::ParseFromJson(text);
    for (const auto& [key, image] : manifest.Images.Entries) {
      const auto grid = image.GetSpriteSheetDimensions();
      if (grid.x < 1 || grid.y < 1 ||
          static_cast<int64_t>(grid.x) * grid.y > fernwake::backend::ImageSpriteSheetMetadata::MaxCells) {
        std::abort();
      }
      for (float side : image.GetBorder()) {
        if (!(side >= 0)) std::abort();
      }
    }
  } catch (const fernwake::backend::AssetManifestError&) {
  }
  return 0;
}
