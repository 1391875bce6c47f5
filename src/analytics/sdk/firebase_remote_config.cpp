/*
 * Fetches the remote configuration, activates it and copies it into two maps: all values by their
 * remote key, and overrides by a property name derived from that key. Initialize must have found
 * the service before SyncWithServer does anything. The sync is a routine that polls the fetch task
 * and then the activation task once a frame, and reads the values only after both have completed.
 * Two flags record the outcome, and a cancelled or faulted task clears both.
 */
#include "analytics/sdk/firebase_remote_config.h"

#include "host/core/log.h"
#include "host/sdk/analytics_service.h"

namespace fernwake::analytics {
namespace {

using host::sdk::AnalyticsService;
using host::sdk::ServiceException;
using host::sdk::TaskStatus;

// Built afresh rather than replaced in place: the in-place form reads as overlapping copies to the
// compiler's checks.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  // An empty search text matches everywhere without moving start forward, so the loop below would
  // never end.
  if (from.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    // The search goes on behind the match, so replacements are not scanned again: "a___b" with
    // "__" to "." becomes "a._b".
    start = at + from.size();
  }
  out.append(text, start);
  return out;
}

}  // namespace

void FirebaseRemoteConfig::Initialize() {
  try {
    AnalyticsService::RemoteConfigInstance();
    _isAvailable = true;
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[Firebase RemoteConfig] ") + e.what());
    // A failed lookup is logged and remembered, so later syncs end with a warning instead of
    // calling the service.
    _isAvailable = false;
  }
}

host::Routine FirebaseRemoteConfig::SyncWithServer() {
  if (!_isAvailable) {
    host::EngineLog::Warning("[Firebase RemoteConfig] Default instance is unavailable. -> Not syncing.");
    co_return;
  }
  co_yield FetchAndActivate();
}

std::optional<std::string> FirebaseRemoteConfig::OverrideKey(std::string_view remoteKey) {
  // This prefix is tested first and wins if a key matches both. After it only double underscores
  // become dots, so "a_b__c" gives "a_b.c" and names can keep single ones; after the other prefix
  // "a_b" gives "a.b".
  if (remoteKey.starts_with(OverriddenPropertiesPrefix2))
    return ReplaceAll(std::string(remoteKey.substr(OverriddenPropertiesPrefix2.size())), "__", ".");
  if (remoteKey.starts_with(OverriddenPropertiesPrefix1))
    return ReplaceAll(std::string(remoteKey.substr(OverriddenPropertiesPrefix1.size())), "_", ".");
  return std::nullopt;
}

void FirebaseRemoteConfig::Failed() {
  _lastSyncSuccess = false;
  // Cleared even when an earlier sync had connected, so the flag describes the latest outcome and
  // not the whole run.
  _didConnectWithServer = false;
}

host::Routine FirebaseRemoteConfig::FetchAndActivate() {
  const auto taskError = [](const ServiceException& e) {
    host::EngineLog::Error(std::string("[Firebase Remote Config] Failed to create task to fetch config. Error: ") +
                           e.what() + "\r\nStacktrace:\r\n" + e.StackTrace());
  };
  std::shared_ptr<host::sdk::ServiceTask<bool>> fetch;
  try {
    fetch = AnalyticsService::FetchAsync();
  } catch (const ServiceException& e) {
    taskError(e);
    // Without a task the routine ends here, with both flags left as they were.
    co_return;
  }
  // Yields before the first status check, so even a task that is already done takes one frame.
  do co_yield host::NextFrame{};
  while (fetch->Status() == TaskStatus::Running);
  if (fetch->Status() == TaskStatus::Cancelled) {
    host::EngineLog::Warning("[FirebaseRemoteConfig] FetchAsync was cancelled!");
    Failed();
    co_return;
  }
  if (fetch->Status() == TaskStatus::Faulted) {
    const auto [message, stack] = fetch->Error();
    host::EngineLog::Error("[FirebaseRemoteConfig] FetchAsync faulted with the following Exception:\n" + message + "\n" +
                           stack);
    Failed();
    co_return;
  }
  std::shared_ptr<host::sdk::ServiceTask<bool>> activation;
  try {
    activation = AnalyticsService::ActivateAsync();
  } catch (const ServiceException& e) {
    taskError(e);
    co_return;
  }
  do co_yield host::NextFrame{};
  while (activation->Status() == TaskStatus::Running);
  switch (activation->Status()) {
    case TaskStatus::Completed:
      // A completed activation is not yet a successful sync: the values must also be read without
      // a service error.
      _lastSyncSuccess = ParseActivatedConfig();
      // Only raises the flag, and only when the service confirms its last fetch; otherwise an
      // earlier true stays.
      if (!_didConnectWithServer && AnalyticsService::LastFetchSuccessful()) _didConnectWithServer = true;
      break;
    case TaskStatus::Cancelled:
      host::EngineLog::Warning("[FirebaseRemoteConfig] ActivateAsync was cancelled!");
      Failed();
      break;
    default: {
      const auto [message, stack] = activation->Error();
      host::EngineLog::Error("[FirebaseRemoteConfig] ActivateAsync faulted with the following Exception:\n" + message +
                             "\n" + stack);
      Failed();
      break;
    }
  }
}

bool FirebaseRemoteConfig::ParseActivatedConfig() {
  host::EngineLog::Log("[Firebase Remote Config] Activating Fetched Config.");
  // The old values go before the new ones are read. If the service throws midway, the maps keep
  // just the keys read up to then and the sync counts as failed.
  _properties.clear();
  _propertyOverrides.clear();
  try {
    for (const std::string& key : AnalyticsService::Keys()) {
      const host::sdk::RemoteValue value = AnalyticsService::GetValue(key);
      if (value.source == host::sdk::ValueSource::None) continue;
      _properties.insert_or_assign(key, value.text);
      // An empty value stays readable as a property but does not override anything.
      if (value.text.empty()) continue;
      // Different remote keys can give the same name, as "a__b" behind one prefix and "a_b" behind
      // the other both give "a.b"; the one read later wins.
      if (std::optional<std::string> overrideKey = OverrideKey(key))
        _propertyOverrides.insert_or_assign(std::move(*overrideKey), value.text);
    }
  } catch (const ServiceException& e) {
    host::EngineLog::Error(std::string("[Firebase Remote Config] Failed to activate fetched config. Error: ") + e.what() +
                           "\r\nStacktrace:\r\n" + e.StackTrace());
    return false;
  }
  return true;
}

}  // namespace fernwake::analytics
