/*
 * Defines the style types, the settings each type stands for and the collections that look them
 * up. An entry runs from the manifest through EntryFromManifest into a dictionary, and callers get
 * it as a shared pointer to const, so one record can serve many graphics without being changed
 * through any of them. The EnumInfo tables at the end give the enumerators their names as text and
 * are kept by hand beside the enums.
 */
#pragma once
// Named gradient styles: the settings of one banner or frame style, and the collections that hold
// them by type.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/text/enum_extensions.h"
#include "host/math/color.h"
#include "host/math/gradient.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

// From 6 on the values come in pairs, a background and then its banner: 6 and 7, up to 14 and 15.
// A new enumerator also needs a row in the EnumInfo table below; the compiler does not notice a
// missing one.
enum class BannerGradientType : int32_t {
  None = -1, Blue = 0, Yellow = 1, Green = 2, Black = 3, Bordeaux = 4, Brown = 5, MammothManiaBackground = 6,
  MammothManiaBanner = 7, PrehistoricPowerBackground = 8, PrehistoricPowerBanner = 9, SneakySwampBackground = 10,
  SneakySwampBanner = 11, DeadlyDesertBackground = 12, DeadlyDesertBanner = 13, LegendaryPackBackground = 14,
  LegendaryPackBanner = 15,
};

// Blue and Green have other numbers here than in BannerGradientType (Blue is 10 here and 0 there),
// so a raw number means nothing without its enum. New values need a row in their table below as
// well.
enum class FrameGradientType : int32_t {
  None = -1, PolaroidCommon = 0, PolaroidRare = 1, PolaroidLegendary = 2, PolaroidUpgrading = 3,
  PolaroidDemolishing = 4, PolaroidLevelLocked = 5, CardPackAvailable = 6, CardPackUnavailable = 7, Generic = 8,
  Green = 9, Blue = 10, TempInsetPurple = 11, CardPackFree = 12, CardPackCommon = 13, CardPackRare = 14,
  CardPackLegendary = 15, ZuderAdazuvBurgundy = 16, ZuderAdazuvGreenYellow = 17,
};

struct BannerGradientSettings {
  BannerGradientType bannerGradientType = BannerGradientType::None;
  host::Gradient gradient;
};

// The defaults run from opaque black at the top to opaque white at the bottom, the same as those
// of UIGradientBase.
struct FrameGradientSettings {
  FrameGradientType frameGradientType = FrameGradientType::None;
  host::Color topColor{0, 0, 0, 1};
  host::Color bottomColor{1, 1, 1, 1};
  // Added to a vertex's 0..1 position before clamping: in a vertical frame gradient 0.25 gives the
  // full top colour from 0.75 of the height upwards.
  float colorFadeOffset = 0;
  // Reaches the screen only through a gradient with rays; FrameGradient by itself ignores it.
  host::Color raysColor{1, 1, 1, 1};
  // For texts placed on the frame.
  TextStyleType textStyleType = TextStyleType::None;
};

namespace entries {
struct BannerGradients : SerializableDictionary<BannerGradientType, std::shared_ptr<const BannerGradientSettings>> {
  using SerializableDictionary::SerializableDictionary;
};
struct FrameGradients : SerializableDictionary<FrameGradientType, std::shared_ptr<const FrameGradientSettings>> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class BannerGradientAssetCollection
    : public DictionaryAssetCollection<entries::BannerGradients, BannerGradientType,
                                       std::shared_ptr<const BannerGradientSettings>, BannerGradientAssetCollection> {
 public:
  using Gradients = entries::BannerGradients;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// The using declaration keeps the base lookup by FrameGradientType visible; without it the rarity
// overload would hide it and calls by type would not compile.
class FrameGradientAssetCollection
    : public DictionaryAssetCollection<entries::FrameGradients, FrameGradientType,
                                       std::shared_ptr<const FrameGradientSettings>, FrameGradientAssetCollection> {
 public:
  using Gradients = entries::FrameGradients;
  using DictionaryAssetCollection::GetAsset;
  // The polaroid frame of a building's rarity. A rarity without a frame of its own (Special, or a
  // value outside the enumeration) logs an error and gets the Common frame.
  static std::shared_ptr<const FrameGradientSettings> GetAsset(foundation::BuildingRarity rarity);
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
// Builds a name and value pair from one token, so Blue becomes {"Blue", E::Blue} and the two
// cannot differ. It is undefined after the tables so that it does not leak into files that include
// this header.
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
template <>
struct EnumInfo<ui::BannerGradientType> {
  // The values are plain numbers, not bits to combine: 3 is Black, not Yellow and Green together.
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::BannerGradientType> Values[] = {
      FW_UI_V(ui::BannerGradientType, None), FW_UI_V(ui::BannerGradientType, Blue),
      FW_UI_V(ui::BannerGradientType, Yellow), FW_UI_V(ui::BannerGradientType, Green),
      FW_UI_V(ui::BannerGradientType, Black), FW_UI_V(ui::BannerGradientType, Bordeaux),
      FW_UI_V(ui::BannerGradientType, Brown), FW_UI_V(ui::BannerGradientType, MammothManiaBackground),
      FW_UI_V(ui::BannerGradientType, MammothManiaBanner), FW_UI_V(ui::BannerGradientType, PrehistoricPowerBackground),
      FW_UI_V(ui::BannerGradientType, PrehistoricPowerBanner), FW_UI_V(ui::BannerGradientType, SneakySwampBackground),
      FW_UI_V(ui::BannerGradientType, SneakySwampBanner), FW_UI_V(ui::BannerGradientType, DeadlyDesertBackground),
      FW_UI_V(ui::BannerGradientType, DeadlyDesertBanner), FW_UI_V(ui::BannerGradientType, LegendaryPackBackground),
      FW_UI_V(ui::BannerGradientType, LegendaryPackBanner)};
};
template <>
struct EnumInfo<ui::FrameGradientType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::FrameGradientType> Values[] = {
      FW_UI_V(ui::FrameGradientType, None), FW_UI_V(ui::FrameGradientType, PolaroidCommon),
      FW_UI_V(ui::FrameGradientType, PolaroidRare), FW_UI_V(ui::FrameGradientType, PolaroidLegendary),
      FW_UI_V(ui::FrameGradientType, PolaroidUpgrading), FW_UI_V(ui::FrameGradientType, PolaroidDemolishing),
      FW_UI_V(ui::FrameGradientType, PolaroidLevelLocked), FW_UI_V(ui::FrameGradientType, CardPackAvailable),
      FW_UI_V(ui::FrameGradientType, CardPackUnavailable), FW_UI_V(ui::FrameGradientType, Generic),
      FW_UI_V(ui::FrameGradientType, Green), FW_UI_V(ui::FrameGradientType, Blue),
      FW_UI_V(ui::FrameGradientType, TempInsetPurple), FW_UI_V(ui::FrameGradientType, CardPackFree),
      FW_UI_V(ui::FrameGradientType, CardPackCommon), FW_UI_V(ui::FrameGradientType, CardPackRare),
      FW_UI_V(ui::FrameGradientType, CardPackLegendary), FW_UI_V(ui::FrameGradientType, ZuderAdazuvBurgundy),
      FW_UI_V(ui::FrameGradientType, ZuderAdazuvGreenYellow)};
};
#undef FW_UI_V
}  // namespace fernwake::foundation
