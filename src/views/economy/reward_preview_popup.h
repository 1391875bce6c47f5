#pragma once
// The detail view of one reward, opened over the popup that shows it: a building with its size, a
// currency or an animal card, or a walker, framed by its rarity, with its banner, its name and what
// kind of reward it is. Exclusive rewards (those the shop never sells) say so.

#include <array>
#include <memory>
#include <string>

#include "app/popups/reward_preview_popup_request.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "host/ui/selectable.h"
#include "popups/card_frame_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/buildings.h"
#include "ui/ports/walkers.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/rarity_banner.h"

namespace fernwake::views {
using namespace economy;

class RewardPreviewPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::RewardPreviewPopup;
  static constexpr const char* ScreenName = "reward_preview";
  static constexpr const char* ExclusiveKey = "exclusive_x";
  static constexpr const char* CardKey = "card";
  static constexpr const char* WalkerTypeKey = "zoo_visitor";
  static constexpr float BuildingWidthPerCell = 100;
  static constexpr float BuildingMaxWidth = 400;

  // Authored. The building and walker images come with their subsystems; until then a template
  // has none.
  host::Ref<host::Image> _outerFrameImage;
  // By VisualRarity: Common, Rare, Legendary, Special.
  std::array<std::shared_ptr<host::Sprite>, 4> _outerFrameSprites{};
  host::Ref<host::GameObject> _rareBorder;
  host::Ref<host::GameObject> _legendaryBorder;
  host::Ref<host::Image> _innerFrameImage;
  host::Ref<ui::FrameGradient> _innerFrameGradient;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _buildingSizeContainer;
  host::Ref<ui::VRNText> _buildingSizeText;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<ui::CurrencyView> _currencyView;
  host::Ref<host::GameObject> _walkerContainer;
  host::Ref<ui::WalkerImage> _walkerImage;
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;
  host::Ref<host::GameObject> _backgroundParticleContainer;
  host::Ref<host::GameObject> _exclusiveIcon;
  host::Ref<host::GameObject> _rareParticles;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::VRNText> _typeText;
  host::Ref<host::Button> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // Common → PolaroidCommon, Rare → PolaroidRare, Legendary and Special → PolaroidLegendary; any
  // other value throws std::invalid_argument naming "visualRarity".
  static ui::FrameGradientType GetFrameGradientType(foundation::VisualRarity visualRarity);

  static RewardPreviewPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  void Clean();
  void Populate(const app::TARNBuildingProperties& building);
  void Populate(const app::Currency& currency, const app::Properties& properties);
  void Populate(const app::WalkerProperties& walker);
  // A card currency without a card or animal record is logged and answers false.
  bool PopulateCard(const app::Currency& currency, const app::Properties& properties);
  void InitializeBaseVisuals(foundation::VisualRarity rarity, bool hideBanner, bool showExclusiveIcon);
  void InitializeTexts(const foundation::LocalizedString& description, const foundation::LocalizedString& type);

  std::shared_ptr<app::RewardPreviewPopupRequest> _request;
  host::EventSubscription<> _closeClicked;
};

}  // namespace fernwake::views
