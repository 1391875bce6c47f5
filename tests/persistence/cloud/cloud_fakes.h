/*
 * Gives the cloud tests a whole environment in memory whose timing they control. CloudFixture
 * joins a storage controller, a hand-set clock and a fake server under a real HavrelCloudStorage,
 * and its save event passes through to that storage. Downloads are refused when signed out, else
 * answered from a script, else parked until the test answers them. Uploads are recorded and, by
 * default, confirmed at once. The popup double only records requests, leaving the test to act on
 * them.
 */
#pragma once
// Doubles for the cloud tests: a backend that answers now, later, never or with a chosen error; a
// model, popup manager, tutorial view and scene loader that record what they are asked.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/time/trusted_clock.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/cloud/backend_port.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "persistence/cloud/scene_ports.h"
#include "persistence/cloud/conflict_popups.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::persistence::testing {

class FakeHavrelServer final : public IHavrelServer {
 public:
  using GetAnswer = std::variant<HavrelGetCloudStorageResponse, HavrelErrorResponse>;

  // A parked download together with its callbacks, so the test can decide when and how it ends.
  struct GetCall {
    std::string deviceId;
    GetSuccess onSuccess;
    ErrorCallback onError;
  };
  struct PushCall {
    HavrelCloudGameState state;
    std::optional<std::string> saveStateGuid;
    std::string deviceId;
    PushSuccess onSuccess;
    ErrorCallback onError;
  };

  bool IsAuthenticated() const override { return account.has_value(); }
  std::optional<MasterAccountUserData> CachedMasterAccountUserData() const override { return account; }
  host::Event<>& CachedMasterAccountDataChangedEvent() override { return dataChanged; }
  host::Event<>& AuthenticatingStateChangedEvent() override { return authenticating; }

  void PushCloudStorage(const HavrelCloudGameState& state, const std::optional<std::string>& saveStateGuid,
                        const std::string& deviceId, PushSuccess onSuccess, ErrorCallback onError) override {
    // Recorded before it is answered, so the upload is already in `pushes` when onSuccess runs.
    // With pushAnswersAtOnce off nothing is called, and the test can invoke either stored callback
    // itself.
    pushes.push_back({state, saveStateGuid, deviceId, std::move(onSuccess), std::move(onError)});
    if (pushAnswersAtOnce) pushes.back().onSuccess();
  }

  void GetCloudStorage(const std::string& deviceId, GetSuccess onSuccess, ErrorCallback onError) override {
    // Counts each request, including those refused below for want of an account.
    ++getCount;
    // A signed-out request fails inside the call and uses up no scripted answer, so a script
    // prepared earlier still waits for the first signed-in request.
    if (!account) {
      onError({HavrelAPIResponseCode::InvalidCredential, "The user is not authenticated according to the client."});
      return;
    }
    if (!scriptedAnswers.empty()) {
      // Copied and removed before any callback runs, so a callback that starts another download
      // gets the next answer, not this one again.
      GetAnswer answer = scriptedAnswers.front();
      scriptedAnswers.pop_front();
      if (auto* r = std::get_if<HavrelGetCloudStorageResponse>(&answer)) {
        onSuccess(*r);
      } else {
        onError(std::get<HavrelErrorResponse>(answer));
      }
      return;
    }
    pendingGets.push_back({deviceId, std::move(onSuccess), std::move(onError)});
  }

  // "blob:{}" gives the text "{}" and true. A blob without the prefix gives false and leaves
  // `text` untouched; a bare "blob:" gives false too, but empties `text`. Failed attempts also
  // count in decodeCount.
  bool TryDecompressSaveData(const std::string& blob, std::string& text) override {
    ++decodeCount;
    // The double's blob is "blob:" + the root text.
    if (blob.rfind("blob:", 0) != 0) return false;
    text = blob.substr(5);
    return !text.empty();
  }

  void CreateException(const HavrelErrorResponse& error) override { reportedErrors.push_back(error); }
  void LogErrorResponse(const HavrelErrorResponse& error, std::string_view context, std::string_view message) override {
    loggedErrors.push_back({error, std::string(context), std::string(message)});
  }

  // Answers the oldest waiting download.
  void Answer(const HavrelGetCloudStorageResponse& response) {
    GetCall call = TakeGet();
    call.onSuccess(response);
  }
  void Fail(const HavrelErrorResponse& error) {
    GetCall call = TakeGet();
    call.onError(error);
  }
  // Needs at least one parked download, because front() on an empty deque is undefined. The call
  // leaves the queue before its callback runs, so a new download requested from there lines up
  // normally.
  GetCall TakeGet() {
    GetCall call = std::move(pendingGets.front());
    pendingGets.pop_front();
    return call;
  }

  // The account is set before either event is raised, so handlers that ask for it already see the
  // new user. SignOut likewise clears it first, but raises only the data change.
  void SignIn(std::string userId, std::string displayName = "Player") {
    account = MasterAccountUserData{std::move(userId), std::move(displayName)};
    authenticating.Raise();
    dataChanged.Raise();
  }
  void SignOut() {
    account.reset();
    dataChanged.Raise();
  }

  struct LoggedError {
    HavrelErrorResponse error;
    std::string context;
    std::string message;
  };

