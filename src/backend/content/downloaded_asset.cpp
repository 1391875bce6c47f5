/*
 * Unpacks downloaded archives into language folders on disk, and later turns those folders back
 * into sprites and texts. TryExtractZip writes the files and returns a record with a hash of the
 * manifest and of each image; Load accepts the files only while they still give those hashes.
 * DownloadedAsset groups the language records of one key and falls back from one language to
 * another. The records and the folders are separate state: Serialize saves only the records, and a
 * record whose files are gone or changed simply fails to load.
 */
#include "backend/content/downloaded_asset.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "app/device/record_reads.h"
#include "backend/content/content_paths.h"
#include "foundation/files/zip_helper.h"
#include "foundation/text/format.h"
#include "foundation/values/base64.h"
#include "foundation/values/vrn_utilities.h"
#include "host/core/log.h"

namespace fernwake::backend {

namespace fs = std::filesystem;
using persistence::StorageDictionary;

namespace {

constexpr const char* LanguageOwner = "DownloadedAssetLanguage";
constexpr const char* AssetOwner = "DownloadedAsset";

// An empty file gives an empty vector; nullopt means that the file could not be opened or that
// reading broke off.
std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check comes after it: it then catches a failed
  // open, write or flush alike. The throw makes TryExtractZip remove the folder.
  out.close();
  if (!out) throw std::runtime_error("Cannot write " + path.string());
}

void RemoveFolder(const fs::path& path) {
  // The error_code form reports a failed removal instead of throwing it, so cleaning up after one
  // failure does not raise another; the failure is only logged.
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) host::EngineLog::Warning("Cannot delete " + path.string() + ": " + ec.message());
}

// The kind and the message of a failure, as its error text.
std::string FailureText(const std::exception& e) {
  const char* kind = "Exception";
  // A plain runtime_error, such as the one from WriteBytes, matches none of these kinds and reads
  // "Exception: Cannot write ...".
  if (dynamic_cast<const AssetManifestError*>(&e)) kind = "InvalidDataException";
  else if (dynamic_cast<const foundation::ZipError*>(&e)) kind = "InvalidDataException";
  else if (dynamic_cast<const fs::filesystem_error*>(&e)) kind = "IOException";
  return std::string(kind) + ": " + e.what();
}

}  // namespace

DownloadedAssetLanguage::DownloadedAssetLanguage(std::string key, std::string languageISOCode, int32_t manifestHash,
                                                 OrderedMap<std::string, int32_t> imageHashes)
    : _manifestHash(manifestHash),
      _imageHashes(std::move(imageHashes)),
      _key(std::move(key)),
      _languageISOCode(std::move(languageISOCode)) {}

DownloadedAssetLanguage::DownloadedAssetLanguage(StorageDictionary storage) : _storage(std::move(storage)) {
  _key = app::records::ReadText(_storage, "Name", "", LanguageOwner);
  // Without a stored hash this is -1, which TryLoadManifest compares like any other value, so the
  // language normally does not load.
  _manifestHash = app::records::Read<int32_t>(_storage, "ManifestHash", -1, LanguageOwner);
  _languageISOCode = app::records::ReadText(_storage, "LanguageISOCode", "", LanguageOwner);
  if (auto hashes = app::records::OptionalChild(_storage, "ImageHashes", LanguageOwner)) {
    for (const auto& [imageKey, value] : *hashes->InternalDictionary()) {
      // A hash of the wrong kind is skipped, not replaced. TryLoadImages then finds no hash for
      // that image and refuses the whole language.
      if (const int32_t* hash = value.If<int32_t>()) {
        _imageHashes.insert_or_assign(imageKey, *hash);
      } else {
        app::records::LogBadValue(LanguageOwner, "The hash of image '" + imageKey + "' is not an int.");
      }
    }
  }
}

