#pragma once
// The device ids last sent to analytics, kept on the device root's child "DeviceIds": each id is
// sent again only when the platform answers a different, non-empty one, and the device facts only
// when one of them changed. The install referrer is sent once per install.

#include <optional>
#include <string>

#include "app/device/device_info.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class DeviceIds {
 public:
  static constexpr const char* LastSentDeviceUUIDKey = "LastSentDeviceUUID";
  static constexpr const char* LastSentUUIDKey = "LastSentUUID";
  static constexpr const char* LastSentAdvertisersIDKey = "LastSentAdvertisersID";
  static constexpr const char* LastSentVendorIDKey = "LastSentVendorID";
  static constexpr const char* LastSentDeviceInfoKey = "LastSentDeviceInfo";
  static constexpr const char* SentAndroidInstallReferrerKey = "SentAndroidInstallReferrer";

  // Reads the last values sent, then sends, in this order, the device UUID, the unique id, the
  // advertising id, the vendor id and the device facts, each when it changed.
  explicit DeviceIds(persistence::StorageDictionary storage);

  // Sends the platform's install referrer unless this install already did.
  void TrySendAndroidInstallReferrer();
  persistence::StorageDictionary Serialize() const;

 private:
  persistence::StorageDictionary _storage;
  std::string _lastSentDeviceUUID;
  std::string _lastSentUUID;
  std::string _lastSentAdvertisersID;
  std::string _lastSentVendorID;
  std::optional<DeviceInfo> _lastSentDeviceInfo;
  // Read from the node only when the referrer is about to be sent; none until then.
  std::optional<bool> _sentAndroidReferrer;
};

}  // namespace fernwake::app
