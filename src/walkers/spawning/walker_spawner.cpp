#include "walkers/spawning/walker_spawner.h"

#include <algorithm>

#include "host/math/random.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/paths/roads_grid.h"

namespace fernwake::walkers {

namespace {
// A uniform index below count (count > 0), clamped against a source that answers its bound.
size_t RandomIndex(size_t count) {
  const int drawn = host::Random::Range(0, static_cast<int>(count));
  return static_cast<size_t>(std::clamp(drawn, 0, static_cast<int>(count) - 1));
}
}  // namespace

const std::vector<foundation::GridIndex>& WalkerSpawner::PreferredSpawnPositions() {
  static const std::vector<foundation::GridIndex> positions{{82, 100}, {81, 100}, {80, 100}};
  return positions;
}

WalkerSpawner::WalkerSpawner(const foundation::Timing& timing, WalkerManager& walkerManager,
                             RoadAgentManager& roadAgentManager, island::BaseIsland& island,
                             foundation::WalkerType walkerType, foundation::AgentTaskGroupType taskGroup,
                             float refreshRatio)
    : _timing(timing),
      _walkerManager(walkerManager),
      _roadAgentManager(roadAgentManager),
      _island(island),
      _walkerType(walkerType),
      _taskGroup(taskGroup),
      _refreshRatio(refreshRatio) {
  _limit.LimitModifierChangedEvent.Subscribe(LimitHandler());
}

WalkerSpawner::~WalkerSpawner() {
  _limit.LimitModifierChangedEvent.Unsubscribe(LimitHandler());
  // The island goes with its walkers: nothing is announced, the agent manager touches none of them.
  for (const auto& walker : _active) Unsubscribe(*walker);
}

void WalkerSpawner::Subscribe(Walker& walker) {
  walker.RemovedEvent.Subscribe(RemovedHandler());
  walker.TaskSequenceLoopedEvent.Subscribe(LoopedHandler());
}

void WalkerSpawner::Unsubscribe(Walker& walker) {
  walker.RemovedEvent.Unsubscribe(RemovedHandler());
  walker.TaskSequenceLoopedEvent.Unsubscribe(LoopedHandler());
}

void WalkerSpawner::SyncView() {
  _activeView.clear();
  _activeView.reserve(_active.size());
  for (const auto& walker : _active) _activeView.push_back(walker.get());
}

size_t WalkerSpawner::IndexOf(const RoadAgent& agent) const {
  // From the newest: a pass asks for the walker it just spawned.
  for (size_t i = _active.size(); i-- > 0;)
    if (_active[i].get() == &agent) return i;
  return _active.size();
}

void WalkerSpawner::SpawnRoadAgents(bool refresh) {
  if (_passRunning) {
    _passPending = true;
    _pendingRefresh = _pendingRefresh || refresh;
    return;
  }
  // Walkers that left earlier are off every stack now, unless this pass runs inside a walker's own
  // handlers.
  if (_handlerDepth == 0) _retired.clear();
  RunPass(refresh);
  // A pass asked for during it runs once more; one asked for during that one waits for the next.
  if (_passPending) {
    const bool pendingRefresh = _pendingRefresh;
    _passPending = false;
    _pendingRefresh = false;
    RunPass(pendingRefresh);
    _passPending = false;
    _pendingRefresh = false;
  }
}

void WalkerSpawner::RunPass(bool refresh) {
  if (_passRunning) ++_nestedPasses;
  _passRunning = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{_passRunning};

  _limit.UpdateLimits();
  const auto hard = static_cast<size_t>(_limit.HardLimit());
  // The trim picks at random, balloon or not.
  while (_active.size() > hard) RemoveWalker(RandomIndex(_active.size()));
  const int32_t soft = _limit.SoftLimit();
  if (soft == 0) return;
  if (refresh) {
    // The refresh spares walkers with a balloon, so fewer than k may go.
    const auto k = std::max<int32_t>(1, static_cast<int32_t>(_refreshRatio * static_cast<float>(soft)));
    int32_t removed = 0;
    for (size_t i = _active.size(); i-- > 0 && removed < k;) {
      if (i >= _active.size()) continue;
      if (_active[i]->GetWalkerBalloon() != nullptr) continue;
      RemoveWalker(i);
      ++removed;
    }
  }
  const std::vector<const app::WalkerProperties*> records = _walkerManager.GetAvailableWalkers(_walkerType, _taskGroup);
  if (records.empty()) return;
  while (_active.size() < static_cast<size_t>(soft)) {
    const app::WalkerProperties* record = records[RandomIndex(records.size())];
    if (!TrySpawnRoadAgent(*record)) return;
  }
}

bool WalkerSpawner::TrySpawnWalker(const app::WalkerProperties& record) {
  if (record.WalkerType() != _walkerType || record.TaskGroup() != _taskGroup) return false;
  return TrySpawnRoadAgent(record);
}

bool WalkerSpawner::DeSpawnWalker(const app::WalkerProperties& record) {
  if (record.WalkerType() != _walkerType || record.TaskGroup() != _taskGroup) return false;
  bool any = false;
  for (size_t i = _active.size(); i-- > 0;) {
    if (i >= _active.size() || &_active[i]->WalkerProperties() != &record) continue;
    RemoveWalker(i);
    any = true;
  }
  return any;
}

bool WalkerSpawner::TrySpawnRoadAgent(const app::WalkerProperties& record) {
  const auto* roads = dynamic_cast<const RoadsGrid*>(_island.RoadsGrid());
  if (roads == nullptr) return false;
  auto walker = std::make_unique<Walker>(record, _timing, *roads, _island.Grid(), _island, _taskFactory);
  Walker& placed = *walker;
  // Listed and heard before it is placed, so a walker that stops on its own spawn leaves through
  // the usual removal.
  _active.push_back(std::move(walker));
  // Appended to the view as to the list, so a pass that fills a population stays linear.
  if (_activeView.size() + 1 == _active.size()) _activeView.push_back(&placed);
  else SyncView();
  Subscribe(placed);
  ++_handlerDepth;
  const bool ok = _roadAgentManager.TrySpawnRoadAgent(placed, PreferredSpawnPositions());
  --_handlerDepth;
  const size_t at = IndexOf(placed);
  if (!ok) {
    // Not placed: dropped without a removal, since nobody heard of it.
    if (at < _active.size()) {
      Unsubscribe(placed);
      _retired.push_back(std::move(_active[at]));
      _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(at));
      SyncView();
    }
    return false;
  }
  // It left again during its spawn: the pass ends as with a failed placement.
  return at < _active.size();
}