// Joins the names without checking them, so callers test both with IsSafeName before they touch
// the disk.
std::string DownloadedAssetLanguage::GetAssetPath(const std::string& assetName, const std::string& languageISOCode) {
  return (fs::path(ContentPaths::StorageFolder()) / assetName / languageISOCode).string();
}

// Hashes the Base64 text of the bytes, not the bytes themselves: 1, 2, 3 is hashed as "AQID". The
// results are saved with the records, so a change to the encoding or the hash would make images
// already in the cache fail their check.
int32_t DownloadedAssetLanguage::GetImageHash(std::span<const uint8_t> bytes) {
  return foundation::VRNUtilities::GetDeterministicHashCode(foundation::Base64Encode(bytes));
}

// Checks the names, the archive's limits and the manifest before the first write, then writes the
// manifest and its images while collecting their hashes. Exceptions inside the try end up as text
// in error, and the result pointer is set only when true is returned.
bool DownloadedAssetLanguage::TryExtractZip(std::span<const uint8_t> data, const std::string& key,
                                            const std::string& languageISOCode,
                                            std::unique_ptr<DownloadedAssetLanguage>& downloadedAssetLanguage,
                                            std::string& error) {
  downloadedAssetLanguage.reset();
  error.clear();
  // Names from outside become folders under the cache: one that is not a plain name (say "..")
  // could reach, and on failure delete, something outside it.
  if (!ContentPaths::IsSafeName(key)) {
    error = "The asset key '" + key + "' is not a valid folder name";
    return false;
  }
  if (!ContentPaths::IsSafeName(languageISOCode)) {
    error = "The language '" + languageISOCode + "' is not a valid folder name";
    return false;
  }
  const fs::path destination = GetAssetPath(key, languageISOCode);
  bool touched = false;
  try {
    if (data.size() > MaxArchiveBytes) {
      throw foundation::ZipInvalidDataError("The archive of " + std::to_string(data.size()) + " bytes is larger than " +
                                            std::to_string(MaxArchiveBytes) + " bytes");
    }
    auto zip = foundation::ZipHelper::Read(data);
    // Exactly 512 entries still pass. Entries that the manifest does not name count here, though
    // they are never unpacked.
    if (zip->EntryNames().size() > MaxEntries) {
      throw foundation::ZipInvalidDataError("The archive has more than " + std::to_string(MaxEntries) + " entries");
    }
    uint64_t unpacked = 0;
    // Reads one entry under two limits: its own size, and the running total of what has been
    // unpacked. Five entries of 14 MiB each stay below the 16 MiB entry limit, but the fifth
    // brings the total from 56 to 70 MiB and fails against 64. An entry read twice counts twice.
    auto readEntry = [&](const std::string& name) {
      std::vector<uint8_t> bytes = zip->GetBytes(name, MaxEntryBytes);
      unpacked += bytes.size();
      if (unpacked > MaxArchiveBytes) {
        throw foundation::ZipInvalidDataError("The archive unpacks to more than " + std::to_string(MaxArchiveBytes) +
                                              " bytes");
      }
      return bytes;
    };
    const std::vector<uint8_t> manifestBytes = readEntry(ManifestFileName);
    // The decoded text, not the archive's bytes, is written to disk and hashed below.
    // TryLoadManifest decodes the file again before hashing, so both sides compare text with text.
    const std::string manifestText = foundation::DecodeTextWithByteOrderMark(manifestBytes);
    const AssetManifest manifest = AssetManifest::ParseFromJson(manifestText);
    // Every image must land directly inside the language folder.
    for (const auto& [imageKey, image] : manifest.Images.Entries) {
      // The whole list is checked before anything is written, so one bad path rejects the archive
      // without leaving some of its images behind.
      if (!ContentPaths::IsSafeName(image.ImagePath)) {
        throw AssetManifestError("The image path '" + image.ImagePath + "' of '" + imageKey +
                                 "' is not a file name inside the asset's folder");
      }
    }
    // Set before the folder is created, because create_directories can fail after making part of
    // the path.
    touched = true;
    fs::create_directories(destination);
    WriteBytes(destination / ManifestFileName,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(manifestText.data()), manifestText.size()));
    OrderedMap<std::string, int32_t> hashes;
    for (const auto& [imageKey, image] : manifest.Images.Entries) {
      const std::vector<uint8_t> bytes = readEntry(image.ImagePath);
      WriteBytes(destination / image.ImagePath, bytes);
      // Hashes are stored under the image's key, not its file name, and TryLoadImages looks them
      // up the same way. Two keys may name one file; each then gets its own equal hash.
      hashes.insert_or_assign(imageKey, GetImageHash(bytes));
    }
    downloadedAssetLanguage = std::make_unique<DownloadedAssetLanguage>(
        key, languageISOCode, foundation::VRNUtilities::GetDeterministicHashCode(manifestText), std::move(hashes));
    zip->Complete();
    return true;
  } catch (const std::exception& e) {
    error = FailureText(e);
  }
  // No half-written language stays on disk; the folder was checked to lie inside the cache.
  if (touched || fs::exists(destination)) RemoveFolder(destination);
  // The record is built before Complete runs, so a throw from there would otherwise leave the
  // caller a record of a folder that has just been removed.
  downloadedAssetLanguage.reset();
  return false;
}

