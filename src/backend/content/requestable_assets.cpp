/*
 * Drives downloads as a small state machine around PullNextAsset, which starts the request at the
 * front of the queue once the asset list is there, nothing is downloading and no cooldown runs.
 * Success moves the content into the downloaded table and goes straight on to the next request;
 * failure sends the request to the back and starts a cooldown. The constructor restores saved
 * state and cleans the cache before it pulls the list, and Serialize writes that state back.
 * Routines and callbacks hold a weak reference to _alive and check it before touching the object.
 * RequestableAsset forwards to the client and keeps the loaded copy of its key.
 */
#include "backend/content/requestable_assets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/text/json_vrn.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::backend {

namespace fs = std::filesystem;
using foundation::DateTime;
using persistence::StorageDictionary;

namespace {

constexpr const char* Owner = "RequestableAssets";

void Warn(const std::string& text) { host::EngineLog::Warning(std::string(RequestableAssets::LogPrefix) + " " + text); }
void Info(const std::string& text) { host::EngineLog::Log(std::string(RequestableAssets::LogPrefix) + " " + text); }

DateTime UtcNow() { return foundation::TrustedClock::UtcNow(); }

// The CDN's list: {"_assets": [{"_key": "...", "_version": 2}, ...]}. False for anything else.
bool TryParseAssetList(const std::string& text, std::vector<RequestableAssetManifestEntry>& entries) {
  // On false, entries may hold the items read before the bad one, so a caller must use them only
  // after true.
  entries.clear();
  foundation::JsonValue root;
  try {
    root = foundation::vrn::Json::Deserialize(text);
  } catch (const foundation::JsonParseError&) {
    return false;
  }
  const foundation::JsonObject* object = root.Get<foundation::JsonObject>();
  if (!object) return false;
  auto assets = object->find("_assets");
  if (assets == object->end()) return false;
  const foundation::JsonArray* list = assets->second.Get<foundation::JsonArray>();
  if (!list) return false;
  // One malformed item rejects the whole list. A missing or null field does not: the key stays
  // empty or the version stays 0.
  for (const foundation::JsonValue& item : *list) {
    const foundation::JsonObject* entry = item.Get<foundation::JsonObject>();
    if (!entry) return false;
    RequestableAssetManifestEntry parsed;
    if (auto key = entry->find("_key"); key != entry->end() && !key->second.IsNull()) {
      const std::string* text = key->second.Get<std::string>();
      if (!text) return false;
      parsed._key = *text;
    }
    if (auto version = entry->find("_version"); version != entry->end() && !version->second.IsNull()) {
      const int64_t* number = version->second.Get<int64_t>();
      // The range check comes before the narrowing cast: 2147483647 is accepted, while 3000000000
      // fails the list instead of wrapping to a negative version.
      if (!number || *number < INT32_MIN || *number > INT32_MAX) return false;
      parsed._version = static_cast<int32_t>(*number);
    }
    entries.push_back(std::move(parsed));
  }
  return true;
}

}  // namespace

// Falls back to "en" when no culture is set or its code is empty, so a request built from this has
// a language to download.
std::string RequestableAssets::CurrentLanguageISOCode() {
  auto culture = foundation::Localization::CurrentCulture();
  if (culture && !culture->ISOCode().empty()) return culture->ISOCode();
  return "en";
}

