#pragma once
// The client of the content CDN and the owner of its on-disk cache: it pulls the CDN's list of
// assets once per start, works through a saved queue of download requests one at a time, keeps the
// table of downloaded assets with their versions and expiries, and removes what expired or is
// stale. RequestableAsset is the handle the game holds for one asset key.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/content/asset_request.h"
#include "backend/content/content_paths.h"
#include "backend/content/downloaded_asset.h"
#include "backend/content/loaded_asset.h"
#include "events/ports/requestable_assets.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/routines/routine_runner.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::backend {

// One entry of the CDN's list.
struct RequestableAssetManifestEntry {
  std::string _key;
  int32_t _version = 0;
};

class RequestableAssets final : public events::RequestableAssets {
 public:
  static constexpr int CDNVersion = ContentPaths::CDNVersion;
  static constexpr int ManifestPullRetryTimeInMinutes = 1;
  static constexpr int AssetPullCooldownInMinutes = 2;
  static constexpr int ManifestTimeoutSeconds = 30;
  static constexpr const char* StorageFolderKey = ContentPaths::StorageFolderKey;
  static constexpr const char* LogPrefix = "[RequestableAssets]";

  using DownloadSuccessEventHandler = std::function<void()>;

  // Restores the queue and the table, cleans the cache and pulls the CDN list.
  RequestableAssets(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner);
  ~RequestableAssets() override;
  RequestableAssets(const RequestableAssets&) = delete;
  RequestableAssets& operator=(const RequestableAssets&) = delete;

  std::unique_ptr<events::RequestableAsset> CreateAsset(const std::string& key,
                                                        std::optional<foundation::DateTime> expiry) override;

  // Asks for the asset; onSuccess runs once it is there (at once when it already is), onUnavailable
  // when the queue drops the request unfulfilled. No language stands for the current culture's.
  void Request(const std::string& key, foundation::DateTime expirationDateTime, DownloadSuccessEventHandler onSuccess,
               const std::optional<std::string>& languageISOCode = std::nullopt,
               DownloadSuccessEventHandler onUnavailable = {});
  bool HasRequestBeenFulfilled(const std::string& key, const std::optional<std::string>& languageISOCode);
  std::shared_ptr<LoadedAsset> Load(const std::string& key, const std::optional<std::string>& languageISOCode);
  float GetDownloadProgress(const std::string& key, const std::optional<std::string>& languageISOCode);
  bool IsPullingAsset() const { return _downloadingAssetRequest != nullptr; }
  void Serialize();

  // What the tests and the log look at.
  const std::deque<std::shared_ptr<AssetRequest>>& AssetRequests() const { return _assetRequests; }
  const OrderedMap<std::string, std::unique_ptr<DownloadedAsset>>& DownloadedAssets() const { return _downloadedAssets; }
  bool HasPulledAvailableAssets() const { return _hasPulledAvailableAssets; }
  bool IsCoolingDown() const { return _assetPullCooldownRoutine.has_value(); }

  static std::string CurrentLanguageISOCode();

 private:
  void PullAssetManifest();
  void OnManifestPulled(const app::VRNWebRequest& request);
  void PullNextAsset();
  void OnAssetDownloadSuccess(std::unique_ptr<DownloadedAssetLanguage> language, foundation::DateTime expiration);
  void OnAssetDownloadFailed(const std::string& error);
  void SendFirstItemToBackOfList();
  void StartAssetPullCooldownRoutine();
  void StartRetryPullManifestRoutine();
  std::shared_ptr<AssetRequest> GetAssetRequest(const std::string& key, const std::optional<std::string>& language);
  int32_t GetAssetVersionFromManifest(const std::string& key) const;
  void DeleteDownloadedAsset(const std::string& key);
  void CleanUpDownloadedAssets(bool cdnVersionMismatch);
  void RemoveRequest(const std::shared_ptr<AssetRequest>& request);

  host::Routine ManifestRoutine(std::weak_ptr<int> alive);
  host::Routine WaitRoutine(std::weak_ptr<int> alive, foundation::DateTime until, bool cooldown);

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  std::vector<RequestableAssetManifestEntry> _availableAssets;
  bool _hasPulledAvailableAssets = false;
  std::deque<std::shared_ptr<AssetRequest>> _assetRequests;
  OrderedMap<std::string, std::unique_ptr<DownloadedAsset>> _downloadedAssets;
  std::shared_ptr<AssetRequest> _downloadingAssetRequest;
  std::optional<host::Routine> _assetPullCooldownRoutine;
  std::optional<host::Routine> _retryPullManifestRoutine;
  // Lets routines and callbacks that outlive the client end quietly.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class RequestableAsset final : public events::RequestableAsset {
 public:
  static constexpr int DefaultExpirySeconds = 3600;

  RequestableAsset(RequestableAssets& requestableAssets, std::string key, foundation::DateTime expirationTime);
  ~RequestableAsset() override;

  const std::string& Key() const override { return _key; }
  bool Downloaded() const override;
  void DownloadAsset() override;
  std::shared_ptr<const events::LoadedAsset> LoadAsset() override;
  void Dispose() override;
  bool Unavailable() const override { return _unavailable; }
  bool HasLoadedAsset() const { return _loadedAsset != nullptr; }
  foundation::DateTime ExpirationTime() const { return _expirationTime; }

 private:
  RequestableAssets& _requestableAssets;
  std::string _key;
  foundation::DateTime _expirationTime;
  std::shared_ptr<LoadedAsset> _loadedAsset;
  bool _unavailable = false;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::backend
