/*
 * Declares the habitat part of the building popup as a chain of views: the details container holds
 * the stats and the tab view, and the tab view holds one container per tab, each with its own pool
 * and row of slots. The habitat and the slot services are handed down this chain by Show, Fill and
 * Initialize, while the tab now shown is reported outwards through an event. Habitats, animal
 * slots and objects are held by lifetime pointers and not owned, so their accessors can return
 * null. An opening sets the starting tab first and then shows the habitat; hiding comes before the
 * next habitat is shown.
 */
#pragma once
// The habitat's details in the building popup: the FamilyMembers tab with one slot per animal slot
// (buy with cards, speed up, or learn it must be bred first) and the Items tab with the habitat's
// objects, above them the animals' and the items' paged stat rows. Slot views come from pools; a
// slot going back to its pool drops its subscriptions and its timer, so a reused slot never shows
// what it showed before.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/time/timing.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_base_object.h"
#include "habitats/habitat_building.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/islands_manager.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/habitats.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "views/app/upspeedable_process_view.h"
#include "views/buildings/building_stat.h"
#include "views/buildings/popup/building_popup_parts.h"
#include "views/hud/hud_widgets.h"
#include "views/island/building_info_elements.h"

namespace fernwake::views {

// What a slot is shown with; each outlives the popup view.
struct HabitatSlotServices {
  // Filled by TARNBuildingPopup::SlotServices from what the popup model supplied. The pointers own
  // nothing, and both slot types and the tab view keep a struct of this type as a member, so a new
  // field reaches them without a change to their signatures.
  economy::GameState* gameState = nullptr;
  app::PopupManager* popupManager = nullptr;
  island::IslandsManager* islandsManager = nullptr;
  const foundation::Timing* timing = nullptr;
  // None while no habitat element views exist: the object pictures stay empty.
  const ui::IHabitatElementViews* elementViews = nullptr;
};

// One animal slot of the habitat's family. It is a pool element, so one object serves many animal
// slots over time: Initialize ties it to one, and Deinitialize has to undo everything that
// Initialize set up.
class FamilyMemberSlot : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Measured in seconds, as a float.
  static constexpr float CameraScrollSeconds = 0.6f;

  // Authored.
  host::Ref<ui::buttons::VRNButton> _slotButton;
  // The authored references below are wired by the template and belong to the view, not to an
  // animal slot; they stay in place when the slot is reused.
  host::Ref<host::GameObject> _newMemberBanner;
  host::Ref<host::Image> _backgroundImage;
  std::shared_ptr<host::Sprite> _defaultSprite;
  std::shared_ptr<host::Sprite> _unlockingSprite;
  host::Ref<host::GameObject> _levelLockedStarRoot;
  host::Ref<ui::VRNText> _unlockLevelText;
  host::Ref<host::GameObject> _portraitRoot;
  host::Ref<AnimalFrameView> _animalFrameView;
  host::Ref<host::GameObject> _unlockedItemFrame;
  host::Ref<ui::VRNText> _unlockingTimeText;
  host::Ref<host::GameObject> _animalNameRoot;
  host::Ref<ui::VRNText> _animalNameText;
  host::Ref<CardCurrencyView> _cardPriceView;
  host::Ref<UpspeedableProcessView> _speedupProcessView;
  host::Ref<ui::buttons::VRNButton> _speedupButton;
  host::Ref<host::RectTransform> _mask;
  host::Ref<host::GameObject> _genderCostContainer;
  host::Ref<host::Image> _genderCostIcon;

  // Takes references, so a caller must have a real habitat and animal slot; both are then watched
  // through lifetime pointers, because either may go while the slot is still on screen.
  void Initialize(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat,
                  habitats::HabitatAnimalSlot& animalSlot);
  void Deinitialize() override;
  void UpdateVisuals();
  void OnSlotClicked();
  void OnSpeedupClicked();

  // Null before Initialize, after the animal slot itself is gone, and once the pointer has been
  // reset, so callers must test it.
  habitats::HabitatAnimalSlot* AnimalSlot() const { return _animalSlot.get(); }
  // Tells whether a routine is held, which is what StopTimer has to clear; a slot with no
  // countdown holds an empty optional.
  bool IsTimerRunning() const { return _timerRoutine.has_value(); }
  // Reports only the state subscription. The click subscriptions in _clicks are separate and do
  // not show up here.
  bool HoldsSubscriptions() const { return _stateChanged.Active(); }

