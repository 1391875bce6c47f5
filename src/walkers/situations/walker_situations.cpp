/*
 * Drives walker scenes: a trigger, either a waiting routine or an upgrade event, checks
 * CanActivate, and ActivateSituation() then selects walkers, hands them to the subclass and draws
 * the next cooldown. For timed situations that draw, made through the virtual SetCooldown, also
 * arms the next wait, so OnTriggerDue has to end in it unless the situation is released. The
 * routine and its situation share _waiting, _inTrigger and _trigger, and a weak pointer tells the
 * routine when it may no longer touch the object. The director builds the situations of one island
 * and releases them together.
 */
#include "walkers/situations/walker_situations.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "app/records/building_properties.h"
#include "foundation/routines/action_invoker.h"
#include "habitats/habitat_building.h"
#include "host/loop/host.h"
#include "host/math/random.h"
#include "walkers/agents/road_agent_tasks.h"
#include "walkers/spawning/walker_spawner_manager.h"

namespace fernwake::walkers {

namespace {
// Needs a count of at least 1: with 0 the clamp's upper bound would fall below its lower one,
// which std::clamp does not allow. Shuffle asks for 2 or more.
size_t RandomBelow(size_t count) {
  return static_cast<size_t>(std::clamp(host::Random::Range(0, static_cast<int>(count)), 0, static_cast<int>(count) - 1));
}
template <class T>
void Shuffle(std::vector<T>& list) {
  // Fisher-Yates from the back: with three entries, slot 2 swaps with one of 0 to 2, then slot 1
  // with one of 0 to 1. An entry may swap with itself.
  for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[RandomBelow(i)]);
}
}  // namespace

double WalkerSituation::Now() { return host::Host::Get().clocks().time; }

WalkerSituation::WalkerSituation(island::BaseIsland& island, const WalkerSpawnerManager& spawners, float minCooldown,
                                 float maxCooldown, float multiplier, WalkerQuery query)
    : _island(island),
      _spawners(spawners),
      _query(std::move(query)),
      _minCooldown(minCooldown),
      _maxCooldown(maxCooldown),
      _multiplier(multiplier) {
  // The base draw only: a timed situation starts its wait once it knows its runner.
  WalkerSituation::SetCooldown();
}

void WalkerSituation::SetCooldown() {
  // A timed situation also comes here when it refuses to act, so this moment is not always a real
  // activation.
  _lastActivationTime = Now();
  _cooldown = host::Random::Range(_minCooldown, _maxCooldown);
}

bool WalkerSituation::CanActivate() const { return static_cast<double>(_cooldown) <= Now() - _lastActivationTime; }

std::vector<Walker*> WalkerSituation::SelectWalkers() const {
  std::vector<Walker*> walkers;
  SelectWalkers(walkers);
  return walkers;
}

void WalkerSituation::SelectWalkers(std::vector<Walker*>& walkers) const {
  _spawners.FindWalkers(_query, walkers);
  Shuffle(walkers);
  // The cut comes after the shuffle, so the walkers kept are a random sample. At 0.66, ten matches
  // leave 6 (6.6 truncated), and a single match stays because of the minimum of 1.
  if (_multiplier < 1.0f && !walkers.empty()) {
    const auto keep = std::max<size_t>(1, static_cast<size_t>(_multiplier * static_cast<float>(walkers.size())));
    if (keep < walkers.size()) walkers.resize(keep);
  }
}

void WalkerSituation::ActivateSituation() {
  if (_released) return;
  // Counts the activation even when no walker matches; the subclass is then called with an empty
  // list and the cooldown is still drawn.
  ++_activations;
  // The kept room is taken out while in use: an activation from inside this one gets its own.
  std::vector<Walker*> walkers = std::move(_selected);
  SelectWalkers(walkers);
  ActivateSituation(walkers);
  // Virtual, and called after the subclass has acted: a timed situation starts its next wait here.
  SetCooldown();
  _selected = std::move(walkers);
}

