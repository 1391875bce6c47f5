#pragma once
// The save-tree form of the game clocks and routine actions: their records read from and written
// to a StorageDictionary. A value stored with the wrong kind is logged and read as missing (the
// group or action takes its default), so a damaged entry never stops the game from loading.

#include "foundation/routines/routine_action.h"
#include "foundation/time/time_group.h"
#include "foundation/time/timing.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

foundation::TimeGroupRecord ReadTimeGroupRecord(StorageDictionary storage);
StorageDictionary WriteTimeGroupRecord(const foundation::TimeGroupRecord& record);
// Stores the record under `key` of `parent`, as Set(key, WriteTimeGroupRecord(record)) would. A
// node already there that holds the record's keys in their order is written over instead of
// replaced (a clock saved again), so the node, its lists and their maps keep their identity.
void WriteTimeGroupRecord(StorageDictionary& parent, std::string_view key, const foundation::TimeGroupRecord& record);

// The four groups from their child dictionaries of the game's "Timing" dictionary.
foundation::TimingRecord ReadTimingRecord(StorageDictionary storage);
// Writes the four groups into `storage` under their keys and returns it.
StorageDictionary WriteTimingRecord(const foundation::TimingRecord& record, StorageDictionary storage);

foundation::RoutineActionRecord ReadRoutineActionRecord(StorageDictionary storage);
StorageDictionary WriteRoutineActionRecord(const foundation::RoutineActionRecord& record);

}  // namespace fernwake::persistence
