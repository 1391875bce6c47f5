/*
 * Checks how time records are written into the save tree and read back: whole timing records,
 * single groups and routine actions. The write functions either build a new node or store into a
 * given tree, and the tests look at the stored keys and value kinds as well as the round trip.
 * Storing a group over an existing node is checked twice, by content and by the identity of the
 * node, its list and its first child. Optional fields carry the meaning "not stored" in both
 * directions.
 */
#include "persistence/clock/time_storage.h"

#include <gtest/gtest.h>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

TEST(TimeStorageTest, TimingRoundTripsThroughTheSaveTreeWithItsKeysAndKinds) {
  // The clock only moves through Advance, so the elapsed times below are exact. It has to be
  // installed before the Timing objects are built and stay installed while they are read.
  foundation::ManualTrustedClock clock(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
  foundation::ScopedTrustedClock scoped(clock);
  foundation::TimeGroupRecord child;
  child.EventTimeGroupType = 3;
  child.EventScale = 2.0;
  foundation::TimingRecord record;
  record.GameGroup = foundation::TimeGroupRecord{};
  record.GameGroup->EventTimeGroups = std::vector<foundation::TimeGroupRecord>{child};
  foundation::Timing timing(record, nullptr);
  timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 2);
  // After 30 seconds the VIP group at scale 2 stands at 60, while the unscaled game group stands
  // at 30.
  clock.Advance(30);

  StorageDictionary storage;
  StorageDictionary same = WriteTimingRecord(timing.Serialize(), storage);
  EXPECT_EQ(same.InternalDictionary(), storage.InternalDictionary());  // written into the game's map
  StorageDictionary vip = storage.GetStorageDict("GameVIPGroup");
  EXPECT_EQ(vip.Get<double>("Scale", 0.0), 2.0);
  // Ticks are stored as a 64-bit integer and the scale as a double; asking for another kind would
  // give the fallback, 0.
  EXPECT_EQ(vip.Get<int64_t>("StartTicks", 0), timing.GetTimeGroup(foundation::DeltaTimeType::VIPGame)->StartTicks());
  EXPECT_TRUE(storage.Contains("UnscaledGroup") && storage.Contains("AnimationGroup") && storage.Contains("GameGroup"));
  std::vector<StorageDictionary> children = storage.GetStorageDict("GameGroup").GetStorageDicts("EventTimeGroups");
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].Get<int32_t>("EventTimeGroupType", -1), 3);
  EXPECT_EQ(children[0].Get<double>("EventScale", 0.0), 2.0);

  // The clock has not moved since the record was written, so the rebuilt Timing must show the same
  // 60 and 30 with no drift from saving.
  foundation::Timing again(ReadTimingRecord(storage), nullptr);
  EXPECT_DOUBLE_EQ(again.VIPGameTime(), 60.0);
  EXPECT_DOUBLE_EQ(again.GameTime(), 30.0);
}

