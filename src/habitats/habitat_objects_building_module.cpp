/*
 * Builds the habitat's objects from its balance entries and answers questions about them by
 * scanning one list. The constructor fills three views of the same objects: an owning vector, a
 * raw pointer list in entry order, which most queries walk, and a map for lookup by key. No answer
 * is cached, so each follows the objects' states at the moment of the call. State changes go out
 * through one event until Release drops the subscriptions.
 */
#include "habitats/habitat_objects_building_module.h"

#include <algorithm>
#include <utility>

#include "app/device/record_reads.h"
#include "host/core/log.h"

namespace fernwake::habitats {

using persistence::StorageDictionary;
using State = HabitatBaseObject::State;

namespace {

constexpr std::string_view Owner = "HabitatObjectsBuildingModule";

}  // namespace

HabitatObjectsBuildingModule::HabitatObjectsBuildingModule(
    StorageDictionary storage, const std::vector<app::HabitatBuildingObjectProperties>& objectEntries,
    const std::vector<app::HabitatObjectProperties>& allObjectProperties, const HabitatObjectServices& services)
    : _storage(std::move(storage)), _gameState(services.GameState) {
  _objectsStorage = app::records::Child(_storage, HabitatObjectsStorageKey, Owner);
  for (const auto& entry : objectEntries) {
    // Two entries of one key would share one save node, and the second would overwrite the
    // first's state on every save: the first keeps it.
    if (_objectsByKey.contains(entry.ObjectKey())) {
      host::EngineLog::Error("[" + std::string(Owner) + "]: The habitat lists the object " + entry.ObjectKey() +
                             " twice; the second entry is left out.");
      continue;
    }
    auto object = HabitatBaseObject::Create(app::records::Child(_objectsStorage, entry.ObjectKey(), Owner), entry,
                                            allObjectProperties, services);
    // An entry that yields no object is skipped before the subscription and the three collections,
    // so none of them holds a null and the queries need no check.
    if (!object) continue;
    _stateSubscriptions.emplace_back(object->StateChangedEvent,
                                     [this](HabitatBaseObject& changed) { ObjectStateChangeEvent.Raise(changed); });
    // The raw pointers are taken before the move below empties the local pointer. They stay valid
    // when the owning vector grows, because only the unique_ptr moves, not the object.
    _objectsByKey.emplace(object->HabitatObjectProperties().BaseKey(), object.get());
    _objectList.push_back(object.get());
    _objects.push_back(std::move(object));
  }
}

HabitatObjectsBuildingModule::~HabitatObjectsBuildingModule() { Release(); }

void HabitatObjectsBuildingModule::Release() {
  // Unsubscribing first keeps a state change made during an object's release from reaching this
  // module's listeners. The objects stay in the vector, so an explicit Release followed by the
  // destructor calls each object's Release twice.
  _stateSubscriptions.clear();
  for (const auto& object : _objects) object->Release();
}

bool HabitatObjectsBuildingModule::IsUnlockingObject() const {
  return std::any_of(_objectList.begin(), _objectList.end(), [](const HabitatBaseObject* object) {
    const State state = object->CurrentState();
    // Tests by exclusion: a state added to the enum counts as under way unless it is named here.
    return state != State::Locked && state != State::Unlocked;
  });
}

bool HabitatObjectsBuildingModule::IsReadyForDilveryObject() const {
  return std::any_of(_objectList.begin(), _objectList.end(), [](const HabitatBaseObject* object) {
    return object->CurrentState() == State::ReadyForDelivery;
  });
}

bool HabitatObjectsBuildingModule::HasUnlockableObject() const {
  return std::any_of(_objectList.begin(), _objectList.end(),
                     [](const HabitatBaseObject* object) { return !object->Unlocked(); });
}

bool HabitatObjectsBuildingModule::HasPurchasableObject() const {
  return std::any_of(_objectList.begin(), _objectList.end(), [this](const HabitatBaseObject* object) {
    return !object->Unlocked() && _gameState.CanAfford(object->Cost());
  });
}

bool HabitatObjectsBuildingModule::HasUnlockedPurchasableObject() const {
  return std::any_of(_objectList.begin(), _objectList.end(), [](const HabitatBaseObject* object) {
    return object->Unlocked() && !object->HabitatBuildingObjectProperties().UnlockedByDefault();
  });
}

int64_t HabitatObjectsBuildingModule::CalculateBonusAppeal() const {
  int64_t appeal = 0;
  // Only unlocked objects count: with two of them worth 5 and 10 and a locked one worth 20, the
  // sum is 15.
  for (const HabitatBaseObject* object : _objectList)
    if (object->Unlocked()) appeal += object->HabitatBuildingObjectProperties().Appeal();
  return appeal;
}

bool HabitatObjectsBuildingModule::CanUnlockObject(std::optional<HabitatObjectType> type) const {
  if (!type) return HasUnlockableObject();
  return std::any_of(_objectList.begin(), _objectList.end(), [&](const HabitatBaseObject* object) {
    return object->ObjectType() == *type && !object->Unlocked();
  });
}

HabitatBaseObject* HabitatObjectsBuildingModule::TryGetHabitatObject(std::string_view baseKey) const {
  const auto found = _objectsByKey.find(std::string(baseKey));
  return found == _objectsByKey.end() ? nullptr : found->second;
}

HabitatBaseObject* HabitatObjectsBuildingModule::TryGetHabitatObject(std::optional<HabitatObjectType> type) const {
  if (!type) return nullptr;
  for (HabitatBaseObject* object : _objectList)
    if (object->ObjectType() == *type) return object;
  return nullptr;
}

// The first match in entry order; an object in delivery is passed over, and null means that none
// is in the Locked state.
HabitatBaseObject* HabitatObjectsBuildingModule::GetLockedHabitatObject() const {
  for (HabitatBaseObject* object : _objectList)
    if (object->CurrentState() == State::Locked) return object;
  return nullptr;
}

StorageDictionary HabitatObjectsBuildingModule::Serialize() const {
  // Starts from the loaded node and replaces only the children of live objects, so the others
  // survive. The name must stay the entry's object key, under which the constructor reads the
  // child.
  StorageDictionary objects = _objectsStorage;
  for (const auto& object : _objects) objects.Set(object->HabitatBuildingObjectProperties().ObjectKey(), *object);
  StorageDictionary node = _storage;
  node.Set(HabitatObjectsStorageKey, objects);
  return node;
}

}  // namespace fernwake::habitats
