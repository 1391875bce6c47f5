#pragma once
// The account's one cloud save: pulled and pushed. Each operation checks the API version it was
// built with, then the session, before anything is sent.

#include <functional>
#include <string>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/havrel_webservice.h"

namespace fernwake::backend {

class HavrelCloudSavingAPI {
 public:
  static constexpr int LatestVersion = 2;
  static constexpr const char* LogTag = "HavrelCloudSavingAPI";

  template <class T>
  using Success = std::function<void(const T&)>;
  using Error = HavrelWebservice::Error;

  // Throws std::out_of_range for an apiVersion other than 1 or 2.
  HavrelCloudSavingAPI(int apiVersion, std::string gameVersion, HavrelWebservice& webservice,
                       HavrelCredentialManager& credentials);

  int ApiVersion() const { return _apiVersion; }

  // Allowed from version 2 on; an empty form.
  void GetCloudStorage(Success<persistence::HavrelGetCloudStorageResponse> onSuccess, Error onError);
  // The older form: the device id is not sent.
  void GetCloudStorage(const std::string& deviceId, Success<persistence::HavrelGetCloudStorageResponse> onSuccess,
                       Error onError);
  // Version 2 only: the state's save text compressed and encoded, stamped with the trusted clock.
  void PushCloudStorage(const persistence::HavrelCloudGameState& cloudGameState, const std::string& saveStateGuid,
                        const std::string& deviceId, Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  // The obsolete version-3 form; no accepted version allows it, so it always fails the version
  // check and sends nothing.
  void PushCloudStorage(const persistence::HavrelCloudGameState& cloudGameState, const std::string& saveStateGuid,
                        const std::string& deviceId, const std::string& visitingData,
                        Success<HavrelBaseAPIResponse> onSuccess, Error onError);

 private:
  // Calls onError with Unauthorized and throws std::logic_error when the version is outside
  // [low, high].
  void CheckVersion(const char* context, int low, int high, const Error& onError) const;
  // False, after the log and onError, when no session with an account id is held.
  bool CheckCredentials(const char* context, const Error& onError) const;
  std::string Route(const char* name) const;

  int _apiVersion;
  std::string _gameVersion;
  HavrelWebservice& _webservice;
  HavrelCredentialManager& _credentials;
};

}  // namespace fernwake::backend
