/*
 * Keeps strips of buttons in step with the roster of live events. A strip's predicate picks the
 * organizers that get a button, both at the first fill and at later roster events, and each button
 * keeps that predicate to let go by itself when its organizer or event changes state. Sorting
 * fixes the order and also decides which buttons are shown. Organizers and events are held weakly,
 * so the accessors fall back to neutral values once these are gone. The base button calls
 * SetEvent, UpdateButton and Deinitialize virtually, and the overrides build on the base versions.
 */
#include "views/hud/hud_event_buttons.h"

#include <algorithm>
#include <optional>
#include <span>

#include "foundation/scene/component_extensions.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "milestones/model/milestones_event_milestone.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "ui/collections/content_pack_asset_collection.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::views {

namespace {

// EventIdentifier returns a reference, so its empty answer needs a string that outlives the call.
const std::string& NoIdentifier() {
  static const std::string kEmpty;
  return kEmpty;
}

bool Contains(std::span<const foundation::EventType> types, foundation::EventType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// EventButtonBaseView

const std::string& EventButtonBaseView::EventIdentifier() const {
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  return organizer != nullptr ? organizer->Identifier() : NoIdentifier();
}

foundation::EventType EventButtonBaseView::EventType() const {
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  return organizer != nullptr ? organizer->EventType() : foundation::EventType::None;
}

economy::EventOrganizerState EventButtonBaseView::EventOrganizerState() const {
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  // Cancelled is a state that the click handler and the timer lookup ignore and that the sort
  // counts as not running.
  return organizer != nullptr ? organizer->State() : economy::EventOrganizerState::Cancelled;
}

foundation::IRoutineAction* EventButtonBaseView::EventOrganizerProcess() const {
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  if (organizer == nullptr) return nullptr;
  switch (organizer->State()) {
    case economy::EventOrganizerState::Active: {
      // An Active organizer may still have no event here, for instance when the event has died
      // before it; the button then has no timer.
      const ui::EventBase* event = Event();
      return event != nullptr ? event->EventProcess() : nullptr;
    }
    case economy::EventOrganizerState::PreStart: {
      // The start timer is found by a cast because it belongs to a separate interface; an
      // organizer without that interface gets no countdown.
      auto* timeBased = dynamic_cast<const ui::ITimeBasedEventOrganizer*>(organizer);
      return timeBased != nullptr ? timeBased->EventStartProcess() : nullptr;
    }
    default: return nullptr;
  }
}

void EventButtonBaseView::SetEvent(ui::EventBase* event) {
  // Setting the same event again is a no-op only while that event is alive. A new event that
  // happens to sit at a dead one's address fails the second test and is subscribed to afresh.
  if (event == _event.address() && (event == nullptr || _event.get() != nullptr)) return;
  // The old subscription goes first, so that no state change of the previous event reaches a
  // button that already serves another one.
  _eventStateChanged.Reset();
  if (event == nullptr) {
    _event.reset();
    return;
  }
  _event = host::LifetimePtr<ui::EventBase>(*event);
  _eventStateChanged = host::EventSubscription<ui::EventBase&>::WhileAlive(
      event->Lifetime(), event->StateChangedEvent, {this, &EventButtonBaseView::OnEventStateChanged});
}

void EventButtonBaseView::Initialize(ui::EventOrganizer& eventOrganizer, app::ITutorialManager* tutorialManager,
                                     const app::Properties* properties, Predicate predicate) {
  // All fields are filled before the subscription and before UpdateButton, since both the handler
  // and the virtual update read them.
  _eventOrganizer = host::LifetimePtr<ui::EventOrganizer>(eventOrganizer);
  _tutorialManager = tutorialManager;
  _properties = properties;
  _eventButtonPredicate = std::move(predicate);
  _organizerStateChanged = host::EventSubscription<economy::IEventOrganizer&>::WhileAlive(
      eventOrganizer.Lifetime(), eventOrganizer.StateChangedEvent(),
      {this, &EventButtonBaseView::OnEventOrganizerStateChanged});
  // In PreStart no event is set; it is picked up later, when the organizer reports that it became
  // Active.
  if (eventOrganizer.State() == economy::EventOrganizerState::Active) SetEvent(eventOrganizer.Event());
  UpdateButton();
}

void EventButtonBaseView::UpdateButton() {
  // The end timer belongs to the event, the start timer to the organizer.
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  const ui::EventBase* event = Event();
  // The timer is a raw pointer, so the lifetime of the object that owns it is passed along.
  // Without an organizer both the timer is null and this owner stays empty.
  std::weak_ptr<const void> owner;
  if (organizer != nullptr)
    owner = organizer->State() == economy::EventOrganizerState::Active && event != nullptr ? event->Lifetime()
                                                                                           : organizer->Lifetime();
  RoutineActionButtonBaseView::Initialize(EventOrganizerProcess(), std::move(owner));
  if (_buttonEventImage) {
    ui::EventOrganizer* organizer = _eventOrganizer.get();
    _buttonEventImage->Initialize(organizer != nullptr ? organizer->EventAsset() : nullptr, "HUDButton");
  }
}

void EventButtonBaseView::OnClicked() {
  // The organizer may have gone while the button is still on screen, in which case a click does
  // nothing.
  ui::EventOrganizer* organizer = _eventOrganizer.get();
  if (organizer == nullptr) return;
  switch (organizer->State()) {
    case economy::EventOrganizerState::Active: organizer->RequestEventPopup(EventPopupRequestData()); break;
    case economy::EventOrganizerState::PreStart:
      organizer->RequestPreStartEventPopup(EventPreStartPopupRequestData());
      break;
    default: break;
  }
}

// Can run several times for one button: on rejection, on removal by the strip and on destruction.
// Each step here accepts state that is already cleared. Afterwards Organizer() is null and
// EventIdentifier() is empty, which is how the strip recognises a button to drop.
void EventButtonBaseView::Deinitialize() {
  _organizerStateChanged.Reset();
  _eventOrganizer.reset();
  // A virtual call, so a subclass that tracks more of the event drops that here too.
  SetEvent(nullptr);
  RoutineActionButtonBaseView::Deinitialize();
}

void EventButtonBaseView::OnDestroy() {
  // Goes through the virtual Deinitialize, so a subclass's own pointers and subscriptions are
  // released before the base is destroyed.
  Deinitialize();
  RoutineActionButtonBaseView::OnDestroy();
}

void EventButtonBaseView::OnEventOrganizerStateChanged(economy::IEventOrganizer& organizer) {
  ui::EventOrganizer* served = _eventOrganizer.get();
  // Compared as interface pointers, because the address of the base part can differ from that of
  // the whole organizer.
  if (served == nullptr || &organizer != static_cast<economy::IEventOrganizer*>(served)) return;
  // On PreStart to Active this takes up the event, and the next line swaps the start timer for the
  // end timer. On leaving Active it drops the event.
  SetEvent(served->State() == economy::EventOrganizerState::Active ? served->Event() : nullptr);
  // The update has to come before the predicate check: UpdateContents may release the button, and
  // updating after that would set up the timer base again on an empty button.
  UpdateButton();
  UpdateContents();
}

// The timer and image stay as they are when only the event's state changes; the one question is
// whether the strip still accepts the organizer.
void EventButtonBaseView::OnEventStateChanged(ui::EventBase&) { UpdateContents(); }

void EventButtonBaseView::UpdateContents() {
  const ui::EventOrganizer* organizer = _eventOrganizer.get();
  // A dead organizer or a missing predicate counts as a rejection, just like a predicate that says
  // no.
  if (organizer != nullptr && _eventButtonPredicate && _eventButtonPredicate(*organizer)) return;
  // Hidden until the strip removes it at its next rejecting roster event.
  Deinitialize();
  gameObject().SetActive(false);
}

// ContentPackEventButtonView

void ContentPackEventButtonView::ShowOnly(const host::GameObject* preview) {
  // Passing null hides every preview, since a live object never equals it.
  for (const auto& object : _previewObjects)
    if (host::GameObject* o = object.get()) o->SetActive(o == preview);
}

void ContentPackEventButtonView::UpdateButton() {
  // The base sets the timer and event image first, so these are right even when one of the early
  // returns below leaves the pack's own look untouched.
  EventButtonBaseView::UpdateButton();
  auto* contentPack = dynamic_cast<ui::ContentPackEvent*>(Event());
  if (contentPack == nullptr) return;
  _contentPackProperties = contentPack->EventProperties();
  _contentPackVariantProperties = nullptr;
  // Only the first variant is previewed, whatever others the pack has.
  if (_contentPackProperties != nullptr && !_contentPackProperties->ContentPackVariants().empty())
    _contentPackVariantProperties = &_contentPackProperties->ContentPackVariants().front();
  if (_contentPackVariantProperties == nullptr) return;

  const foundation::ContentPackType packType = _contentPackProperties->ContentPackEventType();
  if (ui::ContentPackAssetCollection::ContainsAsset(packType)) {
    std::shared_ptr<const ui::ContentPackAssetData> asset = ui::ContentPackAssetCollection::GetAsset(packType);
    // The sprite is replaced only when the asset really loaded; otherwise the authored one stays.
    if (asset && _buttonImage) _buttonImage->SetSprite(asset->HUDButtonSaleSprite);
  }

  const app::Reward& reward = _contentPackVariantProperties->Reward();
  if (reward.IsEmpty()) return;

  // One pass finds both candidates. A reward of an invalid entry, a plain currency and two cards
  // gives the plain currency as the first type and the first of the two cards as the card.
  std::optional<foundation::CurrencyType> firstType;
  std::optional<app::Currency> card;
  const app::Currencies& currencies = reward.Currencies();
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    app::Currency currency = currencies[i];
    if (!currency.IsValid()) continue;
    const foundation::CurrencyType type = currency.ToCurrencyType();
    if (!firstType) firstType = type;
    if (!card && type == foundation::CurrencyType::Card) card = currency;
  }

  const app::Properties* properties = Properties();
  // A card wins over a building, and a building over a currency, wherever they stand in the
  // reward. A choice whose view is not wired falls through to the next one, so a card without a
  // card preview can still end up as the sprite of a currency type.
  if (card && _animalCardPreview && properties != nullptr) {
    ShowOnly(&_animalCardPreview->gameObject());
    _animalCardPreview->Initialize(properties->AllCardProperties(), properties->AllAnimalProperties(), *card,
                                   popups::CardFrameSize::Large, ui::MaterialType::UITransparent,
                                   popups::CardFrameView::LockedState::None);
  } else if (!reward.Buildings().empty() && reward.Buildings().front() != nullptr && _buildingImage) {
    // Only the first building is looked at; if that entry is null, the currency gets its turn even
    // when later buildings exist.
    ShowOnly(&_buildingImage->gameObject());
    _buildingImage->Initialize(*reward.Buildings().front(), ui::MaterialType::UITransparent,
                               ui::BuildingImageFilterFallback::FullyUnlocked, 0);
  } else if (firstType && _currencyImage) {
    ShowOnly(&_currencyImage->gameObject());
    _currencyImage->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(*firstType, ui::CurrencySpriteSize::Medium));
  } else {
    // The reward is not empty but has nothing that can be drawn here, so a preview from an earlier
    // update must not stay visible.
    ShowOnly(nullptr);
  }
}

