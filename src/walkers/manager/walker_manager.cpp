/*
 * Derives each island walker's availability from a set of unlocked flag bits, read from storage at
 * construction and written back by Serialize. Queries filter the island's records through one
 * availability test and cache the result per walker type. Changes to the flags go through a single
 * setter, which compares availability before and after, drops the cache and raises an event for
 * each record that flipped.
 */
#include "walkers/manager/walker_manager.h"

#include "app/device/record_reads.h"

namespace fernwake::walkers {

using foundation::WalkerUnlockType;

WalkerManager::WalkerManager(persistence::StorageDictionary storage, island::BaseIsland& island,
                             const app::WalkerPropertiesList& walkerPropertiesList)
    : _storage(std::move(storage)),
      _island(island),
      _islandWalkers(walkerPropertiesList.GetWalkerPropertiesList([](const app::WalkerProperties& walker) {
        return walker.Availability() == foundation::WalkerAvailability::Island;
      })),
      _unlockedWalkers(static_cast<WalkerUnlockType>(app::records::Read<int32_t>(
          _storage, UnlockedWalkersKey, static_cast<int32_t>(WalkerUnlockType::None), "WalkerManager"))) {}

bool WalkerManager::IsAvailable(const app::WalkerProperties& walker) const {
  if (!walker.Enabled()) return false;
  const auto needed = static_cast<int32_t>(walker.UnlockType());
  // All needed bits must be set, not just one: needing 6 with 2 unlocked leaves 2, so the walker
  // stays locked, while needing 0 passes with any flags.
  return (static_cast<int32_t>(_unlockedWalkers) & needed) == needed;
}

const std::vector<const app::WalkerProperties*>& WalkerManager::GetAvailableWalkers(foundation::WalkerType walkerType) {
  auto it = _availableWalkersCache.find(walkerType);
  if (it != _availableWalkersCache.end()) return it->second;
  std::vector<const app::WalkerProperties*> available;
  for (const app::WalkerProperties* walker : _islandWalkers)
    if (walker->WalkerType() == walkerType && IsAvailable(*walker)) available.push_back(walker);
  // A type without matches is cached as an empty list. The returned reference survives later
  // insertions into the map, but not the clear in SetUnlockedWalkers.
  return _availableWalkersCache.emplace(walkerType, std::move(available)).first->second;
}

std::vector<const app::WalkerProperties*> WalkerManager::GetAvailableWalkers(foundation::WalkerType walkerType,
                                                                             foundation::AgentTaskGroupType taskGroup) {
  std::vector<const app::WalkerProperties*> matching;
  for (const app::WalkerProperties* walker : GetAvailableWalkers(walkerType))
    if (walker->TaskGroup() == taskGroup) matching.push_back(walker);
  return matching;
}

void WalkerManager::UnlockWalkerType(WalkerUnlockType unlockType) {
  SetUnlockedWalkers(static_cast<WalkerUnlockType>(static_cast<int32_t>(_unlockedWalkers) |
                                                   static_cast<int32_t>(unlockType)));
}

void WalkerManager::ClearUnlockedWalkers() { SetUnlockedWalkers(WalkerUnlockType::None); }

void WalkerManager::SetUnlockedWalkers(WalkerUnlockType unlockedWalkers) {
  std::vector<bool> before;
  before.reserve(_islandWalkers.size());
  for (const app::WalkerProperties* walker : _islandWalkers) before.push_back(IsAvailable(*walker));
  _unlockedWalkers = unlockedWalkers;
  // Emptied before any event is raised, so a handler that asks for the available walkers gets a
  // list built with the new flags.
  _availableWalkersCache.clear();
  for (size_t i = 0; i < _islandWalkers.size(); ++i) {
    const app::WalkerProperties& walker = *_islandWalkers[i];
    const bool now = IsAvailable(walker);
    if (now && !before[i]) WalkerAvailableEvent.Raise(walker.WalkerType(), walker);
    else if (!now && before[i]) WalkerUnavailableEvent.Raise(walker.WalkerType(), walker);
  }
}

persistence::StorageDictionary WalkerManager::Serialize() {
  // The stored value is refreshed only here; until then an unlock lives in the member alone.
  _storage.Set(UnlockedWalkersKey, static_cast<int32_t>(_unlockedWalkers));
  return _storage;
}

}  // namespace fernwake::walkers
