/*
 * Keeps the device's save and the signed-in account's cloud copy in step. Downloads run one at a
 * time, with later requests queued; a plain download's answer is turned into a cloud state,
 * compared by ConflictResolver, and the result is stored and announced. Uploads send the storage
 * root that Serialize stamps, and stay closed until a download for the current account was
 * answered and the stored result is None. Backend callbacks hold a weak handle to the object, so
 * an answer that comes after Release is dropped.
 */
#include "persistence/cloud/havrel_cloud_storage.h"

#include <limits>
#include <utility>

#include "foundation/time/trusted_clock.h"
#include "foundation/build/game_constants.h"
#include "host/core/log.h"
#include "host/math/guid.h"
#include "host/text/culture.h"
#include "persistence/storage/migrator.h"
#include "persistence/storage/storage.h"
#include "persistence/storage/storage_controller.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;

namespace {

constexpr const char* LogTag = "HavrelCloudStorage";

std::string Prefixed(std::string_view message) { return "[" + std::string(LogTag) + "]: " + std::string(message); }

// Empty or only Unicode white space; malformed UTF-8 counts as content.
bool IsBlank(std::string_view text) { return host::Cultures::Trim(text).empty(); }

// The results that wait for the player's choice. OnPullCompleted drops these when the cloud save
// is gone, while InvalidGameVersion, PickLocal and PickCloud stay as they are.
bool IsPlayerQuestion(ConflictSolution solution) {
  return solution == ConflictSolution::AskPlayer || solution == ConflictSolution::SwitchedUser ||
         solution == ConflictSolution::Unknown;
}

// The addition is compared with the room left before the end of the range, not with the finished
// sum, so the sum itself cannot overflow. A time already at the maximum stays there.
DateTime AddMillisClamped(DateTime time, int64_t millis) {
  const int64_t room = DateTime::MaxValue().Ticks() - time.Ticks();
  const int64_t add = millis * TimeSpan::TicksPerMillisecond;
  return DateTime(add > room ? DateTime::MaxValue().Ticks() : time.Ticks() + add, time.Kind());
}

std::string NewerVersionMessage(const std::string& cloudVersion) {
  return "The cloud save was made with game version " + cloudVersion + ", which is newer than this build (" +
         std::string(foundation::VRNGameConstants::GameVersion) + "). Update the game to load it; the local game is kept.";
}

// Compares major and minor parts only: for build 1.4.2 a cloud save from 1.4.9 is not newer here,
// and IsMigratedBeyondThisBuild has to catch it by its migration steps.
bool IsFromNewerVersion(const HavrelCloudGameState& state) {
  return ConflictResolver::ResolveVersion(HavrelRemoteGameVersion(foundation::VRNGameConstants::GameVersion),
                                          state.GameVersion()) == ConflictResolver::CloudGameVersionState::Newer;
}

// A newer revision keeps the version's major and minor parts but may add migration steps: a game
// root migrated further than this build can go is from a newer build too. A text that does not
// decode is left to the load, which reports it.
bool IsMigratedBeyondThisBuild(std::string_view text) {
  SaveValue::MapPtr root;
  try {
    root = Storage::StringToDict(text);
  } catch (const std::exception&) {
    return false;
  }
  SaveValue::MapPtr game;
  // Without a game root there are no migration steps to judge, so the text passes.
  if (!root || !MigratorUtilities::MigratorTryGetStorage(*root, StorageController::GameRootKey, game)) return false;
  return Migrator::CreateGameMigrator(game).IsFromNewerBuild();
}

}  // namespace

// Subscribes to both account events and reads the save's identity from storage. No download starts
// here, even when the player is already signed in; that takes an account event or an explicit
// call.
HavrelCloudStorage::HavrelCloudStorage(IHavrelServer& havrelServer, foundation::RoutineRunner* routineRunner,
                                       StorageController& storageController, Services services)
    : _havrelServer(havrelServer),
      _storageController(storageController),
      _routineRunner(routineRunner),
      _services(std::move(services)),
      _alive(std::make_shared<HavrelCloudStorage*>(this)) {
  _havrelServer.AuthenticatingStateChangedEvent().Subscribe({this, &HavrelCloudStorage::OnAuthenticationChanged});
  _havrelServer.CachedMasterAccountDataChangedEvent().Subscribe({this, &HavrelCloudStorage::OnAuthenticationChanged});
  LoadFromStorage();
}

