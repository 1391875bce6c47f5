/*
 * Keeps the four property maps by copy-on-write: a change copies the current map, edits the copy
 * and swaps the pointer under the lock. A reader therefore holds the lock only to copy a pointer.
 * Construction loads the maps from the saved record, and Serialize starts from that record and
 * sets the four map keys.
 */
#include "analytics/orvik/internal/user_properties.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace fernwake::analytics::internal {

namespace {
// Indexed like maps_, so the order must follow the enum's numbers: Campaign = 3 pairs with the
// last key. Reordering would load saved maps into the wrong slots.
constexpr const char* kKeys[4] = {UserProperties::UserPropertiesKey, UserProperties::DevicePropertiesKey,
                                  UserProperties::AppPropertiesKey, UserProperties::CampaignPropertiesKey};
}

UserProperties::UserProperties(persistence::SaveObject storage) : storage_(std::move(storage)) {
  for (int i = 0; i < 4; ++i) maps_[i] = std::make_shared<const StoredMap>(RestoreStoredMap(storage_, kKeys[i]));
}

int32_t UserProperties::Index(OrvikUserPropertyType type) {
  const auto index = static_cast<int32_t>(type);
  // A cast can give the enum a number such as 4 or -1, which would index past maps_.
  if (index < 0 || index > 3) throw std::out_of_range("userPropertyType");
  return index;
}

void UserProperties::SetUserProperty(OrvikUserPropertyType type, const std::string& key, const OrvikValue& value) {
  StoredValue stored(value);
  const int32_t index = Index(type);
  // Comes after Index, so a bad type throws even when the value is empty.
  if (stored.IsNullOrEmpty()) return;
  StoredMapSnapshot replaced;  // released after the lock, so a last owner frees it outside
  std::lock_guard guard(lock_);
  auto changed = std::make_shared<StoredMap>(*maps_[index]);
  changed->insert_or_assign(key, std::move(stored));
  replaced = std::exchange(maps_[index], std::move(changed));
}

void UserProperties::RemoveUserProperty(OrvikUserPropertyType type, const std::string& key) {
  const int32_t index = Index(type);
  // Declared before the guard because locals are destroyed in reverse order.
  StoredMapSnapshot replaced;
  std::lock_guard guard(lock_);
  // A missing key costs no copy and leaves the current snapshot in place.
  if (!maps_[index]->contains(key)) return;
  auto changed = std::make_shared<StoredMap>(*maps_[index]);
  changed->erase(key);
  replaced = std::exchange(maps_[index], std::move(changed));
}

StoredMapSnapshot UserProperties::GetProperties(OrvikUserPropertyType type) const {
  const int32_t index = Index(type);
  std::lock_guard guard(lock_);
  return maps_[index];
}

persistence::SaveObject UserProperties::Serialize() const {
  StoredMapSnapshot maps[4];
  {
    std::lock_guard guard(lock_);
    for (int i = 0; i < 4; ++i) maps[i] = maps_[i];
  }
  // Snapshots never change, so they are written without holding the lock.
  persistence::SaveObject storage = storage_;
  for (int i = 0; i < 4; ++i) SerializeStoredMap(storage, kKeys[i], *maps[i]);
  return storage;
}

}  // namespace fernwake::analytics::internal