void ContentPackEventButtonView::Deinitialize() {
  // Raw pointers obtained through the event, so they are cleared together with it.
  _contentPackProperties = nullptr;
  _contentPackVariantProperties = nullptr;
  EventButtonBaseView::Deinitialize();
}

// MilestonesEventButtonView

void MilestonesEventButtonView::ReleaseMilestonesEvent() {
  _milestoneStateChanged.Reset();
  _milestoneStateRefreshed.Reset();
  _goldPassPurchased.Reset();
  _taskStateChanged.Reset();
  _milestonesEvent.reset();
}

void MilestonesEventButtonView::SetEvent(ui::EventBase* event) {
  // Asks for the address, not for a live object, so the subscriptions to an event that has already
  // died are dropped too. Setting the same event twice releases and subscribes again, which leaves
  // one subscription of each kind.
  if (_milestonesEvent.address() != nullptr) ReleaseMilestonesEvent();
  EventButtonBaseView::SetEvent(event);
  auto* milestonesEvent = dynamic_cast<milestones::IMilestonesEvent*>(event);
  // Clearing ends here, since the cast of a null event gives null, and so does an event of another
  // kind; the badge then counts zero.
  if (milestonesEvent == nullptr) return;
  std::weak_ptr<const void> lifetime = milestonesEvent->MilestonesLifetime();
  // The interface is tracked by the lifetime it hands out itself, as it is reached by a cast from
  // the event base.
  _milestonesEvent = host::LifetimePtr<milestones::IMilestonesEvent>(*milestonesEvent, lifetime);
  _milestoneStateChanged = MilestoneSubscription::WhileAlive(lifetime, milestonesEvent->MilestoneStateChangedEvent,
                                                             {this, &MilestonesEventButtonView::OnMilestoneChanged});
  _milestoneStateRefreshed = MilestoneSubscription::WhileAlive(lifetime, milestonesEvent->MilestoneStateRefreshedEvent,
                                                               {this, &MilestonesEventButtonView::OnMilestoneChanged});
  _goldPassPurchased = host::EventSubscription<milestones::IMilestonesEvent&>::WhileAlive(
      lifetime, milestonesEvent->GoldPassPurchasedEvent, {this, &MilestonesEventButtonView::OnGoldPassPurchased});
  // The tasks module is optional and has its own lifetime, which bounds this subscription instead
  // of the event's.
  if (milestones::MilestonesEventTasksModule* tasks = milestonesEvent->TasksModule()) {
    _taskStateChanged = host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&>::WhileAlive(
        tasks->Lifetime(), tasks->TaskStateChangedEvent, {this, &MilestonesEventButtonView::OnTaskStateChanged});
  }
}

