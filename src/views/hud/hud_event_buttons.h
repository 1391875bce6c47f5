#pragma once
// The HUD's live-event buttons: one per event the player can open, a running one (with the
// countdown to its end) or one that announces itself before it starts (with the countdown to its
// start). Two strips share the logic: the horizontal one holds every kind but the content packs and
// the two store sales and shows three buttons, the vertical one holds only content packs and shows
// one. Running events come first, each group with the soonest deadline first.
//
// Organizers and events come from the live-ops feed and belong to the live events, which may go
// first: the views hold them weakly and subscribe with scoped subscriptions.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/records/content_pack_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/routines/routine_action.h"
#include "foundation/time/event_query.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/card_frame_view.h"
#include "popups/hud/hud_region_element.h"
#include "ui/buttons/badge_view.h"
#include "ui/ports/buildings.h"
#include "ui/ports/live_events.h"
#include "ui/widgets/event_image.h"
#include "milestones/ports/milestones_events.h"
#include "views/hud/hud_boost_buttons.h"

namespace fernwake::milestones {
class IMilestonesEventTask;
}  // namespace fernwake::milestones

namespace fernwake::views {

class EventButtonBaseView : public RoutineActionButtonBaseView {
 public:
  using Predicate = std::function<bool(const ui::EventOrganizer&)>;

  // Authored.
  host::Ref<ui::widgets::EventImage> _buttonEventImage;
  // What tutorials point at.
  host::Ref<host::RectTransform> _maskTransform;

  // Empty without an organizer or an identifier.
  const std::string& EventIdentifier() const;
  // None without an organizer.
  foundation::EventType EventType() const;
  // Cancelled without an organizer.
  economy::EventOrganizerState EventOrganizerState() const;
  // The running event's end timer while Active, a time-based organizer's start timer in PreStart,
  // else none.
  foundation::IRoutineAction* EventOrganizerProcess() const;
  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }
  ui::EventOrganizer* Organizer() const { return _eventOrganizer.get(); }

  // The organizer's running event while it is Active, else none.
  virtual ui::EventBase* Event() const { return _event.get(); }
  virtual void SetEvent(ui::EventBase* event);
  // Where the popups open; none: in the active sequence.
  virtual const ui::EventPopupRequestData* EventPreStartPopupRequestData() const { return nullptr; }
  virtual const ui::EventPopupRequestData* EventPopupRequestData() const { return nullptr; }
  // Once, by the strip. `predicate` is the strip's: a button whose organizer it no longer accepts
  // lets go of it and hides.
  virtual void Initialize(ui::EventOrganizer& eventOrganizer, app::ITutorialManager* tutorialManager,
                          const app::Properties* properties, Predicate predicate);
  virtual void UpdateButton();
  void Deinitialize() override;

 protected:
  void OnClicked() override;
  void OnDestroy() override;
  const app::Properties* Properties() const { return _properties; }
  app::ITutorialManager* TutorialManager() const { return _tutorialManager; }

 private:
  void OnEventOrganizerStateChanged(economy::IEventOrganizer& organizer);
  void OnEventStateChanged(ui::EventBase& event);
  void UpdateContents();

  host::LifetimePtr<ui::EventOrganizer> _eventOrganizer;
  host::EventSubscription<economy::IEventOrganizer&> _organizerStateChanged;
  app::ITutorialManager* _tutorialManager = nullptr;
  const app::Properties* _properties = nullptr;
  Predicate _eventButtonPredicate;
  host::LifetimePtr<ui::EventBase> _event;
  host::EventSubscription<ui::EventBase&> _eventStateChanged;
};

// The button of event kinds that need nothing special.
class GenericEventButtonView : public EventButtonBaseView {};

// A content pack's button: the pack's sale sprite and a preview of its first item (a card, a
// building or a currency, the first that matches).
class ContentPackEventButtonView : public EventButtonBaseView {
 public:
  // Authored.
  host::Ref<host::Image> _buttonImage;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<host::Image> _currencyImage;
  // Exactly the chosen preview's object among these is shown.
  std::vector<host::Ref<host::GameObject>> _previewObjects;

  void UpdateButton() override;
  void Deinitialize() override;

 private:
  void ShowOnly(const host::GameObject* preview);

  const app::ContentPackProperties* _contentPackProperties = nullptr;
  const app::ContentPackVariantProperties* _contentPackVariantProperties = nullptr;
};

// A milestone event's button, with a badge of its unclaimed rewards and tasks.
class MilestonesEventButtonView : public EventButtonBaseView {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _badgeView;