  static const host::Template<FamilyMemberSlot>& Template();

 protected:
  void OnDestroy() override;

 private:
  void BindButtons();
  void OnStateChanged(habitats::HabitatAnimalSlot::State state);
  void StopTimer();
  host::Routine TimerRoutine();
  void GoToBreedingCenter();
  void GoToShop();

  HabitatSlotServices _services;
  // A lifetime pointer does not keep its target alive: get() gives null once the target has gone,
  // so each use has to fetch and test it anew.
  host::LifetimePtr<habitats::HabitatBuilding> _habitat;
  host::LifetimePtr<habitats::HabitatAnimalSlot> _animalSlot;
  host::EventSubscription<habitats::HabitatAnimalSlot::State> _stateChanged;
  std::optional<host::Routine> _timerRoutine;
  // A list, because this slot has two buttons to listen to, the slot itself and the speed-up;
  // HabitatObjectSlot has one and keeps a single subscription instead.
  std::vector<host::EventSubscription<>> _clicks;
};

// Binds the generic pool to the slot's template, which gives the pool a default constructor so
// that it can be added to a game object as a plain component.
class FamilyMemberSlotObjectPool final : public ui::TemplatePool<FamilyMemberSlot> {
 public:
  FamilyMemberSlotObjectPool() : TemplatePool(FamilyMemberSlot::Template()) {}
};

// One habitat object in the Items tab, pooled in the same way as FamilyMemberSlot. It has no timer
// routine of its own, so the state subscription and the click are what it has to let go.
class HabitatObjectSlot : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<ui::buttons::VRNButton> _slotButton;
  host::Ref<HabitatObjectView> _objectView;
  host::Ref<host::GameObject> _nameRoot;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::CurrencyView> _priceView;
  host::Ref<host::Image> _backgroundImage;
  // One background per kind of object, decoration, sleeping hut and toy; UpdateBackground picks
  // among them.
  std::shared_ptr<host::Sprite> _decorationBackgroundSprite;
  std::shared_ptr<host::Sprite> _sleepingHutBackgroundSprite;
  std::shared_ptr<host::Sprite> _toyBackgroundSprite;
  host::Ref<UpspeedableProcessView> _speedupProcessView;
  host::Ref<host::GameObject> _unlockedItemFrame;
  host::Ref<host::RectTransform> _mask;

  void Initialize(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat,
                  habitats::HabitatBaseObject& habitatObject);
  void Deinitialize() override;
  void UpdateVisuals();
  void OnSlotClicked();

  habitats::HabitatBaseObject* HabitatObject() const { return _habitatObject.get(); }
  bool HoldsSubscriptions() const { return _stateChanged.Active(); }

  static const host::Template<HabitatObjectSlot>& Template();

 protected:
  void OnDestroy() override;

 private:
  void OnStateChanged(habitats::HabitatBaseObject& object);
  void UpdateBackground();

  HabitatSlotServices _services;
  host::LifetimePtr<habitats::HabitatBuilding> _habitat;
  host::LifetimePtr<habitats::HabitatBaseObject> _habitatObject;
  // This event passes the object itself, whereas the animal slot's event passes the new state, so
  // the two handlers have different signatures.
  host::EventSubscription<habitats::HabitatBaseObject&> _stateChanged;
  host::EventSubscription<> _click;
};

class HabitatObjectSlotPool final : public ui::TemplatePool<HabitatObjectSlot> {
 public:
  HabitatObjectSlotPool() : TemplatePool(HabitatObjectSlot::Template()) {}
};

// Owns the row of family slots. Slots taken in Fill are remembered in _slots so that Release can
// give the same ones back to the pool; a Fill without a Release in between would lose track of
// which are in use.
class FamilyMembersContainer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<FamilyMemberSlotObjectPool> _pool;
  host::Ref<host::GameObject> _slotsParent;

  void Fill(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat);
  void Release();
  host::RectTransform* GetMask() const;
  const std::vector<host::Ref<FamilyMemberSlot>>& Slots() const { return _slots; }

 private:
  std::vector<host::Ref<FamilyMemberSlot>> _slots;
};

