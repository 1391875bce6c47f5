#pragma once
// The analytics user properties: named texts attached to every later event of the player, in the
// analytics service and in the in-house pipeline. The service takes at most 36 UTF-16 units per
// value (longer ones are cut at a whole code point, with an error logged); the in-house pipeline
// gets the whole value. What was set is remembered per sink, so that everything can be set again
// when the app comes back from the background. A value set while the service is not available is
// not remembered for it.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/orvik/orvik_value.h"
#include "app/telemetry/telemetry.h"
#include "foundation/collections/ordered_map.h"

namespace fernwake::analytics {

class UserProperties final : public app::IUserProperties {
 public:
  static constexpr std::size_t MaxUserPropertyValueLength = 36;
  static constexpr int32_t MaxMABAbGroupsUserProperties = 3;
  static constexpr std::string_view MABAbGroupKey = "abgroup_mab";

  // The core: `value` for the service (cut to its limit), `orvikValue` for the in-house pipeline.
  void SetUserProperty(const std::string& key, const std::string& value, const OrvikValue& orvikValue,
                       bool sendToFirebase = true, bool sendToOrvik = true);
  void SetUserProperty(const std::string& key, const std::string& value, bool sendToFirebase = true,
                       bool sendToOrvik = true);
  void SetUserProperty(const std::string& key, const char* value, bool sendToFirebase = true,
                       bool sendToOrvik = true) {
    SetUserProperty(key, std::string(value), sendToFirebase, sendToOrvik);
  }
  // Numbers in invariant digits, booleans as "true" or "false", then as texts.
  void SetUserProperty(const std::string& key, int32_t value, bool sendToFirebase = true, bool sendToOrvik = true);
  void SetUserProperty(const std::string& key, int64_t value, bool sendToFirebase = true, bool sendToOrvik = true);
  void SetUserProperty(const std::string& key, bool value, bool sendToFirebase = true, bool sendToOrvik = true);

  // The text in consecutive pieces of at most 36 units, each under its own key: the base key for
  // the first unless `appendFirstGroup`, else the base key, "_" and the piece's index. Pieces
  // beyond `maxUserProperties` are logged as an error and not set.
  void SetAbGroupUserProperty(const std::string& baseKey, const std::string& abGroups, int32_t maxUserProperties,
                              bool appendFirstGroup);

  // The service's user id and, in any case, the in-house "install_id"; neither is remembered.
  void SetUserId(const std::string& id) override;
  void SetTavrinId(const std::string& key) override;
  void SetHavrelId(const std::string& id) override;
  void SetSaveGuid(const std::string& guid) override;
  void SetAdjustId(const std::string& id) override;
  void SetCheaterDeveloperUser(bool developer) override;
  void SetAdvertisersID(const std::string& id) override;
  void SetVendorID(const std::string& id) override;
  void SetCheaterFlag(int32_t cheaterFlag) override;
  void SetMABAbGroupUserProperty(const std::string& abGroups) override;
  void SetLevel(int32_t level) override;
  void SetZooLevel(int32_t level) override;
  void SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) override;
  void SetNewGameBuildNumber(int32_t buildNumber) override;
  // Every remembered value again: the service's (when it is available), then the in-house ones.
  void ForceSetAllUserProperties() override;

  // What was last given to each sink.
  const OrderedMap<std::string, std::string>& FirebaseProperties() const { return _userPropertiesFirebase; }
  const OrderedMap<std::string, OrvikValue>& OrvikProperties() const { return _userPropertiesOrvik; }

 private:
  OrderedMap<std::string, std::string> _userPropertiesFirebase;
  OrderedMap<std::string, OrvikValue> _userPropertiesOrvik;
};

}  // namespace fernwake::analytics
