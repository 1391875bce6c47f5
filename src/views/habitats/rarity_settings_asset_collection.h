#pragma once
// The look of each visual rarity: the frame and border pictures, the text and gradient styles, the
// label and the preview pictures that the card-pack reward views show for it. Authored with the
// presentation assets, like the other asset collections.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/text/enum_types.h"
#include "host/math/rect.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/currency_sprites.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

struct RaritySettings {
  ui::SpritePtr FrameSprite;
  ui::TextStyleType TextStyleType = ui::TextStyleType::None;
  // None for a rarity without a border.
  ui::SpritePtr BorderSprite;
  // x, y, width, height: the border's insets inside its parent.
  host::Rect BorderPosition;
  ui::FrameGradientType FrameGradientType = ui::FrameGradientType::None;
  // The localization key of the rarity's label.
  std::string StringReference;
  ui::SpritePtr HabitatPreview;
  ui::SpritePtr FacilityPreview;
  ui::SpritePtr DecorationPreview;
  ui::SpritePtr CardPreview;

  // Dresses one reward view: the frame picture, the border picture (its object shown only when
  // there is one) at offsets (x, height) to (-width, -y), the container's gradient style and every
  // given text's style. Any part may be missing.
  void ApplySettings(host::Image* frameImage, host::Image* borderImage, host::RectTransform* borderTransform,
                     ui::FrameGradient* previewContainerGradient, std::span<ui::VRNText* const> texts) const;
};

using RaritySettingsPtr = std::shared_ptr<const RaritySettings>;

namespace entries {
struct RaritySettingsEntry : ui::SerializableDictionary<foundation::VisualRarity, RaritySettingsPtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class RaritySettingsAssetCollection
    : public ui::DictionaryAssetCollection<entries::RaritySettingsEntry, foundation::VisualRarity, RaritySettingsPtr,
                                           RaritySettingsAssetCollection> {
 public:
  using RaritySettingsEntry = entries::RaritySettingsEntry;

  struct Applied {
    RaritySettingsPtr settings;  // none when the rarity has no settings
    foundation::VisualRarity rarity = foundation::VisualRarity::Common;
  };

  // Finds the settings of a rarity named in any letter case and hands them to the action. A known
  // rarity without settings logs "<view> has no settings for rarity <text>", a text that names no
  // rarity "<view> does not support rarity <text>"; both answer no settings and Common. The view is
  // the type name of the reward view that asks.
  static Applied ApplySettings(std::string_view viewTypeName, std::string_view rarityText,
                               const std::function<void(const RaritySettings&)>& action = {});
  template <class TView>
  static Applied ApplySettings(std::string_view rarityText, const std::function<void(const RaritySettings&)>& action = {}) {
    return ApplySettings(foundation::GetFriendlyName<TView>(), rarityText, action);
  }
};

}  // namespace fernwake::views
