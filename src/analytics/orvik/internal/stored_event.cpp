#include "analytics/orvik/internal/stored_event.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "analytics/orvik/internal/record_reads.h"
#include "analytics/orvik/internal/user_properties.h"
#include "analytics/orvik/utilities.h"
#include "foundation/text/json_value.h"

namespace fernwake::analytics::internal {

using persistence::SaveObject;

SaveObject ReadRecord(const SaveObject& record, std::string_view key) {
  SaveObject child;
  if (record.TryGet(key, child) && child.HasMap()) return child;
  if (record.Contains(key)) Utilities::Logger().LogError("The stored '" + std::string(key) + "' is no record; it reads as empty.");
  return SaveObject();
}

// ---------------------------------------------------------------- StoredValue

StoredValue::StoredValue(const OrvikValue& value) {
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          BoolValue = v;
        } else if constexpr (std::is_same_v<T, int64_t>) {
          IntValue = v;
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            StringValue = std::to_string(v);
            Utilities::Logger().LogWarning("An unsigned value above the signed 64-bit range is sent as its text: " +
                                           *StringValue);
          } else {
            IntValue = static_cast<int64_t>(v);
          }
        } else if constexpr (std::is_same_v<T, double>) {
          DoubleValue = v;
        } else if constexpr (std::is_same_v<T, std::string>) {
          StringValue = v;
        } else if constexpr (std::is_same_v<T, foundation::DateTime>) {
          StringValue = IsoUtcText(v);
        }
      },
      value.Value());
}

StoredValue StoredValue::Restore(const SaveObject& record) {
  StoredValue value;
  value.IntValue = ReadOr<std::optional<int64_t>>(record, "IntValue", std::nullopt);
  value.DoubleValue = ReadOr<std::optional<double>>(record, "DoubleValue", std::nullopt);
  value.BoolValue = ReadOr<std::optional<bool>>(record, "BoolValue", std::nullopt);
  value.StringValue = ReadOr<std::optional<std::string>>(record, "StringValue", std::nullopt);
  return value;
}

SaveObject StoredValue::Serialize() const {
  SaveObject record;
  // All four keys, an absent member as null.
  const SaveObject null(persistence::SaveValue::MapPtr{});
  if (IntValue) record.Set("IntValue", *IntValue); else record.Set("IntValue", null);
  if (DoubleValue) record.Set("DoubleValue", *DoubleValue); else record.Set("DoubleValue", null);
  if (BoolValue) record.Set("BoolValue", *BoolValue); else record.Set("BoolValue", null);
  if (StringValue) record.Set("StringValue", *StringValue); else record.Set("StringValue", null);
  return record;
}

bool StoredValue::IsNullOrEmpty() const {
  return !IntValue && !DoubleValue && !BoolValue && (!StringValue || StringValue->empty());
}

std::string StoredValue::ToString() const {
  if (IntValue) return std::to_string(*IntValue);
  if (DoubleValue) return foundation::JsonNumberText(*DoubleValue);
  if (BoolValue) return *BoolValue ? "True" : "False";
  if (StringValue) return *StringValue;
  return "UNKNOWN_VALUE";
}

void StoredValue::WriteTo(TQAnalyticsContainer::TQAnalyticsEvent::TQAnalyticsParam& param) const {
  if (IntValue) param.set_int_value(*IntValue);
  if (DoubleValue) param.set_double_value(*DoubleValue);
  if (BoolValue) param.set_bool_value(*BoolValue);
  if (StringValue) param.set_string_value(*StringValue);
}

// ---------------------------------------------------------------- maps

StoredMap RestoreStoredMap(const SaveObject& record, std::string_view key) {
  StoredMap map;
  const SaveObject child = ReadRecord(record, key);
  if (!child.HasMap()) return map;
  for (const auto& [name, value] : *child.Data()) {
    if (const auto* handle = value.MapHandle()) {
      map.insert_or_assign(name, StoredValue::Restore(SaveObject(*handle)));
    } else {
      Utilities::Logger().LogError("The stored value '" + name + "' of '" + std::string(key) + "' is no record; it is left out.");
    }
  }
  return map;
}