void DownloadedAssetLanguage::Delete(const std::string& key, const std::string& languageISOCode) {
  // Both names are tested first, since an empty name or ".." would make the recursive removal
  // below hit a folder other than that of one language.
  if (!ContentPaths::IsSafeName(key) || !ContentPaths::IsSafeName(languageISOCode)) {
    host::EngineLog::Warning("[RequestableAssets] Not deleting the folder of the invalid key '" + key +
                             "' and language '" + languageISOCode + "'");
    return;
  }
  const fs::path path = GetAssetPath(key, languageISOCode);
  std::error_code ec;
  // If the check itself fails, exists returns false and nothing is removed.
  if (fs::exists(path, ec)) RemoveFolder(path);
}

void DownloadedAssetLanguage::Delete() const { Delete(_key, _languageISOCode); }

// Tests only that the file is there; its contents are compared with the hash in Load.
bool DownloadedAssetLanguage::DoesManifestExist() const {
  if (!ContentPaths::IsSafeName(_key) || !ContentPaths::IsSafeName(_languageISOCode)) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(GetAssetPath(_key, _languageISOCode)) / ManifestFileName, ec);
}

bool DownloadedAssetLanguage::TryLoadManifest(const std::string& assetPath, AssetManifest& manifest) const {
  const fs::path path = fs::path(assetPath) / ManifestFileName;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    host::EngineLog::Warning("Manifest path does not exist: " + path.string());
    return false;
  }
  auto bytes = ReadBytes(path);
  if (!bytes) {
    host::EngineLog::Warning("Manifest path does not exist: " + path.string());
    return false;
  }
  const std::string text = foundation::DecodeTextWithByteOrderMark(*bytes);
  const int32_t hash = foundation::VRNUtilities::GetDeterministicHashCode(text);
  // The hash is compared before parsing, so a manifest changed since extraction is refused even if
  // it is still valid JSON.
  if (hash != _manifestHash) {
    host::EngineLog::Warning(foundation::formatting::FormatComposite(
        "Manifest manifest hashcode does not match: {0} != {1}", {std::to_string(hash), std::to_string(_manifestHash)}));
    return false;
  }
  try {
    // Assigned only if parsing succeeds; when it throws, the caller's manifest stays as it was.
    manifest = AssetManifest::ParseFromJson(text);
  } catch (const std::exception& e) {
    host::EngineLog::Warning(std::string("Failed to parse manifest from json: ") + e.what());
    return false;
  }
  return true;
}

