#pragma once
// What the player sees on progressing: the cards of the level-up popup's list (a building, an
// animal of a habitat, a road or a plaza building, each new or an extra one), the small currency
// reward item, and the popup of a new zoo level with what it adds to profit and capacity.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "host/routines/routine.h"

#include "app/popups/popup_types.h"
#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/effects/text_effects.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/buildings.h"
#include "ui/ports/content.h"
#include "ui/rewardlists/level_up_popup_scroll_rect.h"
#include "ui/rewardlists/reward_scroll_rect_item.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {
using namespace economy;

class TARNLevelupPopupScrollRectItem : public ui::RewardScrollRectItem {
 public:
  static constexpr const char* FeatureAnnouncementKey = "feature_announcement_title";
  static constexpr const char* AnimalKey = "animal";
  static constexpr const char* PathKey = "path$1";

  // Authored.
  host::Ref<host::Image> _backgroundImage;
  std::shared_ptr<host::Sprite> _commonSprite;
  std::shared_ptr<host::Sprite> _rareSprite;
  host::Ref<host::GameObject> _rareBorder;
  host::Ref<ui::FrameGradient> _frameGradient;
  // Through the buildings subsystem's port; until it lands a template has none, and a building card
  // shows its name and banners but no picture.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::Image> _animalImage;
  host::Ref<host::Image> _roadIconImage;
  host::Ref<host::GameObject> _specialFacilityBadge;
  host::Ref<host::GameObject> _newBanner;
  host::Ref<host::GameObject> _extraBanner;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _rewardTypeText;

  // The building image draws building records only: a plaza building shows no picture yet.
  void Initialize(const app::ZooEntrancePlazaBuildingProperties& plazaBuilding);
  void Initialize(int level, const app::TARNBuildingProperties& building, bool isExtraBuilding);
  void Initialize(const app::RoadProperties& road);

  bool IsNew() const { return _isNew; }
  const app::TARNBuildingProperties* Building() const { return _building; }
  const app::RoadProperties* Road() const { return _road; }
  const app::ZooEntrancePlazaBuildingProperties* PlazaBuilding() const { return _plazaBuilding; }

  static host::Template<TARNLevelupPopupScrollRectItem> Template();

 private:
  void Reset();
  void SetBackground(bool rare);
  void SetName(foundation::LocalizedString name);
  void SetRewardType(foundation::LocalizedString type);
  void UpdateVisuals();

  const app::ZooEntrancePlazaBuildingProperties* _plazaBuilding = nullptr;
  const app::TARNBuildingProperties* _building = nullptr;
  const app::RoadProperties* _road = nullptr;
  bool _isNew = false;
  std::optional<ui::TextStyleType> _authoredNameStyle;
};

using LevelUpPopupScrollRect = ui::LevelUpPopupScrollRect<TARNLevelupPopupScrollRectItem>;

// The new player level with everything it unlocks, as a list that slides in after the title; the
// continue button shows once the list has finished and is the only way out (the request is not
// dismissable). The level's reward is its own popup, requested right after this one.
class LevelUpPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LevelUpPopup;
  static constexpr const char* ScreenName = "level_up";
  static constexpr float StartAnimationDelay = 0.5f;
  static constexpr float SlideStartDelay = 0.5f;

  using BuildingList = std::vector<const app::TARNBuildingProperties*>;
  using BuildingGroups = OrderedMap<foundation::LevelupBuildingType, BuildingList>;

  // What one level unlocks, in the order the list shows it.
  struct Unlocks {
    BuildingList newBuildings;
    std::vector<const app::RoadProperties*> newRoads;
    BuildingList extraBuildings;
    std::vector<const app::ZooEntrancePlazaBuildingProperties*> plazaBuildings;
  };

  // Authored.
  host::Ref<LevelUpPopupScrollRect> _levelUpPopupScrollRect;
  std::vector<host::Ref<ui::tweening::Tweener>> _openTweeners;
  host::Ref<ui::VRNText> _levelText;
  host::Ref<ui::buttons::VRNButton> _continueButton;
  host::Ref<ui::TextWaveAnimation> _textWaveAnimation;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnContinueClicked();

  // What the level unlocks, from the balance taken at initialisation; empty without it.
  Unlocks ListUnlocks(int level) const;
  // Builds the lists for the level and shows them.
  void UpdateElements(int level);
  void Show(int level, const Unlocks& unlocks);

  // The groups in the order they were first filled, as one list sorted by SortBuildingList.
  static BuildingList MergeAllMembersToList(const BuildingGroups& groups);
  // Rare buildings first, every other after them, each part in its order.
  static BuildingList SortBuildingList(BuildingList buildings);

  bool IsOpening() const { return _animationRoutine && IsRunningRoutine(*_animationRoutine); }

  static LevelUpPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  host::Routine OpeningRoutine();
  void OnListAnimationFinished();
  void SetContinueShown(bool shown);
  void StopOpening();
  void ReleaseFrameRate();

  const app::FeatureFlagProperties* _featureFlagProperties = nullptr;
  const app::AllEventsProperties* _allEventsProperties = nullptr;
  // The plaza records by their record class; none where the balance has no such tile.
  const app::ZooEntrancePlazaBuildingProperties* _visitorCenterBuildingProperties = nullptr;
  const app::ZooEntrancePlazaBuildingProperties* _giftShopBuildingProperties = nullptr;
  const app::ZooEntrancePlazaBuildingProperties* _festivalTerrainBuildingProperties = nullptr;
  BuildingList _allBuildings;
  std::vector<const app::RoadProperties*> _allRoads;
  std::optional<host::Routine> _animationRoutine;
  // From the start of a showing until its list reports the end of its intro.
  bool _awaitingListEnd = false;
  bool _holdsFrameRate = false;
  host::EventSubscription<> _listAnimationFinished;
  host::EventSubscription<> _continueClicked;
};

// A currency icon with a reward text. Nothing in the game shows it yet.
class LevelUpRewardItem : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _icon;
  host::Ref<ui::VRNText> _rewardText;

  void Initialize(std::shared_ptr<host::Sprite> sprite, foundation::LocalizedString text);
};

class AppealLevelUpPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::AppealLevelUpPopup;

  // Authored.
  host::Ref<ui::VRNText> _zooLevelText;
  host::Ref<ui::TextWaveAnimation> _textWaveAnimation;
  host::Ref<ui::CurrencyView> _profitItem;
  host::Ref<ui::CurrencyView> _capacityItem;
  host::Ref<ui::buttons::VRNButton> _continueButton;
  std::vector<host::Ref<ui::tweening::Tweener>> _itemTweeners;
  host::Ref<ui::tweening::Tweener> _lastItemTweener;
  std::string _analyticsScreenName = "appeal_level_up";

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return _analyticsScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void UpdateElements(int level, int64_t profitReward, int64_t capacityReward);
  void OnAnimationFinished(ui::tweening::Tweener& tweener);

  static AppealLevelUpPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void Stop();

  bool _holdsFrameRate = false;
  host::EventSubscription<ui::tweening::Tweener&> _lastTweenerFinished;
  host::EventSubscription<> _continueClicked;
};

}  // namespace fernwake::views