TimedWalkerSituation::TimedWalkerSituation(island::BaseIsland& island, const WalkerSpawnerManager& spawners,
                                           foundation::RoutineRunner& runner, float minCooldown, float maxCooldown,
                                           float multiplier, WalkerQuery query)
    : WalkerSituation(island, spawners, minCooldown, maxCooldown, multiplier, std::move(query)), _runner(&runner) {
  // The extra second makes the wait outlast the cooldown: a draw of 120 waits 121 seconds, so the
  // time check in CanActivate has passed when the trigger is due.
  StartTrigger(Cooldown() + 1.0f);
}

void TimedWalkerSituation::SetCooldown() {
  WalkerSituation::SetCooldown();
  // The released check matters when a scene releases its own situation while acting: the
  // SetCooldown that follows must not start a new routine.
  if (_runner != nullptr && !Released()) StartTrigger(Cooldown() + 1.0f);
}

void TimedWalkerSituation::StartTrigger(float seconds) {
  _wait = seconds;
  _waiting = true;
  // Inside the trigger the running routine takes the new wait; a new wait from outside starts over.
  if (_inTrigger && _trigger) return;
  // _trigger is emptied before the runner is called, so the member never names a routine that is
  // being stopped.
  if (_trigger) _runner->StopRoutine(*std::exchange(_trigger, std::nullopt));
  _trigger = TriggerRoutine(this, _alive);
  _runner->StartRoutine(*_trigger);
}

void TimedWalkerSituation::StopTrigger() {
  _waiting = false;
  if (!_trigger) return;
  const host::Routine trigger = *std::exchange(_trigger, std::nullopt);
  // A stop from inside the trigger leaves the routine to end by itself once the call returns.
  if (!_inTrigger && _runner != nullptr) _runner->StopRoutine(trigger);
}

// Static, with the weak pointer taken by value, so the coroutine frame keeps its own copy and can
// still test it after the situation is gone.
host::Routine TimedWalkerSituation::TriggerRoutine(TimedWalkerSituation* self, std::weak_ptr<bool> alive) {
  while (true) {
    co_yield foundation::ActionInvoker::Wait(self->_wait, false);
    // Checked after each wait and each call to OnTriggerDue, before self is touched: either may
    // have seen the situation released or destroyed.
    if (alive.expired()) co_return;
    // Cleared before the call so that afterwards a true value can only mean that StartTrigger
    // asked for another wait during it.
    self->_waiting = false;
    self->_inTrigger = true;
    try {
      self->OnTriggerDue();
    } catch (...) {
      // The routine ends with the exception (the host logs it): nothing waits any more.
      if (!alive.expired()) {
        // Left set, _inTrigger would make a later StartTrigger rely on a routine that has already
        // ended.
        self->_inTrigger = false;
        self->_waiting = false;
        self->_trigger.reset();
      }
      throw;
    }
    if (alive.expired()) co_return;
    self->_inTrigger = false;
    if (!self->_waiting || !self->_trigger) break;
  }
  self->_trigger.reset();
}

void TimedWalkerSituation::Release() {
  StopTrigger();
  *_alive = false;
  // Dropping the only shared owner expires the routine's weak pointer. That expiry, not the stored
  // value, is what the routine tests.
  _alive = std::make_shared<bool>(false);
  WalkerSituation::Release();
}

void TimedWalkerSituation::OnTriggerDue() {
  if (Released()) return;
  // Both branches end in SetCooldown, which keeps the loop going. A refusal therefore waits out a
  // whole new cooldown instead of trying again soon.
  if (CanActivate()) ActivateSituation();
  else SetCooldown();
}

bool BuildingHotspotSituation::CanActivate() const {
  // The cooldown is tested first, so the island is searched for the building only once the time
  // has come.
  return TimedWalkerSituation::CanActivate() && _island.HasBuilding(_baseKey);
}

void BuildingHotspotSituation::ActivateSituation(const std::vector<Walker*>& walkers) {
  for (Walker* walker : walkers) {
    // Built anew for each walker, because SetOverrideBehaviour takes ownership of the group.
    auto group = std::make_unique<RoadAgentTaskGroup>(false);
    group->Add(std::make_unique<VisitGridObjectTask<app::TARNBuildingProperties>>(_baseKey, _speedModifier));
    group->Add(std::make_unique<IdleTask>(1.0f, 10.0f));
    walker->SetOverrideBehaviour(std::move(group));
  }
}

