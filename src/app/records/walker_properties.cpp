/*
 * Turns the "walker" balance nodes into immutable-looking records and answers searches over them.
 * The list builds one record per node through a factory callback, and the record's constructor
 * reads the fields and corrects an unusable speed before anyone can see it. Searches hand out
 * pointers into the list's own vector, so those pointers are usable only while the list lives and
 * its vector is not replaced.
 */
#include "app/records/walker_properties.h"

#include <cmath>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::app {

using foundation::AgentTaskGroupType;
using foundation::WalkerAvailability;
using foundation::WalkerUnlockType;

// Walker type, the enabled flag and the three trash delays are read as required properties, the
// others with a default. The speed gets its final value only in the body.
WalkerProperties::WalkerProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _walkerType(node.GetProperty<foundation::WalkerType>("walkerType")),
      _enabled(node.GetProperty<bool>("enabled")),
      _availability(node.GetOptionalProperty<WalkerAvailability>("availability", WalkerAvailability::Island)),
      _spawnTrashMinDelay(node.GetProperty<int32_t>("spawnTrashMinDelay")),
      _spawnTrashMaxDelay(node.GetProperty<int32_t>("spawnTrashMaxDelay")),
      _spawnTrashAfterDelay(node.GetProperty<int32_t>("spawnTrashAfterDelay")),
      _canGiveVisitorQuest(node.GetOptionalProperty<bool>("canGiveVisitorQuest", false)),
      _unlockType(node.GetOptionalProperty<WalkerUnlockType>("unlockType", WalkerUnlockType::None)),
      _stringReference(node.GetOptionalProperty<std::string>("stringReference", std::string())),
      _movementSpeed(node.GetOptionalProperty<float>("speed", 1.0f)),
      _taskGroup(node.GetOptionalProperty<AgentTaskGroupType>("taskGroup", AgentTaskGroupType::Visitor)),
      _usePreferredSpawnPosition(node.GetOptionalProperty<bool>("usePreferredSpawnPosition", false)) {
  // A speed that is not a finite number of 0 or more would walk agents backwards or off their path.
  if (!std::isfinite(_movementSpeed) || _movementSpeed < 0) {
    // NaN compares false with "< 0", so the finite test is what catches it. A speed of -2 ends up
    // as 1, while 0 is kept.
    host::EngineLog::Error("[WalkerProperties] '" + node.FullBaseKey() + ".speed' is " +
                           std::to_string(_movementSpeed) + ", not a finite value of 0 or more; read as 1.");
    // Replaced after the message is built, which still needs the rejected value.
    _movementSpeed = 1.0f;
  }
}

foundation::RoadType WalkerProperties::AllowedRoadType() const {
  return foundation::EnumExtensions::ToRoadType(_walkerType);
}

WalkerPropertiesList::WalkerPropertiesList(const IPropertyDictionaryRoot& root)
    : _walkers(root.GetPropertyDictionariesWithType(
          WalkerProperties::PropertiesTypeKey, [](const IPropertyDictionary& node) { return WalkerProperties(node); })) {}

// No match gives an empty vector. The predicate must hold a callable, since calling an empty
// std::function throws.
std::vector<const WalkerProperties*> WalkerPropertiesList::GetWalkerPropertiesList(const Predicate& predicate) const {
  std::vector<const WalkerProperties*> matching;
  for (const WalkerProperties& walker : _walkers) {
    if (predicate(walker)) matching.push_back(&walker);
  }
  return matching;
}

// Stops at the first match, so of two records that both satisfy the predicate the earlier one
// wins.
const WalkerProperties* WalkerPropertiesList::GetWalkerProperties(const Predicate& predicate) const {
  for (const WalkerProperties& walker : _walkers) {
    if (predicate(walker)) return &walker;
  }
  return nullptr;
}

}  // namespace fernwake::app
