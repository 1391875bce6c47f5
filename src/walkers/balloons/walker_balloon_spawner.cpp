/*
 * A coroutine sleeps on the trusted clock, wakes to try one balloon, and takes its next wait from
 * what that try returns. Timed tries and quest requests meet in Give, which lists the balloon,
 * listens for its expiry, hands it to the walker and starts its show time. Expiry takes the
 * balloon off the list, and the length of that list is what the timed tries hold against the
 * maximum. After Release both ways of making a balloon end early.
 */
#include "walkers/balloons/walker_balloon_spawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "walkers/quests/visitor_quest_walker_balloon.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker.h"

namespace fernwake::walkers {

namespace {
persistence::StorageDictionary FactoryNode(persistence::StorageDictionary& storage) {
  return app::records::Child(storage, WalkerBalloonSpawner::WalkerBalloonFactoryKey, "WalkerBalloonSpawner");
}
}  // namespace

// The order of the members in the class matters here: _storage is built first because FactoryNode
// reads it, and _factory comes before the three spawners that keep a reference to it.
WalkerBalloonSpawner::WalkerBalloonSpawner(persistence::StorageDictionary storage,
                                           const app::WalkerBalloonSpawnerProperties& properties,
                                           const WalkerSpawnerManager& spawners, const WalkerBalloonServices& services,
                                           island::BaseIsland& island, IWalkerEventRoster* roster)
    : _storage(std::move(storage)),
      _spawners(spawners),
      _island(island),
      _factory(FactoryNode(_storage), services, properties.AllWalkerBalloonGroupProperties(),
               properties.AllWalkerBalloonProperties()),
      _normal(_factory, properties.MinSpawnDelay(), properties.MaxSpawnDelay(), properties.MaxBalloons(),
              properties.AllWalkerBalloonProperties()),
      _visitorQuests(_factory, properties.MinSpawnDelay(), properties.MaxSpawnDelay(), properties.MaxBalloons(),
                     properties.AllWalkerBalloonProperties()),
      _events(_factory, properties.MinSpawnDelay(), properties.MaxSpawnDelay(), properties.MaxBalloons(),
              properties.AllWalkerBalloonProperties(), roster),
      _runner(services.RoutineRunner),
      _nextSpawnTime(foundation::TrustedClock::UtcNow()) {
  // Set once for good; PickRandomWalker changes only the area part of this query.
  _query.SetHasActiveBalloonFilter(false);
  // Started last, since the routine works on this object's members. The handle is kept so that
  // Release can stop it.
  host::Routine routine = SpawnRoutine();
  _routine = routine;
  _runner.StartRoutine(routine);
}

WalkerBalloonSpawner::~WalkerBalloonSpawner() { Release(); }

void WalkerBalloonSpawner::Release() {
  // The destructor calls Release again after an explicit one, so the second call must do nothing.
  if (_released) return;
  _released = true;
  if (_routine && !_routine->Finished()) _runner.StopRoutine(*_routine);
  _routine.reset();
  // Walkers may hold these balloons longer than this object lives; a handler left behind would
  // call into a destroyed spawner.
  for (const auto& balloon : _activeBalloons) balloon->ExpiredEvent.Unsubscribe(ExpiredHandler());
  _activeBalloons.clear();
}

persistence::StorageDictionary WalkerBalloonSpawner::Serialize() {
  // Written under the same key the constructor reads, so the factory finds its data again after a
  // load.
  _storage.Set(WalkerBalloonFactoryKey, _factory.Serialize());
  return _storage;
}

host::Routine WalkerBalloonSpawner::SpawnRoutine() {
  double delay = DefaultSpawnDelay;
  for (;;) {
    // The clock is read anew after each try, so a late wake shifts the schedule instead of causing
    // a burst of catch-up tries. A try at 12:00:00 that returns 45 makes the next one due at
    // 12:00:45; the very first comes 10 s after the start.
    _nextSpawnTime = foundation::TrustedClock::UtcNow().AddSeconds(delay);
    co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(_nextSpawnTime);
    delay = TrySpawnBalloon();
  }
}

Walker* WalkerBalloonSpawner::PickRandomWalker() {
  // An area reaches from its index towards lower cells, so the index is the high corner. With the
  // camera at U = 40.5, floor(40.5 + 24) = 64 and a size of 50 cover cells 15 to 64.
  std::optional<foundation::GridArea> area;
  if (const island::CameraOperatorView* camera = _island.CameraOperator().GetCameraOperatorView())
    if (const std::optional<foundation::GridPoint> point = camera->TryGetCameraGridPoint())
      area = foundation::GridArea(static_cast<int32_t>(std::floor(point->U + (WalkerSearchArea - 1))),
                                  static_cast<int32_t>(std::floor(point->V + (WalkerSearchArea - 1))),
                                  2 * WalkerSearchArea, 2 * WalkerSearchArea);
  // Set even when empty, so that the area of an earlier try does not linger once the camera tells
  // no point.
  _query.SetAreaFilter(area);
  const std::vector<Walker*> found = _spawners.FindWalkers(_query);
  if (found.empty()) return nullptr;
  const int count = static_cast<int>(found.size());
  // The clamp keeps the index valid even for a draw equal to count: of 3 walkers, a draw of 3
  // becomes 2.
  return found[static_cast<size_t>(std::clamp(host::Random::Range(0, count), 0, count - 1))];
}

float WalkerBalloonSpawner::TrySpawnBalloon() {
  if (_released) return DefaultSpawnDelay;
  Walker* walker = PickRandomWalker();
  if (walker == nullptr) return DefaultSpawnDelay;
  // Quest balloons are in this list too, so they use up places that the timed tries could have
  // filled.
  const auto active = static_cast<int32_t>(_activeBalloons.size());
  // The order is the priority: the normal spawner is asked only when the event spawner returned
  // nothing.
  for (BaseWalkerBalloonSpawner* spawner : {static_cast<BaseWalkerBalloonSpawner*>(&_events),
                                            static_cast<BaseWalkerBalloonSpawner*>(&_normal)}) {
    if (std::shared_ptr<WalkerBalloon> balloon = spawner->CreateWalkerBalloon(active, walker->WalkerType())) {
      Give(*walker, std::move(balloon));
      return spawner->GetSpawnDelay();
    }
  }
  return DefaultSpawnDelay;
}

// The maximum is not asked here, so a quest gets its balloon even when the island is full. The
// routine's next try keeps its time.
std::shared_ptr<VisitorQuestWalkerBalloon> WalkerBalloonSpawner::CreateVisitorQuestWalkerBalloon(Walker& walker) {
  if (_released) return nullptr;
  std::shared_ptr<VisitorQuestWalkerBalloon> balloon = _visitorQuests.CreateVisitorQuestWalkerBalloon();
  if (balloon) Give(walker, balloon);
  return balloon;
}

void WalkerBalloonSpawner::Give(Walker& walker, std::shared_ptr<WalkerBalloon> balloon) {
  // Taken before the pointer is moved into the walker below; the copy in the list holds the
  // balloon while it is active.
  WalkerBalloon& given = *balloon;
  _activeBalloons.push_back(balloon);
  // Listening starts before the walker gets the balloon and before its show time runs, so an
  // expiry raised by either step is not missed.
  given.ExpiredEvent.Subscribe(ExpiredHandler());
  walker.SetWalkerBalloon(std::move(balloon));
  // Its show time runs from now, with or without a view (the view's Shown then does nothing).
  given.Shown();
  host::EngineLog::Log("[WalkerBalloonSpawner] Balloon " + foundation::EnumExtensions::EnumName(given.WalkerBalloonType()) +
                       " given to a " + walker.WalkerProperties().BaseKey() + "; it ends after " +
                       std::to_string(static_cast<int64_t>(given.Properties().ShowDurationSeconds())) + " s.");
}

void WalkerBalloonSpawner::OnBalloonExpired(WalkerBalloon& balloon) {
  balloon.ExpiredEvent.Unsubscribe(ExpiredHandler());
  // The list's own hold goes last: the balloon may be running its own expiry.
  std::shared_ptr<WalkerBalloon> keep;
  // Found by address. The loop must stop after the erase, which invalidates the iterator; a
  // balloon that is not listed leaves the list as it is.
  for (auto it = _activeBalloons.begin(); it != _activeBalloons.end(); ++it)
    if (it->get() == &balloon) {
      keep = std::move(*it);
      _activeBalloons.erase(it);
      break;
    }
  host::EngineLog::Log("[WalkerBalloonSpawner] Balloon " +
                       foundation::EnumExtensions::EnumName(balloon.WalkerBalloonType()) + " ended.");
}

}  // namespace fernwake::walkers
