#pragma once
// One queued event: its name, time, id, typed parameters and the four property maps as they were
// when it was logged, so it uploads as it was, also after a restart.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "analytics/orvik/orvik_value.h"
#include "foundation/collections/ordered_map.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

class StoredValue {
 public:
  StoredValue() = default;
  // Integers become IntValue, floating and decimal numbers DoubleValue, booleans BoolValue, texts
  // StringValue; a moment its ISO-8601 UTC text. An unsigned value above the signed 64-bit maximum
  // stays exact as its decimal text (with a warning).
  explicit StoredValue(const OrvikValue& value);
  static StoredValue Restore(const persistence::SaveObject& record);
  persistence::SaveObject Serialize() const;

  bool IsNullOrEmpty() const;
  std::string ToString() const;
  // Sets the one-of of the wire parameter (the last present kind wins: int, double, bool, text).
  void WriteTo(TQAnalyticsContainer::TQAnalyticsEvent::TQAnalyticsParam& param) const;
  bool operator==(const StoredValue&) const = default;

  std::optional<int64_t> IntValue;
  std::optional<double> DoubleValue;
  std::optional<bool> BoolValue;
  std::optional<std::string> StringValue;
};

using StoredMap = fernwake::OrderedMap<std::string, StoredValue>;
// A property map as it was at one moment. Never changed once shared: a property set afterwards
// replaces the map, so the events logged before keep theirs without a copy each. Never null.
using StoredMapSnapshot = std::shared_ptr<const StoredMap>;

class UserProperties;

class StoredEvent {
 public:
  // At logging: the trusted time, a new unique id, the parameters that are not empty, and the
  // current snapshots of the four property maps.
  StoredEvent(std::string eventName, const OrvikParams* eventParams, const UserProperties& userProperties);
  // From a stored record; missing keys give "unknown", -1 and empty maps, a missing id a new one.
  static StoredEvent Restore(const persistence::SaveObject& record);
  // Writes into the record it was restored from, so keys this version does not know stay.
  persistence::SaveObject Serialize() const;

  TQAnalyticsContainer::TQAnalyticsEvent ToAnalyticsEvent() const;
  void ToAnalyticsEvent(TQAnalyticsContainer::TQAnalyticsEvent& event) const;

  std::string EventName;
  int64_t EventTimestamp = -1;
  // Drawn once, at logging, and sent unchanged with every attempt, so the service can count a
  // batch that is sent again once.
  int64_t UniqueEventId = 0;
  StoredMap EventParams;
  StoredMapSnapshot UserProperties;
  StoredMapSnapshot DeviceProperties;
  StoredMapSnapshot AppProperties;
  StoredMapSnapshot CampaignProperties;
  // Place in the queue within this run (the queue numbers its events); a sent batch is removed by it.
  uint64_t Sequence = 0;

 private:
  StoredEvent() = default;
  persistence::SaveObject record_;
};

StoredMap RestoreStoredMap(const persistence::SaveObject& record, std::string_view key);
void SerializeStoredMap(persistence::SaveObject& record, std::string_view key, const StoredMap& map);

}  // namespace fernwake::analytics::internal