// Order matters here: requests and table are restored first, because the cleanup deletes cache
// folders that the table does not name, and the list is pulled last.
RequestableAssets::RequestableAssets(StorageDictionary storage, foundation::RoutineRunner& routineRunner)
    : _storage(std::move(storage)), _routineRunner(routineRunner) {
  // A saved request or entry whose key could not be a folder name is dropped: it would reach
  // outside the cache.
  try {
    if (_storage.Contains("AssetRequests")) {
      for (StorageDictionary& node : _storage.GetStorageDicts("AssetRequests")) {
        auto request = std::make_shared<AssetRequest>(std::move(node));
        // An empty language passes this check because it is filled in below; a language that is
        // present must be a usable folder name, like the key.
        if (!ContentPaths::IsSafeName(request->Key()) ||
            (!request->LanguageISOCode().empty() && !ContentPaths::IsSafeName(request->LanguageISOCode()))) {
          Warn("Dropping the saved request of the invalid key '" + request->Key() + "'");
          continue;
        }
        if (request->LanguageISOCode().empty()) {
          // A request always downloads one language.
          request = std::make_shared<AssetRequest>(request->Key(), request->ExpirationDateTime(), CurrentLanguageISOCode());
        }
        _assetRequests.push_back(std::move(request));
      }
    }
  } catch (const persistence::StorageError& e) {
    // A storage error anywhere in the list discards the whole queue, including requests already
    // restored, and construction goes on.
    app::records::LogBadValue(Owner, e.what());
    _assetRequests.clear();
  }
  if (auto table = app::records::OptionalChild(_storage, "DownloadedAssets", Owner)) {
    for (const auto& [key, value] : *table->InternalDictionary()) {
      const auto* map = value.If<persistence::SaveValue::MapPtr>();
      if (!map) {
        app::records::LogBadValue(Owner, "The downloaded asset '" + key + "' is not a dictionary.");
        continue;
      }
      auto asset = std::make_unique<DownloadedAsset>(StorageDictionary(*map));
      // The table key and the key stored inside the asset must agree, because later lookups and
      // deletions go by the table key.
      if (!ContentPaths::IsSafeName(key) || asset->Key() != key) {
        Warn("Dropping the saved downloaded asset of the invalid key '" + key + "'");
        continue;
      }
      _downloadedAssets.insert_or_assign(key, std::move(asset));
    }
  }
  // A save without a version reads as 0. Any difference from CDNVersion makes the cleanup delete
  // every restored asset, expired or not.
  const int32_t storedVersion = app::records::Read<int32_t>(_storage, "CDNVersion", 0, Owner);
  CleanUpDownloadedAssets(storedVersion != CDNVersion);
  PullAssetManifest();
}

// The manifest routine is not stored, so it cannot be stopped here; resetting _alive is what makes
// it end when it resumes.
RequestableAssets::~RequestableAssets() {
  _alive.reset();
  if (_assetPullCooldownRoutine) _routineRunner.StopRoutine(*_assetPullCooldownRoutine);
  if (_retryPullManifestRoutine) _routineRunner.StopRoutine(*_retryPullManifestRoutine);
}

// Gives null for an empty key. The default expiry counts from this call, not from the later
// download: a handle made at 12:00 asks for content until 13:00.
std::unique_ptr<events::RequestableAsset> RequestableAssets::CreateAsset(const std::string& key,
                                                                         std::optional<DateTime> expiry) {
  if (key.empty()) return nullptr;
  return std::make_unique<RequestableAsset>(
      *this, key, expiry.value_or(UtcNow().AddSeconds(RequestableAsset::DefaultExpirySeconds)));
}

void RequestableAssets::CleanUpDownloadedAssets(bool cdnVersionMismatch) {
  // Keys are copied first because DeleteDownloadedAsset erases from the table, which would upset a
  // loop running over it.
  std::vector<std::string> keys;
  for (const auto& [key, asset] : _downloadedAssets) keys.push_back(key);
  const DateTime now = UtcNow();
  for (const std::string& key : keys) {
    auto it = _downloadedAssets.find(key);
    // The comparison is strict, so an asset whose expiry equals now is kept.
    if (cdnVersionMismatch || it->second->ExpirationDateTime() < now) DeleteDownloadedAsset(key);
  }
  const fs::path folder = ContentPaths::StorageFolder();
  std::error_code ec;
  if (ContentPaths::PersistentDataPath().empty() || !fs::is_directory(folder, ec)) return;
  // Strays are folders that no table entry claims. They are gathered before deletion so that the
  // directory does not change under the iterator.
  std::vector<fs::path> strays;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || _downloadedAssets.find(name) != _downloadedAssets.end()) continue;
    strays.push_back(it->path());
  }
  for (const fs::path& stray : strays) {
    const std::string name = stray.filename().string();
    Warn("Key '" + name + "' was not found in the downloaded assets. Deleting the downloaded asset.");
    // A directory entry of the cache folder; remove_all takes a link itself, not what it points to.
    std::error_code removeError;
    fs::remove_all(stray, removeError);
    if (removeError) Warn("Cannot delete " + stray.string() + ": " + removeError.message());
  }
}