HavrelCloudStorage::~HavrelCloudStorage() { Release(); }

// Can be called early and again by the destructor; the second call does nothing. Resetting _alive
// makes the weak handles in running backend callbacks expire. Queued downloads are discarded
// without calling their handlers, so a caller must not count on an answer after this.
void HavrelCloudStorage::Release() {
  if (_released) return;
  _released = true;
  _havrelServer.AuthenticatingStateChangedEvent().Unsubscribe({this, &HavrelCloudStorage::OnAuthenticationChanged});
  _havrelServer.CachedMasterAccountDataChangedEvent().Unsubscribe(
      {this, &HavrelCloudStorage::OnAuthenticationChanged});
  _alive.reset();
  _pendingPulls.clear();
}

// The kind is set to Utc so that later conversions, which shift only Local times, leave the value
// alone.
DateTime HavrelCloudStorage::TrustedUtcNow() const {
  return DateTime::SpecifyKind(foundation::TrustedClock::UtcNow(), DateTimeKind::Utc);
}

// Empty while signed out. Serialize and MarkPulled both read an empty id as nobody being signed
// in.
std::string HavrelCloudStorage::UserId() const {
  const auto data = _havrelServer.CachedMasterAccountUserData();
  return data ? data->UserId : std::string();
}

std::string HavrelCloudStorage::DisplayName() const {
  const auto data = _havrelServer.CachedMasterAccountUserData();
  return data ? data->DisplayName : std::string();
}

std::string HavrelCloudStorage::DeviceId() const { return _services.DeviceId ? _services.DeviceId() : std::string(); }

bool HavrelCloudStorage::IsAllowedToPull() const { return _havrelServer.IsAuthenticated(); }

// The account must have had a download answered before its first upload, so that an existing cloud
// save is compared before it is written over. A stored result other than None, a storage warning,
// or a running transfer in either direction also keeps uploads closed.
bool HavrelCloudStorage::IsAllowedToPush() const {
  return !_isPulling && !_isPushing && _lastResolutionResult == ConflictSolution::None &&
         _storageController.GetStorageWarning() == StorageWarning::None && _havrelServer.IsAuthenticated() &&
         _pulledUserId.has_value() && *_pulledUserId == UserId();
}

LocalGameState HavrelCloudStorage::GetLocalGameState() const {
  LocalGameState state;
  state.GameVersion = HavrelRemoteGameVersion(foundation::VRNGameConstants::GameVersion);
  state.SignedUserId = _signedUserId;
  state.LocalSaveGuid = _saveGuid;
  state.LocalSaveStateGuid = _saveStateGuid;
  state.UTCSaveTime = _utcSaveTime;
  return state;
}

// Runs at construction and again after a cloud save has replaced the storage, to bring the cached
// identity fields in line with the root. It writes nothing back: a newly made save guid reaches
// the root with the next Serialize.
void HavrelCloudStorage::LoadFromStorage() {
  StorageDictionary root = _storageController.CloudStorageRoot();
  // A value of the wrong kind (a damaged or foreign save) is logged and read as absent.
  auto readText = [&](std::string_view key) -> std::optional<std::string> {
    try {
      // The Contains check keeps a missing key apart from a stored empty text: the first gives
      // none, the second an empty string.
      if (root.Contains(key)) return root.Get<std::string>(key, std::string());
    } catch (const std::exception& e) {
      host::EngineLog::Error(Prefixed("Cannot read \"" + std::string(key) + "\" of the cloud save: " + e.what()));
    }
    return std::nullopt;
  };

  std::optional<std::string> saveGuid = readText(SaveGuidKey);
  _saveGuid = saveGuid ? *saveGuid : host::NewGuid();
  if (_services.SetSaveGuid) _services.SetSaveGuid(_saveGuid);

  _saveStateGuid = readText(SaveStateGuidKey);

  std::optional<DateTime> saveTime;
  try {
    saveTime = root.GetDateTime(UTCSaveTimeTicksKey, std::optional<DateTime>());
  } catch (const std::exception& e) {
    host::EngineLog::Error(Prefixed("Cannot read \"" + std::string(UTCSaveTimeTicksKey) + "\" of the cloud save: " +
                                    e.what()));
  }
  // A save without a readable time counts as saved now, so a missing time does not by itself make
  // the cloud save look newer.
  _utcSaveTime = saveTime ? *saveTime : TrustedUtcNow();

  _signedUserId = readText(SignedUserIdKey);
}

