#pragma once
// The tutorials of the two milestone pass events. Each binds, at Begin, the active event of its
// kind whose tutorial is not finished yet, and walks the player through that event's popup: the
// HUD button, the rewards, the first claim, how the points are earned and the gold pass. Closing
// every popup sends the run back to the HUD button; opening the event popup again resumes at the
// step saved as "HighestReachedState".
//
// Both are repeatable: a finished run marks the event (its tutorial flag), not the tutorial, so
// the next event of the kind gets the tutorial again. A run ends silently when its event goes, or
// when none is found at Begin. Any end resets the saved step to its default, so it only survives
// a run the app was closed in. An unknown saved step reads as the default, logged.

#include <cstdint>

#include "foundation/time/event_query.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/milestones_events.h"
#include "tutorials/tutorial.h"

namespace fernwake::tutorials {

// What the event's own views read of a running event tutorial: its HUD button stands out while
// the tutorial of its event runs, and the popup's rewards list holds back pending milestones while
// CanShowPendingMilestones is false.
class IMilestonesEventTutorial {
 public:
  virtual ~IMilestonesEventTutorial() = default;
  // The bound event; none outside a run.
  virtual const foundation::EventBase* EventBase() const = 0;
  virtual bool CanShowPendingMilestones() const = 0;
  // The run moved on to claiming the first reward.
  host::Event<> ShowPendingMilestonesEvent;
};

template <foundation::EventType Kind>
class MilestonesEventTutorial : public Tutorial, public IMilestonesEventTutorial {
 public:
  static constexpr const char* HighestReachedStateKey = "HighestReachedState";
  // The kind of event the tutorial leads through.
  static constexpr foundation::EventType EventKind = Kind;

  // The director must outlive the tutorial.
  MilestonesEventTutorial(const TutorialArguments& arguments, IEventDirector& eventDirector);
  ~MilestonesEventTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override { return false; }
  void Begin() override;
  // Marks the bound event's tutorial finished, then finishes the run.
  void Finish() override;

  const foundation::EventBase* EventBase() const override { return _eventBase; }
  IMilestonesEvent* Event() const { return _event; }
  // The director's active event of the kind whose tutorial is not finished; none without one.
  foundation::EventBase* ApplicableEvent() const;
  // A bound event with milestones, none of whose rewards was claimed yet.
  bool CanClaimFirstReward() const;
  // The request is of that class and names the bound event.
  template <class TRequest>
  bool IsValidEventPopup(const app::PopupManager::RequestPtr& request) const {
    const auto* typed = dynamic_cast<const TRequest*>(request.get());
    return typed != nullptr && _eventBase != nullptr && typed->EventBase == _eventBase;
  }

 protected:
  bool IsRepeatable() const override { return true; }
  void Deinitialize() override;
  virtual void OnMilestoneStateRefreshed() = 0;
  void FireShowPendingMilestonesEvent() { ShowPendingMilestonesEvent.Raise(); }

  // The saved step to resume at, as its number; `last` is the highest known step.
  int32_t ReadHighestReachedState(int32_t fallback, int32_t last);
  void StoreHighestReachedState(int32_t state);

 private:
  void OnEventRemoved(foundation::EventBase& event);
  void OnMilestoneRefreshed() { OnMilestoneStateRefreshed(); }
  void Unbind();

