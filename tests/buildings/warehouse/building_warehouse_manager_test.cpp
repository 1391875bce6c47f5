/*
 * Runs BuildingWarehouseManager against hand-made save nodes and real grid buildings, checking
 * what its slots hold, count and write back. Saved data goes in through StoredNode and Load;
 * Restart sends a manager's output through bytes into a new manager, so a comparison covers the
 * binary format as well as the objects. The tests cover damaged entries, which stay in the list
 * but are hidden from counts and searches, buildings moved in from the island, and slots added
 * from a record alone. Slot order matters throughout, because searches return the oldest match and
 * the tests address slots by index.
 */
#include "buildings/warehouse/building_warehouse_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::BuildingType;
using foundation::WarehouseSource;
using host::LogLevel;
using persistence::SaveGameSerialization;
using persistence::SaveValue;
using persistence::StorageDictionary;

// Turns a node into its saved binary form. Restart reads the result back, and the save tests
// compare two such results, which is stricter than comparing chosen fields.
std::vector<uint8_t> Bytes(const StorageDictionary& node) {
  return SaveGameSerialization::ToBytes(*node.InternalDictionary());
}

// A manager's node holding the given slot values under "StoredBuildings".
StorageDictionary StoredNode(std::vector<SaveValue> slots) {
  StorageDictionary node;
  auto list = std::make_shared<persistence::SaveList>();
  // The slots arrive by value, so each one can be moved into the list without touching the
  // caller's nodes.
  for (SaveValue& slot : slots) list->items.push_back(std::move(slot));
  // Written under the manager's own key constant, so the fixture follows if the saved name
  // changes.
  node.InternalDictionary()->insert_or_assign(BuildingWarehouseManager::StoredBuildingsKey, SaveValue(std::move(list)));
  return node;
}

// Wraps a slot's dictionary as a list entry. A test that needs an expected value independent of
// the loaded one has to clone it first.
SaveValue SlotValue(const StorageDictionary& slot) { return SaveValue(slot.InternalDictionary()); }

// Fixture for one warehouse and, where a test restarts it, a second one. Both are built from the
// same property list and factory, so a difference between them can only come from the saved node.
class WarehouseTest : public ParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    // The factory is built from the dependencies of the base fixture, so the base set-up has to
    // run first.
    factory = std::make_unique<GridTileFactory>(*dependencies);
  }
  void DropBuildings() override {
    // Slots can hold buildings, so both managers are released in this step. A further manager kept
    // in the fixture would need its reset here too.
    warehouse.reset();
    reloaded.reset();
  }
  std::unique_ptr<BuildingWarehouseManager> Load(StorageDictionary node) {
    return std::make_unique<BuildingWarehouseManager>(std::move(node),
                                                      world->parts.properties.BuildingPropertiesList(), *factory);
  }
  // Written to bytes and read into a new manager, as a restart does.
  std::unique_ptr<BuildingWarehouseManager> Restart(BuildingWarehouseManager& from) {
    // The new manager gets a node parsed from bytes and shares no dictionary with the old one, so
    // a value that survives was really written.
    return Load(StorageDictionary(SaveGameSerialization::FromBytes(Bytes(from.Serialize()))));
  }

  // Declared before the managers that are constructed with it, so it is destroyed after them.
  std::unique_ptr<GridTileFactory> factory;
  std::unique_ptr<BuildingWarehouseManager> warehouse;
  std::unique_ptr<BuildingWarehouseManager> reloaded;
  host::LogCapture logs;
};