void HavrelCloudStorage::Serialize() {
  // A new guid for every call marks this as a new state. The resolver's last-upload rule picks the
  // local save only while this guid is also the one the device uploaded last.
  _saveStateGuid = host::NewGuid();
  _utcSaveTime = TrustedUtcNow();

  StorageDictionary root = _storageController.CloudStorageRoot();
  root.Set(SaveGuidKey, _saveGuid);
  root.Set(SaveStateGuidKey, *_saveStateGuid);
  root.Set(UTCSaveTimeTicksKey, _utcSaveTime);

  // An open conflict leaves the signature alone: the save may not belong to the signed-in account.
  if (_lastResolutionResult != ConflictSolution::None) return;
  const std::string userId = UserId();
  if (userId.empty()) {
    root.Remove(SignedUserIdKey);
  } else {
    _signedUserId = userId;
    root.Set(SignedUserIdKey, userId);
  }
}

// Does nothing when uploads are closed. Sends the root as it stands, with the guids and time of
// the last Serialize or load, so Serialize has to come first for new progress to carry a new state
// guid.
void HavrelCloudStorage::TryPush(int64_t playerLevel) {
  if (!IsAllowedToPush()) return;

  HavrelCloudGameState state;
  try {
    state.SaveGame = StorageController::StorageToString(_storageController.CloudStorageRoot());
  } catch (const std::exception& e) {
    host::EngineLog::Error(Prefixed(std::string("Cannot encode the cloud save for upload: ") + e.what()));
    return;
  }
  // Set after the encoding, so a failed encoding does not leave uploads blocked, and before the
  // backend call, which may answer before it returns and clear the flag again.
  _isPushing = true;
  state.UserId = UserId();
  state.SaveGuid = _saveGuid;
  // Both guids name the same state, because with this upload it becomes the device's last pushed
  // one.
  state.DeviceLastPushedSaveStateGuid = _saveStateGuid;
  state.SaveStateGuid = _saveStateGuid;
  state.SaveTimeMillis = DateTimeToUnixMillis(_utcSaveTime);
  // Clamped because a plain cast would wrap: a level of 3,000,000,000 is sent as 2,147,483,647.
  state.PlayerLevel = static_cast<int32_t>(std::clamp<int64_t>(playerLevel, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));
  state.DisplayName = DisplayName();
  state.GameVersionText = foundation::VRNGameConstants::GameVersion;
  state.DownloadUrl.clear();
  state.IsCompressed = true;

  std::weak_ptr<HavrelCloudStorage*> alive = _alive;
  // Shared by both callbacks so that only the first answer counts. A repeated one could otherwise
  // clear _isPushing while a later upload is running.
  auto answered = std::make_shared<bool>(false);
  _havrelServer.PushCloudStorage(
      state, _saveStateGuid, DeviceId(),
      [alive, answered]() {
        if (std::exchange(*answered, true)) return;
        if (auto self = alive.lock()) (*self)->_isPushing = false;
      },
      [alive, answered](const HavrelErrorResponse& error) {
        if (std::exchange(*answered, true)) return;
        auto self = alive.lock();
        if (!self) return;
        (*self)->_havrelServer.LogErrorResponse(error, LogTag, "Failed to push cloud storage.");
        (*self)->_isPushing = false;
      });
}

// The plain download, whose answer goes through the conflict rules. Its handlers can capture this
// directly because StartPull calls them only while the weak handle is still valid.
void HavrelCloudStorage::Pull() {
  PullRequest request;
  request.onSuccess = [this](const HavrelGetCloudStorageResponse& response) { OnPullCompleted(response); };
  request.onError = [this](const HavrelErrorResponse& error) { OnPullError(error); };
  request.isDefault = true;
  if (_released) return;
  if (_isPulling) {
    // Sign-in changes come in pairs: a plain download running for the same account, or one already
    // waiting, answers them all.
    if (_runningPlainPullFor && *_runningPlainPullFor == UserId()) return;
    // One waiting plain download is enough for any number of changes, since StartPull reads the
    // account when the download starts, not when it was queued.
    for (const PullRequest& pending : _pendingPulls)
      if (pending.isDefault) return;
    _pendingPulls.push_back(std::move(request));
    return;
  }
  StartPull(std::move(request));
}

