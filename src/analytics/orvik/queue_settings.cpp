/*
 * Reads the shipped table prefix and applies the service's overrides to the queue's numbers. Load
 * fetches the text and Parse turns it into settings, logging bad content instead of throwing. The
 * handler's constructor is the strict step, which throws when no usable prefix came through.
 * ApplyOverrides can run repeatedly afterwards.
 */
#include "analytics/orvik/queue_settings.h"

#include <cmath>
#include <limits>

#include "analytics/orvik/utilities.h"
#include "foundation/text/json_tool.h"
#include "host/storage/resources.h"

namespace fernwake::analytics {

std::optional<OrvikAnalyticsSettings> OrvikAnalyticsSettings::Load() {
  const std::optional<std::string> text = host::Resources::LoadText(ResourcePath);
  if (!text) return std::nullopt;
  return Parse(*text);
}

OrvikAnalyticsSettings OrvikAnalyticsSettings::Parse(std::string_view text) {
  OrvikAnalyticsSettings settings;
  bool success = false;
  const foundation::JsonValue root = foundation::JsonTool::Decode(text, success);
  const auto* object = root.Get<foundation::JsonObject>();
  // Both checks are needed: a text such as [1] can be valid JSON and still be no object.
  if (!success || !object) {
    Utilities::Logger().LogError(std::string("The analytics settings file ") + ResourcePath + " is no JSON object.");
    return settings;
  }
  const auto it = object->find(TablePrefixKey);
  if (it == object->end()) return settings;
  if (const auto* prefix = it->second.Get<std::string>()) {
    settings.TablePrefix = *prefix;
  } else if (!it->second.IsNull()) {
    Utilities::Logger().LogError(std::string("The analytics settings' '") + TablePrefixKey + "' is no text.");
  }
  return settings;
}

EventQueueHandlerProperties::EventQueueHandlerProperties(const OrvikAnalyticsSettings& settings) {
  if (!settings.TablePrefix || settings.TablePrefix->empty()) {
    throw InvalidDataError(std::string("The value for '") + OrvikAnalyticsSettings::TablePrefixKey +
                           "' is null or empty.");
  }
  tablePrefix_ = *settings.TablePrefix;
}

// Each member is judged alone, so one bad number does not hold back the others. An absent member
// leaves an earlier override in force rather than restoring the default.
void EventQueueHandlerProperties::ApplyOverrides(const PropertyOverridesData& overrides) {
  const auto& log = Utilities::Logger();
  if (overrides.sendIntervalSeconds) {
    // 1.0 is accepted and 0.5 is refused; NaN fails the comparison too and is refused.
    if (*overrides.sendIntervalSeconds >= 1.0f) SendIntervalSeconds.ApplyOverride(*overrides.sendIntervalSeconds);
    else log.LogError("Ignored the override sendIntervalSeconds below 1 s: " + std::to_string(*overrides.sendIntervalSeconds));
  }
  if (overrides.maxQueueLength) {
    // This also moves QueueCap: an override of 2000 raises the cap from 10000 to 20000 events.
    if (*overrides.maxQueueLength >= 1) MaxQueueLength.ApplyOverride(*overrides.maxQueueLength);
    else log.LogError("Ignored the override maxQueueLength below 1: " + std::to_string(*overrides.maxQueueLength));
  }
  if (overrides.chunkSize) {
    if (*overrides.chunkSize >= 1) ChunkSize.ApplyOverride(*overrides.chunkSize);
    else log.LogError("Ignored the override chunkSize below 1: " + std::to_string(*overrides.chunkSize));
  }
}

}  // namespace fernwake::analytics
