/*
 * Turns clock and routine records into storage dictionaries and back. Reading is tolerant: a
 * missing key gives an absent field, and a value that throws is logged and gives one too, so a bad
 * entry costs its own field and not the whole record. Time groups nest, so their reader, writer
 * and in-place rewriter all recurse. Saving a group into a parent tries the rewriter first and
 * builds a new node only when the stored one does not fit.
 */
#include "persistence/clock/time_storage.h"

#include <exception>
#include <memory>
#include <string>

#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

void LogBad(std::string_view key, const std::exception& e) {
  host::EngineLog::Error("[TimeStorage] Ignoring the stored '" + std::string(key) + "': " + e.what());
}

template <class T>
std::optional<T> Read(const StorageDictionary& storage, const char* key) {
  // Checked first so that a missing key stays distinct from a stored zero; absence is normal and
  // is not logged.
  if (!storage.Contains(key)) return std::nullopt;
  try {
    return storage.Get<T>(key, T{});
  } catch (const std::exception& e) {
    LogBad(key, e);
    return std::nullopt;
  }
}

std::optional<foundation::DateTime> ReadDate(const StorageDictionary& storage, const char* key) {
  try {
    return storage.GetDateTime(key, std::optional<foundation::DateTime>{});
  } catch (const std::exception& e) {
    LogBad(key, e);
    return std::nullopt;
  }
}

constexpr const char* BaseTimeKey = "BaseTime";
constexpr const char* StartTicksKey = "StartTicks";
constexpr const char* ScaleKey = "Scale";
constexpr const char* EventTimeGroupsKey = "EventTimeGroups";
constexpr const char* EventTimeGroupTypeKey = "EventTimeGroupType";
constexpr const char* EventScaleKey = "EventScale";

}  // namespace

foundation::TimeGroupRecord ReadTimeGroupRecord(StorageDictionary storage) {
  foundation::TimeGroupRecord r;
  r.BaseTime = Read<int64_t>(storage, BaseTimeKey);
  r.StartTicks = Read<int64_t>(storage, StartTicksKey);
  r.Scale = Read<double>(storage, ScaleKey);
  r.EventTimeGroupType = Read<int32_t>(storage, EventTimeGroupTypeKey);
  r.EventScale = Read<double>(storage, EventScaleKey);
  if (storage.Contains(EventTimeGroupsKey)) {
    try {
      // Collected apart and moved into the record only once the loop has finished: if reading the
      // list throws midway, the field stays absent and no shortened list is kept. A stored empty
      // list gives an empty vector, not an absent one.
      std::vector<foundation::TimeGroupRecord> children;
      for (StorageDictionary& child : storage.GetStorageDicts(EventTimeGroupsKey))
        children.push_back(ReadTimeGroupRecord(std::move(child)));
      r.EventTimeGroups = std::move(children);
    } catch (const std::exception& e) {
      LogBad(EventTimeGroupsKey, e);
    }
  }
  return r;
}

namespace {

// Writes the record over `node` where it holds the keys the record writes, in the same order (a
// clock saved again), so that its maps and lists are not built and dropped on every save. Any
// part that differs (a key more or less, another order or kind) is replaced by what
// WriteTimeGroupRecord builds: the node then holds exactly what a new one would. False (and the
// node as it was) when its keys are not the record's.
bool RewriteTimeGroupRecord(SaveMap& node, const foundation::TimeGroupRecord& r) {
  // The keys this record would write, in the order WriteTimeGroupRecord sets them. The two orders
  // must be changed together, or freshly written nodes stop matching and are rebuilt on each save.
  // A new field also needs a larger array.
  const char* keys[6];
  size_t count = 0;
  if (r.BaseTime) keys[count++] = BaseTimeKey;
  if (r.StartTicks) keys[count++] = StartTicksKey;
  if (r.Scale) keys[count++] = ScaleKey;
  if (r.EventTimeGroupType) keys[count++] = EventTimeGroupTypeKey;
  if (r.EventScale) keys[count++] = EventScaleKey;
  if (r.EventTimeGroups) keys[count++] = EventTimeGroupsKey;
  // Size and keys are compared in full before the first write, which is what leaves the node
  // untouched on false. A record with BaseTime and Scale against a node that also holds StartTicks
  // gives 2 against 3 and stops here.
  if (node.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (node.nth(i)->first != keys[i]) return false;
  }
  // Walks the slots in the order just checked, skipping absent fields: without StartTicks,
  // BaseTime is slot 0 and Scale is slot 1. The `if` lines must therefore keep the sequence used
  // for `keys`.
  size_t i = 0;
  if (r.BaseTime) node.nth(i++).value() = SaveValue(*r.BaseTime);
  if (r.StartTicks) node.nth(i++).value() = SaveValue(*r.StartTicks);
  if (r.Scale) node.nth(i++).value() = SaveValue(*r.Scale);
  if (r.EventTimeGroupType) node.nth(i++).value() = SaveValue(*r.EventTimeGroupType);
  if (r.EventScale) node.nth(i++).value() = SaveValue(*r.EventScale);
  if (r.EventTimeGroups) {
    SaveValue& value = node.nth(i).value();
    SaveList* list = value.AsList();
    // Children are matched by position, so a list of another length, or a value that is not a
    // list, is rebuilt whole.
    if (!list || list->items.size() != r.EventTimeGroups->size()) {
      auto fresh = std::make_shared<SaveList>();
      fresh->items.reserve(r.EventTimeGroups->size());
      for (const foundation::TimeGroupRecord& child : *r.EventTimeGroups) {
        fresh->items.push_back(SaveValue(WriteTimeGroupRecord(child).InternalDictionary()));
      }
      value = SaveValue(std::move(fresh));
    } else {
      for (size_t c = 0; c < list->items.size(); ++c) {
        const foundation::TimeGroupRecord& child = (*r.EventTimeGroups)[c];
        SaveMap* held = list->items[c].AsMap();
        // A child that does not fit is replaced alone while its siblings are still updated in
        // place. The parent's result stays true, since the replacement already holds the child's
        // full content.
        if (!held || !RewriteTimeGroupRecord(*held, child)) {
          list->items[c] = SaveValue(WriteTimeGroupRecord(child).InternalDictionary());
        }
      }
    }
  }
  return true;
}

}  // namespace