// Requests with their own handlers are never merged, because each caller waits for its own answer.
// After Release the request is dropped and neither handler is called.
void HavrelCloudStorage::Pull(PullSuccess onSuccess, PullError onError) {
  if (_released) return;
  PullRequest request{std::move(onSuccess), std::move(onError), false};
  if (_isPulling) {
    _pendingPulls.push_back(std::move(request));
    return;
  }
  StartPull(std::move(request));
}

void HavrelCloudStorage::StartPull(PullRequest request) {
  _isPulling = true;
  // Remembered now because the player may sign out or switch accounts before the answer arrives;
  // MarkPulled compares the two.
  const std::string requestedFor = UserId();
  _runningPlainPullFor.reset();
  if (request.isDefault) _runningPlainPullFor = requestedFor;
  std::weak_ptr<HavrelCloudStorage*> alive = _alive;
  auto answered = std::make_shared<bool>(false);
  auto shared = std::make_shared<PullRequest>(std::move(request));
  _havrelServer.GetCloudStorage(
      DeviceId(),
      [alive, answered, shared, requestedFor](const HavrelGetCloudStorageResponse& response) {
        if (std::exchange(*answered, true)) return;
        auto self = alive.lock();
        if (!self) return;
        // CloudStorageNotFound counts as answered too, or an account without a cloud save could
        // never make its first upload. Uploads still wait while the handler runs, because
        // _isPulling is cleared only in FinishPull.
        if (response.ResponseCode == HavrelAPIResponseCode::OK ||
            response.ResponseCode == HavrelAPIResponseCode::CloudStorageNotFound) {
          (*self)->MarkPulled(requestedFor);
        }
        // The strong handle is let go before the handler runs. If the handler releases this
        // object, the lock below then fails; a handle kept here would make that lock succeed on a
        // destroyed object.
        self.reset();
        if (shared->onSuccess) shared->onSuccess(response);
        if (auto self = alive.lock()) (*self)->FinishPull();
      },
      [alive, answered, shared](const HavrelErrorResponse& error) {
        if (std::exchange(*answered, true)) return;
        if (auto self = alive.lock()) (*self)->_havrelServer.CreateException(error);
        // Checked again because the error report may itself have led to the object's release.
        if (alive.expired()) return;
        if (shared->onError) shared->onError(error);
        if (auto self = alive.lock()) (*self)->FinishPull();
      });
}

// Starts the oldest waiting request. _isPulling stays true from one queued download to the next,
// so no upload can slip in between them.
void HavrelCloudStorage::FinishPull() {
  _runningPlainPullFor.reset();
  if (_pendingPulls.empty() || _released) {
    _isPulling = false;
    return;
  }
  PullRequest next = std::move(_pendingPulls.front());
  _pendingPulls.pop_front();
  StartPull(std::move(next));
}

// Example: a download starts for account A and B signs in before the answer. The ids differ, so
// nothing is marked and B's uploads wait for B's own download.
void HavrelCloudStorage::MarkPulled(const std::string& requestedFor) {
  // An answer for an account that is no longer the signed-in one says nothing about the current one.
  if (!requestedFor.empty() && _havrelServer.IsAuthenticated() && requestedFor == UserId()) {
    _pulledUserId = requestedFor;
  }
}

// Serves both account events. The mark of an answered download is removed first on a sign-out or
// account switch, which closes uploads until the new account's download is in; a change that keeps
// the same account keeps the mark.
void HavrelCloudStorage::OnAuthenticationChanged() {
  if (!_havrelServer.IsAuthenticated() || (_pulledUserId && *_pulledUserId != UserId())) _pulledUserId.reset();
  if (IsAllowedToPull() && _pullOnAuthenticationChange) Pull();
}