// The subscription is the last member, so the radius and the base are ready before an upgrade can
// reach the handler.
HabitatUpgradedWalkerSituation::HabitatUpgradedWalkerSituation(island::Island& island,
                                                               const WalkerSpawnerManager& spawners,
                                                               int32_t triggerRadius, float minCooldown,
                                                               float maxCooldown, float multiplier, WalkerQuery query)
    : WalkerSituation(island, spawners, minCooldown, maxCooldown, multiplier, std::move(query)),
      _triggerRadius(triggerRadius),
      _upgraded(island.BuildingUpgradedEvent, {this, &HabitatUpgradedWalkerSituation::OnBuildingUpgraded}) {}

void HabitatUpgradedWalkerSituation::Release() {
  _upgraded.Reset();
  WalkerSituation::Release();
}

// An upgrade during the cooldown is dropped, not queued, and does not restart the cooldown. With
// 20 seconds drawn at time 100, an upgrade at 110 is ignored and one at 120 acts.
void HabitatUpgradedWalkerSituation::OnBuildingUpgraded(island::GridTile& tile) {
  if (Released() || !CanActivate()) return;
  // Exactly a habitat: its subclasses are other kinds of buildings.
  if (typeid(tile) != typeid(habitats::HabitatBuilding)) return;
  const foundation::GridArea area = tile.Area();
  _query.SetAreaFilter(foundation::GridArea(area.Index.u + _triggerRadius, area.Index.v + _triggerRadius,
                                            area.Size.u + 2 * _triggerRadius, area.Size.v + 2 * _triggerRadius));
  // The area filter has to be set by now, since the selection made inside this call reads _query.
  ActivateSituation();
}

void HabitatUpgradedWalkerSituation::ActivateSituation(const std::vector<Walker*>& walkers) {
  for (Walker* walker : walkers) {
    auto group = std::make_unique<RoadAgentTaskGroup>(false);
    group->Add(std::make_unique<WanderTask>(0.1f, 1.0f, 1.0f));
    group->Add(std::make_unique<LookAtHabitatTask>(3.0f, 8.0f, 1.0f));
    walker->SetOverrideBehaviour(std::move(group));
  }
}

void PassingChatSituation::ActivateSituation(const std::vector<Walker*>& walkers) {
  // The first two walkers of each cell make its pair; the pairs in the order their second walker
  // came, then shuffled.
  _seen.clear();
  for (size_t i = 0; i < walkers.size(); ++i)
    _seen.push_back({foundation::GridIndex(walkers[i]->Position()), static_cast<uint32_t>(i), walkers[i]});
  // Brings walkers of one cell together, in list order within the cell, so the loop below only has
  // to compare neighbours.
  std::sort(_seen.begin(), _seen.end(), [](const Seen& a, const Seen& b) {
    return std::tie(a.cell.u, a.cell.v, a.order) < std::tie(b.cell.u, b.cell.v, b.order);
  });
  _pairs.clear();
  for (size_t i = 0; i + 1 < _seen.size(); ++i) {
    // Only the first walker of a cell's run opens a pair. With places 0, 3 and 5 in one cell, 0
    // pairs with 3, while 3 is skipped because its predecessor shares the cell.
    if (!(_seen[i].cell == _seen[i + 1].cell) || (i > 0 && _seen[i - 1].cell == _seen[i].cell)) continue;
    _pairs.push_back({_seen[i + 1].order, _seen[i].walker, _seen[i + 1].walker});
  }
  // Without this the shuffle would start from coordinate order, and the same random draws would
  // pick a different pair.
  std::sort(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) { return a.order < b.order; });
  Shuffle(_pairs);
  for (const Pair& pair : _pairs) {
    if (ArePassing(pair.first->Position(), pair.second->Position())) {
      StartChat(*pair.first, *pair.second);
      break;
    }
  }
  // Drops the walker pointers, which could dangle by the next activation, but keeps the vectors'
  // capacity.
  _seen.clear();
  _pairs.clear();
}

