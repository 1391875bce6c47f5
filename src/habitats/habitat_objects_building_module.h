#pragma once
// The objects of one habitat: one per object entry of its balance record, in entry order, found by
// their catalogue key. It answers what popups, quests, tutorials and the profit ask about them,
// adds up the appeal of those that arrived, and forwards every object's state change.
//
// Saved on the module's node (the habitat's child "HabitatObjectsModule") under "HabitatObjects":
// one child per object, named by its entry's object key. A child whose entry is gone from the
// balance is kept and written back unchanged, so a balance change cannot lose a bought object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/building_level_properties.h"
#include "app/records/animal_properties.h"
#include "foundation/collections/ordered_map.h"
#include "habitats/habitat_base_object.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

class HabitatObjectsBuildingModule final : public persistence::IStorable {
 public:
  static constexpr std::string_view StorageKey = "HabitatObjectsModule";
  static constexpr std::string_view HabitatObjectsStorageKey = "HabitatObjects";

  // The entries, records and services must outlive the module.
  HabitatObjectsBuildingModule(persistence::StorageDictionary storage,
                               const std::vector<app::HabitatBuildingObjectProperties>& objectEntries,
                               const std::vector<app::HabitatObjectProperties>& allObjectProperties,
                               const HabitatObjectServices& services);
  ~HabitatObjectsBuildingModule() override;
  HabitatObjectsBuildingModule(const HabitatObjectsBuildingModule&) = delete;
  HabitatObjectsBuildingModule& operator=(const HabitatObjectsBuildingModule&) = delete;

  // In the order of the habitat's entries; entries without an object are left out.
  const std::vector<HabitatBaseObject*>& AllHabitatObjects() const { return _objectList; }

  // Some object is between its purchase and its arrival.
  bool IsUnlockingObject() const;
  bool IsReadyForDilveryObject() const;
  bool HasUnlockableObject() const;
  // Some object not yet unlocked whose price the player can pay.
  bool HasPurchasableObject() const;
  // Some unlocked object that had to be bought.
  bool HasUnlockedPurchasableObject() const;
  // The entries' appeal of the unlocked objects.
  int64_t CalculateBonusAppeal() const;
  // Without a type: any object left to unlock; with one: any of that type.
  bool CanUnlockObject(std::optional<HabitatObjectType> type = std::nullopt) const;
  // By the catalogue record's key.
  HabitatBaseObject* TryGetHabitatObject(std::string_view baseKey) const;
  // The first object of the type; none without a type.
  HabitatBaseObject* TryGetHabitatObject(std::optional<HabitatObjectType> type) const;
  HabitatBaseObject* GetLockedHabitatObject() const;
  template <class T>
  std::vector<T*> GetHabitatObjects() const {
    std::vector<T*> out;
    for (HabitatBaseObject* object : _objectList)
      if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
    return out;
  }

  persistence::StorageDictionary Serialize() const override;
  // Releases every object and leaves its state event; the destructor does the same.
  void Release();

  // (the object whose state changed)
  host::Event<HabitatBaseObject&> ObjectStateChangeEvent;

 private:
  persistence::StorageDictionary _storage;
  persistence::StorageDictionary _objectsStorage;
  economy::GameState& _gameState;
  std::vector<std::unique_ptr<HabitatBaseObject>> _objects;
  std::vector<HabitatBaseObject*> _objectList;
  OrderedMap<std::string, HabitatBaseObject*> _objectsByKey;
  // After the objects: they go first, while the objects' events still exist.
  std::vector<host::EventSubscription<HabitatBaseObject&>> _stateSubscriptions;
};

}  // namespace fernwake::habitats