// Does nothing for an unknown key. The files are deleted before the entry is erased, since the
// entry is the object that deletes them.
void RequestableAssets::DeleteDownloadedAsset(const std::string& key) {
  auto it = _downloadedAssets.find(key);
  if (it == _downloadedAssets.end()) return;
  if (ContentPaths::IsSafeName(key)) it->second->Delete();
  EraseKeepingOrder(_downloadedAssets, key);
}

void RequestableAssets::PullAssetManifest() { _routineRunner.StartRoutine(ManifestRoutine(_alive)); }

host::Routine RequestableAssets::ManifestRoutine(std::weak_ptr<int> alive) {
  auto request = app::VRNWebRequest::Get("RequestableAssets", ContentPaths::ManifestURL(), ManifestTimeoutSeconds);
  co_yield request->SendWebRequest();
  // The client may have been destroyed during the wait, so no member may be touched before this
  // check.
  if (alive.expired()) co_return;
  OnManifestPulled(*request);
  request->Dispose();
}

// Either kind of failure leaves the previous list state alone and schedules another pull, so the
// queue stays blocked until a list has been parsed.
void RequestableAssets::OnManifestPulled(const app::VRNWebRequest& request) {
  if (request.IsError()) {
    Warn("Error pulling asset manifest: " + request.ErrorMessage());
    StartRetryPullManifestRoutine();
    return;
  }
  std::vector<RequestableAssetManifestEntry> entries;
  if (!TryParseAssetList(request.DownloadHandler(), entries)) {
    Warn("Invalid JSON received. Can't parse manifest.");
    StartRetryPullManifestRoutine();
    return;
  }
  _availableAssets = std::move(entries);
  _hasPulledAvailableAssets = true;
  Info("Pulled the asset list: " + std::to_string(_availableAssets.size()) + " assets");
  // The keys are copied because the loop deletes entries, and PullNextAsset can run handlers that
  // change the table; that is also why each key is looked up again.
  std::vector<std::string> keys;
  for (const auto& [key, asset] : _downloadedAssets) keys.push_back(key);
  for (const std::string& key : keys) {
    auto it = _downloadedAssets.find(key);
    // A cached version 1 against a listed version 2 is downloaded again; 2 against 2 stays. An
    // unlisted key counts as version 1, so a cached version of 1 or more survives being taken off
    // the list.
    if (it == _downloadedAssets.end() || it->second->Version() >= GetAssetVersionFromManifest(key)) continue;
    // Read before the deletion destroys the asset, so that the new request keeps the old expiry.
    const DateTime expiry = it->second->ExpirationDateTime();
    Info("A newer version of '" + key + "' is listed; downloading it again");
    DeleteDownloadedAsset(key);
    _assetRequests.push_back(std::make_shared<AssetRequest>(key, expiry, CurrentLanguageISOCode()));
    PullNextAsset();
  }
  // Needed even when nothing was stale: requests queued before the list arrived have been waiting
  // for it.
  PullNextAsset();
}

host::Routine RequestableAssets::WaitRoutine(std::weak_ptr<int> alive, DateTime until, bool cooldown) {
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(until);
  if (alive.expired()) co_return;
  if (cooldown) {
    // The handle must be cleared first, because PullNextAsset returns at once while it is set.
    _assetPullCooldownRoutine.reset();
    PullNextAsset();
  } else {
    _retryPullManifestRoutine.reset();
    PullAssetManifest();
  }
}

