#pragma once
// The cached content on disk: one unpacked language of an asset key (its folder
// DownloadedAssets/<key>/<language> with "manifest.json" and the images, and the hashes that tell a
// changed file), and the cache entry of one key with its version, expiry and languages.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "backend/content/asset_manifest.h"
#include "backend/content/loaded_asset.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::backend {

class DownloadedAssetLanguage {
 public:
  static constexpr const char* ManifestFileName = "manifest.json";
  // What an archive may hold: past a limit the extraction fails.
  static constexpr uint64_t MaxArchiveBytes = 64ull << 20;
  static constexpr uint64_t MaxEntryBytes = 16ull << 20;
  static constexpr size_t MaxEntries = 512;

  DownloadedAssetLanguage(std::string key, std::string languageISOCode, int32_t manifestHash,
                          OrderedMap<std::string, int32_t> imageHashes);
  // A restored record; keys of the wrong kind read as their defaults, logged.
  explicit DownloadedAssetLanguage(persistence::StorageDictionary storage);

  // Unpacks the archive into GetAssetPath(key, language). A key or language that is not a safe
  // name fails before anything on disk is touched; any later failure removes the language folder.
  static bool TryExtractZip(std::span<const uint8_t> data, const std::string& key, const std::string& languageISOCode,
                            std::unique_ptr<DownloadedAssetLanguage>& downloadedAssetLanguage, std::string& error);
  static std::string GetAssetPath(const std::string& assetName, const std::string& languageISOCode);
  static int32_t GetImageHash(std::span<const uint8_t> bytes);
  // Removes the folder of the key and language, when both are safe names.
  static void Delete(const std::string& key, const std::string& languageISOCode);

  bool DoesManifestExist() const;
  // The manifest and images checked against their hashes and made into sprites; none on failure.
  std::shared_ptr<LoadedAsset> Load() const;
  void Delete() const;
  persistence::StorageDictionary Serialize() const;

  const std::string& Key() const { return _key; }
  const std::string& LanguageISOCode() const { return _languageISOCode; }
  int32_t ManifestHash() const { return _manifestHash; }
  const OrderedMap<std::string, int32_t>& ImageHashes() const { return _imageHashes; }

  bool TryLoadManifest(const std::string& assetPath, AssetManifest& manifest) const;
  bool TryLoadImages(const std::string& assetPath, const AssetManifestImages& images,
                     OrderedMap<std::string, SpriteArray>& sprites) const;

 private:
  persistence::StorageDictionary _storage;
  int32_t _manifestHash = -1;
  OrderedMap<std::string, int32_t> _imageHashes;
  std::string _key;
  std::string _languageISOCode;
};

class DownloadedAsset {
 public:
  DownloadedAsset(std::unique_ptr<DownloadedAssetLanguage> language, foundation::DateTime expirationDateTime,
                  int32_t version);
  // A restored entry; a language whose code is no safe name is dropped, logged.
  explicit DownloadedAsset(persistence::StorageDictionary storage);

  // The preferred language when it loads, else the first stored language that loads.
  std::shared_ptr<LoadedAsset> Load(const std::string& preferredLanguageISOCode) const;
  bool HasLanguage(const std::string& languageISOCode) const;
  void AddLanguage(std::unique_ptr<DownloadedAssetLanguage> language);
  void ExtendExpirationDate(foundation::DateTime expirationDateTime);
  // Whether the language (the first stored one without a language) has its manifest file; a
  // language whose file is gone is dropped and its folder removed.
  bool ValidateManifest(const std::optional<std::string>& languageIsoCode);
  void Delete() const;
  persistence::StorageDictionary Serialize() const;

  const std::string& Key() const { return _key; }
  int32_t Version() const { return _version; }
  foundation::DateTime ExpirationDateTime() const { return _expirationDateTime; }
  const OrderedMap<std::string, std::unique_ptr<DownloadedAssetLanguage>>& Languages() const { return _languages; }

 private:
  persistence::StorageDictionary _storage;
  OrderedMap<std::string, std::unique_ptr<DownloadedAssetLanguage>> _languages;
  std::string _key;
  int32_t _version = -1;
  foundation::DateTime _expirationDateTime = foundation::DateTime::MinValue();
};

}  // namespace fernwake::backend