// All or nothing: the first image that fails empties sprites again and ends the loop, so a caller
// never sees part of a language.
bool DownloadedAssetLanguage::TryLoadImages(const std::string& assetPath, const AssetManifestImages& images,
                                            OrderedMap<std::string, SpriteArray>& sprites) const {
  sprites.clear();
  auto fail = [&](const std::string& warning) {
    host::EngineLog::Warning(warning);
    // Dropping the sprites frees their textures.
    sprites.clear();
    return false;
  };
  for (const auto& [imageKey, image] : images.Entries) {
    auto stored = _imageHashes.find(imageKey);
    if (stored == _imageHashes.end()) return fail("Could not find cached image hash for image: " + imageKey);
    // The manifest on disk may have been changed: read only files inside the language folder.
    const fs::path path = fs::path(assetPath) / image.ImagePath;
    std::error_code ec;
    // The name is tested first, and the short circuit keeps the file system from being asked about
    // an unsafe path.
    if (!ContentPaths::IsSafeName(image.ImagePath) || !fs::is_regular_file(path, ec)) {
      return fail("Image path does not exist: " + path.string());
    }
    try {
      auto bytes = ReadBytes(path);
      // Thrown rather than returned, so that an unreadable file takes the same way out as a failed
      // decode.
      if (!bytes) throw std::runtime_error("Cannot read " + path.string());
      const int32_t hash = GetImageHash(*bytes);
      // Compared before LoadImages, so bytes that no longer match the stored hash are not decoded
      // into sprites.
      if (hash != stored->second) {
        return fail(foundation::formatting::FormatComposite("Image hashcode does not match: {0} != {1}",
                                                            {std::to_string(hash), std::to_string(stored->second)}));
      }
      sprites.insert_or_assign(imageKey, image.LoadImages(*bytes));
    } catch (const std::exception& e) {
      return fail(std::string("An exception was thrown while loading images: ") + e.what());
    }
  }
  return true;
}

// Gives null on any failure, which DownloadedAsset::Load takes as the sign to try another
// language. The manifest comes first because it names the images to read.
std::shared_ptr<LoadedAsset> DownloadedAssetLanguage::Load() const {
  if (!ContentPaths::IsSafeName(_key) || !ContentPaths::IsSafeName(_languageISOCode)) return nullptr;
  const std::string assetPath = GetAssetPath(_key, _languageISOCode);
  AssetManifest manifest;
  if (!TryLoadManifest(assetPath, manifest)) {
    host::EngineLog::Warning("Failed to load manifest for LoadedAsset");
    return nullptr;
  }
  OrderedMap<std::string, SpriteArray> sprites;
  if (!TryLoadImages(assetPath, manifest.Images, sprites)) {
    host::EngineLog::Warning("Failed to load images for LoadedAsset");
    return nullptr;
  }
  return std::make_shared<LoadedAsset>(std::move(manifest), std::move(sprites));
}

StorageDictionary DownloadedAssetLanguage::Serialize() const {
  // Starts from the restored storage, so entries this class does not read are carried along; the
  // four set below replace older values.
  StorageDictionary storage = _storage;
  storage.Set("Name", _key);
  storage.Set("ManifestHash", _manifestHash);
  storage.Set("ImageHashes", _imageHashes);
  storage.Set("LanguageISOCode", _languageISOCode);
  return storage;
}

// language must not be null: its key is read here, before the body moves the pointer into the map.
DownloadedAsset::DownloadedAsset(std::unique_ptr<DownloadedAssetLanguage> language,
                                 foundation::DateTime expirationDateTime, int32_t version)
    : _key(language->Key()), _version(version), _expirationDateTime(expirationDateTime) {
  // The code is copied out while language still owns the record; after the move below it could no
  // longer be read.
  std::string code = language->LanguageISOCode();
  _languages.insert_or_assign(std::move(code), std::move(language));
}

