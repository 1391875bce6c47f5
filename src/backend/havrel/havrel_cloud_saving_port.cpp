/*
 * Forwards the cloud storage's pushes, pulls, blob decoding and error reports to the cloud saving
 * API and the logging helpers, reshaping callbacks on the way. A push drops the API's answer and
 * only signals success. A pull can reach its success callback from either side, since a "not
 * found" error is turned into an answer without save data.
 */
#include "backend/havrel/havrel_cloud_saving_port.h"

#include "backend/havrel/havrel_exception.h"
#include "backend/havrel/havrel_string_compression.h"

namespace fernwake::backend {

void HavrelCloudSavingPort::PushCloudStorage(const persistence::HavrelCloudGameState& state,
                                             const std::optional<std::string>& saveStateGuid,
                                             const std::string& deviceId,
                                             persistence::IHavrelServer::PushSuccess onSuccess,
                                             persistence::IHavrelServer::ErrorCallback onError) {
  _api.PushCloudStorage(
      state, saveStateGuid.value_or(""), deviceId,
      [onSuccess = std::move(onSuccess)](const HavrelBaseAPIResponse&) {
        if (onSuccess) onSuccess();
      },
      std::move(onError));
}

void HavrelCloudSavingPort::GetCloudStorage(const std::string& deviceId,
                                            persistence::IHavrelServer::GetSuccess onSuccess,
                                            persistence::IHavrelServer::ErrorCallback onError) {
  // onSuccess is copied into both lambdas because either one may end the request; moving it into
  // the first would leave the second with an empty callback.
  _api.GetCloudStorage(
      deviceId,
      [onSuccess](const persistence::HavrelGetCloudStorageResponse& response) {
        if (onSuccess) onSuccess(response);
      },
      [onSuccess, onError = std::move(onError)](const HavrelErrorResponse& error) {
        if (error.ErrorCode == HavrelAPIResponseCode::CloudStorageNotFound) {
          // The error's code and message are kept, so the receiver can still tell this from a real
          // save.
          if (onSuccess) onSuccess({HavrelAPIResponseCode::CloudStorageNotFound, error.ErrorMessage, std::nullopt});
          return;
        }
        if (onError) onError(error);
      });
}

bool HavrelCloudSavingPort::TryDecompressSaveData(const std::string& blob, std::string& text) {
  return HavrelCloudSavingExtensions::TryDecompressSaveData(blob, text);
}

// The built object is discarded at once; its constructor has already done the logging.
void HavrelCloudSavingPort::CreateException(const persistence::HavrelErrorResponse& error) {
  HavrelException::Create(error);
}

void HavrelCloudSavingPort::LogErrorResponse(const persistence::HavrelErrorResponse& error, std::string_view context,
                                             std::string_view message) {
  Utils::LogErrorResponse(error, context, message);
}

}  // namespace fernwake::backend