  std::optional<MasterAccountUserData> account;
  host::Event<> dataChanged;
  host::Event<> authenticating;
  // Taken in order, one for each signed-in download; requests are parked in pendingGets only once
  // this is empty.
  std::deque<GetAnswer> scriptedAnswers;
  std::deque<GetCall> pendingGets;
  std::vector<PushCall> pushes;
  bool pushAnswersAtOnce = true;
  int getCount = 0;
  int decodeCount = 0;
  std::vector<HavrelErrorResponse> reportedErrors;
  std::vector<LoggedError> loggedErrors;
};

// The default payload has the prefix but no text, so TryDecompressSaveData rejects it. Pass
// "blob:" plus a root text when the test has to read the save's content.
inline HavrelCloudSaveData CloudSave(std::string owner, std::string saveGuid, std::string payload = "blob:",
                                     std::string version = "1.8.6") {
  HavrelCloudSaveData data;
  data.OwnerMasterAccountId = std::move(owner);
  data.SaveGuid = std::move(saveGuid);
  data.GamePayloadBase64 = std::move(payload);
  data.GameVersion = std::move(version);
  data.PlayerLevel = 12;
  data.DisplayName = "Cloud";
  return data;
}

inline HavrelGetCloudStorageResponse Found(HavrelCloudSaveData data) {
  return {HavrelAPIResponseCode::OK, "", std::move(data)};
}
// Comes through the success callback with a not-found code and no data; use an HavrelErrorResponse
// to reach the error callback.
inline HavrelGetCloudStorageResponse NotFound() {
  return {HavrelAPIResponseCode::CloudStorageNotFound, "not found", std::nullopt};
}

// A storage controller on a memory disk, a trusted clock set by hand, a backend double and the
// cloud storage over them, stamping the root inside every save as the backend's serialisation does.
struct CloudFixture {
  CloudFixture() : clockScope(clock) {
    // Subscribed once for the controller's lifetime. The handler looks at `cloud` on each event,
    // so it follows Reload to the new object and does nothing while there is none.
    controller->SerializeEvent.Subscribe([this] {
      if (cloud) cloud->Serialize();
    });
    Reload();
  }

  // A new cloud storage reading the root afresh, as at the next start.
  HavrelCloudStorage& Reload() {
    // Destroys the old storage before building the new one; assigning over it would let both exist
    // for a moment on the same controller and server.
    cloud.reset();
    HavrelCloudStorage::Services services;
    services.DeviceId = [] { return std::string("device-1"); };
    services.SetSaveGuid = [this](const std::string& guid) { reportedSaveGuids.push_back(guid); };
    cloud = std::make_unique<HavrelCloudStorage>(server, nullptr, *controller, std::move(services));
    return *cloud;
  }

  StorageDictionary Root() const { return controller->CloudStorageRoot(); }

  // Signed in as `user` with a finished download that found no cloud save: uploads may start.
  void SignedInAndPulled(const std::string& user = "A") {
    // The order matters: signing in first keeps the download from being refused, and queueing the
    // answer before Pull lets that download finish inside the call instead of being parked.
    server.SignIn(user);
    server.scriptedAnswers.push_back(NotFound());
    cloud->Pull();
  }

  // Creates the folder the controller is given as its path and returns the same file system, so
  // that this can run from a member initialiser.
  static host::MemoryFileSystem& WithDataFolder(host::MemoryFileSystem& fs) {
    fs.CreateDirectory("/data");
    return fs;
  }

  // The members depend on their order. The clock exists before the scope that installs it, and
  // /data before the controller that uses it.
  foundation::ManualTrustedClock clock{foundation::DateTime(2030, 5, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope;
  host::MemoryFileSystem memory;
  host::MemoryFileSystem& ready = WithDataFolder(memory);
  host::FaultyFileSystem files{memory};
  host::MemoryPrefStore prefs;
  // The controller's own time source is fixed at 1 December 2026, so advancing `clock` does not
  // move it.
  std::unique_ptr<StorageController> controller = std::make_unique<StorageController>(
      "/data", [] { return foundation::DateTime(2026, 12, 1, 0, 0, 0, foundation::DateTimeKind::Utc); }, &files,
      &prefs);
  FakeHavrelServer server;
  std::vector<std::string> reportedSaveGuids;
  // Declared last and so destroyed first, while the controller and server it refers to still
  // exist.
  std::unique_ptr<HavrelCloudStorage> cloud;
};

class RecordingPopupManager final : public ICloudConflictPopups {
 public:
  void RequestInActiveSequence(MessagePopup popup) override { inSequence.emplace_back(std::move(popup)); }
  void RequestInActiveSequence(CloudConflictPopup popup) override { inSequence.emplace_back(std::move(popup)); }
  // A copy of the popup asked for at i when it is of that kind (its actions may ask for more popups);
  // none otherwise.
  std::optional<CloudConflictPopup> Conflict(size_t i) const { return Get<CloudConflictPopup>(i); }
  std::optional<MessagePopup> Message(size_t i) const { return Get<MessagePopup>(i); }
  // Both kinds share one list, so an index is the position among all requests: a message followed
  // by a conflict is Message(0) and Conflict(1).
  std::vector<std::variant<MessagePopup, CloudConflictPopup>> inSequence;

 private:
  template <class P>
  std::optional<P> Get(size_t i) const {
    // A popup of the other kind gives nullopt, but an index past the last request throws from
    // at(), so a popup that was never asked for does not look like one of the wrong kind.
    if (const P* p = std::get_if<P>(&inSequence.at(i))) return *p;
    return std::nullopt;
  }
};

}  // namespace fernwake::persistence::testing