// Storing a group under a key leaves exactly what a new node would hold, whatever the key held
// before; a node holding the record's keys in their order is written over and keeps its identity,
// and so do its list and the children that line up.
TEST(TimeStorageTest, StoringAGroupWritesOverANodeOfItsShapeAndReplacesAnyOther) {
  using foundation::TimeGroupRecord;
  TimeGroupRecord child;
  child.EventTimeGroupType = 3;
  child.EventScale = 2.0;
  TimeGroupRecord plain;
  plain.BaseTime = 11;
  plain.StartTicks = 12;
  plain.Scale = 0.5;
  TimeGroupRecord parent = plain;
  parent.EventTimeGroups = std::vector<TimeGroupRecord>{child, child};
  TimeGroupRecord older = parent;  // what the node held: other values, the same shape
  older.BaseTime = 1;
  older.Scale = 1.0;
  (*older.EventTimeGroups)[1].EventScale = 7.0;

  // Builds a fresh node for a record. It supplies both the nodes planted in the storage and the
  // content expected after the write.
  auto node = [](const TimeGroupRecord& r) { return SaveValue(WriteTimeGroupRecord(r).InternalDictionary()); };
  TimeGroupRecord plainOlder = plain;
  plainOlder.BaseTime = 1;
  plainOlder.StartTicks = 2;
  TimeGroupRecord noScale = plain;
  noScale.Scale.reset();
  TimeGroupRecord oneChild = parent;
  oneChild.EventTimeGroups->pop_back();
  TimeGroupRecord otherChild = parent;
  (*otherChild.EventTimeGroups)[0].EventScale.reset();
  SaveValue reordered = node(plain);
  {
    SaveMap& m = *reordered.AsMap();
    // Copied out before the erase, since a reference into the map would not outlive its entry.
    // Inserting it again puts BaseTime last: same keys and values, different order.
    const SaveValue base = m.at("BaseTime");
    m.erase("BaseTime");
    m.insert_or_assign("BaseTime", base);
  }
  SaveValue extraKey = node(plain);
  extraKey.AsMap()->insert_or_assign("Extra", SaveValue(int32_t{1}));

  struct Case {
    const char* what;
    SaveValue held;  // null: the key is absent
    const TimeGroupRecord* record;
    // The three flags tell whether the node, its child list and the first child are the same
    // objects after the write, not merely equal ones. The list flags are compared only for records
    // that have children.
    bool keepsNode;
    bool keepsList;
    bool keepsFirstChild;
  };
  // Reuse is decided level by level. With "a child less" the parent's keys match, so the node
  // stays, but one child against two gives a new list and new children. With "a child of another
  // shape" the list length matches, so the list stays and only the first child, which has no
  // EventScale, is replaced.
  const Case cases[] = {
      {"no node", SaveValue(), &plain, false, false, false},
      {"a node of its shape", node(plainOlder), &plain, true, false, false},
      {"a node with a key more", extraKey, &plain, false, false, false},
      {"a node with a key less", node(noScale), &plain, false, false, false},
      {"its keys in another order", reordered, &plain, false, false, false},
      {"a value that is no node", SaveValue(int32_t{5}), &plain, false, false, false},
      {"children of their shape", node(older), &parent, true, true, true},
      {"a child less", node(oneChild), &parent, true, false, false},
      {"a child of another shape", node(otherChild), &parent, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StorageDictionary storage;
    // Neighbours on both sides make the position testable: a held "Group" stays at index 1, while
    // an absent one is added after "After", at index 2.
    storage.Set("Before", int32_t{0});
    if (!c.held.IsNull()) storage.InternalDictionary()->insert_or_assign("Group", c.held);
    storage.Set("After", int32_t{0});
    // The addresses are taken before the write. `c.held` shares its node with the storage and
    // keeps it alive, so a replacement node cannot land on the same address and pass for the old
    // one.
    const SaveMap* heldNode = c.held.AsMap();
    const SaveList* heldList = nullptr;
    const SaveMap* heldChild = nullptr;
    if (heldNode && heldNode->contains("EventTimeGroups")) {
      heldList = heldNode->at("EventTimeGroups").AsList();
      heldChild = heldList->items[0].AsMap();
    }

    WriteTimeGroupRecord(storage, "Group", *c.record);

    const SaveMap& out = *storage.InternalDictionary();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.nth(c.held.IsNull() ? 2 : 1)->first, "Group") << "the key keeps its place, or is added last";
    const SaveValue& written = out.at("Group");
    // Compares content with a newly built node, so keys left over from the held node, such as
    // "Extra", would fail here.
    EXPECT_EQ(written, node(*c.record));
    EXPECT_EQ(written.AsMap() == heldNode, c.keepsNode);
    if (c.record->EventTimeGroups) {
      const SaveList* list = written.AsMap()->at("EventTimeGroups").AsList();
      EXPECT_EQ(list == heldList, c.keepsList);
      EXPECT_EQ(list->items[0].AsMap() == heldChild, c.keepsFirstChild);
    }
  }
}

TEST(TimeStorageTest, RoutineActionsKeepAbsentTimesAbsent) {
  foundation::RoutineActionRecord record{DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc), std::nullopt};
  StorageDictionary stored = WriteRoutineActionRecord(record);
  EXPECT_TRUE(stored.Contains("StartTime"));
  // An empty optional writes no key at all, which lets the reader tell "no end time" from a stored
  // time.
  EXPECT_FALSE(stored.Contains("EndTime"));
  foundation::RoutineActionRecord back = ReadRoutineActionRecord(stored);
  EXPECT_EQ(back.StartTime, record.StartTime);
  // The kind is checked separately, so a time that came back without its UTC mark would be
  // noticed.
  EXPECT_EQ(back.StartTime->Kind(), DateTimeKind::Utc);
  EXPECT_FALSE(back.EndTime.has_value());
}

TEST(TimeStorageTest, AValueOfTheWrongKindIsLoggedAndReadAsMissing) {
  host::LogCapture logs;
  StorageDictionary storage;
  storage.Set("BaseTime", std::string("soon"));
  storage.Set("Scale", 2.0f);  // a float is not a double
  storage.Set("StartTicks", int64_t{42});
  foundation::TimeGroupRecord r = ReadTimeGroupRecord(storage);
  EXPECT_FALSE(r.BaseTime.has_value());
  EXPECT_FALSE(r.Scale.has_value());
  EXPECT_EQ(r.StartTicks, 42);
  // One error each for BaseTime and Scale; StartTicks has the right kind and adds none. The
  // routine action below is read after this count and does not change it.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[TimeStorage] Ignoring the stored 'BaseTime'"));

  StorageDictionary action;
  action.Set("EndTime", std::string("never"));
  EXPECT_FALSE(ReadRoutineActionRecord(action).EndTime.has_value());
}

}  // namespace
}  // namespace fernwake::persistence
