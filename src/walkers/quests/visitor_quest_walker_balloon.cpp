/*
 * Carries the question balloon from a tap or a timeout to its end. A tap cancels the show time and
 * tells the quest; a timeout or the quest's result tells the view and starts the final wait, which
 * expires the balloon.
 */
#include "walkers/quests/visitor_quest_walker_balloon.h"

#include "foundation/routines/clock_waits.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::walkers {

void VisitorQuestWalkerBalloon::StartQuest() {
  if (IsExpired()) return;
  // Otherwise the show time could run out and end the balloon during the quest.
  CancelExpireRoutine();
  ClickedEvent.Raise(*this);
}

void VisitorQuestWalkerBalloon::ExpireRoutineCompleted() {
  if (BalloonView != nullptr) BalloonView->OnQuestCompleted(false, app::Currency::Invalid());
  StartFinalWait();
}

void VisitorQuestWalkerBalloon::QuestEnded(bool success, const app::Currency& reward) {
  if (IsExpired()) return;
  if (BalloonView != nullptr) BalloonView->OnQuestCompleted(success, reward);
  StartFinalWait();
}

void VisitorQuestWalkerBalloon::StartFinalWait() {
  std::shared_ptr<WalkerBalloon> self = weak_from_this().lock();
  if (!self) {
    // Not held by anyone: nothing would be left to expire.
    host::EngineLog::Error("[VisitorQuestWalkerBalloon] A balloon not made by the factory cannot wait to end.");
    return;
  }
  // A pending wait is replaced.
  ++_finalWaitGeneration;
  _finalWaitRunning = true;
  Services().RoutineRunner.StartRoutine(
      FinalWait(std::static_pointer_cast<VisitorQuestWalkerBalloon>(std::move(self)), _finalWaitGeneration));
}

// The routine holds the balloon by shared pointer, so the balloon outlives the wait. When a second
// wait starts, the generation goes from 1 to 2; the first wakes with 1, finds 2 and leaves without
// expiring anything.
host::Routine VisitorQuestWalkerBalloon::FinalWait(std::shared_ptr<VisitorQuestWalkerBalloon> balloon,
                                                   uint64_t generation) {
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(
      foundation::TrustedClock::UtcNow().AddSeconds(FinalWaitSeconds));
  if (generation != balloon->_finalWaitGeneration || !balloon->_finalWaitRunning) co_return;
  balloon->_finalWaitRunning = false;
  balloon->Expire();
}

}  // namespace fernwake::walkers
