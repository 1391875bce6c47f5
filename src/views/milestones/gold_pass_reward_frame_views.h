#pragma once
// The showcase frames of the gold pass popup: one framed reward the pass unlocks (a building, a
// currency or card, a custom picture from the event's content, or a bare boost frame), drawn in
// one of three sizes and three visual styles. Frames are pooled; the popup takes them per size.

#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "milestones/properties/milestones_event_properties.h"
#include "popups/card_frame_view.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "ui/ports/content.h"
#include "ui/ports/walkers.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/event_image.h"
#include "ui/widgets/rarity_banner.h"

namespace fernwake::views {

// The art of one event variant that the gold pass popup and its frames use: stand-in pictures,
// the same for every variant, until the events' own art collection provides them.
struct GoldPassEventArt {
  std::string smallFrameSprite;
  foundation::TextStyleType smallFrameTextStyle = foundation::TextStyleType::None;
  ui::FrameGradientSettings headerGradient;
  ui::FrameGradientSettings backgroundGradient;
  std::string backgroundSprite;
};
GoldPassEventArt GoldPassArtFor(milestones::MilestonesEventType type);

class GoldPassRewardFrameView : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  using VisualStyle = milestones::GoldPassRewardFrameViewVisualStyle;
  using FrameSize = milestones::GoldPassFrameViewSize;

  static constexpr const char* CardKey = "card$n";
  static constexpr const char* ExclusiveFormatKey = "exclusive_x";
  static constexpr const char* RareFormatKey = "rare_x";
  static constexpr const char* LegendaryFormatKey = "legendary_x";

  // What one visual style shows: its background and its own objects.
  struct RewardFrameViewVisuals {
    VisualStyle visualStyle = VisualStyle::Default;
    std::string backgroundSprite;
    std::vector<host::Ref<host::GameObject>> objects;
  };

  // Authored; each optional, since a frame variant may lack some.
  host::Ref<host::Image> _backgroundImage;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<ui::CurrencyView> _currencyView;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<ui::widgets::EventImage> _customImage;
  host::Ref<ui::WalkerImage> _walkerImage;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<host::GameObject> _exclusiveIcon;
  std::vector<RewardFrameViewVisuals> _visuals;

  virtual void DeInitialize();
  virtual void Initialize(const milestones::GoldPassFrameProperties& frame, const economy::RequestableAsset* eventAsset,
                          milestones::MilestonesEventType type, const app::Properties& properties);
  virtual void InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive);
  virtual void SetCardCurrencyTitle(foundation::AnimalRarity rarity);

  // Pooling: a frame handed back unbinds its content.
  void Deinitialize() override { DeInitialize(); }

  // What the frame draws now.
  bool ExclusiveIconShown() const { return _exclusiveIcon && _exclusiveIcon->activeSelf(); }
  const std::string& BackgroundSprite() const { return _shownBackgroundSprite; }

 protected:
  void SetTitle(foundation::LocalizedString text);
  void SetSubtitle(foundation::LocalizedString text);
  void OnDestroy() override;

 private:
  void InitializeCurrency(const std::string& currencyName, const app::Properties& properties);
  void ApplyVisualStyle(VisualStyle style, const std::string* overrideSprite);

  bool _buildingShown = false;
  std::string _shownBackgroundSprite;
};

class GoldPassLargeRewardFrameView final : public GoldPassRewardFrameView {
 public:
  void InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive) override;
  static const host::Template<GoldPassLargeRewardFrameView>& Template();
};

class GoldPassMediumRewardFrameView final : public GoldPassRewardFrameView {
 public:
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;

  void Initialize(const milestones::GoldPassFrameProperties& frame, const economy::RequestableAsset* eventAsset,
                  milestones::MilestonesEventType type, const app::Properties& properties) override;
  void InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive) override;
  static const host::Template<GoldPassMediumRewardFrameView>& Template();
};

class GoldPassSmallRewardFrameView final : public GoldPassRewardFrameView {
 public:
  void SetCardCurrencyTitle(foundation::AnimalRarity rarity) override;
  static const host::Template<GoldPassSmallRewardFrameView>& Template();
};

// One pool per frame size.
template <class TFrame>
class GoldPassRewardFrameViewObjectPool final : public ui::TemplatePool<TFrame> {
 public:
  using ui::TemplatePool<TFrame>::TemplatePool;
};

}  // namespace fernwake::views
