#pragma once
// The per-install record on the device root: the user, the settings, the local A/B tests, the
// device ids last sent, the version this install first ran and the number of low-memory warnings
// the platform gave. It survives a new game.

#include <memory>

#include "app/abtests/local_ab_test_manager.h"
#include "app/device/device_ids.h"
#include "app/device/user.h"
#include "app/settings/settings.h"
#include "app/version/vrn_game_version.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class Device {
 public:
  static constexpr const char* UserStorageKey = "Device";
  static constexpr const char* SettingsStorageKey = "Settings";
  static constexpr const char* LocalAbTestManagerStorageKey = "LocalAbTestManager";
  static constexpr const char* DeviceIdsStorageKey = "DeviceIds";
  static constexpr const char* NumberOfLowMemoryWarningsKey = "NumberOfLowMemoryWarnings";
  static constexpr const char* FirstInstallVersionKey = "FirstInstallVersion";

  explicit Device(persistence::StorageDictionary deviceRoot);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Stops counting low-memory warnings and releases the user's routine runner.
  void Release();
  // Forwards to the user.
  void ApplicationPaused(bool paused);
  void TrySendAndroidInstallReferrer() { _deviceIds->TrySendAndroidInstallReferrer(); }
  void Serialize();

  app::User& User() { return *_user; }
  const app::User& User() const { return *_user; }
  app::Settings& Settings() { return *_settings; }
  app::LocalAbTestManager& LocalAbTestManager() { return *_localAbTestManager; }
  const VRNGameVersion& FirstInstallVersion() const { return _firstInstallVersion; }
  int32_t NumberOfLowMemoryWarnings() const { return _numberOfLowMemoryWarnings; }

 private:
  void OnLowMemory();

  persistence::StorageDictionary _storage;
  VRNGameVersion _firstInstallVersion;
  std::unique_ptr<app::User> _user;
  std::unique_ptr<app::Settings> _settings;
  std::unique_ptr<app::LocalAbTestManager> _localAbTestManager;
  std::unique_ptr<DeviceIds> _deviceIds;
  int32_t _numberOfLowMemoryWarnings = 0;
  bool _subscribed = false;
};

}  // namespace fernwake::app
