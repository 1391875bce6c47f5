/*
 * Holds the stored buildings as an ordered list of slots, loads them from the save node once in
 * the constructor and writes them back on Serialize. Slots come in through Load or Append and
 * leave through RemoveSlot or with the manager. While a slot is in the list its viewed event is
 * routed to this manager, which passes it on as one event for the whole warehouse. Finds and
 * counts go through IsShown, which lets predicates use the record without a null check.
 */
#include "buildings/warehouse/building_warehouse_manager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "buildings/tarn_building.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "persistence/storage/storage.h"

namespace fernwake::buildings {

namespace {

constexpr const char* kOwner = "BuildingWarehouseManager";

void LogError(const std::string& text) { host::EngineLog::Error(std::string("[") + kOwner + "] " + text); }

using Slot = BuildingWarehouseSlot;

}  // namespace

BuildingWarehouseManager::BuildingWarehouseManager(persistence::StorageDictionary storage,
                                                   const app::BuildingPropertiesList& buildings,
                                                   island::IGridTileFactory& gridTileFactory)
    : _storage(std::move(storage)), _buildings(buildings), _gridTileFactory(gridTileFactory) {
  Load();
}

BuildingWarehouseManager::~BuildingWarehouseManager() {
  for (const auto& slot : _slots) slot->HasBeenViewedEvent.Unsubscribe({this, &BuildingWarehouseManager::OnSlotViewed});
}

void BuildingWarehouseManager::Load() {
  const auto& map = *_storage.InternalDictionary();
  auto it = map.find(StoredBuildingsKey);
  // A node without the key is an empty warehouse, not an error, so nothing is logged.
  if (it == map.end()) return;
  const persistence::SaveList* list = it->second.AsList();
  if (!list) {
    LogError(std::string("'") + StoredBuildingsKey + "' is not a list; the warehouse starts empty.");
    return;
  }
  // Copied first: rebuilding a building may grow the nodes it was made from.
  const persistence::SaveList items = *list;
  for (size_t i = 0; i < items.items.size(); ++i) {
    std::unique_ptr<Slot> slot = LoadSlot(items.items[i], i);
    slot->HasBeenViewedEvent.Subscribe({this, &BuildingWarehouseManager::OnSlotViewed});
    // Loaded slots go straight into the list instead of through Append, so loading raises no added
    // event.
    _slots.push_back(std::move(slot));
  }
}

// Resolves one entry in steps: the node, its base key, the record, then the building if the entry
// has one. The first step that fails turns the entry into a kept slot; an entry without a building
// becomes a reward slot. For the third entry the log names the place as StoredBuildings[2].
std::unique_ptr<Slot> BuildingWarehouseManager::LoadSlot(const persistence::SaveValue& value, size_t position) {
  const std::string where = std::string(StoredBuildingsKey) + "[" + std::to_string(position) + "]";
  // The value as saved, written back unchanged when the slot cannot be resolved.
  persistence::SaveValue saved = persistence::Storage::CloneObject(value);
  // Moves the saved value into the slot, so it can be used only once per entry; each caller
  // returns its result at once.
  auto keep = [&](const std::string& reason) {
    LogError(where + " is kept as saved: " + reason);
    return std::make_unique<Slot>(std::move(saved));
  };
  const persistence::SaveValue::MapPtr* map = value.MapHandle();
  if (!map || !*map) return keep("not a node");
  // Built on a copy, so that the saved value stays as it was whatever the building does.
  const persistence::SaveValue copy = persistence::Storage::CloneObject(value);
  persistence::StorageDictionary node(*copy.MapHandle());

  const std::optional<std::string> baseKey = app::records::ReadOptional<std::string>(node, Slot::BuildingBaseKeyKey, kOwner);
  if (!baseKey) return keep(node.Contains(Slot::BuildingBaseKeyKey) ? "its base key is not a text" : "no base key");
  const app::TARNBuildingProperties* record = _buildings.GetBuildingProperties(*baseKey);
  if (!record) return keep("no building record '" + *baseKey + "'");

  std::unique_ptr<TARNBuilding> building;
  // Asked first, because a missing building means a reward slot, while one of the wrong kind means
  // the entry must be kept.
  if (node.Contains(Slot::BuildingKey)) {
    std::optional<persistence::StorageDictionary> buildingNode =
        app::records::OptionalChild(node, Slot::BuildingKey, kOwner);
    if (!buildingNode) return keep("its building is not a node");
    try {
      std::unique_ptr<island::IslandBuilding> made = _gridTileFactory.DeserializeBuilding(
          *buildingNode, *record, foundation::GridIndex::Invalid, foundation::BuildingObtainSource::Unknown);
      // The cast does not move ownership: made gives the object up before building takes it, so it
      // has one owner and is not deleted twice.
      if (auto* typed = dynamic_cast<TARNBuilding*>(made.get())) {
        made.release();
        building.reset(typed);
      } else if (made) {
        made->Release();
        return keep("'" + *baseKey + "' did not rebuild as a park building");
      }
    } catch (const std::exception& error) {
      // An exception while rebuilding costs only this entry its slot in the lists; Load goes on
      // with the next one.
      return keep("'" + *baseKey + "' could not be rebuilt: " + error.what());
    }
    if (!building) return keep("'" + *baseKey + "' could not be rebuilt");
  }
  const auto source = static_cast<foundation::WarehouseSource>(
      app::records::Read<int32_t>(node, Slot::SourceKey, 0, kOwner));
  const auto obtainSource = static_cast<foundation::BuildingObtainSource>(
      app::records::Read<int32_t>(node, Slot::ObtainSourceKey, 0, kOwner));
  const bool viewed = app::records::Read<bool>(node, Slot::HasBeenViewedKey, false, kOwner);
  return std::make_unique<Slot>(std::move(node), record, std::move(building), source, obtainSource, viewed);
}

// Both callers pass a slot with a record, which the dereference at the end relies on.
void BuildingWarehouseManager::Append(std::unique_ptr<Slot> slot) {
  // Taken before the move empties the pointer. The slot itself stays where it is on the heap, even
  // when the vector grows.
  Slot& added = *slot;
  _slots.push_back(std::move(slot));
  added.HasBeenViewedEvent.Subscribe({this, &BuildingWarehouseManager::OnSlotViewed});
  // Raised last, so a listener that looks into the warehouse finds the slot already listed and
  // counted.
  _added.Raise(*added.BuildingProperties());
}

void BuildingWarehouseManager::AddBuilding(std::unique_ptr<TARNBuilding> building) {
  if (!building) return;
  const app::TARNBuildingProperties& record = building->BuildingProperties();
  const foundation::BuildingObtainSource obtainSource = building->ObtainSource();
  Append(std::make_unique<Slot>(persistence::StorageDictionary{}, &record, std::move(building),
                                foundation::WarehouseSource::Island, obtainSource, false));
}

void BuildingWarehouseManager::AddBuilding(const app::TARNBuildingProperties& building,
                                           foundation::WarehouseSource source,
                                           foundation::BuildingObtainSource obtainSource) {
  Append(std::make_unique<Slot>(persistence::StorageDictionary{}, &building, nullptr, source, obtainSource, false));
  // A reward reaches the warehouse unseen until the player opens it: the log says what arrived.
  host::EngineLog::Log(std::string("[") + kOwner + "] " + building.BaseKey() + " stored (" +
                       foundation::EnumExtensions::EnumName(source) + ")");
}

std::unique_ptr<Slot> BuildingWarehouseManager::RemoveSlot(Slot& slot) {
  // Matched by address, not by base key, since several slots may hold the same kind of building.
  auto it = std::find_if(_slots.begin(), _slots.end(), [&](const auto& entry) { return entry.get() == &slot; });
  if (it == _slots.end()) return nullptr;
  std::unique_ptr<Slot> removed = std::move(*it);
  _slots.erase(it);
  // The slot may live on with the caller, so its link to the manager is cut here.
  removed->HasBeenViewedEvent.Unsubscribe({this, &BuildingWarehouseManager::OnSlotViewed});
  // The slot has left the list by now, so listeners already see the lower count. A kept slot has
  // no record and leaves without an event.
  if (const app::TARNBuildingProperties* record = removed->BuildingProperties()) _removed.Raise(*record);
  return removed;
}

bool BuildingWarehouseManager::IsShown(const Slot& slot) {
  return !slot.IsKeptAsSaved() && slot.BuildingProperties() != nullptr;
}

Slot* BuildingWarehouseManager::FindBuilding(std::string_view baseKey) const {
  return FindBuilding([baseKey](const Slot& slot) { return slot.BuildingProperties()->BaseKey() == baseKey; });
}

Slot* BuildingWarehouseManager::FindBuilding(const SlotPredicate& predicate) const {
  for (const auto& slot : _slots)
    if (IsShown(*slot) && (!predicate || predicate(*slot))) return slot.get();
  return nullptr;
}

// The pointers do not own their slots: one that RemoveSlot hands out lives only as long as its new
// owner keeps it.
std::vector<Slot*> BuildingWarehouseManager::GetWarehouseSlots(foundation::BuildingType buildingTypeMask) const {
  std::vector<Slot*> found;
  for (const auto& slot : _slots)
    if (IsShown(*slot) &&
        foundation::EnumExtensions::Contains(buildingTypeMask, slot->BuildingProperties()->BuildingType()))
      found.push_back(slot.get());
  return found;
}

int32_t BuildingWarehouseManager::GetBuildingCount(std::string_view baseKey) const {
  return GetBuildingCount([baseKey](const Slot& slot) { return slot.BuildingProperties()->BaseKey() == baseKey; });
}

int32_t BuildingWarehouseManager::GetBuildingCount(foundation::BuildingType buildingTypeMask) const {
  return static_cast<int32_t>(GetWarehouseSlots(buildingTypeMask).size());
}

int32_t BuildingWarehouseManager::GetBuildingCount(const SlotPredicate& predicate) const {
  return static_cast<int32_t>(std::count_if(_slots.begin(), _slots.end(), [&](const auto& slot) {
    return IsShown(*slot) && (!predicate || predicate(*slot));
  }));
}

int32_t BuildingWarehouseManager::GetObtainedBuildingCount(std::string_view baseKey,
                                                           foundation::BuildingObtainSource source) const {
  return GetBuildingCount([baseKey, source](const Slot& slot) {
    return slot.BuildingProperties()->BaseKey() == baseKey && slot.ObtainSource() == source;
  });
}

// A kept slot can never be marked viewed, so without the IsShown test it would hold this at true
// for good.
bool BuildingWarehouseManager::HasNewBuildings() const {
  return std::any_of(_slots.begin(), _slots.end(),
                     [](const auto& slot) { return IsShown(*slot) && !slot->HasBeenViewed(); });
}

// Rebuilds the list from all slots in their current order, so the next load restores the same
// order. The old list under the key is replaced, not added to, and the node's other keys are left
// alone.
persistence::StorageDictionary BuildingWarehouseManager::Serialize() {
  persistence::SaveValue::ListPtr list = std::make_shared<persistence::SaveList>();
  list->items.reserve(_slots.size());
  for (const auto& slot : _slots) list->items.push_back(slot->Serialize());
  _storage.InternalDictionary()->insert_or_assign(StoredBuildingsKey, persistence::SaveValue(std::move(list)));
  return _storage;
}

}  // namespace fernwake::buildings
