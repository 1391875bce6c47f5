#include "analytics/orvik/internal/user_properties.h"

#include <stdexcept>

namespace fernwake::analytics::internal {

namespace {
constexpr const char* kKeys[4] = {UserProperties::UserPropertiesKey, UserProperties::DevicePropertiesKey,
                                  UserProperties::AppPropertiesKey, UserProperties::CampaignPropertiesKey};
}

UserProperties::UserProperties(persistence::SaveObject storage) : storage_(std::move(storage)) {
  for (int i = 0; i < 4; ++i) maps_[i] = RestoreStoredMap(storage_, kKeys[i]);
}

StoredMap& UserProperties::GetDictionary(OrvikUserPropertyType type) {
  return const_cast<StoredMap&>(std::as_const(*this).GetDictionary(type));
}

const StoredMap& UserProperties::GetDictionary(OrvikUserPropertyType type) const {
  const auto index = static_cast<int32_t>(type);
  if (index < 0 || index > 3) throw std::out_of_range("userPropertyType");
  return maps_[index];
}

void UserProperties::SetUserProperty(OrvikUserPropertyType type, const std::string& key, const OrvikValue& value) {
  StoredValue stored(value);
  std::lock_guard guard(lock_);
  StoredMap& map = GetDictionary(type);
  if (stored.IsNullOrEmpty()) return;
  map.insert_or_assign(key, std::move(stored));
}

void UserProperties::RemoveUserProperty(OrvikUserPropertyType type, const std::string& key) {
  std::lock_guard guard(lock_);
  GetDictionary(type).erase(key);
}

StoredMap UserProperties::GetPropertiesCopy(OrvikUserPropertyType type) const {
  std::lock_guard guard(lock_);
  return GetDictionary(type);
}

persistence::SaveObject UserProperties::Serialize() const {
  std::lock_guard guard(lock_);
  persistence::SaveObject storage = storage_;
  for (int i = 0; i < 4; ++i) SerializeStoredMap(storage, kKeys[i], maps_[i]);
  return storage;
}

}  // namespace fernwake::analytics::internal
