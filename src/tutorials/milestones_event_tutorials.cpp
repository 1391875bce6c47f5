/*
 * Runs the walks through the two milestone pass events: a shared template binds the event and
 * follows its removal, and each walk adds its own step machine. Steps move on three kinds of
 * input: a dismissed dialog, a popup opening or closing, and a milestone refresh; the Zuder Adazuv
 * walk also follows tab changes. The current step and the stored highest step are kept apart.
 * Steps that wait for a popup, a claim or a tab are mostly set without being stored, so reopening
 * the event popup resumes at the last stored explanation.
 */
#include "tutorials/milestones_event_tutorials.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

namespace {

// Casts across from the event base to the milestones interface; null, or an event without that
// interface, gives null. The two pointers may hold different addresses, which is why the class
// keeps both: _eventBase for identity checks and _event for calls.
IMilestonesEvent* AsMilestonesEvent(const foundation::EventBase* event) {
  return dynamic_cast<IMilestonesEvent*>(const_cast<foundation::EventBase*>(event));
}

}  // namespace

template <foundation::EventType Kind>
MilestonesEventTutorial<Kind>::MilestonesEventTutorial(const TutorialArguments& arguments,
                                                       IEventDirector& eventDirector)
    : Tutorial(arguments), _eventDirector(eventDirector) {}

template <foundation::EventType Kind>
MilestonesEventTutorial<Kind>::~MilestonesEventTutorial() = default;

template <foundation::EventType Kind>
foundation::EventBase* MilestonesEventTutorial<Kind>::ApplicableEvent() const {
  return _eventDirector.GetActiveEvent(Kind, [](const foundation::EventBase& event) {
    const IMilestonesEvent* milestones = AsMilestonesEvent(&event);
    return milestones != nullptr && !milestones->IsTutorialFinished();
  });
}