// Replaces a pending retry, so at most one retry timer waits at a time. The false argument selects
// the branch that pulls the list again.
void RequestableAssets::StartRetryPullManifestRoutine() {
  if (_retryPullManifestRoutine) _routineRunner.StopRoutine(*_retryPullManifestRoutine);
  _retryPullManifestRoutine = WaitRoutine(_alive, UtcNow().AddMinutes(ManifestPullRetryTimeInMinutes), false);
  _routineRunner.StartRoutine(*_retryPullManifestRoutine);
}

// While the stored handle is set, PullNextAsset starts nothing, so the cooldown holds back the
// whole queue and not just the request that failed.
void RequestableAssets::StartAssetPullCooldownRoutine() {
  if (_assetPullCooldownRoutine) _routineRunner.StopRoutine(*_assetPullCooldownRoutine);
  _assetPullCooldownRoutine = WaitRoutine(_alive, UtcNow().AddMinutes(AssetPullCooldownInMinutes), true);
  _routineRunner.StartRoutine(*_assetPullCooldownRoutine);
}

// Gives 1 both before the list is pulled and for a key it lacks; for a repeated key the first
// entry counts.
int32_t RequestableAssets::GetAssetVersionFromManifest(const std::string& key) const {
  if (!_hasPulledAvailableAssets) return 1;
  for (const auto& entry : _availableAssets) {
    if (entry._key == key) return entry._version;
  }
  return 1;
}

// Without a language, the first queued request for the key matches, whatever its language.
std::shared_ptr<AssetRequest> RequestableAssets::GetAssetRequest(const std::string& key,
                                                                 const std::optional<std::string>& language) {
  for (const auto& request : _assetRequests) {
    if (request->Key() == key && (!language || request->LanguageISOCode() == *language)) return request;
  }
  return nullptr;
}

// Ends in one of three ways: an unusable name calls onUnavailable at once, cached content calls
// onSuccess at once, and otherwise the handlers wait on a queued request. Callers must therefore
// expect a handler to run before this returns.
void RequestableAssets::Request(const std::string& key, DateTime expirationDateTime,
                                DownloadSuccessEventHandler onSuccess, const std::optional<std::string>& languageISOCode,
                                DownloadSuccessEventHandler onUnavailable) {
  if (!ContentPaths::IsSafeName(key) || (languageISOCode && !ContentPaths::IsSafeName(*languageISOCode))) {
    Warn("The asset key '" + key + "' or its language is not a valid folder name; it is not requested");
    if (onUnavailable) onUnavailable();
    return;
  }
  if (HasRequestBeenFulfilled(key, languageISOCode)) {
    _downloadedAssets.find(key).value()->ExtendExpirationDate(expirationDateTime);
    if (onSuccess) onSuccess();
    return;
  }
  // A second call for the same key and language joins the queued request and extends its expiry,
  // so the content is not queued twice.
  std::shared_ptr<AssetRequest> request = GetAssetRequest(key, languageISOCode);
  if (request) {
    request->ExtendExpirationDate(expirationDateTime);
  } else {
    request = std::make_shared<AssetRequest>(key, expirationDateTime, languageISOCode.value_or(CurrentLanguageISOCode()));
    _assetRequests.push_back(request);
  }
  // Handlers are subscribed before PullNextAsset, which may drop this very request at once and
  // raise its unavailable event.
  if (onSuccess) request->DownloadSuccessEvent.Subscribe(std::move(onSuccess));
  if (onUnavailable) request->DownloadUnavailableEvent.Subscribe(std::move(onUnavailable));
  PullNextAsset();
}