class ItemsContainer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<HabitatObjectSlotPool> _pool;
  host::Ref<host::GameObject> _slotsParent;
  // Wired in the template to the button that calls
  // FamilyMembersItemsView::OnFamilyOverviewClicked, so it is part of the Items tab although it
  // leads to the family.
  host::Ref<host::GameObject> _familyMembersOverviewContainer;

  void Fill(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat);
  void Release();
  host::RectTransform* GetMask() const;
  const std::vector<host::Ref<HabitatObjectSlot>>& Slots() const { return _slots; }

 private:
  std::vector<host::Ref<HabitatObjectSlot>> _slots;
};

class FamilyMembersItemsView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingInfoTabController> _tabController;
  host::Ref<FamilyMembersContainer> _familyMembersContainer;
  host::Ref<ItemsContainer> _itemsContainer;
  host::Ref<host::GameObject> _familyMembersTextObject;
  host::Ref<host::GameObject> _itemsTextObject;

  // Only records the tab; it neither switches the content nor raises ContentChangedEvent. Set it
  // before Show when a certain tab should come up first.
  void SetCurrentTab(std::optional<BuildingInfoTab> tab) { _currentTab = tab; }
  const std::optional<BuildingInfoTab>& CurrentTab() const { return _currentTab; }

  void Show(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat);
  void Hide();
  host::RectTransform* GetTabMask(BuildingInfoTab tab) const;
  void OnFamilyOverviewClicked();

  // (the tab now shown)
  host::Event<BuildingInfoTab> ContentChangedEvent;

 protected:
  void OnDestroy() override { _tabChanged.Reset(); }

 private:
  void OnTabChanged(BuildingInfoTab tab);

  // Empty means that no tab has been chosen yet, which is different from having chosen the first
  // one.
  std::optional<BuildingInfoTab> _currentTab;
  HabitatSlotServices _services;
  host::LifetimePtr<habitats::HabitatBuilding> _habitat;
  host::EventSubscription<BuildingInfoTab> _tabChanged;
};

class HabitatDetailsContainer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<BuildingStatsContainer> _animalsStatsContainer;
  host::Ref<BuildingStatsContainer> _itemsStatsContainer;
  host::Ref<host::GameObject> _emptyHabitatObject;
  host::Ref<FamilyMembersItemsView> _familyMembersItemsView;
  host::Ref<BuildingStat> _needsStat;
  host::Ref<BuildingStat> _animalAppealStat;
  // Unlike the other stats, this one is not a row of a paged area: the template places it directly
  // under the root, so paging does not move it.
  host::Ref<BuildingStat> _itemAppealStat;
  host::Ref<BuildingStat> _feedingTimeStat;
  host::Ref<BuildingStat> _decorationStat;
  host::Ref<BuildingStat> _sleepingHutStat;
  host::Ref<BuildingStat> _toyStat;
  host::Ref<ui::timers::TimingTimerView> _feedingTimerView;

  // Every opening starts on the request's tab, or on FamilyMembers without one.
  void Initialize(std::optional<BuildingInfoTab> selectedTab);
  // The popup calls this on every refresh, not just on opening, and calls Hide before it each
  // time.
  void Show(habitats::HabitatBuilding& habitat, const HabitatSlotServices& services);
  void Hide();
  host::RectTransform* GetTabMask(BuildingInfoTab tab) const;

  habitats::HabitatBuilding* Habitat() const { return _habitat.get(); }
  bool HoldsSubscriptions() const;

 protected:
  void OnDestroy() override;

 private:
  void UpdateFeeding();
  void UpdateStatsAreas();
  // The tab argument is dropped; UpdateStatsAreas takes no tab and works from the view's own
  // state.
  void OnTabChanged(BuildingInfoTab) { UpdateStatsAreas(); }

  host::LifetimePtr<habitats::HabitatBuilding> _habitat;
  host::EventSubscription<> _profitChanged;
  host::EventSubscription<> _needsChanged;
  host::EventSubscription<BuildingInfoTab> _tabChanged;
};

}  // namespace fernwake::views
