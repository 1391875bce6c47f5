/*
 * Turns manifest entries into shared, read-only gradient settings and picks the frame style for a
 * building's rarity. Both EntryFromManifest methods fill a local record step by step, key first,
 * and return nullopt at the first part that is absent or unreadable, so a half-read style never
 * becomes an entry. The finished record goes behind a shared_ptr to const, paired with the type
 * read from its key.
 */
#include "ui/gradients/gradient_settings.h"

#include <string>

#include "ui/collections/manifest_values.h"

namespace fernwake::ui {

std::optional<BannerGradientAssetCollection::Entry> BannerGradientAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  BannerGradientSettings s;
  if (!assets.Key(entry.key(), s.bannerGradientType)) return std::nullopt;
  if (!entry.has_banner_gradient()) {
    assets.Fail("it has no banner gradient");
    return std::nullopt;
  }
  if (!ManifestGradient(entry.banner_gradient(), s.gradient, assets)) return std::nullopt;
  // The move copies the enum and leaves it as it was, so the key is right whichever argument is
  // evaluated first.
  return Entry(s.bannerGradientType, std::make_shared<const BannerGradientSettings>(std::move(s)));
}

std::shared_ptr<const FrameGradientSettings> FrameGradientAssetCollection::GetAsset(
    foundation::BuildingRarity rarity) {
  switch (rarity) {
    // The argument is a FrameGradientType, so this resolves to the base collection's lookup and
    // not to this overload again.
    case foundation::BuildingRarity::Common: return GetAsset(FrameGradientType::PolaroidCommon);
    case foundation::BuildingRarity::Rare: return GetAsset(FrameGradientType::PolaroidRare);
    case foundation::BuildingRarity::Legendary: return GetAsset(FrameGradientType::PolaroidLegendary);
    default: break;
  }
  host::EngineLog::Error("Invalid BuildingRarity: " + foundation::EnumExtensions::EnumName(rarity));
  return GetAsset(FrameGradientType::PolaroidCommon);
}

std::optional<FrameGradientAssetCollection::Entry> FrameGradientAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  FrameGradientSettings s;
  if (!assets.Key(entry.key(), s.frameGradientType)) return std::nullopt;
  if (!entry.has_frame_gradient()) {
    assets.Fail("it has no frame gradient");
    return std::nullopt;
  }
  const auto& v = entry.frame_gradient();
  // The && chain stops at the first field that fails; the fields after it are then not read.
  const bool read = ManifestColor(v.has_top_color(), v.top_color(), "top_color", s.topColor, assets) &&
                    ManifestColor(v.has_bottom_color(), v.bottom_color(), "bottom_color", s.bottomColor, assets) &&
                    ManifestNumber(v.color_fade_offset(), "color_fade_offset", s.colorFadeOffset, assets) &&
                    ManifestColor(v.has_rays_color(), v.rays_color(), "rays_color", s.raysColor, assets);
  if (!read) return std::nullopt;
  // The name must match an enumerator exactly, case included. An unknown one rejects the whole
  // entry, while an empty one keeps TextStyleType::None.
  if (!v.text_style().empty()) {
    bool known = false;
    for (const auto& [name, value] : foundation::EnumInfo<TextStyleType>::Values) {
      if (name == v.text_style()) {
        s.textStyleType = value;
        known = true;
      }
    }
    if (!known) {
      assets.Fail("no text style \"" + v.text_style() + "\"");
      return std::nullopt;
    }
  }
  return Entry(s.frameGradientType, std::make_shared<const FrameGradientSettings>(s));
}

}  // namespace fernwake::ui
