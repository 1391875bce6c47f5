#pragma once
// Keeps a copy of the player's game on the backend and notices when that copy and the device's have
// gone apart. Every save stamps the cloud-storage root with its lineage, state and time; after the
// save the root is offered for upload; the backend's copy is downloaded at start-up and whenever the
// sign-in changes, compared with the local save, and the result published for the scene resolvers.
//
// Uploads are held back until a download since the sign-in has finished (finding a cloud save or
// finding none): a failed or unanswered download must never let the local game overwrite a cloud
// save that nobody has looked at.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/cloud/backend_port.h"
#include "persistence/cloud/cloud_types.h"
#include "persistence/cloud/conflict_resolver.h"

namespace fernwake::foundation {
class RoutineRunner;
}

namespace fernwake::persistence {

class StorageController;

// What ForcePull and LoadLastCloudSaveGame hand their error callbacks.
class CloudStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HavrelCloudStorage {
 public:
  static constexpr std::string_view SaveGuidKey = "SaveGuid";
  static constexpr std::string_view SaveStateGuidKey = "SaveStateGuid";
  static constexpr std::string_view UTCSaveTimeTicksKey = "SaveTimeTicks";
  static constexpr std::string_view SignedUserIdKey = "UserId";
  static constexpr int64_t TimeoutMillis = 10000;

  using ConflictResolutionCompleteEventHandler = host::Delegate<void(ConflictSolution)>;
  using PullSuccess = std::function<void(const HavrelGetCloudStorageResponse&)>;
  using PullError = std::function<void(const HavrelErrorResponse&)>;
  using Success = std::function<void()>;
  using ForcePullSuccess = std::function<void(const HavrelGetCloudStorageResponse&)>;
  using Error = std::function<void(const std::exception&)>;

  // What the cloud storage needs of the device and the analytics. All times come from the
  // installed trusted clock; the device clock is never read.
  struct Services {
    // The device's unique id.
    std::function<std::string()> DeviceId;
    // Reports the save lineage's guid as the analytics user property; may be empty.
    std::function<void(const std::string&)> SetSaveGuid;
  };

  // Subscribes to the backend's sign-in events and reads the cloud-storage root.
  HavrelCloudStorage(IHavrelServer& havrelServer, foundation::RoutineRunner* routineRunner,
                     StorageController& storageController, Services services);
  ~HavrelCloudStorage();
  HavrelCloudStorage(const HavrelCloudStorage&) = delete;
  HavrelCloudStorage& operator=(const HavrelCloudStorage&) = delete;

  // Removes both subscriptions; answers that arrive later are dropped. A second call does nothing.
  void Release();

  std::string UserId() const;
  std::string DisplayName() const;
  std::string DeviceId() const;
  bool IsAllowedToPull() const;
  bool IsAllowedToPush() const;
  LocalGameState GetLocalGameState() const;
  const std::optional<HavrelCloudGameState>& LastCloudGameState() const { return _lastCloudGameState; }
  ConflictSolution LastResolutionResult() const { return _lastResolutionResult; }
  foundation::DateTime UTCSaveTime() const { return _utcSaveTime; }
  const std::string& SaveGuid() const { return _saveGuid; }
  bool IsPulling() const { return _isPulling; }
  bool IsPushing() const { return _isPushing; }

  // Stamps the cloud-storage root; runs inside every save.
  void Serialize();
  // Uploads the cloud-storage root when allowed; otherwise does nothing.
  void TryPush(int64_t playerLevel);
  // Start-up: downloads and waits for the answer at most TimeoutMillis of trusted time; ends at
  // once when not signed in. A late answer is still handled when it comes.
  host::Routine SyncWithServer();
  void EnablePullOnAuthenticationChange() { _pullOnAuthenticationChange = true; }

  // Downloads the cloud save. A download asked for while one runs waits for it and then runs.
  void Pull();
  void Pull(PullSuccess onSuccess, PullError onError);
  // Downloads and declares the cloud save chosen. A download with no cloud save picks nothing, and
  // one from a newer game version is refused; both answer through onError.
  void ForcePull(ForcePullSuccess onSuccess, Error onError);
  // Replaces the local cloud-storage root with the last downloaded cloud save. Anything that stops
  // it (no download, a newer game version, a blob or tree that cannot be read, a failed migration)
  // answers through onError and leaves the local game as it was.
  void LoadLastCloudSaveGame(Success onSuccess, Error onError);
  // Replaces the local cloud-storage root with a root text (empty: an empty root) and rereads it.
  // Throws when the text cannot be read or its game cannot be migrated; nothing changes then.
  void LoadGameFromString(std::string_view text);
  void ConflictResolved() { _lastResolutionResult = ConflictSolution::None; }
  void FireConflictResolutionCompleteEvent(ConflictSolution result) { ConflictResolutionCompleteEvent.Raise(result); }

  host::Event<ConflictSolution> ConflictResolutionCompleteEvent;

 private:
  struct PullRequest {
    PullSuccess onSuccess;
    PullError onError;
    bool isDefault = false;
  };

  void LoadFromStorage();
  void OnAuthenticationChanged();
  void OnPullCompleted(const HavrelGetCloudStorageResponse& response);
  void OnPullError(const HavrelErrorResponse& error);
  void StartPull(PullRequest request);
  void FinishPull();
  // Notes that the account signed in when the download was asked for has been looked at.
  void MarkPulled(const std::string& requestedFor);
  std::optional<HavrelCloudGameState> ToCloudGameState(const std::optional<HavrelCloudSaveData>& data) const;
  foundation::DateTime TrustedUtcNow() const;

  IHavrelServer& _havrelServer;
  StorageController& _storageController;
  [[maybe_unused]] foundation::RoutineRunner* _routineRunner;  // held for the backend's routines
  Services _services;

  bool _hasReceivedSyncWithServerResponse = false;
  bool _isPushing = false;
  bool _isPulling = false;
  std::optional<std::string> _signedUserId;
  std::optional<std::string> _saveStateGuid;
  bool _pullOnAuthenticationChange = false;
  std::optional<HavrelCloudGameState> _lastCloudGameState;
  ConflictSolution _lastResolutionResult = ConflictSolution::None;
  foundation::DateTime _utcSaveTime;
  std::string _saveGuid;

  // The account whose cloud save was last looked at by a finished download; none until then and
  // after a sign-out.
  std::optional<std::string> _pulledUserId;
  std::deque<PullRequest> _pendingPulls;
  // The running download is a plain one, asked for this account.
  std::optional<std::string> _runningPlainPullFor;
  bool _released = false;
  // Answers of the backend hold this weakly, so that one arriving after the end finds nothing.
  std::shared_ptr<HavrelCloudStorage*> _alive;
};

}  // namespace fernwake::persistence
