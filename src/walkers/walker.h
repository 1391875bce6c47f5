#pragma once
// A road agent of one walker kind on an island: it carries at most one balloon (a tap on it
// collects the balloon; it can be tapped only while it carries one), asks the road under it for
// trash on a timer of the Game clock, removes itself when it can go no further, and expires its
// balloon when it is removed. It reacts only to the balloon it carries: a balloon it dropped (an
// event balloon whose boost ended) expiring later leaves its newer balloon alone. Main thread only.
//
// Its owner (a walker spawner) must not destroy it from the handlers its own update or removal
// raises; it lets go of it afterwards.

#include <limits>
#include <memory>

#include "app/records/walker_properties.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "walkers/agents/road_agent.h"
#include "walkers/agents/road_agent_task_factory.h"
#include "walkers/balloons/walker_balloon.h"

namespace fernwake::walkers {

class Walker : public RoadAgent {
 public:
  static constexpr double Never = std::numeric_limits<double>::max();

  // Walks with the island's distance fields (an island without them throws std::invalid_argument).
  // Everything outlives the walker. Its first trash attempt is scheduled at once.
  Walker(const app::WalkerProperties& walkerProperties, const foundation::Timing& timing, const RoadsGrid& roadsGrid,
         const island::IsometricGrid& isometricGrid, island::BaseIsland& island,
         const RoadAgentTaskFactory& taskFactory);
  ~Walker() override;

  // Carries the balloon (none drops the one it carries), then raises the clickable change and
  // WalkerBalloonChangedEvent.
  void SetWalkerBalloon(std::shared_ptr<WalkerBalloon> walkerBalloon);
  WalkerBalloon* GetWalkerBalloon() const { return _walkerBalloon.get(); }
  bool CanGiveVisitorQuest() const { return WalkerProperties().CanGiveVisitorQuest() && !_walkerBalloon; }
  island::BaseIsland& Island() const { return _island; }

  bool IsClickable() const override { return _walkerBalloon != nullptr; }
  // Moves and runs its tasks, then makes a trash attempt when one is due.
  void Update(float speed) override;
  // Collects its balloon, if any.
  void OnClicked() override;

  // Debug: whether its kind drops trash, the Game-clock seconds to the next attempt (never below
  // 0; Never when none is scheduled), and an attempt now.
  bool CanDropTrash() const { return WalkerProperties().CanSpawnTrash(); }
  double SecondsUntilNextTrashAttempt() const;
  void AttemptTrashNow() { TrySpawnTrash(); }

  // (the balloon it carries now, or none; the walker)
  host::Event<WalkerBalloon*, Walker&> WalkerBalloonChangedEvent;

 protected:
  // It can go no further: it removes itself.
  void OnStopped() override { RemoveAgent(); }
  // Its balloon, if any, expires.
  void OnRemoved() override;

 private:
  static const DistanceFieldManager& FieldsOf(const island::BaseIsland& island);
  void ScheduleTrashSpawn(bool isFirstAttempt);
  void TrySpawnTrash();
  void OnWalkerBalloonExpired(WalkerBalloon& walkerBalloon);
  host::Event<WalkerBalloon&>::Handler ExpiredHandler() { return {this, &Walker::OnWalkerBalloonExpired}; }

  island::BaseIsland& _island;
  std::shared_ptr<WalkerBalloon> _walkerBalloon;
  double _nextTrashSpawnTime = Never;
};

}  // namespace fernwake::walkers
