#pragma once
// Grid-tile icons: the balloons and badges above an island object that ask for the player's
// attention. Each object that carries icons has one GridTileIconManager; features set and remove
// icons on it by type, and it shows at most one at a time: the one of highest priority (of equal
// priorities, the one met first in the walk of its set icons) that the current gameplay mode, the
// overlay interaction state and the grid view's tiles-hidden state allow. Icons are overlays linked
// to the manager's own object and made from the templates of GridTileIconAssetCollection.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/text/enum_types.h"
#include "foundation/values/friendly_type_name.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/input/event_handlers.h"
#include "host/core/log.h"
#include "host/scenes/template.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "views/island/overlays/overlay.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

enum class GridTileIconType : int32_t {
  None = -2, Any = -1, Activate = 0, Demolish = 1, MissingRoad = 2, NoEmployees = 3, Profit = 5, NoFood = 6,
  UpgradeArrow = 7, WalkerBalloon = 8, OpeningBanner = 9, MultiTapCollect = 10, IslandVisitingCollect = 11,
  CommercialConvert = 12, PresentWalkerBalloon = 14, UnlockAtLevelBalloon = 15, CurrenciesTraderCountdownBalloon = 16,
  HabitatNeeds = 17, ZooEntranceProfit = 18, ReturningRewardsCountdownBalloon = 19, ExpansionBalloon = 20,
  NeedsWater = 21, FlowerWatering = 22, NewAnimalSlotAvailable = 23, AnimalReadyForDelivery = 24, XYAmount = 25,
  ZooEntranceProfitPartial = 26, HabitatEmpty = 27, NoPower = 28, HabitatObjectReadyForDelivery = 29,
  BuildingUpgradeReady = 30, BuildingReady = 31, BuildingTimedUpgradeAvailable = 32, HabitatItemAvailable = 33,
  VisitorQuestAvailable = 34, BuildingMaxLevel = 35, HabitatMaxItems = 36, MaleCrib = 37, FemaleCrib = 38,
  BreedingAvailable = 39, BreedingReady = 40, VisitorQuestPending = 41, BabyBoyReveal = 42, BabyGirlReveal = 43,
  VideoOfferAvailable = 44, GiftShopCanPurchaseGift = 45, GiftShopNotEnoughTickets = 46, EventsScheduled = 47,
  EventsActive = 48, GiftShopVIdeoAvailable = 49, ActionBasedEventReward = 50, EventWalkerBalloon = 51,
};

using GridTileIconAction = std::function<void()>;

// Set in the template.
struct GridTileIconParts {
  // Higher wins.
  int priority = 0;
};

// An icon needs a tweener: it plays forwards to show and backwards to hide (without one, both are
// instant).
class GridTileIcon : public Overlay {
 public:
  GridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}) : Overlay(std::move(overlay)), iconParts(icon) {}

  int Priority() const { return iconParts.priority; }
  island::GamePlayMode GameplayModeMask() const { return _gameplayModeMask; }
  void SetGameplayMask(island::GamePlayMode mask) { _gameplayModeMask = mask; }
  bool IsShowing() const { return _isShowing; }

  virtual bool ShowWhileTilesHidden() const { return false; }
  // When not showing: the overlay's show.
  void Show() override;
  // When showing: plays the hide animation, then deactivates.
  virtual void Hide();
  // When showing: deactivates at once.
  void HideInstant();

  GridTileIconParts iconParts;

 protected:
  void TryStopTweener() override;
  // Deactivates the icon's object.
  virtual void OnIconHidden();

 private:
  friend class GridTileIconManager;
  void OnHideFinished(ui::tweening::Tweener& tweener);
  // For a new icon its manager shows at once. With a tweener that show activates the object, so it
  // is left active and only counts as hidden: switching it off first would only switch it off and
  // on again. Without one the show leaves the active state alone: hidden as usual.
  void HideForShow() {
    if (OverlayTweener() != nullptr) {
      _isShowing = false;
    } else {
      HideInstant();
    }
  }

  EndHandlerTally _hideHandler;

  // A new icon counts as showing until the manager hides it, before anyone sees it.
  bool _isShowing = true;
  island::GamePlayMode _gameplayModeMask = island::GamePlayMode::Normal;
};

