#pragma once
// What the cloud storage needs of the backend client; the game side's backend server
// (backend/havrel/havrel_server.h) implements it. Every call answers
// exactly once, through one of its two callbacks, on the main thread (possibly before the call
// returns).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/event.h"
#include "persistence/cloud/cloud_types.h"

namespace fernwake::persistence {

// The backend's record of a master account (the signed-in player's, cached by the game side).
struct MasterAccountUserData {
  std::string UserId;
  std::string DisplayName;
  // Unix seconds, UTC.
  int64_t CreationTimeStamp = 0;
  bool MarkedAsCheater = false;
};

class IHavrelServer {
 public:
  using PushSuccess = std::function<void()>;
  using GetSuccess = std::function<void(const HavrelGetCloudStorageResponse&)>;
  using ErrorCallback = std::function<void(const HavrelErrorResponse&)>;

  virtual ~IHavrelServer() = default;

  // The backend session is authenticated and the signed-in account's data is cached.
  virtual bool IsAuthenticated() const = 0;
  // None while signed out.
  virtual std::optional<MasterAccountUserData> CachedMasterAccountUserData() const = 0;
  // Raised whenever the cached account data is replaced (after a sign-in, by a sign-out).
  virtual host::Event<>& CachedMasterAccountDataChangedEvent() = 0;
  // Raised when an authentication call starts or ends.
  virtual host::Event<>& AuthenticatingStateChangedEvent() = 0;

  // Uploads the state. Not signed in: onError at once with InvalidCredential.
  virtual void PushCloudStorage(const HavrelCloudGameState& state, const std::optional<std::string>& saveStateGuid,
                                const std::string& deviceId, PushSuccess onSuccess, ErrorCallback onError) = 0;
  // Downloads the signed-in account's cloud save. Not signed in: onError at once with InvalidCredential.
  virtual void GetCloudStorage(const std::string& deviceId, GetSuccess onSuccess, ErrorCallback onError) = 0;

  // Base64-decodes and gunzips a blob into its root text (unwrapping the older JSON wrapper). False,
  // after logging, when it cannot be decoded or the text is blank.
  virtual bool TryDecompressSaveData(const std::string& blob, std::string& text) = 0;

  // The backend's error report: logs the error unless its code is an expected one.
  virtual void CreateException(const HavrelErrorResponse& error) = 0;
  // Logs an error answer with a context and a message, as an error or, for expected codes and lost
  // connections, as a warning.
  virtual void LogErrorResponse(const HavrelErrorResponse& error, std::string_view context,
                                std::string_view message) = 0;
};

}  // namespace fernwake::persistence
