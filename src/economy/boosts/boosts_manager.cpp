/*
 * Keeps the list of running boosts in step with their lifetimes and with the save. The factory
 * starts each boost with a callback to OnBoostEnded, which takes it out of the list and raises
 * BoostEndedEvent. That callback can run while the boost is still being made, before it is listed,
 * so the constructor and TryStartBoost add a boost only if it is still valid. Serialize writes
 * just the listed boosts, so entries dropped on load are absent from the next save.
 */
#include "economy/boosts/boosts_manager.h"

#include <algorithm>
#include <string>

#include "economy/boosts/boost_factory.h"
#include "economy/stored_reads.h"
#include "host/core/log.h"

namespace fernwake::economy {

BoostsManager::BoostsManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                             IIslandFacilities& islandsManager, IEventRoster& eventRoster)
    : _storage(std::move(storage)),
      _routineRunner(routineRunner),
      _islandsManager(islandsManager),
      _eventRoster(eventRoster) {
  std::vector<persistence::StorageDictionary> nodes = stored::ReadNodes(_storage, ActiveBoostsKey, StorageKey);
  for (size_t i = 0; i < nodes.size(); ++i) {
    std::shared_ptr<IBoost> boost;
    try {
      boost = BoostFactory::ConstructBoost(nodes[i], Dependencies(), EndHandler());
    } catch (const UnknownBoostTypeError& e) {
      // One damaged node must not make the whole save unloadable.
      host::EngineLog::Error(std::string("[BoostsManager] ") + e.what() + " (entry " + std::to_string(i) +
                             "); the entry is dropped.");
      continue;
    }
    if (!boost) {
      host::EngineLog::Error("[BoostsManager] Entry " + std::to_string(i) +
                             " of \"ActiveBoosts\" holds no known boost type; the entry is dropped.");
      continue;
    }
    // Ended during restoration (its event is gone, or it has no end time): not kept.
    if (boost->IsValid()) _activeBoosts.push_back(std::move(boost));
  }
}

// The boosts' end callbacks capture this manager, so they are released before it goes.
BoostsManager::~BoostsManager() {
  for (const auto& boost : _activeBoosts) boost->Release();
}

bool BoostsManager::TryStartBoost(const BoostParameters& parameters) {
  std::shared_ptr<IBoost> boost = BoostFactory::ConstructBoost(&parameters, Dependencies(), EndHandler());
  if (!boost || !boost->IsValid()) return false;
  _activeBoosts.push_back(boost);
  // Raised after the push so that listeners find the boost in ActiveBoosts. The local pointer
  // keeps it alive even if one of them ends it.
  BoostStartedEvent.Raise(*boost);
  return true;
}

bool BoostsManager::IsBoostActiveForEvent(std::string_view eventIdentifier) const {
  return std::any_of(_activeBoosts.begin(), _activeBoosts.end(), [&](const std::shared_ptr<IBoost>& boost) {
    auto event = dynamic_cast<const IEventBoost*>(boost.get());
    return event && event->EventIdentifier() == eventIdentifier;
  });
}

void BoostsManager::OnBoostEnded(IBoost& boost) {
  boost.Release();
  auto it = std::find_if(_activeBoosts.begin(), _activeBoosts.end(),
                         [&](const std::shared_ptr<IBoost>& b) { return b.get() == &boost; });
  // Keeps the boost alive through the raise below, since the list may have held the last
  // reference. It stays empty for a boost that ended before it was listed.
  std::shared_ptr<IBoost> held;
  if (it != _activeBoosts.end()) {
    held = *it;
    _activeBoosts.erase(it);
  }
  BoostEndedEvent.Raise(boost);
}

void BoostsManager::Serialize() {
  _storage.Set(ActiveBoostsKey, _activeBoosts, [](const std::shared_ptr<IBoost>& boost) {
    auto storable = dynamic_cast<const persistence::IStorable*>(boost.get());
    return storable ? storable->Serialize() : persistence::StorageDictionary();
  });
}

}  // namespace fernwake::economy