  ui::EventBase* Event() const override { return EventButtonBaseView::Event(); }
  void SetEvent(ui::EventBase* event) override;
  void UpdateButton() override;
  void Deinitialize() override;

 private:
  void UpdateVisuals();
  void OnMilestoneChanged(milestones::IMilestonesEvent& event, milestones::MilestonesEventMilestone& milestone);
  void OnGoldPassPurchased(milestones::IMilestonesEvent& event);
  void OnTaskStateChanged(milestones::IMilestonesEvent& event, milestones::IMilestonesEventTask& task);
  void ReleaseMilestonesEvent();

  host::LifetimePtr<milestones::IMilestonesEvent> _milestonesEvent;
  using MilestoneSubscription = host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&>;
  MilestoneSubscription _milestoneStateChanged;
  MilestoneSubscription _milestoneStateRefreshed;
  host::EventSubscription<milestones::IMilestonesEvent&> _goldPassPurchased;
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&> _taskStateChanged;
};

class BaseHUDEventButtonsView : public popups::HUDRegionElement {
 public:
  // Authored: the button template of an event type. The first record of a type wins.
  struct EventButton {
    foundation::EventType EventType = foundation::EventType::None;
    std::shared_ptr<const host::Template<EventButtonBaseView>> Button;
  };
  std::vector<EventButton> _eventButtons;

  // Once, by the HUD view: a button for each organizer the strip accepts, sorted, then follows the
  // roster, and the tutorial manager (when given): the button of the event whose tutorial runs
  // comes first, so that it shows.
  void Initialize(ui::EventRoster& eventRoster, const app::Properties* properties,
                  app::ITutorialManager* tutorialManager);
  // The mask of the first button of that type (a button without organizer counts as None), or none.
  host::RectTransform* GetEventButtonMaskTransform(foundation::EventType eventType) const;

  virtual int MaxButtonsVisible() const = 0;
  // Running with its event Active or Expired, or PreStart with a time-based organizer that asks
  // for a button.
  virtual bool EventButtonPredicate(const ui::EventOrganizer& organizer) const;

  // The live buttons in display order.
  const std::vector<host::Ref<EventButtonBaseView>>& EventButtonViews() const { return _eventButtonViews; }
  // The event kind whose tutorial the running tutorial is, None for any other tutorial.
  static foundation::EventType EventTypeOfTutorial(foundation::TutorialType type);

 protected:
  void OnDestroy() override;

 private:
  void TryAddOrRemoveEventButton(economy::IEventOrganizer& organizer);
  void OnEventOrganizerRemoved(economy::IEventOrganizer& organizer);
  void TryAddOrRemoveEventButton(economy::IEventOrganizer& organizer, bool removed);
  void AddEventButton(ui::EventOrganizer& organizer);
  void SortEventButtons();
  void OnTutorialChanged(foundation::TutorialType) { SortEventButtons(); }
  // The kind of the event whose tutorial runs, None without a running event tutorial or a manager.
  foundation::EventType EventTutorialType() const;

  app::ITutorialManager* _tutorialManager = nullptr;
  std::weak_ptr<const void> _tutorialManagerLifetime;
  host::EventSubscription<foundation::TutorialType> _tutorialStarted;
  host::EventSubscription<foundation::TutorialType> _tutorialStopped;
  host::LifetimePtr<ui::EventRoster> _eventRoster;
  const app::Properties* _properties = nullptr;
  std::vector<host::Ref<EventButtonBaseView>> _eventButtonViews;
  host::EventSubscription<economy::IEventOrganizer&> _organizerAdded;
  host::EventSubscription<economy::IEventOrganizer&> _organizerStateChanged;
  host::EventSubscription<economy::IEventOrganizer&> _organizerRemoved;
};

class HorizontalHUDEventButtonsView : public BaseHUDEventButtonsView {
 public:
  static constexpr foundation::EventType ExcludedEventTypes[] = {
      foundation::EventType::ContentPack, foundation::EventType::CurrencyIAPSale, foundation::EventType::SingleIAPSale};
  int MaxButtonsVisible() const override { return 3; }
  bool EventButtonPredicate(const ui::EventOrganizer& organizer) const override;
};

class VerticalHUDEventButtonsView : public BaseHUDEventButtonsView {
 public:
  static constexpr foundation::EventType IncludedEventTypes[] = {foundation::EventType::ContentPack};
  int MaxButtonsVisible() const override { return 1; }
  bool EventButtonPredicate(const ui::EventOrganizer& organizer) const override;
};

}  // namespace fernwake::views
