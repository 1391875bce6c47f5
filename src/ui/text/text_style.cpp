/*
 * Reads one manifest entry into the pair of key and settings that the collection stores. The key
 * is read first, then the presence of a style is checked, then its colours, sizes and fade offset
 * are read. A failure at any of these steps gives no entry, so half-read settings are not
 * returned.
 */
#include "ui/text/text_style.h"

#include "ui/collections/manifest_values.h"

namespace fernwake::ui {

std::optional<TextStyleAssetCollection::Entry> TextStyleAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  TextStyleType key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  if (!entry.has_text_style()) {
    assets.Fail("it has no text style");
    return std::nullopt;
  }
  const auto& v = entry.text_style();
  TextStyleSettings s;
  s.hasShadow = v.has_shadow();
  s.hasOutline = v.has_outline();
  s.hasGradient = v.has_gradient();
  // The chain stops at the first field that fails. Shadow, outline and gradient fields are read
  // whatever their flags say, so a bad shadow colour can reject a style that has no shadow.
  const bool read = ManifestColor(v.has_text_color(), v.text_color(), "text_color", s.textColor, assets) &&
                    ManifestColor(v.has_shadow_color(), v.shadow_color(), "shadow_color", s.shadowColor, assets) &&
                    ManifestVector(v.has_shadow_size(), v.shadow_size(), "shadow_size", s.shadowSize, assets) &&
                    ManifestColor(v.has_outline_color(), v.outline_color(), "outline_color", s.outlineColor, assets) &&
                    ManifestVector(v.has_outline_size(), v.outline_size(), "outline_size", s.outlineSize, assets) &&
                    ManifestColor(v.has_gradient_top_color(), v.gradient_top_color(), "gradient_top_color",
                                  s.gradientTopColor, assets) &&
                    ManifestColor(v.has_gradient_bottom_color(), v.gradient_bottom_color(), "gradient_bottom_color",
                                  s.gradientBottomColor, assets) &&
                    ManifestNumber(v.gradient_color_fade_offset(), "gradient_color_fade_offset",
                                   s.gradientColorFadeOffset, assets);
  if (!read) return std::nullopt;
  return Entry(key, std::make_shared<const TextStyleSettings>(s));
}

}  // namespace fernwake::ui
