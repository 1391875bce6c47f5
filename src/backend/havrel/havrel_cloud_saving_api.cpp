/*
 * Pulls and pushes the account's cloud save through the authenticated web-call core. An operation
 * first checks the API version, where a mismatch throws, and then the session, where a missing one
 * is reported through onError and ends the call quietly. After both checks it builds the versioned
 * route and hands the callbacks to the web service, which delivers the outcome.
 */
#include "backend/havrel/havrel_cloud_saving_api.h"

#include <stdexcept>

#include "backend/havrel/havrel_string_compression.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/text/culture.h"

namespace fernwake::backend {

HavrelCloudSavingAPI::HavrelCloudSavingAPI(int apiVersion, std::string gameVersion, HavrelWebservice& webservice,
                                           HavrelCredentialManager& credentials)
    : _apiVersion(apiVersion), _gameVersion(std::move(gameVersion)), _webservice(webservice), _credentials(credentials) {
  if (apiVersion < 1 || apiVersion > LatestVersion) {
    throw std::out_of_range("apiVersion: the cloud saving API supports versions 1 to " +
                            std::to_string(LatestVersion) + ", not " + std::to_string(apiVersion));
  }
}

void HavrelCloudSavingAPI::CheckVersion(const char* context, int low, int high, const Error& onError) const {
  if (_apiVersion >= low && _apiVersion <= high) return;
  // The callback runs before the throw, so a caller that passes onError gets both the error
  // response and the exception.
  if (onError) {
    onError(HavrelErrorResponse{HavrelAPIResponseCode::Unauthorized,
                                "The client attempted to call an incompatible HavrelCloudSavingAPI."});
  }
  // For example, limits 2 and 2 give "in v2", while 2 and 3 give "between v2 and v3".
  const std::string supported = low == high ? "in v" + std::to_string(low)
                                            : "between v" + std::to_string(low) + " and v" + std::to_string(high);
  // A programming error of the caller; no game path reaches it.
  throw std::logic_error(std::string(context) + " cannot be called when using API version " +
                         std::to_string(_apiVersion) + ", it is only supported " + supported);
}

bool HavrelCloudSavingAPI::CheckCredentials(const char* context, const Error& onError) const {
  const auto& data = _credentials.CurrentAuthenticationData();
  // The data pointer is tested before it is read, and the id is trimmed, so an account id made of
  // spaces counts as missing. Such a session is refused here even if its token is valid.
  if (_credentials.HasValidSessionToken() && data && !host::Cultures::Trim(data->MasterAccountId).empty()) {
    return true;
  }
  host::EngineLog::Error("[" + std::string(LogTag) + "]: Cannot call " + context + " whilst not authenticated!");
  if (onError) {
    onError(HavrelErrorResponse{HavrelAPIResponseCode::InvalidCredential,
                                "The user is not authenticated according to the client."});
  }
  return false;
}

// With version 2 and the name getCloudSave this gives "cloudsaving/v2/getCloudSave".
std::string HavrelCloudSavingAPI::Route(const char* name) const {
  return "cloudsaving/v" + std::to_string(_apiVersion) + "/" + name;
}

void HavrelCloudSavingAPI::GetCloudStorage(Success<persistence::HavrelGetCloudStorageResponse> onSuccess,
                                           Error onError) {
  // The upper limit of 3 lies above what the constructor accepts, so in practice version 2 passes
  // and version 1 throws.
  CheckVersion("GetCloudStorage", 2, 3, onError);
  if (!CheckCredentials("GetCloudStorage", onError)) return;
  // The callbacks are moved only here, because the checks above may still need onError.
  _webservice.MakeAuthenticatedAPICall<persistence::HavrelGetCloudStorageResponse>(
      Route("getCloudSave"), std::move(onSuccess), std::move(onError));
}

void HavrelCloudSavingAPI::GetCloudStorage(const std::string&,
                                           Success<persistence::HavrelGetCloudStorageResponse> onSuccess,
                                           Error onError) {
  GetCloudStorage(std::move(onSuccess), std::move(onError));
}

void HavrelCloudSavingAPI::PushCloudStorage(const persistence::HavrelCloudGameState& cloudGameState,
                                            const std::string& saveStateGuid, const std::string& deviceId,
                                            Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  CheckVersion("PushCloudStorage (v2)", 2, 2, onError);
  if (!CheckCredentials("PushCloudStorage (v2)", onError)) return;
  StringDictionaryBuilder form;
  // Compression produces binary data, so the result is encoded as Base64 to travel as a text
  // field. Whoever reads the save must undo the steps in reverse: decode, then decompress.
  form.SetString("saveGameBlob",
                 HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(cloudGameState.SaveGame)));
  form.SetString("gameVersion", _gameVersion);
  // The stamp is Unix time in milliseconds, so one second after the epoch is sent as 1000. It is
  // taken when the form is built, not when the game state was made.
  SetLong(form, "pushedMillis", persistence::DateTimeToUnixMillis(foundation::TrustedClock::UtcNow()));
  form.SetString("saveStateGuid", saveStateGuid);
  // A state without a save id still sends the field, with an empty value.
  form.SetString("saveGuid", cloudGameState.SaveGuid.value_or(""));
  form.SetString("deviceId", deviceId);
  SetInt(form, "playerLevel", cloudGameState.PlayerLevel);
  _webservice.MakeAuthenticatedAPICall<HavrelBaseAPIResponse>(Route("updateCloudSave"), form, std::move(onSuccess),
                                                              std::move(onError));
}

void HavrelCloudSavingAPI::PushCloudStorage(const persistence::HavrelCloudGameState&, const std::string&,
                                            const std::string&, const std::string&,
                                            Success<HavrelBaseAPIResponse>, Error onError) {
  // With version 2 the lower limit of 3 is not met, so onError gets Unauthorized and the exception
  // leaves this method. onSuccess is not used.
  CheckVersion("PushCloudStorage (v3)", 3, 3, onError);
}

}  // namespace fernwake::backend
