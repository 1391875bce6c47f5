#pragma once
// One queued download: an asset key in one language until an expiry. Its download fetches the
// key's archive from the content CDN and unpacks it into the cache.

#include <functional>
#include <memory>
#include <string>

#include "app/web/vrn_web_request.h"
#include "backend/content/downloaded_asset.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::backend {

class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
 public:
  // A download that shows no progress for this long fails, so one stalled answer cannot hold the
  // queue for ever.
  static constexpr int DownloadTimeoutSeconds = 30;

  using SuccessCallback = std::function<void(std::unique_ptr<DownloadedAssetLanguage>, foundation::DateTime)>;
  using ErrorCallback = std::function<void(const std::string&)>;

  AssetRequest(std::string key, foundation::DateTime expirationDateTime, std::string languageISOCode);
  // A restored request; values of the wrong kind read as their defaults, logged.
  explicit AssetRequest(persistence::StorageDictionary storage);

  const std::string& Key() const { return _key; }
  foundation::DateTime ExpirationDateTime() const { return _expirationDateTime; }
  const std::string& LanguageISOCode() const { return _languageISOCode; }
  void ExtendExpirationDate(foundation::DateTime expirationDateTime);
  float DownloadProgress() const;
  bool IsDownloading() const { return _activeWebRequest != nullptr; }

  // Starts the download on the runner; while one runs, onError gets "Asset Request <key> already
  // active!" instead.
  void StartDownloadRoutine(foundation::RoutineRunner& runner, SuccessCallback onSuccess, ErrorCallback onError);
  persistence::StorageDictionary Serialize() const;

  // Raised after a successful download, once the cache holds it.
  host::Event<> DownloadSuccessEvent;
  // Raised when the queue drops the request unfulfilled (its key is not offered, or it expired).
  host::Event<> DownloadUnavailableEvent;

 private:
  static host::Routine DownloadRoutine(std::shared_ptr<AssetRequest> self, SuccessCallback onSuccess,
                                       ErrorCallback onError);

  persistence::StorageDictionary _storage;
  std::unique_ptr<app::VRNWebRequest> _activeWebRequest;
  std::string _key;
  foundation::DateTime _expirationDateTime = foundation::DateTime::MinValue();
  std::string _languageISOCode;
};

}  // namespace fernwake::backend