// Loads one saved entry per row. Only a missing or unusable key or building hides a slot; a bad
// source merely falls back to Unknown, and the entry stays in the list either way.
TEST_F(WarehouseTest, SavedSlotsLoadAsShownOrAreKeptAsSaved) {
  StorageDictionary reward;
  reward.Set("BuildingBaseKey", "plot");
  // The saved numbers map to enum values: Source 2 loads as WarehouseSource::CardPack and
  // ObtainSource 6 as BuildingObtainSource::CardPack, as the first row expects.
  reward.Set("Source", 2);
  reward.Set("ObtainSource", 6);
  reward.Set("HasBeenViewed", true);
  StorageDictionary badSource;
  badSource.Set("BuildingBaseKey", "bench");
  // A text where a number belongs. The slot is still shown, with Unknown as its source and an
  // error naming the field; the absent ObtainSource also reads as Unknown.
  badSource.Set("Source", "CardPack");
  StorageDictionary neither;
  neither.Set("Source", 3);
  StorageDictionary unknownKey;
  unknownKey.Set("BuildingBaseKey", "retiredStatue");
  // A valid source, so the unknown key alone is what hides this slot.
  unknownKey.Set("Source", 1);
  StorageDictionary buildingNotNode;
  buildingNotNode.Set("BuildingBaseKey", "plot");
  buildingNotNode.Set("Building", 12);
  StorageDictionary keyNotText;
  keyNotText.Set("BuildingBaseKey", 7);

  // The source, obtainSource and viewed columns are compared only when shown is true, so hidden
  // rows leave them at default values. A null logged marks the row that expects no error.
  struct Case {
    const char* name;
    SaveValue value;
    bool shown;
    WarehouseSource source;
    BuildingObtainSource obtainSource;
    bool viewed;
    const char* logged;
  };
  const Case cases[] = {
      {"a reward slot", SlotValue(reward), true, WarehouseSource::CardPack, BuildingObtainSource::CardPack, true, nullptr},
      {"a source of the wrong kind", SlotValue(badSource), true, WarehouseSource::Unknown, BuildingObtainSource::Unknown,
       false, "Source"},
      {"neither key nor building", SlotValue(neither), false, {}, {}, false, "no base key"},
      {"an unknown base key", SlotValue(unknownKey), false, {}, {}, false, "no building record 'retiredStatue'"},
      {"a building that is no node", SlotValue(buildingNotNode), false, {}, {}, false, "its building is not a node"},
      {"a base key that is no text", SlotValue(keyNotText), false, {}, {}, false, "base key is not a text"},
      {"an entry that is no node", SaveValue(int32_t{4}), false, {}, {}, false, "not a node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One capture serves the whole loop, so a message from an earlier row would otherwise satisfy
    // a later one.
    logs.Clear();
    warehouse = Load(StoredNode({c.value}));
    ASSERT_EQ(warehouse->Slots().size(), 1u) << "every saved entry stays in the warehouse";
    const BuildingWarehouseSlot& slot = *warehouse->Slots()[0];
    EXPECT_EQ(!slot.IsKeptAsSaved(), c.shown);
    // No row yields a usable building, so the slot counts as a reward even when it is kept as
    // saved.
    EXPECT_TRUE(slot.IsReward());
    // The predicate accepts whatever it is given, so a count of 0 shows that the manager itself
    // leaves hidden slots out.
    EXPECT_EQ(warehouse->GetBuildingCount([](const BuildingWarehouseSlot&) { return true; }), c.shown ? 1 : 0);
    EXPECT_EQ(warehouse->GetWarehouseSlots(BuildingType::AllBuildings).size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(slot.Source(), c.source);
      EXPECT_EQ(slot.ObtainSource(), c.obtainSource);
      EXPECT_EQ(slot.HasBeenViewed(), c.viewed);
      EXPECT_EQ(warehouse->HasNewBuildings(), !c.viewed);
    } else {
      EXPECT_FALSE(warehouse->HasNewBuildings()) << "a hidden slot shows no badge";
    }
    if (c.logged) {
      EXPECT_TRUE(logs.Contains(LogLevel::Error, c.logged));
    } else {
      EXPECT_FALSE(logs.Contains(LogLevel::Error, ""));
    }
  }
}

// Pairs a slot that cannot be resolved with a good one, then saves and loads twice. Losing or
// rewriting any field of the bad slot would show in the bytes or in the comparison with the clone.
TEST_F(WarehouseTest, AnUnresolvableSlotSurvivesTwoSavesByteForByte) {
  StorageDictionary unknown;
  unknown.Set("BuildingBaseKey", "retiredStatue");
  unknown.Set("Source", 16);
  unknown.Set("Extra", "kept too");
  StorageDictionary building;
  building.Set("UniqueIdentifier", "b-1");
  building.Set("State", "not a state");
  unknown.Set("Building", building);
  StorageDictionary reward;
  reward.Set("BuildingBaseKey", "plot");
  reward.Set("Source", 22);
  reward.Set("ObtainSource", 5);
  reward.Set("HasBeenViewed", false);
  // The order is used below: the unknown slot must stay at index 0 and the reward at index 1.
  warehouse = Load(StoredNode({SlotValue(unknown), SlotValue(reward)}));
  // Cloned before the restarts, so the expected value stays apart from the node handed to the
  // manager.
  const SaveValue saved = persistence::Storage::CloneObject(SlotValue(unknown));

  reloaded = Restart(*warehouse);
  // From here warehouse is the manager of the second restart and reloaded that of the first; the
  // original manager is gone.
  warehouse = Restart(*reloaded);
  const std::vector<uint8_t> twice = Bytes(warehouse->Serialize());
  EXPECT_EQ(twice, Bytes(reloaded->Serialize())) << "the second save repeats the first";
  ASSERT_EQ(warehouse->Slots().size(), 2u);
  EXPECT_EQ(warehouse->Slots()[0]->Serialize(), saved) << "the unknown slot is written as it was read";
  EXPECT_EQ(warehouse->GetBuildingCount("plot"), 1);
  // The key is present in slot 0, yet a count by key skips it because the slot is only kept as
  // saved.
  EXPECT_EQ(warehouse->GetBuildingCount("retiredStatue"), 0);
  // The predicate would accept slot 0 as well, so getting slot 1 proves that searches pass over
  // hidden slots.
  EXPECT_EQ(warehouse->FindBuilding([](const BuildingWarehouseSlot&) { return true; }), warehouse->Slots()[1].get());
}

// Follows one plot from placement through construction into the warehouse and then through a
// restart, comparing the whole node at the end.
TEST_F(WarehouseTest, AStoredBuildingKeepsItsWholeNodeThroughARestartOffTheIsland) {
  warehouse = Load({});
  // An empty node with a record makes a new building. Its obtain source, Reward, has to come
  // through both the move and the restart.
  std::unique_ptr<island::IslandBuilding> made =
      factory->DeserializeBuilding({}, Record("plot"), {3, 3}, BuildingObtainSource::Reward);
  // The typed reference is taken first, because PlaceBuilding is handed the owning pointer itself.
  auto& placed = dynamic_cast<TARNBuilding&>(*made);
  ASSERT_TRUE(island->PlaceBuilding(made, {3, 3}, false));
  // Construction is run to its end so that the stored state is Normal, which the restarted
  // building is checked for.
  placed.StartConstructing(true);
  placed.FinishConstruction();
  const std::string id = placed.UniqueIdentifier();
  std::vector<std::string> added;
  // Subscribed before the move, since the event fires during it.
  warehouse->WarehouseBuildingAddedEvent().Subscribe(
      [&](const app::TARNBuildingProperties& r) { added.push_back(r.BaseKey()); });
  ASSERT_TRUE(placed.TryMoveToWarehouse(*warehouse));
  EXPECT_EQ(added, std::vector<std::string>{"plot"});
  ASSERT_EQ(warehouse->Slots().size(), 1u);
  const BuildingWarehouseSlot& slot = *warehouse->Slots()[0];
  EXPECT_EQ(slot.Source(), WarehouseSource::Island);
  EXPECT_EQ(slot.ObtainSource(), BuildingObtainSource::Reward);
  // A slot that holds an actual building is no reward, unlike the record-only slots of the other
  // tests.
  EXPECT_FALSE(slot.IsReward());
  EXPECT_FALSE(slot.HasBeenViewed());
  EXPECT_TRUE(warehouse->HasNewBuildings()) << "a building moved into the warehouse counts as new";
  const SaveValue stored = slot.Serialize();

  reloaded = Restart(*warehouse);
  ASSERT_EQ(reloaded->Slots().size(), 1u);
  const BuildingWarehouseSlot& back = *reloaded->Slots()[0];
  ASSERT_NE(back.Building(), nullptr);
  EXPECT_EQ(back.Building()->UniqueIdentifier(), id);
  EXPECT_EQ(back.Building()->State(), BuildingState::Normal);
  EXPECT_EQ(back.Building()->ObtainSource(), BuildingObtainSource::Reward);
  // The building exists again after loading but belongs to no island, although it was placed at
  // {3, 3} before.
  EXPECT_FALSE(back.Building()->IsOnIsland());
  EXPECT_EQ(back.Serialize(), stored) << "state and modules come back as stored";
  EXPECT_EQ(reloaded->GetObtainedBuildingCount("plot", BuildingObtainSource::Reward), 1);
  // The count needs both key and obtain source to match, so the same plot does not count as a
  // purchase.
  EXPECT_EQ(reloaded->GetObtainedBuildingCount("plot", BuildingObtainSource::ShopPurchase), 0);
}

// Adds plot, center, plot and relies on that order: the first plot is found until it is removed,
// then the second takes its place.
TEST_F(WarehouseTest, SlotsAreFoundCountedAndRemovedInListOrder) {
  warehouse = Load({});
  EXPECT_FALSE(warehouse->HasNewBuildings()) << "empty";
  int removed = 0;
  int viewedChanges = 0;
  warehouse->WarehouseBuildingRemovedEvent().Subscribe([&](const app::TARNBuildingProperties&) { ++removed; });
  warehouse->ViewedSlotsChangedEvent().Subscribe([&] { ++viewedChanges; });
  warehouse->AddBuilding(Record("plot"), WarehouseSource::Levelup, BuildingObtainSource::Reward);
  warehouse->AddBuilding(Record("center"), WarehouseSource::Gift, BuildingObtainSource::Reward);
  warehouse->AddBuilding(Record("plot"), WarehouseSource::CardPack, BuildingObtainSource::CardPack);

  BuildingWarehouseSlot* first = warehouse->FindBuilding("plot");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Source(), WarehouseSource::Levelup) << "oldest first";
  EXPECT_EQ(warehouse->GetBuildingCount("plot"), 2);
  // Both plots are decorations and the center is a breeding center, giving 2 and 1 by type and 3
  // for AllBuildings.
  EXPECT_EQ(warehouse->GetBuildingCount(BuildingType::Decoration), 2);
  EXPECT_EQ(warehouse->GetBuildingCount(BuildingType::AllBuildings), 3);
  EXPECT_EQ(warehouse->GetObtainedBuildingCount("plot", BuildingObtainSource::CardPack), 1);
  EXPECT_EQ(warehouse->GetWarehouseSlots(BuildingType::BreedingCenter).size(), 1u);

  for (const auto& slot : warehouse->Slots()) slot->SetViewed();
  // A repeated call on a slot the loop has already marked; the count stays at 3 instead of
  // reaching 4.
  warehouse->Slots()[0]->SetViewed();
  EXPECT_EQ(viewedChanges, 3) << "a seen slot fires nothing again";
  EXPECT_FALSE(warehouse->HasNewBuildings());

  // RemoveSlot hands over ownership. Keeping the result in taken keeps first valid, which the
  // second removal and its null result depend on.
  std::unique_ptr<BuildingWarehouseSlot> taken = warehouse->RemoveSlot(*first);
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(warehouse->RemoveSlot(*first), nullptr);
  EXPECT_EQ(removed, 1) << "removing a slot twice fires once";
  ASSERT_NE(warehouse->FindBuilding("plot"), nullptr);
  EXPECT_EQ(warehouse->FindBuilding("plot")->Source(), WarehouseSource::CardPack);
  EXPECT_EQ(warehouse->Slots().size(), 2u);
}

// The flag starts out false and is true only between StartBuilding and StopBuilding; no slot is
// needed for it.
TEST_F(WarehouseTest, BuildingFromTheWarehouseIsSetAndClearedByTheWarehouse) {
  warehouse = Load({});
  EXPECT_FALSE(warehouse->IsBuildingFromWarehouse());
  warehouse->StartBuilding();
  EXPECT_TRUE(warehouse->IsBuildingFromWarehouse());
  warehouse->StopBuilding();
  EXPECT_FALSE(warehouse->IsBuildingFromWarehouse());
}

}  // namespace
}  // namespace fernwake::buildings::testing