void MilestonesEventButtonView::UpdateButton() {
  EventButtonBaseView::UpdateButton();
  // The milestone event is already in place here: both Initialize and the organizer's state
  // handler call SetEvent before UpdateButton.
  UpdateVisuals();
}

void MilestonesEventButtonView::UpdateVisuals() {
  // Counted from scratch at each change, so missed or repeated notifications cannot make the badge
  // drift. Negative counts are taken as zero: milestones with 2, -1 and 0 unclaimed rewards plus 3
  // unclaimed tasks give 2 + 0 + 0 + 3 = 5.
  int amount = 0;
  if (const milestones::IMilestonesEvent* event = _milestonesEvent.get()) {
    for (const milestones::MilestonesEventMilestone* milestone : event->Milestones())
      if (milestone != nullptr) amount += std::max(0, milestone->UnclaimedRewards());
    if (const milestones::MilestonesEventTasksModule* tasks = event->TasksModule()) amount += std::max(0, tasks->UnclaimedTasks());
  }
  // Zero is passed on as well, so that an old number does not linger.
  if (_badgeView) _badgeView->SetAmount(amount);
}

void MilestonesEventButtonView::OnMilestoneChanged(milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&) {
  UpdateVisuals();
}

void MilestonesEventButtonView::OnGoldPassPurchased(milestones::IMilestonesEvent&) { UpdateVisuals(); }

