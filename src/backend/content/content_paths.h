#pragma once
// Where the content CDN and its on-disk cache are, and the one rule every name from outside obeys
// before it becomes part of a path.

#include <string>
#include <string_view>

namespace fernwake::backend {

class ContentPaths {
 public:
  static constexpr int CDNVersion = 4;
  static constexpr const char* StorageFolderKey = "DownloadedAssets";

  // The CDN's base address (a setting of the program, ending in a slash; empty: none) and the app's
  // persistent data folder.
  static void Configure(std::string cdnBaseUrl, std::string persistentDataPath);
  static const std::string& CdnBaseUrl();
  static const std::string& PersistentDataPath();

  // The base address, then "requestableassets/fern/v4".
  static std::string URL();
  static std::string ManifestURL();
  // URL/key/language.zip.
  static std::string ArchiveURL(std::string_view key, std::string_view languageISOCode);
  // The persistent data folder joined with "DownloadedAssets".
  static std::string StorageFolder();

  // A key, language code or image file name from outside: not empty, not "." or "..", and only
  // letters, digits, "_", "-" and ".", so it names one entry directly inside its folder.
  static bool IsSafeName(std::string_view name);
};

}  // namespace fernwake::backend
