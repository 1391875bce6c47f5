/*
 * Runs one download from start to finish and lets it be saved and restored. StartDownloadRoutine
 * creates the web request; the coroutine sends it, waits, and then either reports an error or
 * unpacks the answer with DownloadedAssetLanguage::TryExtractZip and hands the result on with the
 * expiry. _activeWebRequest is the shared state: while it is set, the object counts as downloading
 * and refuses a second start. The object must be owned by a shared_ptr before a download starts,
 * because the coroutine keeps it alive through one.
 */
#include "backend/content/asset_request.h"

#include <span>
#include <utility>

#include "app/device/record_reads.h"
#include "backend/content/content_paths.h"

namespace fernwake::backend {

namespace {
constexpr const char* Owner = "AssetRequest";
}

AssetRequest::AssetRequest(std::string key, foundation::DateTime expirationDateTime, std::string languageISOCode)
    : _key(std::move(key)), _expirationDateTime(expirationDateTime), _languageISOCode(std::move(languageISOCode)) {}

AssetRequest::AssetRequest(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  _key = app::records::ReadText(_storage, "Name", "", Owner);
  // When no date can be read the expiry is the lowest one, so ExtendExpirationDate accepts any
  // later date.
  _expirationDateTime =
      app::records::ReadDateTime(_storage, "ExpirationDateTime", Owner).value_or(foundation::DateTime::MinValue());
  _languageISOCode = app::records::ReadText(_storage, "LanguageISOCode", "", Owner);
}

void AssetRequest::ExtendExpirationDate(foundation::DateTime expirationDateTime) {
  if (expirationDateTime > _expirationDateTime) _expirationDateTime = expirationDateTime;
}

float AssetRequest::DownloadProgress() const { return _activeWebRequest ? _activeWebRequest->DownloadProgress() : 0.0f; }

void AssetRequest::StartDownloadRoutine(foundation::RoutineRunner& runner, SuccessCallback onSuccess,
                                        ErrorCallback onError) {
  if (_activeWebRequest) {
    if (onError) onError("Asset Request " + _key + " already active!");
    return;
  }
  // The request exists from the start, so a second start in the same frame is refused too.
  _activeWebRequest = app::VRNWebRequest::Get("RequestableAssets", ContentPaths::ArchiveURL(_key, _languageISOCode),
                                              DownloadTimeoutSeconds);
  runner.StartRoutine(DownloadRoutine(shared_from_this(), std::move(onSuccess), std::move(onError)));
}

host::Routine AssetRequest::DownloadRoutine(std::shared_ptr<AssetRequest> self, SuccessCallback onSuccess,
                                            ErrorCallback onError) {
  const std::string address = self->_activeWebRequest->Url();
  // self keeps this object alive across the wait, even if its last other owner lets go meanwhile.
  co_yield self->_activeWebRequest->SendWebRequest();
  // Taken out first: the callbacks may start the next download, of this request too.
  std::unique_ptr<app::VRNWebRequest> request = std::move(self->_activeWebRequest);
  if (request->IsError()) {
    const std::string error = "Web request failed: \nUrl: " + address + " \nError: " + request->ErrorMessage();
    request->Dispose();
    if (onError) onError(error);
    co_return;
  }
  // body refers to data held by the request, so Dispose has to wait until the extraction has read
  // it.
  const std::string& body = request->DownloadHandler();
  std::unique_ptr<DownloadedAssetLanguage> language;
  std::string error;
  const bool extracted = DownloadedAssetLanguage::TryExtractZip(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()), self->_key,
      self->_languageISOCode, language, error);
  request->Dispose();
  if (extracted) {
    // The expiry is read only now, so an extension made during the download counts. The callback
    // runs before the event is raised.
    if (onSuccess) onSuccess(std::move(language), self->_expirationDateTime);
    self->DownloadSuccessEvent.Raise();
  } else if (onError) {
    onError("Failed to extract zip for '" + self->_key + "': " + error);
  }
}

persistence::StorageDictionary AssetRequest::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set("Name", _key);
  storage.Set("ExpirationDateTime", _expirationDateTime);
  // A restored value that was read as empty, such as one of the wrong kind, is removed rather than
  // written back.
  if (_languageISOCode.empty()) {
    storage.Remove("LanguageISOCode");
  } else {
    storage.Set("LanguageISOCode", _languageISOCode);
  }
  return storage;
}

}  // namespace fernwake::backend