void MilestonesEventButtonView::OnTaskStateChanged(milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&) {
  UpdateVisuals();
}

void MilestonesEventButtonView::Deinitialize() {
  // Released before the base runs. The base then calls SetEvent(nullptr), which comes back to the
  // override above and finds nothing left to release.
  ReleaseMilestonesEvent();
  EventButtonBaseView::Deinitialize();
}

// BaseHUDEventButtonsView

bool BaseHUDEventButtonsView::EventButtonPredicate(const ui::EventOrganizer& organizer) const {
  switch (organizer.State()) {
    case economy::EventOrganizerState::Active: {
      const ui::EventBase* event = organizer.Event();
      // Being Active is not enough for an organizer: it needs an event, and an Expired event keeps
      // its button until the event or organizer moves on.
      return event != nullptr && (event->State() == ui::EventState::Active || event->State() == ui::EventState::Expired);
    }
    case economy::EventOrganizerState::PreStart: {
      auto* timeBased = dynamic_cast<const ui::ITimeBasedEventOrganizer*>(&organizer);
      return timeBased != nullptr && timeBased->ShowPreStartEventButton();
    }
    default: return false;
  }
}

bool HorizontalHUDEventButtonsView::EventButtonPredicate(const ui::EventOrganizer& organizer) const {
  // The type is tested first, then the common rules. The two sale types excluded here are not in
  // the vertical strip's list either, so they get a button in neither strip.
  return !Contains(ExcludedEventTypes, organizer.EventType()) && BaseHUDEventButtonsView::EventButtonPredicate(organizer);
}

bool VerticalHUDEventButtonsView::EventButtonPredicate(const ui::EventOrganizer& organizer) const {
  return Contains(IncludedEventTypes, organizer.EventType()) && BaseHUDEventButtonsView::EventButtonPredicate(organizer);
}

void BaseHUDEventButtonsView::Initialize(ui::EventRoster& eventRoster, const app::Properties* properties,
                                         app::ITutorialManager* tutorialManager) {
  _eventRoster = host::LifetimePtr<ui::EventRoster>(eventRoster);
  _properties = properties;
  _tutorialManager = tutorialManager;
  if (tutorialManager != nullptr) {
    using Subscription = host::EventSubscription<foundation::TutorialType>;
    // Kept apart from the raw manager pointer, so that later sorts can tell whether the manager
    // still exists.
    _tutorialManagerLifetime = tutorialManager->Lifetime();
    _tutorialStarted = Subscription::WhileAlive(_tutorialManagerLifetime, tutorialManager->TutorialStartedEvent(),
                                                {this, &BaseHUDEventButtonsView::OnTutorialChanged});
    _tutorialStopped = Subscription::WhileAlive(_tutorialManagerLifetime, tutorialManager->TutorialStoppedEvent(),
                                                {this, &BaseHUDEventButtonsView::OnTutorialChanged});
  }
  for (ui::EventOrganizer* organizer :
       eventRoster.FindEventOrganizers([this](const ui::EventOrganizer& o) { return EventButtonPredicate(o); })) {
    // Buttons are added without sorting in between; one sort after the loop orders them and
    // applies the visible limit.
    if (organizer != nullptr) AddEventButton(*organizer);
  }
  SortEventButtons();
  using Subscription = host::EventSubscription<economy::IEventOrganizer&>;
  const std::weak_ptr<const void> lifetime = eventRoster.Lifetime();
  // Added and changed organizers share one handler, because a state change can bring a button in
  // as well as take it away.
  _organizerAdded = Subscription::WhileAlive(lifetime, eventRoster.EventOrganizerAddedEvent(),
                                             {this, &BaseHUDEventButtonsView::TryAddOrRemoveEventButton});
  _organizerStateChanged = Subscription::WhileAlive(lifetime, eventRoster.EventOrganizerStateChangedEvent(),
                                                    {this, &BaseHUDEventButtonsView::TryAddOrRemoveEventButton});
  _organizerRemoved = Subscription::WhileAlive(lifetime, eventRoster.EventOrganizerRemovedEvent(),
                                               {this, &BaseHUDEventButtonsView::OnEventOrganizerRemoved});
}

host::RectTransform* BaseHUDEventButtonsView::GetEventButtonMaskTransform(foundation::EventType eventType) const {
  // Visibility is not checked, so the mask of a button hidden by the limit can be returned.
  for (const auto& button : _eventButtonViews)
    if (button && button->EventType() == eventType) return button->MaskTransform();
  return nullptr;
}

void BaseHUDEventButtonsView::TryAddOrRemoveEventButton(economy::IEventOrganizer& organizer) {
  TryAddOrRemoveEventButton(organizer, false);
}

void BaseHUDEventButtonsView::OnEventOrganizerRemoved(economy::IEventOrganizer& organizer) {
  TryAddOrRemoveEventButton(organizer, true);
}

void BaseHUDEventButtonsView::TryAddOrRemoveEventButton(economy::IEventOrganizer& organizer, bool removed) {
  // An organizer that is not of the UI kind gives null, which leads to the removal branch with an
  // empty identifier.
  auto* served = dynamic_cast<ui::EventOrganizer*>(&organizer);
  // An organizer leaving the roster loses its button whatever its state says.
  if (served != nullptr && !removed && EventButtonPredicate(*served)) {
    // The identifier guards against a second button when an organizer that already has one is
    // reported again, for example added and then changed to another accepted state.
    for (const auto& button : _eventButtonViews)
      if (button && button->EventIdentifier() == served->Identifier()) return;
    AddEventButton(*served);
  } else {
    const std::string identifier = served != nullptr ? served->Identifier() : std::string();
    // Besides the rejected organizer's button this sweeps out dead references and buttons without
    // an identifier. With "a" rejected, the buttons "a", "" and "b" shrink to "b".
    std::erase_if(_eventButtonViews, [&](const host::Ref<EventButtonBaseView>& button) {
      if (!button) return true;
      const std::string& shown = button->EventIdentifier();
      if (!shown.empty() && shown != identifier) return false;
      // Let go and hidden before Destroy, so neither depends on when the destruction takes effect.
      button->Deinitialize();
      button->gameObject().SetActive(false);
      host::Destroy(button->gameObject());
      return true;
    });
  }
  // Needed after a removal too, since it hands out the visible places again: with four live
  // buttons in the horizontal strip, removing a shown one brings up the fourth.
  SortEventButtons();
}

