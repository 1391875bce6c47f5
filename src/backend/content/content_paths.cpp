/*
 * Keeps the two configured locations in one process-wide state and builds the content addresses
 * and the cache folder from them. Until Configure runs, both strings are empty. The builders do
 * not call IsSafeName, so a name must be checked before it becomes part of a path.
 */
#include "backend/content/content_paths.h"

#include <filesystem>
#include <utility>

namespace fernwake::backend {

namespace {
struct State {
  std::string cdnBaseUrl;
  std::string persistentDataPath;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void ContentPaths::Configure(std::string cdnBaseUrl, std::string persistentDataPath) {
  // Adds a missing slash: "cdn" and "cdn/" both give "cdn/requestableassets/fern/v4". An empty
  // base stays empty.
  if (!cdnBaseUrl.empty() && cdnBaseUrl.back() != '/') cdnBaseUrl += '/';
  S().cdnBaseUrl = std::move(cdnBaseUrl);
  S().persistentDataPath = std::move(persistentDataPath);
}

const std::string& ContentPaths::CdnBaseUrl() { return S().cdnBaseUrl; }
const std::string& ContentPaths::PersistentDataPath() { return S().persistentDataPath; }

std::string ContentPaths::URL() { return CdnBaseUrl() + "requestableassets/fern/v" + std::to_string(CDNVersion); }

std::string ContentPaths::ManifestURL() { return URL() + "/manifest.json"; }

std::string ContentPaths::ArchiveURL(std::string_view key, std::string_view languageISOCode) {
  return URL() + "/" + std::string(key) + "/" + std::string(languageISOCode) + ".zip";
}

std::string ContentPaths::StorageFolder() {
  return (std::filesystem::path(PersistentDataPath()) / StorageFolderKey).string();
}

bool ContentPaths::IsSafeName(std::string_view name) {
  // Only the whole names "." and ".." are refused here; "a..b" passes, since without a slash it is
  // still one entry.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace fernwake::backend
