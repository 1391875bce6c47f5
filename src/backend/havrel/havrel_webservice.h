#pragma once
// The backend client's web-call core. Every backend operation is one form POST to
// APIUrl + "/" + route; its JSON answer becomes a typed record or an error, and exactly one of the
// two callbacks runs, on the main thread, from the package's routine runner. Nothing is retried.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/string_dictionary.h"
#include "foundation/text/json_value.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {
class RoutineRunner;
}

namespace fernwake::backend {

class HavrelSettingsManager {
 public:
  // A final "/" of the base address is dropped.
  HavrelSettingsManager(std::string apiBaseUrl, std::string gameId, std::string gameApiKey);

  const std::string& APIBaseUrl() const { return _apiBaseUrl; }
  const std::string& GameID() const { return _gameId; }
  const std::string& GameAPIKey() const { return _gameApiKey; }
  std::string APIUrl() const { return _apiBaseUrl + "/api/" + _gameId; }

 private:
  std::string _apiBaseUrl;
  std::string _gameId;
  std::string _gameApiKey;
};

class HavrelAuthenticationToken {
 public:
  HavrelAuthenticationToken(std::string token, foundation::DateTime expiration)
      : _token(std::move(token)), _expiration(expiration) {}
  // Expiry from the backend's Unix seconds (UTC).
  static HavrelAuthenticationToken FromUnixSeconds(std::string token, int64_t expirationSeconds);

  const std::string& Token() const { return _token; }
  foundation::DateTime TokenExpirationDate() const { return _expiration; }
  // Checked against the installed trusted clock (the game's anti-cheat clock) on every read, so a
  // token stops being valid when it expires.
  bool IsValid() const;

 private:
  std::string _token;
  foundation::DateTime _expiration;
};

class HavrelAuthenticationDataBase {
 public:
  virtual ~HavrelAuthenticationDataBase() = default;
  virtual HavrelAuthenticationType AuthenticationType() const = 0;
  std::string MasterAccountId;
};

// The session of this process; nothing of it is kept on disk.
class HavrelCredentialManager {
 public:
  const std::optional<HavrelAuthenticationToken>& AuthenticationToken() const { return _token; }
  const std::shared_ptr<HavrelAuthenticationDataBase>& CurrentAuthenticationData() const { return _data; }
  // Only the token counts.
  bool IsAuthenticated() const { return _token && _token->IsValid(); }
  bool HasValidSessionToken() const { return IsAuthenticated(); }
  HavrelAuthenticationType CurrentAuthenticationType() const {
    return _data ? _data->AuthenticationType() : HavrelAuthenticationType::None;
  }
  void SetAuthenticated(HavrelAuthenticationToken token, std::shared_ptr<HavrelAuthenticationDataBase> data) {
    _token = std::move(token);
    _data = std::move(data);
  }
  // Replaces only the token (a link keeps the sign-in's data).
  void SetToken(HavrelAuthenticationToken token) { _token = std::move(token); }
  void RemoveAllAuthentication() {
    _token.reset();
    _data.reset();
  }

 private:
  std::optional<HavrelAuthenticationToken> _token;
  std::shared_ptr<HavrelAuthenticationDataBase> _data;
};

namespace Utils {
// Logs a failed call as "[context] message\nError code: …\nError message: …": a warning for the
// expected refusals and lost connections, an error for everything else.
void LogErrorResponse(const HavrelErrorResponse& errorResponse, std::string_view context, std::string_view message);
// Whether that entry is a warning.
bool IsWarning(const HavrelErrorResponse& errorResponse);
}  // namespace Utils

class HavrelWebservice {
 public:
  template <class T>
  using Success = std::function<void(const T&)>;
  using Error = std::function<void(const HavrelErrorResponse&)>;
  // Reads a JSON object into the expected record and hands it on; filled in per record type.
  using ObjectHandler = std::function<void(const foundation::JsonObject&)>;

