#pragma once
// Which walker kinds an island shows: of the balance's walker records those available on islands,
// enabled, and either needing no content pack or only unlocked ones. The unlocked content packs
// only grow in play and are saved in the island's "WalkerManager" as "unlockedWalkers" (the flags'
// integer, default None). A value of another kind reads as None (logged); bits no pack uses yet are
// kept and written back. Main thread only.

#include <map>
#include <vector>

#include "app/records/walker_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "island/ports/island_services.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::walkers {

class WalkerManager final : public island::IIslandWalkerManager {
 public:
  static constexpr const char* UnlockedWalkersKey = "unlockedWalkers";

  // The island and the records outlive the manager.
  WalkerManager(persistence::StorageDictionary storage, island::BaseIsland& island,
                const app::WalkerPropertiesList& walkerPropertiesList);
  WalkerManager(const WalkerManager&) = delete;
  WalkerManager& operator=(const WalkerManager&) = delete;

  // The available records of the walker type, in balance order; built on first use and kept until
  // the unlocked kinds change.
  const std::vector<const app::WalkerProperties*>& GetAvailableWalkers(foundation::WalkerType walkerType);
  // Those of them with the task group.
  std::vector<const app::WalkerProperties*> GetAvailableWalkers(foundation::WalkerType walkerType,
                                                               foundation::AgentTaskGroupType taskGroup);
  // Adds the flags to the unlocked kinds; every record that becomes available with them is
  // announced through WalkerAvailableEvent.
  void UnlockWalkerType(foundation::WalkerUnlockType unlockType) override;
  persistence::StorageDictionary Serialize() override;

  // Debug: the island's records (availability Island, balance order), the unlocked kinds, and
  // locking every content pack again (the records that go are announced as unavailable).
  const std::vector<const app::WalkerProperties*>& IslandWalkers() const { return _islandWalkers; }
  foundation::WalkerUnlockType UnlockedWalkers() const { return _unlockedWalkers; }
  island::BaseIsland& Island() const { return _island; }
  void ClearUnlockedWalkers();

  // (walker type, record)
  host::Event<foundation::WalkerType, const app::WalkerProperties&> WalkerAvailableEvent;
  host::Event<foundation::WalkerType, const app::WalkerProperties&> WalkerUnavailableEvent;

 private:
  bool IsAvailable(const app::WalkerProperties& walker) const;
  // Changes the unlocked kinds, empties the cache and announces the records whose availability
  // changed.
  void SetUnlockedWalkers(foundation::WalkerUnlockType unlockedWalkers);

  persistence::StorageDictionary _storage;
  island::BaseIsland& _island;
  std::vector<const app::WalkerProperties*> _islandWalkers;
  std::map<foundation::WalkerType, std::vector<const app::WalkerProperties*>> _availableWalkersCache;
  foundation::WalkerUnlockType _unlockedWalkers = foundation::WalkerUnlockType::None;
};

}  // namespace fernwake::walkers