std::unique_ptr<Walker> WalkerSpawner::TakeOut(size_t position) {
  std::unique_ptr<Walker> walker = std::move(_active[position]);
  _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(position));
  SyncView();
  Unsubscribe(*walker);
  return walker;
}

void WalkerSpawner::RemoveWalker(size_t position) {
  std::unique_ptr<Walker> walker = TakeOut(position);
  ++_handlerDepth;
  walker->RemoveAgent();
  --_handlerDepth;
  _retired.push_back(std::move(walker));
}

void WalkerSpawner::OnWalkerRemoved(RoadAgent& agent) {
  const size_t at = IndexOf(agent);
  if (at >= _active.size()) return;
  // Raised from the walker's own removal: it is kept until it is safe to let go.
  _retired.push_back(TakeOut(at));
  ++_handlerDepth;
  SpawnRoadAgents(false);
  --_handlerDepth;
}

void WalkerSpawner::OnTaskSequenceLooped(RoadAgent& agent) {
  _limit.UpdateLimits();
  if (_active.size() <= static_cast<size_t>(_limit.SoftLimit())) return;
  const size_t at = IndexOf(agent);
  if (at >= _active.size()) return;
  // Inside the walker's own update: RemoveWalker keeps it alive.
  ++_handlerDepth;
  RemoveWalker(at);
  --_handlerDepth;
}

}  // namespace fernwake::walkers