template <foundation::EventType Kind>
bool MilestonesEventTutorial<Kind>::CanBegin() {
  // The event search comes last, so it is skipped while the cheaper conditions already rule the
  // tutorial out.
  return Tutorial::CanBegin() && Manager().InitialTutorialFinished() && ApplicableEvent() != nullptr;
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::Begin() {
  Tutorial::Begin();
  // Looked up afresh, as CanBegin keeps no result and the event may have gone since. On the silent
  // end _event stays null, which the stepped Begin tests before it shows Intro.
  foundation::EventBase* applicable = ApplicableEvent();
  IMilestonesEvent* milestones = AsMilestonesEvent(applicable);
  if (milestones == nullptr) {
    SilentFinish();
    return;
  }
  _eventBase = applicable;
  _event = milestones;
  _milestoneRefreshed =
      host::EventSubscription<>(_event->MilestoneRefreshedEvent, {this, &MilestonesEventTutorial::OnMilestoneRefreshed});
  _eventRemoved = host::EventSubscription<foundation::EventBase&>(_eventDirector.EventRemovedEvent(),
                                                                  {this, &MilestonesEventTutorial::OnEventRemoved});
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::Finish() {
  if (!IsRunning()) return;
  // The mark must come before the base Finish: ending the run leads to Deinitialize, which clears
  // _event. Once marked, ApplicableEvent passes over this event.
  if (_event != nullptr) _event->SetTutorialFinished();
  Tutorial::Finish();
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::Unbind() {
  // The subscriptions go before the pointers, so no callback arrives with the event already
  // cleared. This can run twice for one event, through Deinitialize and again from OnEventRemoved,
  // and the second pass finds nothing left to do.
  _milestoneRefreshed.Reset();
  _eventRemoved.Reset();
  _event = nullptr;
  _eventBase = nullptr;
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::Deinitialize() {
  Unbind();
  Tutorial::Deinitialize();
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::OnEventRemoved(foundation::EventBase& event) {
  // The director reports each removed event, so only the bound one, compared by address, ends the
  // run.
  if (&event != _eventBase) return;
  SilentFinish();
  // Not the manager's active run any more (quit or replaced): let go of the event all the same,
  // it is about to be destroyed.
  Unbind();
}

template <foundation::EventType Kind>
bool MilestonesEventTutorial<Kind>::CanClaimFirstReward() const {
  if (_event == nullptr) return false;
  const std::vector<MilestoneRewardsState> milestones = _event->MilestoneRewardsStates();
  // One claimed reward on any milestone rules the first claim out, even if the front milestone is
  // still open. An empty list passes this loop and is turned down by the return below.
  for (const MilestoneRewardsState& milestone : milestones)
    if (milestone.claimedAnyReward) return false;
  // Only a reward the player can collect now: otherwise the claim step would wait for points the
  // player cannot earn while its pointer's mask holds the park.
  return !milestones.empty() && !milestones.front().freePassRewardCollected &&
         milestones.front().freePassRewardCollectable;
}

template <foundation::EventType Kind>
int32_t MilestonesEventTutorial<Kind>::ReadHighestReachedState(int32_t fallback, int32_t last) {
  const std::string owner = "[Tutorial] " + foundation::EnumExtensions::EnumName(TutorialType()) + ": \"" +
                            HighestReachedStateKey + "\"";
  // A missing key gives the fallback too. For Zov Uzid the fallback is 3 and the last step 9, so a
  // stored 0 or 10 reads as 3 while 7 is kept. A rejected value is not overwritten here; the next
  // Store replaces it.
  int32_t stored = fallback;
  try {
    stored = Storage().template Get<int32_t>(HighestReachedStateKey, fallback);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(owner + " damaged, read as its default: " + error.what());
    return fallback;
  }
  // None is never stored: a run resumed there would have no step to show.
  if (stored < 1 || stored > last) {
    host::EngineLog::Error(owner + " holds the unknown step " + std::to_string(stored) + ", read as its default");
    return fallback;
  }
  return stored;
}

template <foundation::EventType Kind>
void MilestonesEventTutorial<Kind>::StoreHighestReachedState(int32_t state) {
  Storage().Set(HighestReachedStateKey, state);
}

// The member definitions live in this source file, so a further event kind needs its own line here
// or its tutorial will not link.
template class MilestonesEventTutorial<foundation::EventType::ZovUzid>;
template class MilestonesEventTutorial<foundation::EventType::ZuderAdazuv>;

// ---- Zov Uzid

void ZovUzidEventTutorial::TextDismissed() {
  if (!IsRunning()) return;
  const bool canClaimFirstReward = CanClaimFirstReward();
  switch (_state) {
    case TutorialState::Intro:
      SetState(TutorialState::HighlightButton);
      break;
    case TutorialState::ExplainRewards:
      // ClaimFirstReward is not stored. If the popups are closed during the claim, the walk
      // resumes at ExplainRewards and asks again whether a reward can be claimed.
      if (canClaimFirstReward) {
        FireShowPendingMilestonesEvent();
        SetState(TutorialState::ClaimFirstReward);
      } else {
        SetState(TutorialState::ExplainBalloons);
        Store(TutorialState::ExplainBalloons);
      }
      break;
    case TutorialState::ExplainBalloons:
      // The step is set before the popup is requested, because UpdatePopupState accepts the info
      // popup only in HighlightHowToPlay. If it opened during the request with the old step still
      // set, it would go unnoticed.
      SetState(TutorialState::HighlightHowToPlay);
      if (Event() != nullptr)
        Event()->RequestInfoPopup({PopupManager().ActivePopupSequence(),
                                   MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo, false, true});
      break;
    case TutorialState::ExplainGoldPass:
      if (Event() != nullptr && Event()->IsGoldPassPurchased()) {
        SetState(TutorialState::Outro);
      } else {
        SetState(TutorialState::HighlightGoldPass);
        if (Event() != nullptr) Event()->OpenGoldPassPopup();
      }
      break;
    case TutorialState::Outro:
      Finish();
      break;
    default:
      break;
  }
}

void ZovUzidEventTutorial::OnMilestoneStateRefreshed() {
  // A refresh during the claim step is taken as the claim; in other steps it changes nothing.
  if (_state != TutorialState::ClaimFirstReward) return;
  SetState(TutorialState::ExplainBalloons);
  Store(TutorialState::ExplainBalloons);
}

void ZovUzidEventTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  if (_state == TutorialState::HighlightButton && IsValidEventPopup<MilestonesEventPopupRequest>(request))
    SetState(_highestReachedState);
  if (_state == TutorialState::HighlightHowToPlay && IsValidEventPopup<MilestonesEventInfoPopupRequest>(request)) {
    // Event() needs no null test here: IsValidEventPopup has just required a bound _eventBase, and
    // both pointers are set and cleared together.
    const TutorialState next = Event()->IsGoldPassPurchased() ? TutorialState::Outro : TutorialState::ExplainGoldPass;
    SetState(next);
    Store(next);
  }
  if (_state == TutorialState::HighlightGoldPass && IsValidEventPopup<GoldPassPopupRequest>(request))
    SetState(TutorialState::Outro);
}

void ZovUzidEventTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  MilestonesEventTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

void ZovUzidEventTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  if (PopupManager().IsShowingPopup()) {
    // Closing one popup may uncover the event popup beneath it, so the one now on top is treated
    // as if it had just opened.
    UpdatePopupState(PopupManager().TopPopupRequest());
  } else if (_state >= TutorialState::ExplainRewards && _state <= TutorialState::HighlightGoldPass) {
    // The range test relies on the enum's order: steps 3 to 8 need a popup and go back to the
    // button. Intro and HighlightButton come before it, and Outro (9) stays, so closing the gold
    // pass popup does not restart the walk.
    SetState(TutorialState::HighlightButton);
  }
  MilestonesEventTutorial::OnPopupClosed(request, instant);
}

// ---- Zuder Adazuv

void ZuderAdazuvEventTutorial::TextDismissed() {
  if (!IsRunning()) return;
  const bool canClaimFirstReward = CanClaimFirstReward();
  // For steps a later reopening should resume at; the others use SetState alone.
  const auto moveAndStore = [this](TutorialState next) {
    SetState(next);
    Store(next);
  };
  switch (_state) {
    case TutorialState::Intro:
      SetState(TutorialState::IntroTwo);
      break;
    case TutorialState::IntroTwo:
      SetState(TutorialState::HighlightButton);
      break;
    case TutorialState::HighlightEventCurrency:
      moveAndStore(TutorialState::HighlightDailyTasks);
      break;
    case TutorialState::HighlightDailyTasks:
      moveAndStore(TutorialState::HighlightOngoingTasks);
      break;
    case TutorialState::HighlightOngoingTasks:
      moveAndStore(TutorialState::HighlightRewardsTab);
      break;
    case TutorialState::ExplainRewards:
      if (canClaimFirstReward) {
        FireShowPendingMilestonesEvent();
        SetState(TutorialState::ClaimFirstReward);
      } else {
        moveAndStore(TutorialState::ExplainEventCurrency);
      }
      break;
    case TutorialState::ExplainEventCurrency:
      moveAndStore(Event() != nullptr && Event()->IsGoldPassPurchased() ? TutorialState::Outro
                                                                         : TutorialState::ExplainGoldPass);
      break;
    case TutorialState::ExplainGoldPass:
      // Asked again although ExplainEventCurrency already chose by it: a walk resumed at this
      // stored step may find the pass bought in the meantime.
      if (Event() != nullptr && Event()->IsGoldPassPurchased()) {
        SetState(TutorialState::Outro);
      } else {
        SetState(TutorialState::HighlightGoldPass);
        if (Event() != nullptr) Event()->OpenGoldPassPopup();
      }
      break;
    case TutorialState::Outro:
      Finish();
      break;
    default:
      break;
  }
}

void ZuderAdazuvEventTutorial::OnMilestoneStateRefreshed() {
  if (_state != TutorialState::ClaimFirstReward) return;
  SetState(TutorialState::ExplainEventCurrency);
  Store(TutorialState::ExplainEventCurrency);
}

void ZuderAdazuvEventTutorial::UpdateTabSelected(MilestonesEventTab tab) {
  if (!IsRunning() || _state == TutorialState::None || _state == TutorialState::Intro) return;
  // Decides by the stored step, not the current one, so a detour to the wrong tab loses nothing.
  // With 6 stored, the Rewards tab shows SelectTasksTab (4) and returning to Tasks shows 6 again.
  // With 8 stored, opening Rewards is the awaited action and stores 10. With 12 stored, the Tasks
  // tab shows SelectRewardsTab (9).
  const TutorialState stored = _highestReachedState;
  if (stored < TutorialState::HighlightRewardsTab) {
    SetState(tab == MilestonesEventTab::Tasks ? stored : TutorialState::SelectTasksTab);
  } else if (stored == TutorialState::HighlightRewardsTab) {
    if (tab == MilestonesEventTab::Rewards) {
      SetState(TutorialState::ExplainRewards);
      Store(TutorialState::ExplainRewards);
    } else {
      SetState(TutorialState::HighlightRewardsTab);
    }
  } else {
    SetState(tab == MilestonesEventTab::Rewards ? stored : TutorialState::SelectRewardsTab);
  }
}

void ZuderAdazuvEventTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  // Resumes at the stored step whichever tab is showing; UpdateTabSelected then corrects it for
  // the tab.
  if (_state == TutorialState::HighlightButton && IsValidEventPopup<MilestonesEventPopupRequest>(request))
    SetState(_highestReachedState);
  if (_state == TutorialState::HighlightGoldPass && IsValidEventPopup<GoldPassPopupRequest>(request))
    SetState(TutorialState::Outro);
}

void ZuderAdazuvEventTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  MilestonesEventTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

void ZuderAdazuvEventTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  if (PopupManager().IsShowingPopup()) {
    UpdatePopupState(PopupManager().TopPopupRequest());
  } else if (_state >= TutorialState::SelectTasksTab && _state <= TutorialState::HighlightGoldPass) {
    // Here the steps that need a popup are 4 to 14, both tab prompts included; a step added
    // outside that range would not return to the button.
    SetState(TutorialState::HighlightButton);
  }
  MilestonesEventTutorial::OnPopupClosed(request, instant);
}

}  // namespace fernwake::tutorials