  static constexpr int DefaultWebRequestTimeoutSeconds = 15;
  // Answers above this are refused unread.
  static constexpr size_t MaxAnswerBytes = size_t{64} * 1024 * 1024;
  static constexpr const char* UnauthorizedMessage =
      "Client has determined you are not authorized to perform this action.";

  HavrelWebservice(const HavrelSettingsManager& settings, HavrelCredentialManager& credentials,
                   foundation::RoutineRunner& runner, int timeoutSeconds = DefaultWebRequestTimeoutSeconds);

  int WebRequestTimeoutSeconds() const { return _timeoutSeconds; }
  // For requests started afterwards.
  void SetWebRequestTimeoutSeconds(int seconds) { _timeoutSeconds = seconds; }

  template <class T>
  void MakeAuthenticatedAPICall(const std::string& endPoint, Success<T> onSuccess, Error onError) {
    MakeAuthenticatedAPICall<T>(endPoint, StringMap{}, std::move(onSuccess), std::move(onError));
  }
  template <class T>
  void MakeAuthenticatedAPICall(const std::string& endPoint, const StringDictionaryBuilder& parameters,
                                Success<T> onSuccess, Error onError) {
    MakeAuthenticatedAPICall<T>(endPoint, parameters.Build(), std::move(onSuccess), std::move(onError));
  }
  template <class T>
  void MakeAuthenticatedAPICall(const std::string& endPoint, const StringMap& parameters, Success<T> onSuccess,
                                Error onError) {
    AuthenticatedCall(endPoint, parameters, Handler<T>(std::move(onSuccess)), std::move(onError));
  }

  template <class T>
  void MakeUnauthenticatedAPICall(const std::string& endPoint, Success<T> onSuccess, Error onError) {
    MakeUnauthenticatedAPICall<T>(endPoint, std::optional<StringMap>{}, std::optional<StringMap>{},
                                  std::move(onSuccess), std::move(onError));
  }
  template <class T>
  void MakeUnauthenticatedAPICall(const std::string& endPoint, const StringDictionaryBuilder* parameters,
                                  const StringDictionaryBuilder* headers, Success<T> onSuccess, Error onError) {
    std::optional<StringMap> form, head;
    if (parameters) form = parameters->Build();
    if (headers) head = headers->Build();
    MakeUnauthenticatedAPICall<T>(endPoint, form, head, std::move(onSuccess), std::move(onError));
  }
  template <class T>
  void MakeUnauthenticatedAPICall(const std::string& endPoint, const std::optional<StringMap>& parameters,
                                  const std::optional<StringMap>& headers, Success<T> onSuccess, Error onError) {
    UnauthenticatedCall(endPoint, parameters.value_or(StringMap{}), headers, Handler<T>(std::move(onSuccess)),
                        std::move(onError));
  }

  // The routine of one call: used by the operations above, and by tests of the outcomes.
  host::Routine MakePostWebCall(std::string url, StringMap headers, StringMap parameters, ObjectHandler onObject,
                                Error onError);

  // What a record reader does with an object: read it into T, then call onSuccess.
  template <class T>
  static ObjectHandler Handler(Success<T> onSuccess) {
    return [onSuccess = std::move(onSuccess)](const foundation::JsonObject& object) {
      T record;
      ReadRecord(object, record);
      if (onSuccess) onSuccess(record);
    };
  }

 private:
  void AuthenticatedCall(const std::string& endPoint, const StringMap& parameters, ObjectHandler onObject,
                         Error onError);
  void UnauthenticatedCall(const std::string& endPoint, const StringMap& parameters,
                           const std::optional<StringMap>& headers, ObjectHandler onObject, Error onError);

  // No backend address: fails the call at once, as offline.
  bool Offline(const std::string& endPoint, const Error& onError) const;

  const HavrelSettingsManager& _settings;
  HavrelCredentialManager& _credentials;
  foundation::RoutineRunner& _runner;
  int _timeoutSeconds;
};

}  // namespace fernwake::backend
