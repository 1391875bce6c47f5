/*
 * Compares the ids and device facts the platform gives now with those last sent, and tells
 * analytics about the differences. All of this happens in the constructor, so creating the object
 * is what sends. The new values are held in members until Serialize writes them to the record;
 * without that write, the next start would compare with the older values and send again. The
 * install referrer takes a separate path, on request and with its own flag.
 */
#include "app/device/device_ids.h"

#include <utility>

#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "app/telemetry/telemetry.h"

namespace fernwake::app {

namespace {

constexpr const char* Owner = "DeviceIds";

// Sends the id when it is known and differs from the last one sent, and remembers it.
template <class Send>
void SendWhenChanged(const std::string& id, std::string& lastSent, Send send) {
  // An empty answer leaves lastSent alone: after "A" was sent, the answers "" and then "A" send
  // nothing, while "B" is sent and becomes the new lastSent.
  if (id.empty() || id == lastSent) return;
  send(id);
  lastSent = id;
}

}  // namespace

DeviceIds::DeviceIds(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  _lastSentDeviceUUID = records::ReadText(_storage, LastSentDeviceUUIDKey, "", Owner);
  _lastSentUUID = records::ReadText(_storage, LastSentUUIDKey, "", Owner);
  _lastSentAdvertisersID = records::ReadText(_storage, LastSentAdvertisersIDKey, "", Owner);
  _lastSentVendorID = records::ReadText(_storage, LastSentVendorIDKey, "", Owner);
  if (auto stored = records::OptionalChild(_storage, LastSentDeviceInfoKey, Owner)) {
    _lastSentDeviceInfo = DeviceInfo::FromStorage(*stored);
  }

  SendWhenChanged(NativeBindings::DeviceUUID(), _lastSentDeviceUUID, Analytics::DeviceUUID);
  SendWhenChanged(NativeBindings::UniqueID(), _lastSentUUID, Analytics::UUID);
  SendWhenChanged(NativeBindings::AdvertisingID(), _lastSentAdvertisersID, UserProperties::SetAdvertisersID);
  SendWhenChanged(NativeBindings::VendorID(), _lastSentVendorID, UserProperties::SetVendorID);
  DeviceInfo current = DeviceInfo::Current();
  // With no stored facts Equals is false, so a new install sends them at its first start.
  if (!current.Equals(_lastSentDeviceInfo)) {
    Analytics::DeviceInfo(current);
    _lastSentDeviceInfo = std::move(current);
  }
}

void DeviceIds::TrySendAndroidInstallReferrer() {
  // Read once, then kept in memory, so a second call in the same run sees the true set below.
  if (!_sentAndroidReferrer) {
    _sentAndroidReferrer = records::Read<bool>(_storage, SentAndroidInstallReferrerKey, false, Owner);
  }
  if (*_sentAndroidReferrer) return;
  Analytics::SendAndroidInstallReferrerEvent(NativeBindings::Referrer());
  _sentAndroidReferrer = true;
}

persistence::StorageDictionary DeviceIds::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(LastSentDeviceUUIDKey, _lastSentDeviceUUID);
  storage.Set(LastSentUUIDKey, _lastSentUUID);
  storage.Set(LastSentAdvertisersIDKey, _lastSentAdvertisersID);
  storage.Set(LastSentVendorIDKey, _lastSentVendorID);
  if (_lastSentDeviceInfo) storage.Set(LastSentDeviceInfoKey, _lastSentDeviceInfo->Serialize());
  // When nobody asked for the referrer in this run the flag was not read, so the stored entry is
  // left as it is.
  if (_sentAndroidReferrer) storage.Set(SentAndroidInstallReferrerKey, *_sentAndroidReferrer);
  return storage;
}

}  // namespace fernwake::app