void SerializeStoredMap(SaveObject& record, std::string_view key, const StoredMap& map) {
  SaveObject child;
  for (const auto& [name, value] : map) child.Set(name, value.Serialize());
  record.Set(key, child);
}

// ---------------------------------------------------------------- StoredEvent

StoredEvent::StoredEvent(std::string eventName, const OrvikParams* eventParams, const internal::UserProperties& users)
    : EventName(std::move(eventName)),
      EventTimestamp(Utilities::GetCurrentUtcMicroseconds()),
      UniqueEventId(Utilities::NextUniqueEventId()),
      UserProperties(users.GetProperties(OrvikUserPropertyType::User)),
      DeviceProperties(users.GetProperties(OrvikUserPropertyType::Device)),
      AppProperties(users.GetProperties(OrvikUserPropertyType::App)),
      CampaignProperties(users.GetProperties(OrvikUserPropertyType::Campaign)) {
  if (eventParams) {
    for (const auto& [name, value] : *eventParams) {
      StoredValue stored(value);
      if (!stored.IsNullOrEmpty()) EventParams.insert_or_assign(name, std::move(stored));
    }
  }
}

StoredEvent StoredEvent::Restore(const SaveObject& record) {
  StoredEvent event;
  event.record_ = record;
  event.EventName = ReadOr<std::optional<std::string>>(record, "EventName", std::nullopt).value_or("");
  if (event.EventName.empty()) event.EventName = "unknown";
  event.EventTimestamp = ReadOr<int64_t>(record, "EventTimestamp", -1);
  const int64_t id = ReadOr<int64_t>(record, "UniqueEventId", -1);
  if (id >= 0 && id <= Utilities::MaxUniqueEventId) {
    event.UniqueEventId = id;
  } else {
    if (record.Contains("UniqueEventId")) Utilities::Logger().LogError("A stored event id out of range is drawn anew.");
    event.UniqueEventId = Utilities::NextUniqueEventId();
  }
  event.EventParams = RestoreStoredMap(record, "EventParams");
  event.UserProperties = std::make_shared<const StoredMap>(RestoreStoredMap(record, "UserProperties"));
  event.DeviceProperties = std::make_shared<const StoredMap>(RestoreStoredMap(record, "DeviceProperties"));
  event.AppProperties = std::make_shared<const StoredMap>(RestoreStoredMap(record, "AppProperties"));
  event.CampaignProperties = std::make_shared<const StoredMap>(RestoreStoredMap(record, "CampaignProperties"));
  return event;
}

SaveObject StoredEvent::Serialize() const {
  SaveObject record = record_.HasMap() ? record_ : SaveObject();
  record.Set("EventName", EventName);
  record.Set("EventTimestamp", EventTimestamp);
  record.Set("UniqueEventId", UniqueEventId);
  SerializeStoredMap(record, "EventParams", EventParams);
  SerializeStoredMap(record, "UserProperties", *UserProperties);
  SerializeStoredMap(record, "DeviceProperties", *DeviceProperties);
  SerializeStoredMap(record, "AppProperties", *AppProperties);
  SerializeStoredMap(record, "CampaignProperties", *CampaignProperties);
  return record;
}

TQAnalyticsContainer::TQAnalyticsEvent StoredEvent::ToAnalyticsEvent() const {
  TQAnalyticsContainer::TQAnalyticsEvent event;
  ToAnalyticsEvent(event);
  return event;
}

void StoredEvent::ToAnalyticsEvent(TQAnalyticsContainer::TQAnalyticsEvent& event) const {
  event.set_event_name(EventName);
  event.set_event_timestamp(EventTimestamp);
  event.set_sdk_version(PluginVersion::Version);
  event.set_unique_event_id(UniqueEventId);
  auto fill = [](const StoredMap& map, auto* list) {
    list->Reserve(static_cast<int>(map.size()));
    for (const auto& [name, value] : map) {
      auto* param = list->Add();
      param->set_key(name);
      value.WriteTo(*param);
    }
  };
  fill(EventParams, event.mutable_event_params());
  fill(*UserProperties, event.mutable_user_properties());
  fill(*DeviceProperties, event.mutable_device_properties());
  fill(*AppProperties, event.mutable_app_properties());
  fill(*CampaignProperties, event.mutable_campaign_properties());
}

}  // namespace fernwake::analytics::internal
