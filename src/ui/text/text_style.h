/*
 * Carries style data from the manifest to the texts that use it. EntryFromManifest makes a pair of
 * type and settings, the dictionary item keeps such pairs, and a text looks its settings up by
 * type. The settings are shared and const, so users read a style without altering it for others.
 */
#pragma once
// Named text styles: a colour with an optional vertical gradient, outline and shadow, and the
// collection that holds them by type.

#include <memory>
#include <optional>

#include "host/math/color.h"
#include "host/math/vector.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

struct TextStyleSettings {
  host::Color textColor{0, 0, 0, 1};
  // The flag decides whether the effect is put on a text; its colour and size have no effect while
  // it is false.
  bool hasShadow = false;
  host::Color shadowColor{0, 0, 0, 0.5f};
  host::Vector2 shadowSize{1, -1};
  bool hasOutline = false;
  host::Color outlineColor{0, 0, 0, 0.5f};
  host::Vector2 outlineSize{1, -1};
  bool hasGradient = false;
  host::Color gradientTopColor{0, 0, 0, 1};
  host::Color gradientBottomColor{1, 1, 1, 1};
  float gradientColorFadeOffset = 0;
};

using TextStylePtr = std::shared_ptr<const TextStyleSettings>;

struct TextStyleItem : SerializableDictionary<TextStyleType, TextStylePtr> {
  using SerializableDictionary::SerializableDictionary;
};

class TextStyleAssetCollection
    : public DictionaryAssetCollection<TextStyleItem, TextStyleType, TextStylePtr, TextStyleAssetCollection> {
 public:
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui
