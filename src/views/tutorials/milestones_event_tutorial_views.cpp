/*
 * Decides when each step of two event tutorials may be drawn, and draws it as an advisor dialog, a
 * pointer, or both. Initialize fetches the event popup and subscribes to its animation events;
 * their handler asks for a fresh visibility check. CanShow matches the tutorial's state against
 * the popups on screen, and Show turns the same state into ShowDialog and Point calls. The views
 * read the state but do not set it: progress goes back through TextDismissed and
 * UpdateTabSelected. The popup pointer and its object ref are set and cleared together, and reads
 * go through EventPopup.
 */
#include "views/tutorials/milestones_event_tutorial_views.h"

#include "events/model/event_base.h"
#include "events/texts/event_utils.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "popups/popup_manager_view.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view_lookups.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::TutorialCharacterType;
using tutorial_lookups::Alive;
using tutorial_lookups::FetchPopup;
namespace PopupTypes = tutorials::MilestonesPopupTypes;

namespace {

// Null in gives null out, and so does an event that is not an events::EventBase. The text methods
// below rely on this to choose between the event's own wording and the fallback for its kind.
events::EventBase* AsLiveEvent(const foundation::EventBase* event) {
  return dynamic_cast<events::EventBase*>(const_cast<foundation::EventBase*>(event));
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------

template <class T>
bool MilestonesEventTutorialView<T>::Initialize(tutorials::Tutorial& tutorial,
                                                const TutorialViewDependencies& dependencies) {
  // A tutorial this view does not accept goes straight to the base, without a popup lookup or
  // subscriptions.
  if (!this->Accepts(tutorial)) return TutorialView<T>::Initialize(tutorial, dependencies);
  _reportedMissing.clear();
  // The object ref is handed over to be filled along with the interface pointer; the subscriptions
  // below dereference it as soon as the pointer is non-null.
  _milestonesEventPopup = FetchPopup<IMilestonesEventPopupView>(dependencies.PopupManagerView,
                                                                PopupTypes::MilestonesEventPopup,
                                                                _milestonesEventPopupObject);
  if (_milestonesEventPopup != nullptr) {
    // Start and completion share one handler because both only change the answer of IsAnimating: a
    // step over the popup fails CanShow while it is true and can pass again once it is false.
    _animationStarted = host::EventSubscription<>::WhileAlive(*_milestonesEventPopupObject,
                                                              _milestonesEventPopup->AnimationStartedEvent,
                                                              {this, &MilestonesEventTutorialView::OnPopupAnimation});
    _animationCompleted = host::EventSubscription<>::WhileAlive(*_milestonesEventPopupObject,
                                                                _milestonesEventPopup->AnimationCompletedEvent,
                                                                {this, &MilestonesEventTutorialView::OnPopupAnimation});
  }
  // The base comes last, so that any CanShow call it makes already finds the popup and the
  // subscriptions in place.
  return TutorialView<T>::Initialize(tutorial, dependencies);
}

template <class T>
void MilestonesEventTutorialView<T>::Deinitialize() {
  // The subscriptions end before the popup pointers are cleared, so no animation event can reach a
  // view that is half taken down.
  _animationStarted.Reset();
  _animationCompleted.Reset();
  _milestonesEventPopup = nullptr;
  _milestonesEventPopupObject = nullptr;
  TutorialView<T>::Deinitialize();
}

template <class T>
void MilestonesEventTutorialView<T>::Hide() {
  this->RequestEnableInput(_inputDisableRequest);
  TutorialView<T>::Hide();
}

// The interface pointer alone cannot tell that the popup was destroyed, so it is checked together
// with the object ref. Use this instead of the field, and expect null.
template <class T>
IMilestonesEventPopupView* MilestonesEventTutorialView<T>::EventPopup() const {
  return Alive(_milestonesEventPopup, _milestonesEventPopupObject);
}

template <class T>
bool MilestonesEventTutorialView<T>::CorrectPopupOpened() const {
  IMilestonesEventPopupView* popup = EventPopup();
  T* tutorial = this->Tutorial();
  // The events are compared by address. The null check on ShownEvent matters: without it, a popup
  // showing nothing would match a tutorial that has no event.
  return popup != nullptr && tutorial != nullptr && popup->ShownEvent() != nullptr &&
         popup->ShownEvent() == tutorial->EventBase();
}

// False when there is no manager or no popup at all, so callers need no null checks of their own.
template <class T>
bool MilestonesEventTutorialView<T>::TopPopupIs(app::PopupType type) const {
  popups::PopupManagerView* popups = this->PopupManagerView();
  popups::Popup* top = popups != nullptr ? popups->TopPopup() : nullptr;
  return top != nullptr && top->ViewType() == type;
}

template <class T>
bool MilestonesEventTutorialView<T>::NoPopupShows() const {
  popups::PopupManagerView* popups = this->PopupManagerView();
  // A missing manager counts as no popup showing. TopPopupIs answers false in that case, so the
  // two never both hold without a manager.
  return popups == nullptr || !popups->IsShowingPopup();
}

template <class T>
bool MilestonesEventTutorialView<T>::EventPopupOnTopAndStill() const {
  // The order matters: CorrectPopupOpened proves that EventPopup is not null before IsAnimating is
  // called on it.
  return CorrectPopupOpened() && TopPopupIs(PopupTypes::MilestonesEventPopup) && !EventPopup()->IsAnimating();
}

template <class T>
bool MilestonesEventTutorialView<T>::OutroCanShow() const {
  // Unlike EventPopupOnTopAndStill, this does not look at ShownEvent, so the outro does not depend
  // on which event the popup shows. With a different popup on top the decision falls to
  // NoPopupShows.
  if (TopPopupIs(PopupTypes::MilestonesEventPopup)) return EventPopup() != nullptr && !EventPopup()->IsAnimating();
  return NoPopupShows();
}

// Falls back to the default title for the tutorial's event kind when the event is null or of
// another class. Tutorial() is dereferenced unchecked, so a running tutorial is a precondition
// here and in the next two methods.
template <class T>
foundation::LocalizedString MilestonesEventTutorialView<T>::EventTitle() const {
  events::EventBase* event = AsLiveEvent(this->Tutorial()->EventBase());
  return event != nullptr ? events::EventUtils::GetEventTitle(*event)
                          : events::EventUtils::GetDefaultEventTitle(T::EventKind);
}

template <class T>
foundation::LocalizedString MilestonesEventTutorialView<T>::EventDescription() const {
  events::EventBase* event = AsLiveEvent(this->Tutorial()->EventBase());
  return event != nullptr ? events::EventUtils::GetEventDescription(*event)
                          : events::EventUtils::GetEventDescription(nullptr, T::EventKind);
}

// There are three outcomes: empty text when the tutorial has no milestones event, the event's own
// name for the currency when the live event is known, and otherwise the currency's plain name as a
// literal.
template <class T>
foundation::LocalizedString MilestonesEventTutorialView<T>::CurrencyName() const {
  T* tutorial = this->Tutorial();
  tutorials::IMilestonesEvent* milestones = tutorial->Event();
  if (milestones == nullptr) return Localization::EmptyLocalizedString();
  const app::Currency currency = milestones->MilestonesEventCurrency();
  if (events::EventBase* event = AsLiveEvent(tutorial->EventBase()))
    return events::EventUtils::GetCurrencyName(*event, currency);
  return Localization::Literal(currency.Name());
}

template <class T>
void MilestonesEventTutorialView<T>::ShowDialog(foundation::LocalizedString text, AdvisorPositionType position,
                                                bool overlay, bool withContinue,
                                                foundation::LocalizedString continueLabel, bool skip,
                                                TutorialCharacterType character) {
  TutorialDialog* dialog = this->Dialog();
  T* tutorial = this->Tutorial();
  // Without a dialog or a tutorial the step is silently not drawn. The texts passed in were
  // already built by then, so this check does not protect the calls that make them.
  if (dialog == nullptr || tutorial == nullptr) return;
  // Stays an empty function when the dialog has no continue button.
  TutorialDialog::Action onContinue;
  if (withContinue) {
    // The tutorial is looked up when the button is pressed, not captured here, so a press after
    // the run has ended does nothing instead of using an old pointer.
    onContinue = [this] {
      if (T* running = this->Tutorial()) running->TextDismissed();
    };
  }
  dialog->Show(std::move(text), position, overlay, withContinue, tutorial->CanQuit(), true, std::move(onContinue),
               Localization::Key(CharacterNameKey), character, 0, std::move(continueLabel), skip);
}

// Steps whose dialog has a continue button pass hideArrow as true, since they only explain the
// masked part. Steps without one pass false and show the arrow.
template <class T>
void MilestonesEventTutorialView<T>::Point(host::RectTransform* mask, const char* what, bool hideArrow, float rotation,
                                           std::optional<host::Vector3> offset) {
  TutorialArrowPointer* arrow = this->ArrowPointer();
  if (arrow == nullptr) return;
  // A mask that exists but sits under an inactive parent counts as missing too, because
  // activeInHierarchy takes the parents into account.
  if (mask == nullptr || !mask->gameObject().activeInHierarchy()) {
    // The step stays usable without its pointer: the dialog still shows and nothing is masked.
    if (_reportedMissing.insert(what).second) {
      // The insert succeeds only for a new name, so redrawing a step three times without its mask
      // logs one line. The name is the key, so two steps that both point at the "Rewards tab"
      // share that line.
      host::EngineLog::Warning("[MilestonesEventTutorialView] " +
                               foundation::EnumExtensions::EnumName(this->Tutorial()->TutorialType()) + ": no " +
                               what + " to point at; the step shows without its pointer");
    }
    return;
  }
  arrow->Show(this, mask, rotation, offset, true, true, false, nullptr, hideArrow);
}

template <class T>
void MilestonesEventTutorialView<T>::PointAtFirstCollectableReward(IMilestonesEventPopupView* popup) {
  // A null popup is passed on as a null mask, so Point handles and logs both cases in one place.
  Point(popup != nullptr ? popup->GetFirstCollectableRewardMaskTransform() : nullptr, "collectable reward", false);
}

template <class T>
void MilestonesEventTutorialView<T>::ShowGoldPassLine(IMilestonesEventPopupView* popup) {
  // The overlay flag is false here because a pointer mask accompanies the dialog. Throughout this
  // file, dialogs followed by a Point call pass false and dialogs that stand alone pass true.
  ShowDialog(Localization::Format(Localization::Key("tutorial_earn_more_reward_by_purchasing_x"),
                                  {Localization::Key("gold_pass")}),
             AdvisorPositionType::Right, false, true, Localization::Key("show_me"), false,
             foundation::TutorialCharacterType::CorvelDefault);
  Point(popup != nullptr ? popup->GetFirstGoldPassRewardMaskTransform() : nullptr, "gold-pass reward", true);
}

template <class T>
void MilestonesEventTutorialView<T>::ShowOutroLine() {
  ShowDialog(Localization::Format(Localization::Key("tutorial_lets_make_this_the_best_x_ever"), {EventTitle()}),
             AdvisorPositionType::Right, true, true, Localization::Key("thank_you"), false,
             foundation::TutorialCharacterType::CorvelDefault);
}

// The template's members are defined in this file, so other files can link only to the
// instantiations made here. A further event tutorial needs its own line.
template class MilestonesEventTutorialView<tutorials::ZovUzidEventTutorial>;
template class MilestonesEventTutorialView<tutorials::ZuderAdazuvEventTutorial>;

// ---- Zov Uzid ----------------------------------------------------------------------------------

bool ZovUzidEventTutorialView::CanShow() {
  // The base check runs first and short-circuits, so the tutorial is not touched when the base
  // already refuses.
  if (!MilestonesEventTutorialView::CanShow() || Tutorial()->EventBase() == nullptr) return false;
  using S = tutorials::ZovUzidEventTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::Intro:
    // These steps belong to the HUD, before the event popup is opened, so an open popup holds them
    // back.
    case S::HighlightButton: return NoPopupShows();
    case S::ExplainRewards:
    case S::ClaimFirstReward:
    case S::ExplainBalloons:
    case S::ExplainGoldPass: return EventPopupOnTopAndStill();
    // The info popup lies on top while the event popup still shows the tutorial's event, so both
    // are checked separately. EventPopupOnTopAndStill would fail here, as it wants the event popup
    // itself on top. The gold-pass popup below follows the same pattern.
    case S::HighlightHowToPlay: return CorrectPopupOpened() && TopPopupIs(PopupTypes::MilestonesEventInfoPopup);
    case S::HighlightGoldPass: return CorrectPopupOpened() && TopPopupIs(PopupTypes::GoldPassPopup);
    case S::Outro: return OutroCanShow();
  }
  // Reached only by a value outside the listed states; the switch has no default.
  return false;
}

void ZovUzidEventTutorialView::Show() {
  using S = tutorials::ZovUzidEventTutorial::TutorialState;
  constexpr auto Right = AdvisorPositionType::Right;
  constexpr auto Corvel = TutorialCharacterType::CorvelDefault;
  // May be null, as in the intro and outro when no popup is open; the helpers that take it accept
  // that.
  IMilestonesEventPopupView* popup = EventPopup();
  switch (Tutorial()->State()) {
    case S::Intro:
      ShowDialog(Localization::Format(Localization::Key("tutorial_event_started"), {EventTitle()}), Right, true, true,
                 Localization::Key("show_me"), true, Corvel);
      break;
    case S::HighlightButton:
      Point(Hud() != nullptr ? Hud()->GetEventButtonMaskTransform(tutorials::ZovUzidEventTutorial::EventKind) : nullptr,
            "event button", false);
      break;
    case S::ExplainRewards:
      ShowDialog(Localization::Format(Localization::Key("tutorial_earn_rewards_during_these_festivities"),
                                      {CurrencyName()}),
                 Right, true, true, Localization::Key("thank_you"), false, Corvel);
      break;
    case S::ClaimFirstReward:
      PointAtFirstCollectableReward(popup);
      break;
    case S::ExplainBalloons:
      ShowDialog(Localization::Format(Localization::Key("tutorial_get_more_x_by_managing_your_park"), {CurrencyName()}),
                 Right, true, true, Localization::Key("show_me"), true, Corvel);
      break;
    case S::ExplainGoldPass:
      ShowGoldPassLine(popup);
      break;
    case S::Outro:
      ShowOutroLine();
      break;
    // Nothing is drawn for these states. The two highlight states can still pass CanShow, so they
    // count as showable without a dialog or pointer from here.
    case S::None:
    case S::HighlightHowToPlay:
    case S::HighlightGoldPass:
      break;
  }
}

// ---- Zuder Adazuv ------------------------------------------------------------------------------

bool ZuderAdazuvEventTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                              const TutorialViewDependencies& dependencies) {
  // The shared part must run first, because it sets the popup that the subscription below needs.
  // If it fails, no tab subscription is made.
  if (!MilestonesEventTutorialView::Initialize(tutorial, dependencies)) return false;
  IMilestonesEventPopupView* popup = EventPopup();
  if (popup != nullptr && EventPopupObject() != nullptr) {
    _contentChanged = host::EventSubscription<MilestonesEventTab>::WhileAlive(
        *EventPopupObject(), popup->ContentChangedEvent,
        {this, &ZuderAdazuvEventTutorialView::OnContentChanged});
  }
  return true;
}

void ZuderAdazuvEventTutorialView::Deinitialize() {
  // The tab subscription ends before the shared part drops the popup it listens to.
  _contentChanged.Reset();
  MilestonesEventTutorialView::Deinitialize();
}

void ZuderAdazuvEventTutorialView::OnContentChanged(MilestonesEventTab tab) {
  // A tab of another event's popup says nothing about this run.
  if (!CorrectPopupOpened()) return;
  // The tutorial, not the view, decides whether the chosen tab moves the run on.
  if (tutorials::ZuderAdazuvEventTutorial* tutorial = Tutorial()) tutorial->UpdateTabSelected(tab);
}

bool ZuderAdazuvEventTutorialView::CanShow() {
  if (!MilestonesEventTutorialView::CanShow() || Tutorial()->EventBase() == nullptr) return false;
  using S = tutorials::ZuderAdazuvEventTutorial::TutorialState;
  const S state = Tutorial()->State();
  switch (state) {
    case S::None: return false;
    case S::Intro:
    case S::IntroTwo:
    case S::HighlightButton: return NoPopupShows();
    case S::HighlightGoldPass: return CorrectPopupOpened() && TopPopupIs(PopupTypes::GoldPassPopup);
    case S::Outro: return OutroCanShow();
    // Covers the steps over the event popup by range, so it depends on the order of the enum: a
    // state placed between SelectTasksTab and ExplainGoldPass gets this rule unless it has its own
    // case, and one placed outside is never shown.
    default: return state >= S::SelectTasksTab && state <= S::ExplainGoldPass && EventPopupOnTopAndStill();
  }
}

