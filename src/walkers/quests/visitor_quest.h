#pragma once
// One visitor quest: a visitor with a question balloon asks, once the balloon is tapped, to be
// guided to a building of the target's kind within the quest's seconds. It ends once: with success
// when the player taps a building of that kind, with failure when the time runs out, another kind
// is tapped, the target leaves normal operation or the balloon ends. At its end the visitor walks
// to a building of the target's kind and idles there. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "app/popups/hud_region.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_request.h"
#include "buildings/building_state.h"
#include "buildings/tarn_building.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "island/grid_tile.h"
#include "island/ports/island_life.h"
#include "walkers/quests/visitor_quest_walker_balloon.h"

namespace fernwake::walkers {

class Walker;
class WalkerBalloonSpawner;
class VisitorQuest;

namespace VisitorQuestPopupTypes {
inline constexpr app::PopupType VisitorQuestPopup{"VisitorQuestPopup"};
}  // namespace VisitorQuestPopupTypes

// The popup of a running visitor quest: enqueued, dismissable, no modal background, disappearing
// fast, hiding every HUD region. It is valid only while its quest is there (the manager drops an
// ended quest once its balloon is gone, and the request may wait in the queue meanwhile).
class VisitorQuestPopupRequest final : public app::PopupRequest {
 public:
  explicit VisitorQuestPopupRequest(VisitorQuest& quest);
  // None once the quest is gone.
  VisitorQuest* Quest() const { return _questLifetime.expired() ? nullptr : _quest; }
  bool IsValid() const override { return !_questLifetime.expired(); }

 private:
  VisitorQuest* _quest;
  std::weak_ptr<const void> _questLifetime;
};

class VisitorQuest final : public island::IVisitorQuest {
 public:
  // Asks the balloon spawner for the question balloon on the walker. The walker, the runner, the
  // popups and the spawner outlive the quest; the building may go first.
  VisitorQuest(foundation::RoutineRunner& runner, app::PopupManager& popups, Walker& walker,
               buildings::TARNBuilding& building, int32_t questTimeSeconds, app::Currency reward,
               WalkerBalloonSpawner& balloonSpawner);
  ~VisitorQuest() override;
  VisitorQuest(const VisitorQuest&) = delete;
  VisitorQuest& operator=(const VisitorQuest&) = delete;

  // The balloon was tapped: the timer starts and the quest's popup is asked for.
  void StartQuest();
  // The player tapped a building: success when it is of the target's kind.
  void SelectBuilding(const island::GridTile& building);
  // Ends with failure (nothing when it ended already).
  void AbortQuest();

  Walker& QuestWalker() const { return _walker; }
  // None once the target is gone.
  buildings::TARNBuilding* Building() const;
  const std::string& TargetBaseKey() const { return _targetBaseKey; }
  const app::Currency& Reward() const { return _reward; }
  VisitorQuestWalkerBalloon* Balloon() const { return _balloon; }
  // The timer runs.
  bool IsActive() const { return _timer.has_value(); }
  bool HasEnded() const { return _ended; }
  foundation::TimeSpan TimeLeft() const;
  // The time left as a share of the quest's seconds, 0 to 1.
  float TimeLeftProgress() const;

  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  host::Event<VisitorQuest&> QuestStartedEvent;
  // (success) once, when it ends.
  host::Event<bool> QuestEndedEvent;

 private:
  void OnWalkerBalloonChanged(WalkerBalloon* balloon, Walker& walker);
  void OnBalloonClicked(VisitorQuestWalkerBalloon&) { StartQuest(); }
  void OnBalloonExpired(WalkerBalloon&) { AbortQuest(); }
  void OnBuildingStateChanged(buildings::TARNBuilding& building, buildings::BuildingState state);
  void ForgetBalloon();
  void StopTimer();
  void Finish(bool success);
  host::Routine QuestTimer();

  foundation::RoutineRunner& _runner;
  app::PopupManager& _popups;
  Walker& _walker;
  buildings::TARNBuilding* _building;
  std::weak_ptr<const void> _buildingAlive;
  std::string _targetBaseKey;
  int32_t _questTimeSeconds;
  app::Currency _reward;
  foundation::DateTime _endTime;
  std::optional<host::Routine> _timer;
  VisitorQuestWalkerBalloon* _balloon = nullptr;
  bool _ended = false;
  host::EventSubscription<WalkerBalloon*, Walker&> _walkerBalloonChanged;
  host::EventSubscription<VisitorQuestWalkerBalloon&> _balloonClicked;
  host::EventSubscription<WalkerBalloon&> _balloonExpired;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _buildingState;
  host::LifetimeToken _lifetime;
};

inline VisitorQuestPopupRequest::VisitorQuestPopupRequest(VisitorQuest& quest)
    : PopupRequest(VisitorQuestPopupTypes::VisitorQuestPopup, true, true, false, false, true, app::HUDRegionFlags::All),
      _quest(&quest),
      _questLifetime(quest.Lifetime()) {}

}  // namespace fernwake::walkers
