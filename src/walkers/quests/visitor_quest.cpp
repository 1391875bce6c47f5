/*
 * Takes a visitor's question from its balloon to a single result. The walker's balloon event hands
 * over the balloon, its tap runs StartQuest, and StartQuest sets the end time and starts the timer
 * routine. The timer, a tapped building, a target that leaves its normal state and an ended
 * balloon all lead to Finish, where _ended lets only the first one through.
 */
#include "walkers/quests/visitor_quest.h"

#include <algorithm>

#include "app/records/building_properties.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/time/trusted_clock.h"
#include "walkers/agents/road_agent_tasks.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/walker.h"

namespace fernwake::walkers {

// The target's key is copied here because the building may go before the quest, and SelectBuilding
// and Finish still need it then. _endTime starts as now, so no time is left until StartQuest moves
// it.
VisitorQuest::VisitorQuest(foundation::RoutineRunner& runner, app::PopupManager& popups, Walker& walker,
                           buildings::TARNBuilding& building, int32_t questTimeSeconds, app::Currency reward,
                           WalkerBalloonSpawner& balloonSpawner)
    : _runner(runner),
      _popups(popups),
      _walker(walker),
      _building(&building),
      _buildingAlive(building.Lifetime()),
      _targetBaseKey(building.BuildingProperties().BaseKey()),
      _questTimeSeconds(questTimeSeconds),
      _reward(std::move(reward)),
      _endTime(foundation::TrustedClock::UtcNow()) {
  // Must come before the spawner call: a balloon set on the walker during that call would
  // otherwise be missed, and Balloon() would stay null.
  _walkerBalloonChanged = {walker.WalkerBalloonChangedEvent, {this, &VisitorQuest::OnWalkerBalloonChanged}};
  // The balloon arrives through the walker's event.
  balloonSpawner.CreateVisitorQuestWalkerBalloon(walker);
  _buildingState = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      _buildingAlive, building.StateChangedEvent, {this, &VisitorQuest::OnBuildingStateChanged});
}

VisitorQuest::~VisitorQuest() { StopTimer(); }

buildings::TARNBuilding* VisitorQuest::Building() const { return _buildingAlive.expired() ? nullptr : _building; }

void VisitorQuest::OnWalkerBalloonChanged(WalkerBalloon* balloon, Walker&) {
  if (_balloon == nullptr && balloon != nullptr) {
    if (auto* question = dynamic_cast<VisitorQuestWalkerBalloon*>(balloon)) {
      _balloon = question;
      _balloonClicked = {question->ClickedEvent, {this, &VisitorQuest::OnBalloonClicked}};
      _balloonExpired = {question->ExpiredEvent, {this, &VisitorQuest::OnBalloonExpired}};
    }
    return;
  }
  if (balloon == nullptr) {
    _walkerBalloonChanged.Reset();
    // Read before ForgetBalloon, which clears the pointer.
    const bool expired = _balloon != nullptr && _balloon->IsExpired();
    ForgetBalloon();
    // The walker let go of an ended balloon: the quest ends with it, whoever else hears the end.
    if (expired) AbortQuest();
  }
}

void VisitorQuest::ForgetBalloon() {
  _balloonClicked.Reset();
  _balloonExpired.Reset();
  _balloon = nullptr;
}

void VisitorQuest::StartQuest() {
  if (_ended || _timer) return;
  _endTime = foundation::TrustedClock::UtcNow().AddSeconds(_questTimeSeconds);
  host::Routine timer = QuestTimer();
  // Stored before the routine starts, so a second StartQuest returns early and StopTimer has a
  // handle to stop.
  _timer = timer;
  _runner.StartRoutine(timer);
  _popups.RequestSinglePopup(std::make_shared<VisitorQuestPopupRequest>(*this));
  QuestStartedEvent.Raise(*this);
}

host::Routine VisitorQuest::QuestTimer() {
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(_endTime);
  // Cleared from inside the routine, so IsActive is false by the time Finish raises its event.
  _timer.reset();
  Finish(false);
}

void VisitorQuest::StopTimer() {
  if (_timer && !_timer->Finished()) _runner.StopRoutine(*_timer);
  _timer.reset();
}

void VisitorQuest::SelectBuilding(const island::GridTile& building) {
  if (_ended) return;
  StopTimer();
  // Any building of the target's kind will do.
  Finish(building.BaseKey() == _targetBaseKey);
}

void VisitorQuest::OnBuildingStateChanged(buildings::TARNBuilding&, buildings::BuildingState state) {
  if (state != buildings::BuildingState::Normal) AbortQuest();
}

void VisitorQuest::AbortQuest() {
  if (_ended) return;
  StopTimer();
  Finish(false);
}

void VisitorQuest::Finish(bool success) {
  // Once: a balloon that ends after the result finds the quest over.
  if (_ended) return;
  // Set before the calls below, so an AbortQuest they trigger returns at once instead of ending
  // the quest twice.
  _ended = true;
  _buildingState.Reset();
  auto visit = std::make_unique<RoadAgentTaskGroup>(false);
  visit->Add(std::make_unique<VisitGridObjectTask<app::TARNBuildingProperties>>(_targetBaseKey, 1.0f));
  visit->Add(std::make_unique<IdleTask>(3.0f, 5.0f));
  _walker.SetOverrideBehaviour(std::move(visit));
  if (_balloon != nullptr) _balloon->QuestEnded(success, success ? _reward : app::Currency::Invalid());
  QuestEndedEvent.Raise(success);
}

foundation::TimeSpan VisitorQuest::TimeLeft() const { return _endTime - foundation::TrustedClock::UtcNow(); }

// With 60 seconds in all and 15 left this gives 0.25. Past the end the share is negative and
// becomes 0; a quest of no seconds returns 0 before the division.
float VisitorQuest::TimeLeftProgress() const {
  if (_questTimeSeconds <= 0) return 0;
  const double share = TimeLeft().TotalSeconds() / static_cast<double>(_questTimeSeconds);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

}  // namespace fernwake::walkers
