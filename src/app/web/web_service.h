#pragma once
// The game API client: pulls the server properties of this install from "userprops.php", keeps the
// last good answer in the save (so the properties of the previous run apply from the first moment,
// also without a network), and offers them three ways: as `Properties`, as
// `PullRequestCompletedEvent` after every successful pull, and as balance overrides (each answer key
// "property." + a balance key). It also keeps the install's game-API identity (user id and user
// key), feeds the analytics cheater flag and builds the form fields every game-API request starts with.
//
// A failed pull changes only `LastSyncSuccess`; an answer is server text and never throws here:
// malformed lines are skipped and duplicate keys warned about by `ServerProperties`. A pulled body
// without a numeric "userId" (an empty body, a proxy's or portal's page answered with 200) counts
// as a failed pull too: applying it would drop the install's identity and overrides.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/properties/property_override_provider.h"
#include "app/properties/server_properties.h"
#include "app/web/extended_request_facts.h"
#include "app/web/vrn_web_request.h"
#include "host/core/event.h"
#include "host/net/http.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class Device;

class WebService final : public IPropertyOverrideProvider, public persistence::IStorable {
 public:
  using PropertyMap = ServerProperties::PropertyMap;
  using PullRequestCompletedEventHandler = host::Delegate<void(const PropertyMap&)>;

  static constexpr int DefaultTimeoutSeconds = 5;
  static constexpr int32_t DefaultCheaterFlagValue = -1;
  static constexpr const char* PricePointsAction = "getallpricepoints";
  static constexpr const char* RedeemCodeAction = "redeemcode_extended";
  static constexpr const char* PurchaseIntentAction = "purchase_intent";
  static constexpr const char* RegisterNewsLetterAction = "register";
  static constexpr const char* DeleteAccountAction = "account_delete";
  static constexpr const char* UserIdServerKey = "userId";
  static constexpr const char* UserKeyServerKey = "userKey";
  static constexpr const char* CheaterFlagKey = "cheater_value";
  static constexpr const char* AdjustTokensServerKey = "adjust_tokens";
  static constexpr const char* UpdateAvailableServerKey = "update_available";
  static constexpr const char* LastResponseKey = "LastResponse";
  static constexpr const char* ReferrerStorageKey = "Referrer";
  static constexpr const char* JsonReferrerStorageKey = "JsonReferrer";
  static constexpr const char* ContextNameText = "WebService";

  // Applies the stored "LastResponse" (empty when missing) as a pull answer at once.
  WebService(persistence::StorageDictionary storage, Device& device);
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  // The key/value pairs of the last answer.
  const PropertyMap& Properties() const { return _serverProperties->Properties(); }
  // Whether the last pull succeeded; true after construction.
  bool LastSyncSuccess() const { return _lastSyncSuccess; }
  // The game API's user id of this install; -1 when unknown.
  int64_t UserId() const { return _userId; }
  // 0 before the first answer is applied, -1 when an answer has none.
  int32_t CheaterFlag() const { return _cheaterFlag; }
  // The raw text of the last successful pull; empty when none.
  const std::string& LastResponse() const { return _lastResponse; }

  // The "property." pairs of the last answer, prefix cut.
  std::optional<PropertyOverrides> GetPropertyOverrides() const override;
  std::string ContextName() const override { return ContextNameText; }

  // The install referrer: the stored text, else the platform's answer (stored once not empty).
  std::string Referrer();
  std::string JsonReferrer();

  host::Event<const PropertyMap&> PullRequestCompletedEvent;
  void FirePullRequestCompletedEvent() { PullRequestCompletedEvent.Raise(Properties()); }

  // Pulls with the base form; the form is built when the routine starts.
  host::Routine SyncWithServer(int timeoutSeconds);
  // Pulls with the extended form, built from the facts when the routine starts. The facts must
  // outlive the routine.
  host::Routine SyncWithServerExtended(const IExtendedRequestFacts& facts, int timeoutSeconds);
  // The 14 base fields of every game-API request, in order.
  host::HttpForm GenerateRequestParameters();
  // The base fields, then the player's progress; the backend account's two fields only while the
  // backend is signed in.
  host::HttpForm GenerateExtendedRequestParameters(const IExtendedRequestFacts& facts);

  // The actions to "api.php": each a new, unsent form POST holding the base fields, then "action",
  // then its own fields. The caller sends it and reads the answer; a timeout below 1 never times out.
  std::unique_ptr<VRNWebRequest> RedeemCode(const std::string& code, int timeoutSeconds = 0);
  std::unique_ptr<VRNWebRequest> PurchaseIntent(const std::string& item, int timeoutSeconds = 0);
  std::unique_ptr<VRNWebRequest> PricePoints(int timeoutSeconds = 0);
  std::unique_ptr<VRNWebRequest> RegisterNewsLetter(const std::string& email, int timeoutSeconds = 0);
  std::unique_ptr<VRNWebRequest> DeleteAccount(int timeoutSeconds = 0);

  // Forgets the install's game-API identity after its data was deleted on the server: user id -1,
  // an empty user key, an empty stored answer. The parsed properties stay until the next pull.
  void DeleteLastResponseData();

  // Applies a pull answer: properties, user id, user key, cheater flag, stored text, event.
  void HandlePullResponse(const std::string& response);
  // A pulled body: applied when it carries a numeric "userId"; otherwise refused with a warning,
  // the old state kept and LastSyncSuccess false. True when applied.
  bool HandlePulledBody(const std::string& body);

  // Writes "LastResponse" and returns the node.
  persistence::StorageDictionary Serialize() const override;

 private:
  static host::Routine SyncRoutine(WebService* self, int timeoutSeconds);
  static host::Routine ExtendedSyncRoutine(WebService* self, const IExtendedRequestFacts* facts, int timeoutSeconds);
  void Apply(const std::string& response, std::unique_ptr<ServerProperties> parsed);
  std::unique_ptr<VRNWebRequest> Action(const char* action, const char* field, const std::string& value,
                                        int timeoutSeconds);
  host::Routine PullRequestRoutine(host::HttpForm form, int timeoutSeconds);
  std::string StoredOrAsk(const char* key, std::string (*ask)(), bool reportReferrer);

  persistence::StorageDictionary _storage;
  Device& _device;
  std::string _lastResponse;
  std::unique_ptr<ServerProperties> _serverProperties;
  bool _lastSyncSuccess = true;
  int64_t _userId = -1;
  int32_t _cheaterFlag = 0;
};

}  // namespace fernwake::app