void BaseHUDEventButtonsView::AddEventButton(ui::EventOrganizer& organizer) {
  const foundation::EventType type = organizer.EventType();
  // A record without a template is passed over, so a later record of the same type can still
  // serve.
  auto record = std::find_if(_eventButtons.begin(), _eventButtons.end(),
                             [type](const EventButton& b) { return b.EventType == type && b.Button; });
  // The event goes without a button and the strip carries on. No view is kept, so the next report
  // of an accepted organizer tries, and logs, again.
  if (record == _eventButtons.end()) {
    host::EngineLog::Error("Missing EventButton for EventType '" + foundation::EnumExtensions::EnumName(type) + "'");
    return;
  }
  EventButtonBaseView& button = foundation::ComponentExtensions::InstantiateTemplate(*record->Button, this);
  // The predicate captures the strip and calls its virtual version, so the button is judged by the
  // rules of the strip it sits in.
  button.Initialize(organizer, _tutorialManager, _properties,
                    [this](const ui::EventOrganizer& o) { return EventButtonPredicate(o); });
  // The new button has no proper place or visibility yet; the callers sort afterwards.
  _eventButtonViews.emplace_back(button);
}

foundation::EventType BaseHUDEventButtonsView::EventTypeOfTutorial(foundation::TutorialType type) {
  switch (type) {
    case foundation::TutorialType::ZovUzidEvent: return foundation::EventType::ZovUzid;
    case foundation::TutorialType::ZuderAdazuvEvent: return foundation::EventType::ZuderAdazuv;
    // None means no preference to the sort, so other tutorials leave the order to state and time.
    default: return foundation::EventType::None;
  }
}

foundation::EventType BaseHUDEventButtonsView::EventTutorialType() const {
  // The manager may go before the strip (a new game under the same scene).
  if (_tutorialManager == nullptr || _tutorialManagerLifetime.expired()) return foundation::EventType::None;
  // The running tutorial is asked for at each sort, which is why the start and stop handler can
  // ignore its argument.
  return EventTypeOfTutorial(_tutorialManager->ActiveTutorialType());
}

void BaseHUDEventButtonsView::SortEventButtons() {
  // Compared field by field, smaller first: the tutorial's event, then running before announced,
  // then the shorter remaining time.
  struct Key {
    int tutorial;
    int running;
    double remaining;
  };
  // An event tutorial binds the one running event of its kind: that event's button goes first.
  const foundation::EventType tutorialEvent = EventTutorialType();
  auto key = [tutorialEvent](const host::Ref<EventButtonBaseView>& button) {
    // A dead reference gets a harmless key, as the loop below skips it anyway.
    if (!button) return Key{1, 1, 0};
    const foundation::IRoutineAction* process = button->EventOrganizerProcess();
    const bool running = button->EventOrganizerState() == economy::EventOrganizerState::Active;
    // Take an announced event with 60 seconds left, running ones with 500 and 90, and a running
    // tutorial event with 800. The keys (1,1,60), (1,0,500), (1,0,90) and (0,0,800) order them
    // 800, 90, 500, 60, so with three places the announced one is hidden. Without a timer the time
    // is 0, ahead of any positive time in its group.
    return Key{running && tutorialEvent != foundation::EventType::None && button->EventType() == tutorialEvent ? 0 : 1,
               running ? 0 : 1, process != nullptr ? process->RemainingTimeSeconds() : 0};
  };
  // Stable, so buttons with equal keys do not trade places from one sort to the next.
  std::stable_sort(_eventButtonViews.begin(), _eventButtonViews.end(), [&](const auto& a, const auto& b) {
    const Key ka = key(a), kb = key(b);
    if (ka.tutorial != kb.tutorial) return ka.tutorial < kb.tutorial;
    return ka.running != kb.running ? ka.running < kb.running : ka.remaining < kb.remaining;
  });
  // A button that let go of its organizer stays hidden and takes no place until it is removed.
  int shown = 0;
  for (const auto& button : _eventButtonViews) {
    EventButtonBaseView* view = button.get();
    if (view == nullptr) continue;
    const bool live = view->Organizer() != nullptr;
    // Only live buttons use up places: with a limit of three, one released button followed by
    // three live ones still shows all three.
    view->gameObject().SetActive(live && shown < MaxButtonsVisible());
    if (live) ++shown;
    // Moving each button to the end in turn makes the sibling order equal the sorted order, hidden
    // buttons included.
    view->gameObject().transform().SetAsLastSibling();
  }
}

void BaseHUDEventButtonsView::OnDestroy() {
  // The subscriptions are dropped before the base is destroyed, so no roster or tutorial event can
  // start a sort on a strip that is going away.
  _tutorialStarted.Reset();
  _tutorialStopped.Reset();
  _organizerAdded.Reset();
  _organizerStateChanged.Reset();
  _organizerRemoved.Reset();
  _eventRoster.reset();
  HUDRegionElement::OnDestroy();
}

}  // namespace fernwake::views
