/*
 * Tests each condition when its checker is enabled and then waits for whatever can change the
 * answer. Several checkers wait for a single change: they subscribe only while unmet, and
 * unsubscribe before they report true. Others follow the condition both ways, either by swapping
 * subscriptions or by staying subscribed. Handlers are built anew through Guard each time, so a
 * subscribe and its unsubscribe must use the same name and method. The days-played checker waits
 * on a timer instead of an event.
 */
#include "events/conditions/condition_checkers.h"

namespace fernwake::events {

// --- DaysPlayedConditionChecker

void DaysPlayedConditionChecker::Check() {
  // Entered on enabling and again when the timer ends. A met condition needs no timer, so a
  // running one is dropped before the report.
  if (Conditions()) {
    DropTimer();
    UpdateConditionMet(true);
    return;
  }
  // A timer already running is kept, so repeated checks do not stack timers. Without a runner
  // nothing waits, and the condition stays unmet until it is checked again.
  if (_timer == nullptr && _runner != nullptr) {
    // With a first play on 1 March at 10:00 and a minimum of 3 days, the timer ends on 4 March at
    // 10:00.
    const foundation::DateTime endTime = _gameStats.FirstDateTimePlayed().AddDays(_minDaysPlayed);
    // The callback holds the checker weakly: it does not keep it alive, and does nothing if the
    // checker is gone when the timer ends.
    std::weak_ptr<ConditionUtilityBase> weak = weak_from_this();
    _timer = std::make_unique<foundation::RoutineAction>(_runner, endTime, [weak] {
      auto self = std::static_pointer_cast<DaysPlayedConditionChecker>(weak.lock());
      if (!self) return;
      // The timer is done: dropping it later, not from inside its own completion.
      self->_finishedTimer = std::move(self->_timer);
      // _timer is empty by now, so if the day count still falls short, this check can start a new
      // timer.
      self->Check();
    });
  }
  UpdateConditionMet(false);
}

void DaysPlayedConditionChecker::DropTimer() {
  if (_timer != nullptr) _timer->CancelAction();
  _timer.reset();
}

// --- PlayerLevelConditionChecker

void PlayerLevelConditionChecker::OnEnable() {
  const bool met = Conditions();
  // Subscribes only while unmet; a level already reached is reported at once and not watched.
  if (!met) _gameState.LevelUpEvent.Subscribe(Guard<int32_t, int32_t>("LevelUp", &PlayerLevelConditionChecker::OnLevelUp));
  UpdateConditionMet(met);
}

void PlayerLevelConditionChecker::OnDisable() {
  _gameState.LevelUpEvent.Unsubscribe(Guard<int32_t, int32_t>("LevelUp", &PlayerLevelConditionChecker::OnLevelUp));
}

// With a minimum level of 5, reaching 4 returns here and keeps the subscription; reaching 5 ends
// it and reports.
void PlayerLevelConditionChecker::OnLevelUp() {
  if (!Conditions()) return;
  OnDisable();
  UpdateConditionMet(true);
}

// --- NoActiveTutorialConditionChecker

void NoActiveTutorialConditionChecker::OnEnable() {
  const bool met = Conditions();
  Subscribe(met);
  UpdateConditionMet(met);
}

void NoActiveTutorialConditionChecker::OnDisable() {
  _tutorials.TutorialStartedEvent.Unsubscribe(
      Guard<foundation::TutorialType>("TutorialStarted", &NoActiveTutorialConditionChecker::OnSignal));
  _tutorials.NoNewTutorialStartedEvent.Unsubscribe(Guard<>("NoNewTutorial", &NoActiveTutorialConditionChecker::OnSignal));
}

// Clears both subscriptions, then takes the one whose event can flip the current answer: a
// tutorial starting while met, no new tutorial starting while unmet. At most one is held at a
// time.
void NoActiveTutorialConditionChecker::Subscribe(bool met) {
  OnDisable();
  if (met)
    _tutorials.TutorialStartedEvent.Subscribe(
        Guard<foundation::TutorialType>("TutorialStarted", &NoActiveTutorialConditionChecker::OnSignal));
  else
    _tutorials.NoNewTutorialStartedEvent.Subscribe(Guard<>("NoNewTutorial", &NoActiveTutorialConditionChecker::OnSignal));
}

void NoActiveTutorialConditionChecker::OnSignal() {
  const bool met = Conditions();
  // A signal that leaves the answer as it was keeps the present subscription and reports nothing.
  if (met == ConditionsMet()) return;
  Subscribe(met);
  UpdateConditionMet(met);
}

// --- UnlockableExpansionConditionChecker

bool UnlockableExpansionConditionChecker::Conditions() const { return !_islands.HasUnlockedAllExpansions(); }

// Watches only if every expansion is already unlocked at this point; an answer that is met is
// reported without a subscription.
void UnlockableExpansionConditionChecker::OnEnable() {
  const bool met = Conditions();
  if (!met)
    _islands.AnyExpansionUnlockedEvent.Subscribe(
        Guard<>("ExpansionUnlocked", &UnlockableExpansionConditionChecker::OnExpansionUnlocked));
  UpdateConditionMet(met);
}

void UnlockableExpansionConditionChecker::OnDisable() {
  _islands.AnyExpansionUnlockedEvent.Unsubscribe(
      Guard<>("ExpansionUnlocked", &UnlockableExpansionConditionChecker::OnExpansionUnlocked));
}

void UnlockableExpansionConditionChecker::OnExpansionUnlocked() {
  if (!Conditions()) return;
  OnDisable();
  UpdateConditionMet(true);
}

// --- UnlockableIslandConditionChecker

bool UnlockableIslandConditionChecker::Conditions() const { return !_islands.AllIslandsUnlocked(); }

void UnlockableIslandConditionChecker::OnEnable() {
  const bool met = Conditions();
  if (!met)
    _islands.IslandUnlockedEvent.Subscribe(
        Guard<foundation::IslandId>("IslandUnlocked", &UnlockableIslandConditionChecker::OnIslandUnlocked));
  UpdateConditionMet(met);
}

void UnlockableIslandConditionChecker::OnDisable() {
  _islands.IslandUnlockedEvent.Unsubscribe(
      Guard<foundation::IslandId>("IslandUnlocked", &UnlockableIslandConditionChecker::OnIslandUnlocked));
}

// An event after which all islands still read as unlocked keeps the subscription; the first one
// that finds a locked island ends it.
void UnlockableIslandConditionChecker::OnIslandUnlocked() {
  if (!Conditions()) return;
  OnDisable();
  UpdateConditionMet(true);
}

// --- RequestableAssetDownloadedConditionChecker

void RequestableAssetDownloadedConditionChecker::OnEnable() {
  const bool met = Conditions();
  if (!met) {
    // Subscribed before the download is asked for, so that a completion from inside DownloadAsset
    // is heard.
    _asset.AssetDownloadedEvent.Subscribe(
        Guard<RequestableAsset&>("AssetDownloaded", &RequestableAssetDownloadedConditionChecker::OnDownloaded));
    _asset.DownloadAsset();
    // The download may have completed synchronously and already reported.
    if (!Enabled() || ConditionsMet()) return;
  }
  // After a synchronous completion, met would still hold the false read before the download and
  // overwrite the reported true; the return above prevents that.
  UpdateConditionMet(met);
}

void RequestableAssetDownloadedConditionChecker::OnDisable() {
  _asset.AssetDownloadedEvent.Unsubscribe(
      Guard<RequestableAsset&>("AssetDownloaded", &RequestableAssetDownloadedConditionChecker::OnDownloaded));
}

// The first event ends the watch. The answer is read from the asset again, not assumed from the
// event having arrived.
void RequestableAssetDownloadedConditionChecker::OnDownloaded() {
  OnDisable();
  UpdateConditionMet(Conditions());
}

// --- EventStateConditionChecker

void EventStateConditionChecker::OnEnable() {
  // Subscribes whatever the first answer is, since a later state can pass or fail the predicate.
  _event.StateChangedEvent.Subscribe(Guard<IEventBase&>("EventStateChanged", &EventStateConditionChecker::OnStateChanged));
  UpdateConditionMet(Conditions());
}

void EventStateConditionChecker::OnDisable() {
  _event.StateChangedEvent.Unsubscribe(
      Guard<IEventBase&>("EventStateChanged", &EventStateConditionChecker::OnStateChanged));
}

void EventStateConditionChecker::OnStateChanged() { UpdateConditionMet(Conditions()); }

// --- InitialTutorialFinishedConditionChecker

void InitialTutorialFinishedConditionChecker::OnEnable() {
  const bool met = Conditions();
  // With the flag off nothing is subscribed, so an unmet answer stands until the checker is
  // enabled again.
  if (!met && _updateConditionUponTutorialFinish)
    _tutorials.TutorialFinishedEvent.Subscribe(Guard<foundation::TutorialType>(
        "TutorialFinished", &InitialTutorialFinishedConditionChecker::OnTutorialFinished));
  UpdateConditionMet(met);
}

void InitialTutorialFinishedConditionChecker::OnDisable() {
  _tutorials.TutorialFinishedEvent.Unsubscribe(Guard<foundation::TutorialType>(
      "TutorialFinished", &InitialTutorialFinishedConditionChecker::OnTutorialFinished));
}

// The handler does not receive which tutorial finished, so it asks again. Another tutorial's end
// leaves the subscription in place while the initial one is unfinished.
void InitialTutorialFinishedConditionChecker::OnTutorialFinished() {
  if (!Conditions()) return;
  OnDisable();
  UpdateConditionMet(true);
}

}  // namespace fernwake::events