std::optional<HavrelCloudGameState> HavrelCloudStorage::ToCloudGameState(
    const std::optional<HavrelCloudSaveData>& data) const {
  // A record with a blank payload is treated like no cloud save at all.
  if (!data || IsBlank(data->GamePayloadBase64)) return std::nullopt;
  HavrelCloudGameState state;
  state.SaveGame = data->GamePayloadBase64;
  state.UserId = data->OwnerMasterAccountId;
  state.SaveGuid = data->SaveGuid;
  state.DeviceLastPushedSaveStateGuid = data->DeviceLastPushedSaveStateGuid;
  // Compared with what the backend recorded as this device's last upload.
  state.SaveStateGuid = _saveStateGuid;
  // This is the time of the upload, not of the save. The resolver's one-minute allowance keeps a
  // prompt upload from looking like a newer save.
  state.SaveTimeMillis = data->PushedTimeStampMillis;
  state.PlayerLevel = data->PlayerLevel;
  state.DisplayName = data->DisplayName;
  state.GameVersionText = data->GameVersion;
  state.DownloadUrl.clear();
  state.IsCompressed = true;
  return state;
}

void HavrelCloudStorage::OnPullCompleted(const HavrelGetCloudStorageResponse& response) {
  if (response.ResponseCode != HavrelAPIResponseCode::OK &&
      response.ResponseCode != HavrelAPIResponseCode::CloudStorageNotFound) {
    host::EngineLog::Error(Prefixed("Pulling cloud storage returned an error: " + ToString(response.ResponseCode) +
                                    ": " + response.ResponseMessage));
    // Returns before anything is stored, so the earlier cloud state and result stay in force.
    return;
  }
  _lastCloudGameState = ToCloudGameState(response.CloudSaveData);
  if (!_lastCloudGameState) {
    // Nothing left to ask the player about: a question from an earlier download would otherwise
    // stay open and keep uploads off for the rest of the run.
    if (IsPlayerQuestion(_lastResolutionResult)) {
      host::EngineLog::Log(Prefixed("The account has no cloud save any more; the open " +
                                    ToString(_lastResolutionResult) + " result is dropped."));
      _lastResolutionResult = ConflictSolution::None;
    }
    return;
  }
  // Resolve never returns None, so a cloud save found here closes uploads until the stored result
  // is set back to None. The result is stored before the event so that listeners already see it.
  const ConflictSolution result = ConflictResolver::Resolve(GetLocalGameState(), *_lastCloudGameState);
  _lastResolutionResult = result;
  FireConflictResolutionCompleteEvent(result);
}

// Only an incompatible version changes the result; after other errors the earlier one stands and
// no event is fired.
void HavrelCloudStorage::OnPullError(const HavrelErrorResponse& error) {
  if (error.ErrorCode != HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion) return;
  _lastResolutionResult = ConflictSolution::InvalidGameVersion;
  FireConflictResolutionCompleteEvent(ConflictSolution::InvalidGameVersion);
}

// Downloads once and waits, frame by frame, for the answer or the timeout. Running out of time
// ends only the wait: the download goes on, and a late answer is still processed. While signed out
// it ends at once.
host::Routine HavrelCloudStorage::SyncWithServer() {
  std::weak_ptr<HavrelCloudStorage*> alive = _alive;
  if (alive.expired()) co_return;
  _hasReceivedSyncWithServerResponse = false;
  if (!_havrelServer.IsAuthenticated()) co_return;

  Pull(
      [this](const HavrelGetCloudStorageResponse& response) {
        OnPullCompleted(response);
        _hasReceivedSyncWithServerResponse = true;
      },
      [this](const HavrelErrorResponse& error) {
        _hasReceivedSyncWithServerResponse = true;
        // Start-up: no resolver listens yet; the result waits for the first scene's.
        if (error.ErrorCode == HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion) {
          _lastResolutionResult = ConflictSolution::InvalidGameVersion;
        }
      });
  // The backend may answer before Pull returns, and handling that answer may release the object.
  // The handle is a local of the routine, so it can be tested without touching the object, here
  // and after each frame.
  if (alive.expired()) co_return;

  const DateTime deadline = AddMillisClamped(TrustedUtcNow(), TimeoutMillis);
  while (!_hasReceivedSyncWithServerResponse && deadline > TrustedUtcNow()) {
    co_yield host::NextFrame{};
    if (alive.expired()) co_return;
  }
}

