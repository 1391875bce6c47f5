#pragma once
// The balance records of the walker kinds ("walker" nodes): road network, tasks, speed, trash
// timing, visitor quests and the content packs that unlock them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class WalkerProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "walker";

  explicit WalkerProperties(const IPropertyDictionary& node);

  // Also the key of the walker's animation settings.
  const std::string& BaseKey() const { return _baseKey; }
  foundation::WalkerType WalkerType() const { return _walkerType; }
  bool Enabled() const { return _enabled; }
  // Default Island.
  foundation::WalkerAvailability Availability() const { return _availability; }
  int32_t SpawnTrashMinDelay() const { return _spawnTrashMinDelay; }
  int32_t SpawnTrashMaxDelay() const { return _spawnTrashMaxDelay; }
  int32_t SpawnTrashAfterDelay() const { return _spawnTrashAfterDelay; }
  bool CanGiveVisitorQuest() const { return _canGiveVisitorQuest; }
  foundation::WalkerUnlockType UnlockType() const { return _unlockType; }
  const std::string& StringReference() const { return _stringReference; }
  // "speed", default 1; a value that is not finite, or is negative, is logged and read as 1.
  float MovementSpeed() const { return _movementSpeed; }
  // Default Visitor.
  foundation::AgentTaskGroupType TaskGroup() const { return _taskGroup; }
  bool UsePreferredSpawnPosition() const { return _usePreferredSpawnPosition; }

  // The roads of the walker type.
  foundation::RoadType AllowedRoadType() const;
  // Both trash delays at least 1.
  bool CanSpawnTrash() const { return _spawnTrashMinDelay >= 1 && _spawnTrashMaxDelay >= 1; }

 private:
  std::string _baseKey;
  foundation::WalkerType _walkerType;
  bool _enabled;
  foundation::WalkerAvailability _availability;
  int32_t _spawnTrashMinDelay;
  int32_t _spawnTrashMaxDelay;
  int32_t _spawnTrashAfterDelay;
  bool _canGiveVisitorQuest;
  foundation::WalkerUnlockType _unlockType;
  std::string _stringReference;
  float _movementSpeed;
  foundation::AgentTaskGroupType _taskGroup;
  bool _usePreferredSpawnPosition;
};

class WalkerPropertiesList {
 public:
  using Predicate = std::function<bool(const WalkerProperties&)>;

  explicit WalkerPropertiesList(const IPropertyDictionaryRoot& root);

  const std::vector<WalkerProperties>& All() const { return _walkers; }
  // Every matching record, in balance order.
  std::vector<const WalkerProperties*> GetWalkerPropertiesList(const Predicate& predicate) const;
  // The first matching record, or nullptr.
  const WalkerProperties* GetWalkerProperties(const Predicate& predicate) const;

 private:
  std::vector<WalkerProperties> _walkers;
};

}  // namespace fernwake::app
