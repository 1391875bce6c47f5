#include "analytics/facade/device_analytics.h"

#include "app/device/record_reads.h"

namespace fernwake::analytics {

DeviceAnalytics::DeviceAnalytics(persistence::StorageDictionary storage,
                                 const app::IOSDeviceProperties& iosDeviceProperties)
    : _storage(std::move(storage)), _iosDeviceProperties(iosDeviceProperties) {
  _hasCheckedIosDevice = app::records::Read<bool>(_storage, HasFiredDeviceCheckKey, false, "DeviceAnalytics");
}

persistence::StorageDictionary DeviceAnalytics::Serialize() const {
  // A view shares the record's map: writing through the copy writes the record.
  persistence::StorageDictionary storage = _storage;
  storage.Set(HasFiredDeviceCheckKey, _hasCheckedIosDevice);
  return storage;
}

}  // namespace fernwake::analytics