void WriteTimeGroupRecord(StorageDictionary& parent, std::string_view key, const foundation::TimeGroupRecord& record) {
  SaveMap& map = *parent.InternalDictionary();
  const auto found = map.find(key);
  if (found != map.end()) {
    // Both conditions fall through to the same fallback: a value that is not a map and a map with
    // other keys are each overwritten by a new node below.
    if (SaveMap* node = found.value().AsMap(); node && RewriteTimeGroupRecord(*node, record)) return;
  }
  parent.Set(key, WriteTimeGroupRecord(record));
}

// Absent fields write no key, so they read back as absent and not as zero. The order of the calls
// decides the key order that RewriteTimeGroupRecord compares against.
StorageDictionary WriteTimeGroupRecord(const foundation::TimeGroupRecord& r) {
  StorageDictionary d;
  if (r.BaseTime) d.Set(BaseTimeKey, *r.BaseTime);
  if (r.StartTicks) d.Set(StartTicksKey, *r.StartTicks);
  if (r.Scale) d.Set(ScaleKey, *r.Scale);
  if (r.EventTimeGroupType) d.Set(EventTimeGroupTypeKey, *r.EventTimeGroupType);
  if (r.EventScale) d.Set(EventScaleKey, *r.EventScale);
  if (r.EventTimeGroups)
    d.Set(EventTimeGroupsKey, *r.EventTimeGroups,
          [](const foundation::TimeGroupRecord& child) { return WriteTimeGroupRecord(child); });
  return d;
}

foundation::TimingRecord ReadTimingRecord(StorageDictionary storage) {
  foundation::TimingRecord r;
  // Each group is read on its own: one that is missing or throws comes back absent, and the other
  // groups are still read.
  auto group = [&](const char* key) -> std::optional<foundation::TimeGroupRecord> {
    std::optional<StorageDictionary> child;
    try {
      if (!storage.TryGetStorageDict(key, child) || !child) return std::nullopt;
    } catch (const std::exception& e) {
      LogBad(key, e);
      return std::nullopt;
    }
    return ReadTimeGroupRecord(*child);
  };
  r.UnscaledGroup = group(foundation::Timing::UnscaledGroupKey);
  r.AnimationGroup = group(foundation::Timing::AnimationGroupKey);
  r.GameGroup = group(foundation::Timing::GameGroupKey);
  r.GameVIPGroup = group(foundation::Timing::GameVIPGroupKey);
  return r;
}

StorageDictionary WriteTimingRecord(const foundation::TimingRecord& r, StorageDictionary storage) {
  auto put = [&](const char* key, const std::optional<foundation::TimeGroupRecord>& group) {
    // An absent group is skipped, not removed, so whatever `storage` already holds under its key
    // stays. Passing the earlier dictionary in is also what lets its nodes be rewritten in place.
    if (group) WriteTimeGroupRecord(storage, key, *group);
  };
  put(foundation::Timing::UnscaledGroupKey, r.UnscaledGroup);
  put(foundation::Timing::AnimationGroupKey, r.AnimationGroup);
  put(foundation::Timing::GameGroupKey, r.GameGroup);
  put(foundation::Timing::GameVIPGroupKey, r.GameVIPGroup);
  return storage;
}

foundation::RoutineActionRecord ReadRoutineActionRecord(StorageDictionary storage) {
  // The two dates fail separately: an unreadable end time still leaves the start time in the
  // record.
  return foundation::RoutineActionRecord{ReadDate(storage, foundation::RoutineAction::StartTimeKey),
                                         ReadDate(storage, foundation::RoutineAction::EndTimeKey)};
}

StorageDictionary WriteRoutineActionRecord(const foundation::RoutineActionRecord& r) {
  // Begins from an empty dictionary, unlike WriteTimingRecord, so nothing from an earlier save
  // carries over.
  StorageDictionary d;
  d.SetOrRemove(foundation::RoutineAction::StartTimeKey, r.StartTime);
  d.SetOrRemove(foundation::RoutineAction::EndTimeKey, r.EndTime);
  return d;
}

}  // namespace fernwake::persistence