// Offsets of 0.3 and 0.4 give 0.5 and pass; two walkers on the same spot give 0 and do not.
bool PassingChatSituation::ArePassing(foundation::GridPoint first, foundation::GridPoint second) {
  const double du = static_cast<double>(first.U) - static_cast<double>(second.U);
  const double dv = static_cast<double>(first.V) - static_cast<double>(second.V);
  const auto distance = static_cast<float>(std::sqrt(du * du + dv * dv));
  return distance >= MinRange && distance <= MaxRange;
}

void PassingChatSituation::StartChat(Walker& first, Walker& second) {
  // One draw decides both sides, so a question from the first walker is matched by the second
  // walker's part.
  const bool question = host::Random::Range(0, 2) == 1;
  // Both positions are read before either walker gets its override, so each looks at where the
  // other stood when the chat began.
  const foundation::GridPoint firstAt = first.Position();
  const foundation::GridPoint secondAt = second.Position();
  auto a = std::make_unique<RoadAgentTaskGroup>(false);
  a->Add(std::make_unique<LookAtPositionTask>(0.2f, 0.2f, secondAt));
  auto b = std::make_unique<RoadAgentTaskGroup>(false);
  b->Add(std::make_unique<LookAtPositionTask>(1.0f, 2.0f, firstAt));
  if (question) {
    a->Add(std::make_unique<EmoteTask>(2.5f, AgentEmoteType::Emote_Question));
    a->Add(std::make_unique<EmoteTask>(1.0f, AgentEmoteType::Emote_Happy));
    b->Add(std::make_unique<EmoteTask>(2.0f, AgentEmoteType::Emote_Chat));
  } else {
    a->Add(std::make_unique<EmoteTask>(3.0f, AgentEmoteType::Emote_Chat));
    b->Add(std::make_unique<EmoteTask>(1.0f, AgentEmoteType::Emote_Chat));
  }
  first.SetOverrideBehaviour(std::move(a));
  second.SetOverrideBehaviour(std::move(b));
}

// The timed situations start their routines while being built. The runner has to outlive the
// director, because releasing a waiting situation stops its routine there.
WalkerSituationDirector::WalkerSituationDirector(foundation::RoutineRunner& runner, island::BaseIsland& island,
                                                 const WalkerSpawnerManager& spawners) {
  using foundation::AgentTaskGroupType;
  using foundation::WalkerType;
  _situations.push_back(std::make_unique<BuildingHotspotSituation>(
      island, spawners, runner, DefaultCooldown, LongCooldown, 0.66f,
      WalkerQuery().SetTaskGroupFilter(AgentTaskGroupType::Visitor).SetWalkerTypeFilter(WalkerType::Pedestrian),
      HotspotBaseKey, 1.25f));
  // Upgrades are raised by player islands only.
  if (auto* playerIsland = dynamic_cast<island::Island*>(&island))
    _situations.push_back(std::make_unique<HabitatUpgradedWalkerSituation>(
        *playerIsland, spawners, 2, 1, 60, 1,
        WalkerQuery()
            .SetTaskGroupFilter(AgentTaskGroupType::Visitor)
            .SetWalkerTypeFilter(WalkerType::Pedestrian)
            .SetOverrideBehaviourFilter(false)));
  // The multiplier of 1 keeps every match, since pairs are sought among all of them. Its waits run
  // from 31 to 121 seconds.
  _situations.push_back(std::make_unique<PassingChatSituation>(
      island, spawners, runner, 30, DefaultCooldown, 1,
      WalkerQuery().SetWalkerTypeFilter(WalkerType::Pedestrian).SetOverrideBehaviourFilter(false)));
}

// The situations stay in the list after this, only inactive. The destructor calls it again.
void WalkerSituationDirector::Release() {
  for (const auto& situation : _situations) situation->Release();
}

}  // namespace fernwake::walkers