// A table entry alone is not enough: its manifest must validate too, and a named language must be
// among those downloaded.
bool RequestableAssets::HasRequestBeenFulfilled(const std::string& key,
                                                const std::optional<std::string>& languageISOCode) {
  auto it = _downloadedAssets.find(key);
  if (it == _downloadedAssets.end()) return false;
  if (!it.value()->ValidateManifest(languageISOCode)) return false;
  if (languageISOCode) return it->second->HasLanguage(*languageISOCode);
  return true;
}

void RequestableAssets::RemoveRequest(const std::shared_ptr<AssetRequest>& request) {
  auto it = std::find(_assetRequests.begin(), _assetRequests.end(), request);
  if (it != _assetRequests.end()) _assetRequests.erase(it);
}

void RequestableAssets::PullNextAsset() {
  while (true) {
    // The list must have arrived before requests are judged, or each one would look unlisted and
    // be dropped.
    if (_downloadingAssetRequest || _assetPullCooldownRoutine || !_hasPulledAvailableAssets || _assetRequests.empty()) {
      return;
    }
    std::shared_ptr<AssetRequest> head = _assetRequests.front();
    const bool listed = std::any_of(_availableAssets.begin(), _availableAssets.end(),
                                    [&](const RequestableAssetManifestEntry& entry) { return entry._key == head->Key(); });
    // With an expired A, an unlisted B and a valid C in the queue, one call drops A and B and
    // starts C.
    if (!(head->ExpirationDateTime() < UtcNow()) && listed) {
      // The request stays at the front of the queue while it downloads, so a save made meanwhile
      // still contains it.
      _downloadingAssetRequest = head;
      Info("Downloading '" + head->Key() + "' (" + head->LanguageISOCode() + ")");
      std::weak_ptr<int> alive = _alive;
      head->StartDownloadRoutine(
          _routineRunner,
          [this, alive](std::unique_ptr<DownloadedAssetLanguage> language, DateTime expiration) {
            if (!alive.expired()) OnAssetDownloadSuccess(std::move(language), expiration);
          },
          [this, alive](const std::string& error) {
            if (!alive.expired()) OnAssetDownloadFailed(error);
          });
      return;
    }
    // Dropped: its waiting handlers hear that the content will not come.
    Warn(listed ? "The request of '" + head->Key() + "' expired; dropping it"
                : "The asset list does not offer '" + head->Key() + "'; dropping its request");
    // Removed before the handlers run, because a handler may call Request and re-enter this
    // method; head keeps the request alive until they finish.
    _assetRequests.pop_front();
    head->DownloadUnavailableEvent.Raise();
  }
}

void RequestableAssets::OnAssetDownloadSuccess(std::unique_ptr<DownloadedAssetLanguage> language,
                                               DateTime expiration) {
  // Moving the pointer out also empties the download slot, without which the PullNextAsset call
  // below would return at once.
  std::shared_ptr<AssetRequest> request = std::move(_downloadingAssetRequest);
  if (request) RemoveRequest(request);
  // Copied now because language is moved away below while the key is still needed.
  const std::string key = language->Key();
  Info("Downloaded '" + key + "' (" + language->LanguageISOCode() + ")");
  auto it = _downloadedAssets.find(key);
  if (it != _downloadedAssets.end()) {
    // Another language of a cached key joins the existing entry, which keeps its version; only a
    // new entry takes its version from the list.
    it.value()->AddLanguage(std::move(language));
    it.value()->ExtendExpirationDate(expiration);
  } else {
    _downloadedAssets.insert_or_assign(
        key, std::make_unique<DownloadedAsset>(std::move(language), expiration, GetAssetVersionFromManifest(key)));
  }
  PullNextAsset();
}

void RequestableAssets::OnAssetDownloadFailed(const std::string& error) {
  Warn("Error downloading asset: " + error);
  // The failed request is still at the front, so rotating the queue moves exactly that one: A, B,
  // C becomes B, C, A, and B is tried after the cooldown.
  _downloadingAssetRequest.reset();
  SendFirstItemToBackOfList();
  StartAssetPullCooldownRoutine();
}

