#pragma once
// The game's record of the device check, which runs only on the other mobile platform: its flag is
// read from the save (false when missing, and read as false with a logged error when of another
// kind) and written back unchanged on every save. On this platform the check never runs.

#include "app/records/balance_groups.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::analytics {

class DeviceAnalytics {
 public:
  static constexpr const char* StorageKey = "DeviceAnalytics";
  static constexpr const char* HasFiredDeviceCheckKey = "HasFiredDeviceCheck";
  // Only the other platform analyses its device.
  static constexpr bool ShouldAnalyzeDevice = false;

  // The properties must outlive the record.
  DeviceAnalytics(persistence::StorageDictionary storage, const app::IOSDeviceProperties& iosDeviceProperties);

  bool HasCheckedIosDevice() const { return _hasCheckedIosDevice; }
  // The device lists the check would compare with.
  const app::IOSDeviceProperties& DeviceProperties() const { return _iosDeviceProperties; }
  persistence::StorageDictionary Serialize() const;

 private:
  persistence::StorageDictionary _storage;
  const app::IOSDeviceProperties& _iosDeviceProperties;
  bool _hasCheckedIosDevice = false;
};

}  // namespace fernwake::analytics
