/*
 * Adds a balloon and a trash timer to the movement that RoadAgent provides. The balloon is shared,
 * and its expiry event is the link back to the walker, which subscribes on taking a balloon and
 * unsubscribes when it swaps it, sees it expire or is destroyed. The timer is a due time that
 * Update checks after moving.
 */
#include "walkers/walker.h"

#include <algorithm>
#include <stdexcept>

#include "buildings/road.h"
#include "host/math/random.h"

namespace fernwake::walkers {

// Static because it runs while the base class is still being constructed, before any member of
// Walker exists.
const DistanceFieldManager& Walker::FieldsOf(const island::BaseIsland& island) {
  const auto* fields = dynamic_cast<const DistanceFieldManager*>(island.DistanceFieldManager());
  if (fields == nullptr) throw std::invalid_argument("Walker: the island has no road distance fields");
  return *fields;
}

Walker::Walker(const app::WalkerProperties& walkerProperties, const foundation::Timing& timing,
               const RoadsGrid& roadsGrid, const island::IsometricGrid& isometricGrid, island::BaseIsland& island,
               const RoadAgentTaskFactory& taskFactory)
    : RoadAgent(walkerProperties, timing, roadsGrid, isometricGrid, FieldsOf(island), taskFactory), _island(island) {
  ScheduleTrashSpawn(true);
}

Walker::~Walker() {
  if (_walkerBalloon) _walkerBalloon->ExpiredEvent.Unsubscribe(ExpiredHandler());
}

void Walker::SetWalkerBalloon(std::shared_ptr<WalkerBalloon> walkerBalloon) {
  // The old balloon is let go without being expired. Unsubscribing first also means that setting
  // the same balloon again leaves one subscription, not two.
  if (_walkerBalloon) _walkerBalloon->ExpiredEvent.Unsubscribe(ExpiredHandler());
  _walkerBalloon = std::move(walkerBalloon);
  if (_walkerBalloon) _walkerBalloon->ExpiredEvent.Subscribe(ExpiredHandler());
  FireClickableChangedEvent();
  WalkerBalloonChangedEvent.Raise(_walkerBalloon.get(), *this);
}

void Walker::OnWalkerBalloonExpired(WalkerBalloon& walkerBalloon) {
  walkerBalloon.ExpiredEvent.Unsubscribe(ExpiredHandler());
  if (&walkerBalloon != _walkerBalloon.get()) return;
  // The balloon keeps itself alive through its expiry.
  _walkerBalloon.reset();
  FireClickableChangedEvent();
  WalkerBalloonChangedEvent.Raise(nullptr, *this);
}

void Walker::OnClicked() {
  // The local copy keeps the balloon alive through the call, as its expiry handler may reset the
  // member meanwhile.
  if (std::shared_ptr<WalkerBalloon> balloon = _walkerBalloon) balloon->Collect();
}

void Walker::OnRemoved() {
  if (std::shared_ptr<WalkerBalloon> balloon = _walkerBalloon) balloon->Expire();
}

void Walker::Update(float speed) {
  RoadAgent::Update(speed);
  if (HasStopped()) return;
  if (CanDropTrash() && Timing().GameTime() >= _nextTrashSpawnTime) TrySpawnTrash();
}

void Walker::ScheduleTrashSpawn(bool isFirstAttempt) {
  const app::WalkerProperties& record = WalkerProperties();
  // With either delay below 1 nothing is scheduled, and the due time stays at Never from the first
  // call on.
  if (record.SpawnTrashMinDelay() < 1 || record.SpawnTrashMaxDelay() < 1) return;
  // A maximum at or below the minimum leaves nothing to draw from: the minimum is the delay.
  const int32_t delay = record.SpawnTrashMaxDelay() > record.SpawnTrashMinDelay()
                            ? host::Random::Range(record.SpawnTrashMinDelay(), record.SpawnTrashMaxDelay())
                            : record.SpawnTrashMinDelay();
  // At game time 100 with a delay of 20 and an after-delay of 30, the first attempt is due at 150;
  // a later one would be due at 120.
  _nextTrashSpawnTime = Timing().GameTime() + static_cast<double>(delay) +
                        (isFirstAttempt ? static_cast<double>(record.SpawnTrashAfterDelay()) : 0.0);
}

void Walker::TrySpawnTrash() {
  if (auto* road = dynamic_cast<buildings::Road*>(_island.TryFindRoad(Position())))
    if (buildings::TrashSpawnerBuildingModule* trash = road->TrashSpawnerModule()) trash->RequestSpawnTrash();
  // Scheduled again even when no road or trash module was found; otherwise the due time would stay
  // in the past and each update would try again.
  ScheduleTrashSpawn(false);
}

double Walker::SecondsUntilNextTrashAttempt() const {
  if (_nextTrashSpawnTime == Never) return Never;
  return std::max(0.0, _nextTrashSpawnTime - Timing().GameTime());
}

}  // namespace fernwake::walkers