// An icon the player taps: the tap runs its action.
class ButtonGridTileIcon : public GridTileIcon, public host::IPointerClickHandler {
 public:
  using GridTileIcon::GridTileIcon;

  void Initialize(GridTileIconAction onClicked) { _onClicked = std::move(onClicked); }
  void SetOnClicked(GridTileIconAction onClicked) { _onClicked = std::move(onClicked); }
  // Bound to the icon's button in the template.
  virtual void OnClicked();
  void OnClick() { OnClicked(); }
  void OnPointerClick(host::PointerData&) override { OnClicked(); }

 protected:
  GridTileIconAction _onClicked;
};

// ---- the templates ----

namespace entries {
struct GridTileIcons : ui::SerializableDictionary<GridTileIconType, OverlayTemplatePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

// One template per icon type that features set ("ui/grid_tile_icons.txtpb").
class GridTileIconAssetCollection
    : public ui::DictionaryAssetCollection<entries::GridTileIcons, GridTileIconType, OverlayTemplatePtr,
                                           GridTileIconAssetCollection> {
 public:
  static constexpr std::string_view ManifestPath = "ui/grid_tile_icons.txtpb";
  static std::optional<Entry> EntryFromManifest(const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets);
};

// ---- the manager ----

class GridTileIconManager : public host::Behaviour {
 public:
  // Without a gameplay mode manager every icon sees the Normal mode. Both must outlive this view,
  // or go with the island view that owns them all.
  void Initialize(OverlayManager& overlayManager, island::IGameplayModeManager* gameplayModeManager);

  // The icon of the type as a T. An icon already set for the type is returned as it is (its mask
  // unchanged); otherwise one is made from the type's template, hidden at once (its object switched
  // off, unless the choice that follows shows it and it has a tweener), and the current icon chosen
  // again. None when the template is missing or its icon is not a T (logged; nothing stays).
  template <class T>
  T* SetIcon(GridTileIconType type, island::GamePlayMode mask);
  // Removes the type's icon (its remove animation, then destruction) and chooses again.
  void RemoveIcon(GridTileIconType type);
  // Whether an icon of the type is set, visible or not.
  bool IsShowingIcon(GridTileIconType type) const { return FindSlot(type) >= 0; }
  GridTileIcon* GetIcon(GridTileIconType type) const;
  GridTileIcon* CurrentIcon() const { return _currentIcon.get(); }

  void ShowIcon();
  void HideIcon();

 protected:
  void OnDestroy() override;

 private:
  struct Slot {
    GridTileIconType type;
    host::Ref<GridTileIcon> icon;
  };

  GridTileIcon* CreateIcon(GridTileIconType type, island::GamePlayMode mask, const std::type_info& wanted,
                           const std::function<bool(GridTileIcon&)>& isWanted);
  int FindSlot(GridTileIconType type) const;
  int FindSlot(const GridTileIcon* icon) const;
  // Whether an icon of this priority put in this slot is the one the refresh chooses.
  bool WinsRefresh(size_t slot, int priority) const;
  bool CanShowIcon(const GridTileIcon* icon) const;
  island::GamePlayMode CurrentMode() const;
  void RefreshCurrentIcon();
  void HideLosing(GridTileIcon& icon);
  void OnInteractionEnabledChanged(bool interactionEnabled);
  void OnTilesHiddenChanged(bool hidden);
  void OnActiveModeChanged(island::GamePlayMode mode);

