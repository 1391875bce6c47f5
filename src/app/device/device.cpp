/*
 * Builds the per-install record from the device root, handing each child map to the object that
 * keeps it, and stores their results back into the root in Serialize. The constructor also
 * subscribes this object to low-memory warnings, which add to a counter in the root. Because that
 * subscription refers to this object, it has to be removed before the object is gone: Release does
 * so early and the destructor does it otherwise, with _subscribed shared between them.
 */
#include "app/device/device.h"

#include <utility>

#include "app/device/record_reads.h"
#include "host/loop/app.h"

namespace fernwake::app {

namespace {
constexpr const char* Owner = "Device";
}

Device::Device(persistence::StorageDictionary deviceRoot) : _storage(std::move(deviceRoot)) {
  // With no stored version, the running version counts as the first; Serialize then stores it, so
  // later starts read it back.
  if (auto stored = records::OptionalChild(_storage, FirstInstallVersionKey, Owner)) {
    _firstInstallVersion = VRNGameVersion(*stored);
  } else {
    _firstInstallVersion = VRNGameVersion::GetCurrentVersion();
  }
  _user = std::make_unique<app::User>(records::Child(_storage, UserStorageKey, Owner));
  _settings = std::make_unique<app::Settings>(records::Child(_storage, SettingsStorageKey, Owner));
  _localAbTestManager =
      std::make_unique<app::LocalAbTestManager>(records::Child(_storage, LocalAbTestManagerStorageKey, Owner));
  // Constructing this already sends changed ids, after the User constructor above has set the user
  // properties.
  _deviceIds = std::make_unique<DeviceIds>(records::Child(_storage, DeviceIdsStorageKey, Owner));
  _numberOfLowMemoryWarnings = records::Read<int32_t>(_storage, NumberOfLowMemoryWarningsKey, 0, Owner);
  host::Application::LowMemoryEvent().Subscribe(host::Delegate<void()>(this, &Device::OnLowMemory));
  _subscribed = true;
}

Device::~Device() {
  if (_subscribed) host::Application::LowMemoryEvent().Unsubscribe(host::Delegate<void()>(this, &Device::OnLowMemory));
}

void Device::OnLowMemory() { ++_numberOfLowMemoryWarnings; }

void Device::Release() {
  if (_subscribed) {
    host::Application::LowMemoryEvent().Unsubscribe(host::Delegate<void()>(this, &Device::OnLowMemory));
    // Keeps the destructor from unsubscribing a second time.
    _subscribed = false;
  }
  _user->Release();
}

void Device::ApplicationPaused(bool paused) { _user->ApplicationPaused(paused); }

void Device::Serialize() {
  // The records write into their own child maps; storing the maps again keeps the record whole
  // even where a damaged child was replaced while reading.
  _storage.Set(UserStorageKey, _user->Serialize());
  _storage.Set(SettingsStorageKey, _settings->Serialize());
  _storage.Set(LocalAbTestManagerStorageKey, _localAbTestManager->Serialize());
  _storage.Set(NumberOfLowMemoryWarningsKey, _numberOfLowMemoryWarnings);
  _storage.Set(FirstInstallVersionKey, _firstInstallVersion.Serialize());
  _storage.Set(DeviceIdsStorageKey, _deviceIds->Serialize());
}

}  // namespace fernwake::app