// Fetches the cloud save again and chooses it without comparing it with the local one. Nothing is
// loaded here: the state is kept in _lastCloudGameState, from which LoadLastCloudSaveGame takes
// it.
void HavrelCloudStorage::ForcePull(ForcePullSuccess onSuccess, Error onError) {
  Pull(
      [this, onSuccess, onError](const HavrelGetCloudStorageResponse& response) {
        std::optional<HavrelCloudGameState> state = ToCloudGameState(response.CloudSaveData);
        _lastCloudGameState = state;
        if (!state) {
          const std::string message = "There is no cloud save to load (" + ToString(response.ResponseCode) +
                                      (response.ResponseMessage.empty() ? "" : ": " + response.ResponseMessage) + ").";
          host::EngineLog::Warning(Prefixed(message));
          if (onError) onError(CloudStorageError(message));
          return;
        }
        std::string text;
        // The version text is checked first, as it needs no decoding. A blob that cannot be
        // decoded passes this test and is reported when it is loaded.
        if (IsFromNewerVersion(*state) ||
            (_havrelServer.TryDecompressSaveData(state->SaveGame, text) && IsMigratedBeyondThisBuild(text))) {
          const std::string message = NewerVersionMessage(state->GameVersionText);
          host::EngineLog::Error(Prefixed(message));
          _lastResolutionResult = ConflictSolution::InvalidGameVersion;
          FireConflictResolutionCompleteEvent(ConflictSolution::InvalidGameVersion);
          if (onError) onError(CloudStorageError(message));
          return;
        }
        // Stored and announced before onSuccess, so the caller's handler runs with PickCloud
        // already in place, unless a listener has changed it.
        _lastResolutionResult = ConflictSolution::PickCloud;
        FireConflictResolutionCompleteEvent(ConflictSolution::PickCloud);
        if (onSuccess) onSuccess(response);
      },
      [onError](const HavrelErrorResponse& error) {
        if (onError) onError(CloudStorageError(ToString(error.ErrorCode) + ": " + error.ErrorMessage));
      });
}

// Checks the kept download step by step and replaces the local game only when every check has
// passed. Each refusal is logged and goes to onError; a missing download is only a warning. The
// stored conflict result is not changed here.
void HavrelCloudStorage::LoadLastCloudSaveGame(Success onSuccess, Error onError) {
  auto fail = [&onError](const std::string& message, bool asError) {
    if (asError) {
      host::EngineLog::Error(Prefixed(message));
    } else {
      host::EngineLog::Warning(Prefixed(message));
    }
    if (onError) onError(CloudStorageError(message));
  };
  if (!_lastCloudGameState) {
    fail("There is no downloaded cloud save to load.", false);
    return;
  }
  // Refused before it reaches the migrations: this build cannot know what a newer one wrote.
  if (IsFromNewerVersion(*_lastCloudGameState)) {
    fail(NewerVersionMessage(_lastCloudGameState->GameVersionText), true);
    return;
  }
  std::string text;
  if (!_havrelServer.TryDecompressSaveData(_lastCloudGameState->SaveGame, text) || IsBlank(text)) {
    fail("The downloaded cloud save could not be decoded; the local game is kept.", true);
    return;
  }
  if (IsMigratedBeyondThisBuild(text)) {
    fail(NewerVersionMessage(_lastCloudGameState->GameVersionText), true);
    return;
  }
  try {
    LoadGameFromString(text);
  } catch (const std::exception& e) {
    fail(std::string("The downloaded cloud save could not be loaded; the local game is kept: ") + e.what(), true);
    return;
  }
  // Called outside the try block, so an exception from the caller's own handler is not reported as
  // a failed load.
  if (onSuccess) onSuccess();
}

// The order matters: the new root must be in place before the identity fields are read again.
// Without the second step the next Serialize would write the old save's guid into the loaded one.
// If the load throws, the fields keep their values.
void HavrelCloudStorage::LoadGameFromString(std::string_view text) {
  _storageController.LoadCloudStorage(text);
  LoadFromStorage();
}

}  // namespace fernwake::persistence