  // The set icons, walked in slot order: a new icon takes the slot freed last, else a new one.
  std::vector<std::optional<Slot>> _slots;
  std::vector<int> _freeSlots;
  host::Ref<GridTileIcon> _currentIcon;
  host::Ref<OverlayManager> _overlayManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::EventSubscription<bool> _interactionSubscription;
  host::EventSubscription<bool> _tilesHiddenSubscription;
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
};

template <class T>
T* GridTileIconManager::SetIcon(GridTileIconType type, island::GamePlayMode mask) {
  static_assert(std::is_base_of_v<GridTileIcon, T>, "an icon class");
  if (const int slot = FindSlot(type); slot >= 0) {
    GridTileIcon* existing = _slots[static_cast<size_t>(slot)]->icon.get();
    return dynamic_cast<T*>(existing);
  }
  GridTileIcon* icon =
      CreateIcon(type, mask, typeid(T), [](GridTileIcon& i) {
        // Any icon is a GridTileIcon: only a derived kind needs the check.
        if constexpr (std::is_same_v<T, GridTileIcon>) {
          return true;
        } else {
          return dynamic_cast<T*>(&i) != nullptr;
        }
      });
  return icon != nullptr ? dynamic_cast<T*>(icon) : nullptr;
}

}  // namespace fernwake::views

namespace fernwake::foundation {

#define FW_ICON_V(N) std::pair<std::string_view, views::GridTileIconType>{#N, views::GridTileIconType::N}
template <>
struct EnumInfo<views::GridTileIconType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, views::GridTileIconType> Values[] = {
      FW_ICON_V(None), FW_ICON_V(Any), FW_ICON_V(Activate), FW_ICON_V(Demolish), FW_ICON_V(MissingRoad),
      FW_ICON_V(NoEmployees), FW_ICON_V(Profit), FW_ICON_V(NoFood), FW_ICON_V(UpgradeArrow), FW_ICON_V(WalkerBalloon),
      FW_ICON_V(OpeningBanner), FW_ICON_V(MultiTapCollect), FW_ICON_V(IslandVisitingCollect),
      FW_ICON_V(CommercialConvert), FW_ICON_V(PresentWalkerBalloon), FW_ICON_V(UnlockAtLevelBalloon),
      FW_ICON_V(CurrenciesTraderCountdownBalloon), FW_ICON_V(HabitatNeeds), FW_ICON_V(ZooEntranceProfit),
      FW_ICON_V(ReturningRewardsCountdownBalloon), FW_ICON_V(ExpansionBalloon), FW_ICON_V(NeedsWater),
      FW_ICON_V(FlowerWatering), FW_ICON_V(NewAnimalSlotAvailable), FW_ICON_V(AnimalReadyForDelivery),
      FW_ICON_V(XYAmount), FW_ICON_V(ZooEntranceProfitPartial), FW_ICON_V(HabitatEmpty), FW_ICON_V(NoPower),
      FW_ICON_V(HabitatObjectReadyForDelivery), FW_ICON_V(BuildingUpgradeReady), FW_ICON_V(BuildingReady),
      FW_ICON_V(BuildingTimedUpgradeAvailable), FW_ICON_V(HabitatItemAvailable), FW_ICON_V(VisitorQuestAvailable),
      FW_ICON_V(BuildingMaxLevel), FW_ICON_V(HabitatMaxItems), FW_ICON_V(MaleCrib), FW_ICON_V(FemaleCrib),
      FW_ICON_V(BreedingAvailable), FW_ICON_V(BreedingReady), FW_ICON_V(VisitorQuestPending),
      FW_ICON_V(BabyBoyReveal), FW_ICON_V(BabyGirlReveal), FW_ICON_V(VideoOfferAvailable),
      FW_ICON_V(GiftShopCanPurchaseGift), FW_ICON_V(GiftShopNotEnoughTickets), FW_ICON_V(EventsScheduled),
      FW_ICON_V(EventsActive), FW_ICON_V(GiftShopVIdeoAvailable), FW_ICON_V(ActionBasedEventReward),
      FW_ICON_V(EventWalkerBalloon),
  };
};
#undef FW_ICON_V

}  // namespace fernwake::foundation
