#pragma once
// The base of the building information popups: a rarity frame (rare or legendary), a rarity
// banner, a framed gradient in the rarity's colours, a title and a subtitle. Subclasses name the
// screen and show the rest; the base has no description label.

#include <string>

#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "popups/popup.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/rarity_banner.h"

namespace fernwake::popups {

class BaseInfoPopup : public Popup {
 public:
  // Special buildings wear the common frame.
  static const OrderedMap<foundation::BuildingRarity, ui::FrameGradientType>& BuildingRarityFrameGradients();
  static const OrderedMap<foundation::AnimalRarity, ui::FrameGradientType>& AnimalRarityFrameGradients();

  // Authored.
  host::Ref<host::GameObject> _rareFrame;
  host::Ref<host::GameObject> _legendaryFrame;
  host::Ref<host::GameObject> _rarityFramesContainer;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;
  host::Ref<ui::VRNText> _titleLabel;
  host::Ref<ui::VRNText> _subtitleLabel;

  std::string AnalyticsScreenName() const override { return _analyticsScreenName; }

  // The rare frame only for Rare, the legendary one only for Legendary; the banner and the
  // gradient follow the rarity.
  void SetRarityVisuals(foundation::BuildingRarity rarity);
  // Each label is hidden when its text is empty; the description is for subclasses that show one.
  virtual void SetTexts(const foundation::LocalizedString& title, const foundation::LocalizedString& subtitle,
                        const foundation::LocalizedString& description);

 protected:
  std::string _analyticsScreenName;
};

}  // namespace fernwake::popups
