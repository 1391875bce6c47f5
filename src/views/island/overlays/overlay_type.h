/*
 * Ties each overlay kind to a number, a text name and a template. OverlayManager passes a type to
 * the collection's GetAsset and creates no overlay when no template comes back, while the EnumInfo
 * specialization supplies the names for text lookups. A new kind needs an enumerator and a row in
 * that table.
 */
#pragma once
// The overlay kinds by type, and the collection of their templates.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"
#include "host/scenes/template.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::views {

// The numbers are written out, so a kind inserted between others does not renumber those after it.
enum class OverlayType : int32_t {
  Progress = 0,
  Helicopter = 1,
  Profit = 2,
  FeedingSuccessful = 3,
  GoldHelicopter = 4,
  AnimalDelivered = 5,
  FoodToTray = 6,
  EntranceButtons = 7,
  Emote_Happy = 8,
  Emote_Sad = 9,
  Emote_Chat = 10,
  Emote_Question = 11,
};

// A template whose root carries an overlay (or icon) component.
using OverlayTemplatePtr = std::shared_ptr<const host::TemplateBase>;

namespace entries {
struct Overlays : ui::SerializableDictionary<OverlayType, OverlayTemplatePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

// One template per overlay type ("ui/overlays.txtpb").
class OverlayAssetCollection
    : public ui::DictionaryAssetCollection<entries::Overlays, OverlayType, OverlayTemplatePtr, OverlayAssetCollection> {
 public:
  static constexpr std::string_view ManifestPath = "ui/overlays.txtpb";
  // The class names itself as the base's last argument, so the base can reach both static members
  // without virtual calls. An empty result means the manifest entry gave no usable pair.
  static std::optional<Entry> EntryFromManifest(const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets);
};

}  // namespace fernwake::views

namespace fernwake::foundation {

template <>
struct EnumInfo<views::OverlayType> {
  using E = views::OverlayType;
  static constexpr bool IsFlags = false;
  // Each row repeats its enumerator's spelling, so "Emote_Sad" stands for 9.
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Progress", E::Progress},
      {"Helicopter", E::Helicopter},
      {"Profit", E::Profit},
      {"FeedingSuccessful", E::FeedingSuccessful},
      {"GoldHelicopter", E::GoldHelicopter},
      {"AnimalDelivered", E::AnimalDelivered},
      {"FoodToTray", E::FoodToTray},
      {"EntranceButtons", E::EntranceButtons},
      {"Emote_Happy", E::Emote_Happy},
      {"Emote_Sad", E::Emote_Sad},
      {"Emote_Chat", E::Emote_Chat},
      {"Emote_Question", E::Emote_Question},
  };
};

}  // namespace fernwake::foundation
