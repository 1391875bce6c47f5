/*
 * Declares two pooled views behind one interface, whose three Initialize overloads take a
 * building, a currency or a walker. The large view is a composition: it holds two ordinary frame
 * views, one for the reward and one for the walker. Tap callbacks and the result of
 * PlaceContentPackRewards therefore deal in ContentPackRewardFrameView whatever the frame size.
 * Records reach the views as references and are held as raw pointers, so they have to outlive the
 * time a view shows them.
 */
#pragma once
// The reward row of the content pack popup: one framed picture per building, card and currency of
// the shown variant, coloured by rarity, the first few in large frames (the last large one with the
// reward's first walker beside it), each playing a staggered opening tween and reporting a tap.
// Frames and large frames come from two pools and all go back when the variant changes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/properties.h"
#include "app/records/feature_flag_properties.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/card_frame_view.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "ui/ports/walkers.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/rarity_banner.h"
#include "views/shop/content_pack_rules.h"

namespace fernwake::views {

// Declared ahead because the callback type below names the view, while the view's own methods take
// that callback type.
class ContentPackRewardFrameView;
using ContentPackRewardClicked = std::function<void(ContentPackRewardFrameView&)>;

// A view that can show one reward; the index orders the opening tweens.
class IContentPackRewardView {
 public:
  virtual ~IContentPackRewardView() = default;
  // The amount is how often the reward lists the same building record, so a record listed twice is
  // one call with amount 2. An empty maxBuildingWidth means the caller sets no limit of its own.
  // The index counts views rather than rewards: a large frame with index 1 whose walker has index
  // 2 is followed by a frame with index 3.
  virtual void Initialize(const app::TARNBuildingProperties& building, int32_t amount,
                          const app::FeatureFlagProperties& flags, int32_t index, ContentPackRewardClicked onClicked,
                          std::optional<float> maxBuildingWidth) = 0;
  // Cards come through this overload as well, since a card is a currency of type Card. Unlike the
  // other two it needs the properties, because a currency is a value and not a record.
  virtual void Initialize(const app::Currency& currency, const app::Properties& properties,
                          const app::FeatureFlagProperties& flags, int32_t index, ContentPackRewardClicked onClicked) = 0;
  // Takes no amount: a reward's frames carry at most one walker, the first in its list.
  virtual void Initialize(const app::WalkerProperties& walker, const app::FeatureFlagProperties& flags, int32_t index,
                          ContentPackRewardClicked onClicked) = 0;
};

class ContentPackRewardFrameView final : public host::Behaviour,
                                         public IContentPackRewardView,
                                         public ui::IObjectPoolElement {
 public:
  static constexpr const char* AmountFormatKey = "Xtimes";

  // Authored.
  host::Ref<host::Image> _outerFrameImage;
  host::Ref<host::GameObject> _rareBorder;
  // Separate objects for the rare and the legendary border, whereas the outer frame has a single
  // image with one sprite name per rarity.
  host::Ref<host::GameObject> _legendaryBorder;
  host::Ref<ui::FrameGradient> _innerFrameGradient;
  // Indexed by VisualRarity.
  std::vector<std::string> _outerFrameSprites;
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;
  host::Ref<ui::VRNText> _rarityBannerText;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _buildingObject;
  host::Ref<ui::CurrencyView> _currencyView;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  // Optional.
  host::Ref<ui::WalkerImage> _walkerImage;
  host::Ref<ui::VRNText> _walkerNameText;
  host::Ref<host::GameObject> _exclusiveIcon;
  // Optional.
  host::Ref<host::GameObject> _exclusiveBanner;
  host::Ref<host::GameObject> _rareParticles;
  host::Ref<ui::tweening::Tweener> _openTweener;
  float _tweenOffset = 0.05f;

  void Initialize(const app::TARNBuildingProperties& building, int32_t amount, const app::FeatureFlagProperties& flags,
                  int32_t index, ContentPackRewardClicked onClicked, std::optional<float> maxBuildingWidth) override;
  void Initialize(const app::Currency& currency, const app::Properties& properties,
                  const app::FeatureFlagProperties& flags, int32_t index, ContentPackRewardClicked onClicked) override;
  void Initialize(const app::WalkerProperties& walker, const app::FeatureFlagProperties& flags, int32_t index,
                  ContentPackRewardClicked onClicked) override;
  // Not part of IContentPackRewardView, so code that holds a view only through that interface
  // cannot reset it; it needs the concrete type or the pool element.
  void Deinitialize() override;
  void OnViewClicked();

  // Starts out null, as do the currency properties and the walker below, so a tap handler has to
  // test which of them is set before using it.
  const app::TARNBuildingProperties* BuildingProperties() const { return _building; }
  // Refers to the view's own member: the reference is good only while the view lives, and its
  // content changes when the pooled view is given another reward. Copy the currency to keep it.
  const app::Currency& Currency() const { return _currency; }
  const app::Properties* CurrencyProperties() const { return _currencyProperties; }
  const app::WalkerProperties* WalkerProperties() const { return _walker; }
  // What the frame draws now, for the views that read it.
  foundation::VisualRarity ShownRarity() const { return _rarity; }
  bool ExclusiveIconShown() const;
  bool ExclusiveBannerShown() const;

  static const host::Template<ContentPackRewardFrameView>& Template();

 protected:
  void OnDestroy() override;

 private:
  // Takes only a label, a rarity, an index and a flag, nothing tied to one kind of reward, so
  // buildings, currencies and walkers can share it.
  void InitializeBaseVisuals(const foundation::LocalizedString& label, foundation::VisualRarity rarity, int32_t index,
                             bool showExclusive);
  void ShowAmount(int64_t amount);
  void StopOpenRoutine();
  host::Routine OpenRoutine(int32_t index);

  // Borrowed, not owned, like the other record pointers below. The currency is the exception: it
  // is held by value and has no lifetime to watch.
  const app::TARNBuildingProperties* _building = nullptr;
  // Invalid stands for no currency, the counterpart of null in the pointers around it.
  app::Currency _currency = app::Currency::Invalid();
  const app::Properties* _currencyProperties = nullptr;
  const app::WalkerProperties* _walker = nullptr;
  const app::FeatureFlagProperties* _flags = nullptr;
  // Kept as a copy of the function, so whatever it captures by reference or pointer must stay
  // alive for as long as this view can be tapped.
  ContentPackRewardClicked _onClicked;
  // A frame that has not been initialised therefore reports Common from ShownRarity.
  foundation::VisualRarity _rarity = foundation::VisualRarity::Common;
  bool _buildingShown = false;
  // Empty while no opening routine is held, which makes this the place to look for one that has to
  // be stopped.
  std::optional<host::Routine> _openRoutine;
};

class ContentPackLargeRewardView final : public host::Behaviour,
                                         public IContentPackRewardView,
                                         public ui::IObjectPoolElement {
 public:
  static constexpr float NoWalkerHeightOffset = 30;
  static constexpr float NoWalkerExtraWidth = 35;
  static constexpr float DefaultFrameWidth = 325;
  static constexpr float DefaultBuildingWidth = 250;

  // Authored.
  host::Ref<ContentPackRewardFrameView> _largeFrame;
  host::Ref<ContentPackRewardFrameView> _walkerFrame;
  std::vector<host::Ref<host::GameObject>> _layoutElements;
  host::Ref<host::GameObject> _iconContainer;
  host::Ref<host::GameObject> _bannerContainer;

  // Neither this overload nor the currency one has a parameter for a walker, so the walker beside
  // the reward takes a call of its own to the walker overload, with its own index.
  void Initialize(const app::TARNBuildingProperties& building, int32_t amount, const app::FeatureFlagProperties& flags,
                  int32_t index, ContentPackRewardClicked onClicked, std::optional<float> maxBuildingWidth) override;
  void Initialize(const app::Currency& currency, const app::Properties& properties,
                  const app::FeatureFlagProperties& flags, int32_t index, ContentPackRewardClicked onClicked) override;
  void Initialize(const app::WalkerProperties& walker, const app::FeatureFlagProperties& flags, int32_t index,
                  ContentPackRewardClicked onClicked) override;
  void Deinitialize() override;

  bool WalkerShown() const;
  float LayoutWidth() const { return _layoutWidth; }

  static const host::Template<ContentPackLargeRewardView>& Template();

 private:
  void Layout(float width, float offset);

  // Starts at the same default a caller gets by naming no limit, 250, which leaves 75 of the
  // default frame width of 325.
  float _maxBuildingWidth = DefaultBuildingWidth;
  float _layoutWidth = 0;
  // The large frame's building drawn again at another width; none unless it shows a building.
  std::function<void(float width)> _buildingRelayout;
};

// Adds nothing to TemplatePool but a name and its constructors; the same goes for the small
// frames' pool below.
class ContentPackLargeRewardViewObjectPool final : public ui::TemplatePool<ContentPackLargeRewardView> {
 public:
  using TemplatePool::TemplatePool;
};
class ContentPackRewardFrameViewObjectPool final : public ui::TemplatePool<ContentPackRewardFrameView> {
 public:
  using TemplatePool::TemplatePool;
};

// What the row is placed into.
struct ContentPackRewardRow {
  // All four pointers are borrowed and start as null, so the caller fills in the pool and the
  // container for each size and keeps them alive while the placed views are in use.
  ContentPackLargeRewardViewObjectPool* largePool = nullptr;
  host::GameObject* largeContainer = nullptr;
  ContentPackRewardFrameViewObjectPool* framePool = nullptr;
  host::GameObject* frameContainer = nullptr;
};

// Places the variant's frames in display order; answers the views placed (large ones as their
// large frame and walker frame).
std::vector<ContentPackRewardFrameView*> PlaceContentPackRewards(const ContentPackRewardRow& row,
                                                                 const app::ContentPackVariantProperties& variant,
                                                                 const app::Properties& properties,
                                                                 const ContentPackRewardClicked& onClicked);

}  // namespace fernwake::views
