/*
 * Turns a rarity text into its settings and puts settings on the parts of a view. The static
 * lookup parses the text, fetches the asset and hands it to the caller's action, which can pass
 * its own images and texts on to the settings. A failed lookup logs an error and never runs the
 * action.
 */
#include "views/habitats/rarity_settings_asset_collection.h"

#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/log.h"

namespace fernwake::views {

namespace {

// Moves the lower-left and upper-right edges to the given offsets from the anchors, keeping the
// anchors and the pivot.
void SetOffsets(host::RectTransform& transform, host::Vector2 offsetMin, host::Vector2 offsetMax) {
  const host::Vector2 pivot = transform.pivot();
  host::Vector2 size = transform.sizeDelta();
  host::Vector2 position = transform.anchoredPosition();
  const host::Vector2 currentMin{position.x - size.x * pivot.x, position.y - size.y * pivot.y};
  const host::Vector2 currentMax{position.x + size.x * (1 - pivot.x), position.y + size.y * (1 - pivot.y)};
  // This reduces to offsetMax - offsetMin. With pivot 0.5, size 100 and position 0 the edges lie
  // at -50 and 50; offsets 10 and -10 then give size 100 - 60 - 60 = -20 and position 10 - 20 *
  // 0.5 = 0.
  const host::Vector2 newSize{size.x + (offsetMax.x - currentMax.x) - (offsetMin.x - currentMin.x),
                              size.y + (offsetMax.y - currentMax.y) - (offsetMin.y - currentMin.y)};
  const host::Vector2 newPosition{offsetMin.x + newSize.x * pivot.x, offsetMin.y + newSize.y * pivot.y};
  transform.SetSizeDelta(newSize);
  transform.SetAnchoredPosition(newPosition);
}

}  // namespace

void RaritySettings::ApplySettings(host::Image* frameImage, host::Image* borderImage,
                                   host::RectTransform* borderTransform, ui::FrameGradient* previewContainerGradient,
                                   std::span<ui::VRNText* const> texts) const {
  if (frameImage != nullptr) frameImage->SetSprite(FrameSprite);
  if (borderImage != nullptr) {
    borderImage->SetSprite(BorderSprite);
    borderImage->gameObject().SetActive(BorderSprite != nullptr);
  }
  if (borderTransform != nullptr) {
    // The rect's fields are insets, not a size: (4, 6, 8, 10) gives the offsets (4, 10) and (-8,
    // -6), that is left 4, top 6, right 8 and bottom 10.
    SetOffsets(*borderTransform, {BorderPosition.x, BorderPosition.height},
               {-BorderPosition.width, -BorderPosition.y});
  }
  if (previewContainerGradient != nullptr) previewContainerGradient->ApplyStyle(FrameGradientType);
  for (ui::VRNText* text : texts) {
    if (text != nullptr) text->ApplyStyle(TextStyleType);
  }
}

RaritySettingsAssetCollection::Applied RaritySettingsAssetCollection::ApplySettings(
    std::string_view viewTypeName, std::string_view rarityText,
    const std::function<void(const RaritySettings&)>& action) {
  foundation::VisualRarity rarity{};
  if (!foundation::EnumExtensions::TryParseEnum(rarityText, rarity)) {
    std::string message(viewTypeName);
    message.append(" does not support rarity ").append(rarityText);
    host::EngineLog::Error(message);
    // Common is just the default here, so a caller must test the settings pointer to tell a
    // failure from a real Common.
    return {};
  }
  if (ContainsAsset(rarity)) {
    // An entry can hold a null pointer; it then ends in the same error as a missing entry.
    if (RaritySettingsPtr settings = GetAsset(rarity)) {
      if (action) action(*settings);
      return {settings, rarity};
    }
  }
  std::string message(viewTypeName);
  message.append(" has no settings for rarity ").append(rarityText);
  host::EngineLog::Error(message);
  return {};
}

}  // namespace fernwake::views
