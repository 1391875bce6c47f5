#pragma once
// The banner that names a rarity: its gradient, text style and label follow the rarity; a custom
// label replaces the default one. Animals have no Special rarity, so an animal rarity never takes
// the Special look; any value outside a rarity's members changes nothing.

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "ui/gradients/background_gradient.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::widgets {

struct RarityBannerSettings {
  host::Ref<BannerGradient> bannerGradient{};
  host::Ref<VRNText> rarityText{};
};

class RarityBanner : public host::Behaviour {
 public:
  explicit RarityBanner(RarityBannerSettings settings = {}) : _s(settings) {}

  // The gradient first, then the label (the custom one when given), then the text style.
  void Initialize(foundation::BuildingRarity rarity, foundation::LocalizedString customLabel = nullptr);
  void Initialize(foundation::AnimalRarity rarity, foundation::LocalizedString customLabel = nullptr);
  void Initialize(foundation::VisualRarity rarity, foundation::LocalizedString customLabel = nullptr);

 private:
  // 0 Common, 1 Rare, 2 Legendary, 3 Special; anything else changes nothing.
  void Apply(int rarity, const foundation::LocalizedString& customLabel);

  RarityBannerSettings _s;
};

}  // namespace fernwake::ui::widgets
