#pragma once
// The cloud half of what the cloud storage asks of the backend (persistence::IHavrelServer): pushes
// and pulls through the cloud saving API, the blob decoding and the error logs. The sign-in half
// (whether the player is signed in, the cached account and its events) belongs to the game side's
// server, which forwards these calls here.

#include <optional>
#include <string>
#include <string_view>

#include "backend/havrel/havrel_cloud_saving_api.h"
#include "persistence/cloud/backend_port.h"

namespace fernwake::backend {

class HavrelCloudSavingPort {
 public:
  explicit HavrelCloudSavingPort(HavrelCloudSavingAPI& api) : _api(api) {}

  void PushCloudStorage(const persistence::HavrelCloudGameState& state, const std::optional<std::string>& saveStateGuid,
                        const std::string& deviceId, persistence::IHavrelServer::PushSuccess onSuccess,
                        persistence::IHavrelServer::ErrorCallback onError);
  // A refusal for "no cloud save" is handed on as an answer that found none: the cloud storage
  // counts that as a finished download, which lets its first upload go.
  void GetCloudStorage(const std::string& deviceId, persistence::IHavrelServer::GetSuccess onSuccess,
                       persistence::IHavrelServer::ErrorCallback onError);
  bool TryDecompressSaveData(const std::string& blob, std::string& text);
  void CreateException(const persistence::HavrelErrorResponse& error);
  void LogErrorResponse(const persistence::HavrelErrorResponse& error, std::string_view context,
                        std::string_view message);

 private:
  HavrelCloudSavingAPI& _api;
};

}  // namespace fernwake::backend
