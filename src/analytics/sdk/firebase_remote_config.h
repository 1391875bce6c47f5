#pragma once
// The service's remote configuration: fetched, then activated, every value kept as a text, and the
// values under "property_" or "property2__" turned into balance overrides. Each activation replaces
// both maps; a failed fetch or activation keeps the previous ones and clears both flags.

#include <string>

#include "app/sdk/firebase_manager.h"
#include "foundation/collections/ordered_map.h"
#include "host/routines/routine.h"

namespace fernwake::analytics {

class FirebaseRemoteConfig final : public app::IFirebaseRemoteConfig {
 public:
  static constexpr std::string_view OverriddenPropertiesPrefix1 = "property_";
  static constexpr std::string_view OverriddenPropertiesPrefix2 = "property2__";

  bool LastSyncSuccess() const override { return _lastSyncSuccess; }
  bool DidConnectWithServer() const { return _didConnectWithServer; }
  const OrderedMap<std::string, std::string>& Properties() const { return _properties; }
  bool IsAvailable() const override { return _isAvailable; }
  std::optional<PropertyOverrides> GetPropertyOverrides() const override { return _propertyOverrides; }

  // Takes the service's remote-configuration instance; once, when the service's app is created.
  void Initialize();
  host::Routine SyncWithServer();

  // The override key of a remote key; none for a key without a prefix.
  static std::optional<std::string> OverrideKey(std::string_view remoteKey);

 private:
  host::Routine FetchAndActivate();
  bool ParseActivatedConfig();
  void Failed();

  OrderedMap<std::string, std::string> _properties;
  PropertyOverrides _propertyOverrides;
  bool _lastSyncSuccess = false;
  bool _didConnectWithServer = false;
  bool _isAvailable = false;
};

}  // namespace fernwake::analytics
