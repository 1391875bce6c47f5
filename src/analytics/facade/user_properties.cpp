/*
 * Sends each user property to up to two sinks, Firebase and the Orvik pipeline, and keeps per sink
 * the value it was last given. The typed overloads turn their value into text and end in the
 * overload that takes a separate OrvikValue, where the Firebase limit is applied and the two maps
 * are written. Most named setters just supply a fixed key. ForceSetAllUserProperties replays both
 * maps, while SetUserId bypasses them.
 */
#include "analytics/facade/user_properties.h"

#include "analytics/facade/text_limit.h"
#include "analytics/orvik/orvik_analytics.h"
#include "app/sdk/firebase_manager.h"
#include "host/core/log.h"

namespace fernwake::analytics {

// The two sinks are handled independently: when Firebase is unavailable its map stays untouched,
// yet the in-house value is still stored and sent.
void UserProperties::SetUserProperty(const std::string& key, const std::string& value, const OrvikValue& orvikValue,
                                     bool sendToFirebase, bool sendToOrvik) {
  if (sendToFirebase && app::FirebaseManager::IsAvailable()) {
    std::string serviceValue = value;
    // UTF-8 takes at least one byte per UTF-16 unit, so a text of up to 36 bytes fits without
    // being measured. More bytes need not mean too long: 20 two-byte letters are 40 bytes but 20
    // units, and pass uncut.
    if (!value.empty() && value.size() > MaxUserPropertyValueLength) {
      const std::size_t length = Utf16Length(value);
      if (length > MaxUserPropertyValueLength) {
        host::EngineLog::Error("[Analytics]: User property value parameter string value too long! Max length " +
                               std::to_string(MaxUserPropertyValueLength) + ", current length " +
                               std::to_string(length) + ".");
        serviceValue = std::string(CutToUtf16Units(value, MaxUserPropertyValueLength));
      }
    }
    // The cut text is what gets remembered, so a replay neither cuts nor logs again.
    _userPropertiesFirebase[key] = serviceValue;
    app::FirebaseManager::Analytics().SetUserProperty(key, serviceValue);
  }
  if (sendToOrvik) {
    _userPropertiesOrvik[key] = orvikValue;
    OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::User, key, orvikValue);
  }
}

void UserProperties::SetUserProperty(const std::string& key, const std::string& value, bool sendToFirebase,
                                     bool sendToOrvik) {
  // With no separate in-house value, Orvik gets the same text, uncut.
  SetUserProperty(key, value, OrvikValue(value), sendToFirebase, sendToOrvik);
}
void UserProperties::SetUserProperty(const std::string& key, int32_t value, bool sendToFirebase, bool sendToOrvik) {
  SetUserProperty(key, std::to_string(value), sendToFirebase, sendToOrvik);
}
void UserProperties::SetUserProperty(const std::string& key, int64_t value, bool sendToFirebase, bool sendToOrvik) {
  SetUserProperty(key, std::to_string(value), sendToFirebase, sendToOrvik);
}
void UserProperties::SetUserProperty(const std::string& key, bool value, bool sendToFirebase, bool sendToOrvik) {
  SetUserProperty(key, std::string(value ? "true" : "false"), sendToFirebase, sendToOrvik);
}

void UserProperties::SetAbGroupUserProperty(const std::string& baseKey, const std::string& abGroups,
                                            int32_t maxUserProperties, bool appendFirstGroup) {
  std::string_view rest = abGroups;
  // Example with 80 ASCII characters, a maximum of 3 and no appended first index: pieces of 36, 36
  // and 8 go to baseKey, baseKey_1 and baseKey_2. An empty text sets nothing.
  for (int32_t i = 0; !rest.empty(); ++i) {
    std::string_view piece = CutToUtf16Units(rest, MaxUserPropertyValueLength);
    // A malformed byte still counts as one unit, so a piece is never empty.
    if (piece.empty()) piece = rest.substr(0, 1);
    rest.remove_prefix(piece.size());
    // The loop carries on past the maximum, so each excess piece is logged with its text.
    if (i >= maxUserProperties) {
      host::EngineLog::Error("Too many ab groups to fit into " + std::to_string(maxUserProperties) +
                             " user properties for " + baseKey + ". Excess groups will not be tracked:\n" +
                             std::string(piece));
      continue;
    }
    const std::string key = (i == 0 && !appendFirstGroup) ? baseKey : baseKey + "_" + std::to_string(i);
    // Each piece already fits the limit, so the call below does not cut it again.
    SetUserProperty(key, std::string(piece));
  }
}

void UserProperties::SetUserId(const std::string& id) {
  // This goes straight to the service, so the 36-unit cut of SetUserProperty does not apply to the
  // id.
  if (app::FirebaseManager::IsAvailable()) app::FirebaseManager::Analytics().SetUserId(id);
  OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::User, "install_id", OrvikValue(id));
}
void UserProperties::SetTavrinId(const std::string& key) { SetUserProperty("tavrin_id", key); }
void UserProperties::SetHavrelId(const std::string& id) { SetUserProperty("havrel_id", id); }
void UserProperties::SetSaveGuid(const std::string& guid) { SetUserProperty("savegame_id", guid); }
void UserProperties::SetAdjustId(const std::string& id) { SetUserProperty("adjust_id", id); }
void UserProperties::SetCheaterDeveloperUser(bool developer) { SetUserProperty("developer", developer); }
void UserProperties::SetAdvertisersID(const std::string& id) { SetUserProperty("advertising_id", id); }
void UserProperties::SetVendorID(const std::string& id) { SetUserProperty("vendor_id", id); }
void UserProperties::SetCheaterFlag(int32_t cheaterFlag) { SetUserProperty("cheater", cheaterFlag); }
void UserProperties::SetMABAbGroupUserProperty(const std::string& abGroups) {
  // Three pieces of 36 units leave room for 108 units of group text.
  SetAbGroupUserProperty(std::string(MABAbGroupKey), abGroups, MaxMABAbGroupsUserProperties, false);
}
void UserProperties::SetLevel(int32_t level) { SetUserProperty("level", level); }
void UserProperties::SetZooLevel(int32_t level) { SetUserProperty("zoo_level", level); }
void UserProperties::SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) {
  SetUserProperty("time_online", onlineSeconds);
  SetUserProperty("time_offline", offlineSeconds);
}
void UserProperties::SetNewGameBuildNumber(int32_t buildNumber) {
  SetUserProperty("new_game_build_number", buildNumber);
}

void UserProperties::ForceSetAllUserProperties() {
  // Both loops call the sinks directly, because SetUserProperty would write to the maps while they
  // are being walked.
  if (app::FirebaseManager::IsAvailable()) {
    for (const auto& [key, value] : _userPropertiesFirebase) app::FirebaseManager::Analytics().SetUserProperty(key, value);
  }
  for (const auto& [key, value] : _userPropertiesOrvik) {
    OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::User, key, value);
  }
}

}  // namespace fernwake::analytics