void RequestableAssets::SendFirstItemToBackOfList() {
  // A lone request stays where it is and is tried again after the cooldown.
  if (_assetRequests.size() < 2) return;
  std::shared_ptr<AssetRequest> head = _assetRequests.front();
  _assetRequests.pop_front();
  _assetRequests.push_back(std::move(head));
}

std::shared_ptr<LoadedAsset> RequestableAssets::Load(const std::string& key,
                                                     const std::optional<std::string>& languageISOCode) {
  auto it = _downloadedAssets.find(key);
  if (it == _downloadedAssets.end()) {
    Warn("Key '" + key + "' could not be found in the downloaded assets.");
    return nullptr;
  }
  auto loaded = it->second->Load(languageISOCode.value_or(CurrentLanguageISOCode()));
  // Content that fails to load is removed, so a later Request downloads it again instead of
  // reporting it as present.
  if (!loaded) {
    Warn("Failed to load downloaded asset for '" + key + "'. Deleting the downloaded asset.");
    DeleteDownloadedAsset(key);
  }
  return loaded;
}

float RequestableAssets::GetDownloadProgress(const std::string& key,
                                             const std::optional<std::string>& languageISOCode) {
  if (HasRequestBeenFulfilled(key, languageISOCode)) return 1.0f;
  auto request = GetAssetRequest(key, languageISOCode);
  // Just the request in flight reports its own progress; one still queued, or a key never asked
  // for, gives 0.
  if (request && request == _downloadingAssetRequest) return request->DownloadProgress();
  return 0.0f;
}

void RequestableAssets::Serialize() {
  _storage.Set("AssetRequests", _assetRequests, [](const std::shared_ptr<AssetRequest>& r) { return r->Serialize(); });
  // The table is built afresh on each save, so deleted assets do not linger in storage.
  StorageDictionary table;
  for (const auto& [key, asset] : _downloadedAssets) table.Set(key, asset->Serialize());
  _storage.Set("DownloadedAssets", table);
  _storage.Set("CDNVersion", static_cast<int32_t>(CDNVersion));
}

RequestableAsset::RequestableAsset(RequestableAssets& requestableAssets, std::string key, DateTime expirationTime)
    : _requestableAssets(requestableAssets), _key(std::move(key)), _expirationTime(expirationTime) {}

RequestableAsset::~RequestableAsset() = default;

bool RequestableAsset::Downloaded() const { return _requestableAssets.HasRequestBeenFulfilled(_key, std::nullopt); }

// Callbacks sit on a request that can outlive this handle, hence the weak reference tested before
// this is used.
void RequestableAsset::DownloadAsset() {
  std::weak_ptr<int> alive = _alive;
  _requestableAssets.Request(
      _key, _expirationTime,
      [this, alive] {
        if (alive.expired()) return;
        _unavailable = false;
        AssetDownloadedEvent.Raise(*this);
      },
      std::nullopt,
      [this, alive] {
        // Calling DownloadAsset twice can leave two handlers on one request; the flag lets the
        // first raise the event and silences the second until a success clears it.
        if (alive.expired() || _unavailable) return;
        _unavailable = true;
        AssetUnavailableEvent.Raise(*this);
      });
}

std::shared_ptr<const events::LoadedAsset> RequestableAsset::LoadAsset() {
  // Loads once and then hands out the same object. Before the download it returns null, and a
  // later call tries again.
  if (!_loadedAsset && Downloaded()) _loadedAsset = _requestableAssets.Load(_key, std::nullopt);
  return _loadedAsset;
}

void RequestableAsset::Dispose() {
  // Frees the sprites even if other holders still share the object. Dropping the pointer
  // afterwards lets the next LoadAsset load a fresh copy.
  if (_loadedAsset) _loadedAsset->Dispose();
  _loadedAsset.reset();
}

}  // namespace fernwake::backend
