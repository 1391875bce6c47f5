#pragma once
// The A/B bandit client: asks the A/B server once per model load which balance values this player
// gets, keeps the last answer in the save and offers its overrides first among the servers. A
// failed request changes nothing but the log; the previous answer, possibly from an earlier
// session, keeps its overrides.

#include <memory>
#include <optional>
#include <string>

#include "app/properties/property_override_provider.h"
#include "app/properties/server_properties.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {
class HavrelCloudStorage;
}

namespace fernwake::app {

class User;
class VRNWebRequest;
class WebService;

enum class MABEnvironment { Production = 0, Development = 1 };

class MABManager final : public IPropertyOverrideProvider, public persistence::IStorable {
 public:
  static constexpr const char* LastResponseKey = "LastResponse";
  static constexpr const char* ContextNameText = "MABManager";
  static constexpr int TimeoutSeconds = 5;
  static constexpr MABEnvironment Environment = MABEnvironment::Production;

  // Applies the stored "LastResponse" (empty when missing) at once, so the overrides and the group
  // of the last session hold from the start.
  MABManager(persistence::StorageDictionary storage, WebService& webService, User& user,
             const persistence::HavrelCloudStorage& cloudStorage);
  MABManager(const MABManager&) = delete;
  MABManager& operator=(const MABManager&) = delete;

  // "https://" + the A/B server host of the build + "/fern".
  static std::string ServerURL();

  // One request; its form is built when the routine starts.
  host::Routine SyncWithServer();

  std::optional<PropertyOverrides> GetPropertyOverrides() const override;
  std::string ContextName() const override { return ContextNameText; }
  const std::string& LastResponse() const { return _lastResponse; }

  // Parses an answer: overrides, the group user property when the group changed, the stored text.
  void HandleServerResponse(const std::string& text);

  persistence::StorageDictionary Serialize() const override;

 private:
  // The request of one sync, shared by its routine and the routine's stop handler.
  struct Sync {
    std::unique_ptr<VRNWebRequest> request;
    bool stopped = false;
  };
  static host::Routine SyncRoutine(MABManager* self, std::shared_ptr<Sync> sync);

  persistence::StorageDictionary _storage;
  WebService& _webService;
  User& _user;
  const persistence::HavrelCloudStorage& _cloudStorage;
  std::string _lastResponse;
  std::unique_ptr<ServerProperties> _serverProperties;
  std::optional<std::string> _abGroup;
};

}  // namespace fernwake::app
