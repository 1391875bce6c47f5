#pragma once
// The four property maps (User, Device, App, Campaign) every event takes when it is logged. Each
// map is an immutable snapshot: setting or removing a property replaces it with a changed copy, so
// an event shares the snapshot current at logging instead of copying the map. One lock guards the
// snapshot pointers: events may be logged from any thread while the main thread sets properties.

#include <mutex>
#include <string>

#include "analytics/orvik/internal/stored_event.h"
#include "analytics/orvik/orvik_value.h"
#include "analytics/orvik/user_property_type.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

class UserProperties {
 public:
  static constexpr const char* UserPropertiesKey = "UserProperties";
  static constexpr const char* DevicePropertiesKey = "DeviceProperties";
  static constexpr const char* AppPropertiesKey = "AppProperties";
  static constexpr const char* CampaignPropertiesKey = "CampaignProperties";

  explicit UserProperties(persistence::SaveObject storage);

  // An absent or empty value neither sets nor clears the property. A type outside the four throws
  // std::out_of_range naming "userPropertyType".
  void SetUserProperty(OrvikUserPropertyType type, const std::string& key, const OrvikValue& value);
  void RemoveUserProperty(OrvikUserPropertyType type, const std::string& key);
  // The map as it is now; later changes leave the returned snapshot as it was.
  StoredMapSnapshot GetProperties(OrvikUserPropertyType type) const;
  persistence::SaveObject Serialize() const;

 private:
  static int32_t Index(OrvikUserPropertyType type);

  persistence::SaveObject storage_;
  mutable std::mutex lock_;
  StoredMapSnapshot maps_[4];
};

}  // namespace fernwake::analytics::internal