  IEventDirector& _eventDirector;
  foundation::EventBase* _eventBase = nullptr;
  IMilestonesEvent* _event = nullptr;
  host::EventSubscription<> _milestoneRefreshed;
  host::EventSubscription<foundation::EventBase&> _eventRemoved;
};

enum class ZovUzidEventTutorialState : int32_t {
  None = 0,
  Intro = 1,
  HighlightButton = 2,
  ExplainRewards = 3,
  ClaimFirstReward = 4,
  ExplainBalloons = 5,
  HighlightHowToPlay = 6,
  ExplainGoldPass = 7,
  HighlightGoldPass = 8,
  Outro = 9,
};

enum class ZuderAdazuvEventTutorialState : int32_t {
  None = 0,
  Intro = 1,
  IntroTwo = 2,
  HighlightButton = 3,
  SelectTasksTab = 4,
  HighlightEventCurrency = 5,
  HighlightDailyTasks = 6,
  HighlightOngoingTasks = 7,
  HighlightRewardsTab = 8,
  SelectRewardsTab = 9,
  ExplainRewards = 10,
  ClaimFirstReward = 11,
  ExplainEventCurrency = 12,
  ExplainGoldPass = 13,
  HighlightGoldPass = 14,
  Outro = 15,
};

// The step bookkeeping both walks share: the current step, the highest step reached (saved, and
// put back to its default by every end) and the first step of a bound run. TState holds None,
// Intro and ExplainRewards; Last is its highest step.
template <foundation::EventType Kind, class TState, TState DefaultHighest, TState Last>
class SteppedMilestonesEventTutorial : public MilestonesEventTutorial<Kind> {
 public:
  using TutorialState = TState;
  static constexpr TState DefaultHighestReachedState = DefaultHighest;

  SteppedMilestonesEventTutorial(const TutorialArguments& arguments, IEventDirector& eventDirector)
      : MilestonesEventTutorial<Kind>(arguments, eventDirector),
        _highestReachedState(static_cast<TState>(
            this->ReadHighestReachedState(static_cast<int32_t>(DefaultHighest), static_cast<int32_t>(Last)))) {
    SetState(TState::None);
  }

  void Begin() override {
    MilestonesEventTutorial<Kind>::Begin();
    // No event: the run already ended silently, and a step now would belong to no run.
    if (this->Event() == nullptr) return;
    SetState(TState::Intro);
  }
  TState State() const { return _state; }
  TState HighestReachedState() const { return _highestReachedState; }
  bool CanShowPendingMilestones() const override { return _state > TState::ExplainRewards; }

 protected:
  void Deinitialize() override {
    Store(DefaultHighest);
    MilestonesEventTutorial<Kind>::Deinitialize();
  }
  void SetState(TState state) {
    _state = state;
    this->StateChanged(static_cast<int32_t>(state));
  }
  void Store(TState state) {
    _highestReachedState = state;
    this->StoreHighestReachedState(static_cast<int32_t>(state));
  }

  TState _state = TState::None;
  TState _highestReachedState;
};

// The Zov Uzid event's walk: rewards, the first claim, the balloons that earn its points (the
// info popup), and the gold pass.
class ZovUzidEventTutorial final
    : public SteppedMilestonesEventTutorial<foundation::EventType::ZovUzid, ZovUzidEventTutorialState,
                                            ZovUzidEventTutorialState::ExplainRewards, ZovUzidEventTutorialState::Outro> {
 public:
  using SteppedMilestonesEventTutorial::SteppedMilestonesEventTutorial;

  // The continue of the view's dialogs.
  void TextDismissed();

 protected:
  void OnMilestoneStateRefreshed() override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;

 private:
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);
};

// The Zuder Adazuv event's walk, which adds the popup's Tasks tab (the points bar, the daily and
// the ongoing tasks) before the rewards.
class ZuderAdazuvEventTutorial final
    : public SteppedMilestonesEventTutorial<foundation::EventType::ZuderAdazuv, ZuderAdazuvEventTutorialState,
                                            ZuderAdazuvEventTutorialState::HighlightEventCurrency,
                                            ZuderAdazuvEventTutorialState::Outro> {
 public:
  using SteppedMilestonesEventTutorial::SteppedMilestonesEventTutorial;

  // The continue of the view's dialogs.
  void TextDismissed();
  // The event popup switched to a tab.
  void UpdateTabSelected(MilestonesEventTab tab);

 protected:
  void OnMilestoneStateRefreshed() override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;

 private:
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);
};

}  // namespace fernwake::tutorials