void ZuderAdazuvEventTutorialView::Show() {
  using S = tutorials::ZuderAdazuvEventTutorial::TutorialState;
  constexpr auto Right = AdvisorPositionType::Right;
  constexpr auto BottomRight = AdvisorPositionType::BottomRight;
  constexpr auto Corvel = TutorialCharacterType::CorvelDefault;
  constexpr auto Ilvena = TutorialCharacterType::IlvenaCircle;
  IMilestonesEventPopupView* popup = EventPopup();
  // Gives a null mask when there is no popup, which Point then treats as a missing part.
  const auto tab = [popup](MilestonesEventTab which) { return popup != nullptr ? popup->GetTabMask(which) : nullptr; };
  switch (Tutorial()->State()) {
    case S::Intro:
      ShowDialog(Localization::Format(Localization::Key("tutorial_event_started"), {EventTitle()}), Right, true, true,
                 Localization::Key("continue_message_simple"), true, Corvel);
      break;
    case S::IntroTwo:
      ShowDialog(EventDescription(), Right, true, true, Localization::Key("show_me"), true, Corvel);
      break;
    case S::HighlightButton:
      Point(Hud() != nullptr ? Hud()->GetEventButtonMaskTransform(tutorials::ZuderAdazuvEventTutorial::EventKind)
                             : nullptr,
            "event button", false);
      break;
    case S::SelectTasksTab:
      // The tab pointer is turned by 180 and shifted by 40 on the y axis; both tab targets use the
      // same constants so that they look alike.
      Point(tab(MilestonesEventTab::Tasks), "Tasks tab", false, TabPointerRotation, TabPointerOffset);
      break;
    case S::HighlightEventCurrency:
      // The title and the currency name fill the text in this order, so swapping them would change
      // the meaning of the sentence.
      ShowDialog(Localization::Format(Localization::Key("tutorial_to_progress_in_x_we_need_y"),
                                      {EventTitle(), CurrencyName()}),
                 BottomRight, false, true, nullptr, false, Ilvena);
      Point(popup != nullptr ? popup->EventCurrencyBarMaskTransform() : nullptr, "event currency bar", true);
      break;
    case S::HighlightDailyTasks:
      ShowDialog(Localization::Format(Localization::Key("tutorial_collect_x_by_completing_y"),
                                      {CurrencyName(), Localization::Key("tasks"), Localization::Key("daily_tasks")}),
                 BottomRight, false, true, nullptr, false, Ilvena);
      Point(popup != nullptr ? popup->DailyTasksMaskTransform() : nullptr, "daily tasks", true);
      break;
    case S::HighlightOngoingTasks:
      ShowDialog(Localization::Format(Localization::Key("tutorial_x_are_ongoing_new_y_appears_after_completion"),
                                      {Localization::Key("tasks"), Localization::Key("task")}),
                 AdvisorPositionType::TopRight, false, true, nullptr, false, Ilvena);
      Point(popup != nullptr ? popup->OngoingTasksMaskTransform() : nullptr, "ongoing tasks", true);
      break;
    case S::HighlightRewardsTab:
      // Picking the tab moves the run on: the dialog has no continue.
      ShowDialog(Localization::Key("tutorial_lets_check_out_treasures"), BottomRight, false, false, nullptr, false,
                 Ilvena);
      Point(tab(MilestonesEventTab::Rewards), "Rewards tab", false, TabPointerRotation, TabPointerOffset);
      break;
    case S::SelectRewardsTab:
      // Same target as the step before, but without a dialog, so only the pointer remains until
      // the tab is chosen.
      Point(tab(MilestonesEventTab::Rewards), "Rewards tab", false, TabPointerRotation, TabPointerOffset);
      break;
    case S::ExplainRewards:
      ShowDialog(Localization::Format(Localization::Key("tutorial_earn_rewards_during_these_festivities"),
                                      {CurrencyName()}),
                 Right, true, true, Localization::Key("thank_you"), false, Corvel);
      break;
    case S::ClaimFirstReward:
      PointAtFirstCollectableReward(popup);
      break;
    case S::ExplainEventCurrency:
      ShowDialog(Localization::Format(Localization::Key("tutorial_the_more_x_you_collect_the_better_the_rewards"),
                                      {CurrencyName()}),
                 BottomRight, true, true, nullptr, false, Ilvena);
      break;
    case S::ExplainGoldPass:
      ShowGoldPassLine(popup);
      break;
    case S::Outro:
      ShowOutroLine();
      break;
    // HighlightGoldPass can pass CanShow over the gold-pass popup, yet nothing is drawn for it
    // here.
    case S::None:
    case S::HighlightGoldPass:
      break;
  }
}

// ---- the scene ---------------------------------------------------------------------------------

void AddMilestonesEventTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  using foundation::TutorialType;
  // The entries hold plain addresses of components that live on objects created under the parent,
  // so they are valid only as long as those objects exist. Each key must match the tutorial its
  // view is written for.
  auto& views = managerView._tutorialViews;
  views[TutorialType::ZovUzidEvent] =
      &host::GameObject::Create("ZovUzidEventTutorialView", &parent).Add<ZovUzidEventTutorialView>();
  views[TutorialType::ZuderAdazuvEvent] =
      &host::GameObject::Create("ZuderAdazuvEventTutorialView", &parent).Add<ZuderAdazuvEventTutorialView>();
}

}  // namespace fernwake::views