DownloadedAsset::DownloadedAsset(StorageDictionary storage) : _storage(std::move(storage)) {
  _key = app::records::ReadText(_storage, "Key", "", AssetOwner);
  _version = app::records::Read<int32_t>(_storage, "Version", -1, AssetOwner);
  _expirationDateTime =
      app::records::ReadDateTime(_storage, "ExpirationDateTime", AssetOwner).value_or(foundation::DateTime::MinValue());
  if (auto languages = app::records::OptionalChild(_storage, "Languages", AssetOwner)) {
    for (const auto& [code, value] : *languages->InternalDictionary()) {
      const auto* map = value.If<persistence::SaveValue::MapPtr>();
      // The code is tested as well as the kind of value. A bad entry costs only that language; the
      // others are still restored.
      if (!map || !ContentPaths::IsSafeName(code)) {
        app::records::LogBadValue(AssetOwner, "The language '" + code + "' of '" + _key + "' is dropped.");
        continue;
      }
      // The code from the storage is the key for lookups, while the record reads its own
      // LanguageISOCode and builds its folder path from that.
      _languages.insert_or_assign(code, std::make_unique<DownloadedAssetLanguage>(StorageDictionary(*map)));
    }
  }
}

// With "en", "fr" and "de" stored and "fr" preferred, the order of attempts is "fr", "en", "de".
// Each failed attempt logs its warnings, and null comes back only when none loads.
std::shared_ptr<LoadedAsset> DownloadedAsset::Load(const std::string& preferredLanguageISOCode) const {
  auto preferred = _languages.find(preferredLanguageISOCode);
  if (preferred != _languages.end()) {
    if (auto loaded = preferred->second->Load()) return loaded;
  }
  for (const auto& [code, language] : _languages) {
    // Already tried above; a second attempt would read and hash the same files again.
    if (code == preferredLanguageISOCode) continue;
    if (auto loaded = language->Load()) return loaded;
  }
  return nullptr;
}

bool DownloadedAsset::HasLanguage(const std::string& languageISOCode) const {
  return _languages.find(languageISOCode) != _languages.end();
}

// Replaces the record of a language already stored under that code. Files, version and expiry are
// left as they are, and language must not be null.
void DownloadedAsset::AddLanguage(std::unique_ptr<DownloadedAssetLanguage> language) {
  std::string code = language->LanguageISOCode();
  _languages.insert_or_assign(std::move(code), std::move(language));
}

void DownloadedAsset::ExtendExpirationDate(foundation::DateTime expirationDateTime) {
  if (expirationDateTime > _expirationDateTime) _expirationDateTime = expirationDateTime;
}

// Can change the entry: dropping the last language leaves it empty, after which Load gives null.
// An unknown code returns false and drops nothing.
bool DownloadedAsset::ValidateManifest(const std::optional<std::string>& languageIsoCode) {
  std::string code;
  if (languageIsoCode) {
    code = *languageIsoCode;
  } else {
    if (_languages.empty()) return false;
    // Copied, not referenced, because the erase below destroys the key it comes from.
    code = _languages.begin()->first;
  }
  auto it = _languages.find(code);
  if (it != _languages.end() && it->second->DoesManifestExist()) return true;
  if (it != _languages.end()) {
    // The folder goes first: erasing the record destroys the object that knows its path.
    it->second->Delete();
    EraseKeepingOrder(_languages, code);
  }
  return false;
}

// Removes the folders but keeps the records, so HasLanguage still answers true afterwards.
void DownloadedAsset::Delete() const {
  for (const auto& [code, language] : _languages) language->Delete();
}

StorageDictionary DownloadedAsset::Serialize() const {
  StorageDictionary storage = _storage;
  // Built afresh instead of taken from _storage, so a language dropped since the restore does not
  // come back in the saved data.
  StorageDictionary languages;
  for (const auto& [code, language] : _languages) languages.Set(code, language->Serialize());
  storage.Set("Languages", languages);
  storage.Set("Key", _key);
  storage.Set("Version", _version);
  storage.Set("ExpirationDateTime", _expirationDateTime);
  return storage;
}

}  // namespace fernwake::backend
