#include "persistence/storage/storage.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "foundation/values/base64.h"
#include "foundation/files/sha256.h"
#include "foundation/general/run_aside.h"
#include "host/core/log.h"
#include "host/text/ascii.h"
#include "host/text/hex.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/chunked_copy.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

using foundation::DateTime;
using foundation::DateTimeKind;

namespace {

constexpr uint8_t kNullTag = 'n';

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string FileName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads the rest of a version file's name as a signed 64-bit number: white space around and a
// leading sign are allowed, as the invariant integer style does.
std::optional<int64_t> ParseVersion(std::string_view text, std::string& failure) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    failure = "Value was either too large or too small for an Int64.";
    return std::nullopt;
  }
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    failure = "Input string was not in a correct format.";
    return std::nullopt;
  }
  return value;
}

std::string FullText(const std::exception& e) { return DescribeFailure(e); }

// A save written with the storage's own stamps; another kind there is a broken tree.
[[noreturn]] void ThrowStampKind(std::string_view key, const SaveValue& found) {
  throw StorageError("Unable to cast " + std::string(KindName(found.Kind())) + " at " + std::string(key) +
                     " to long.");
}

SaveValue CloneAt(const SaveValue& value, int depth, save_detail::TreeBuilder* builder);

SaveValue::MapPtr CloneMapAt(const SaveMap& source, int depth, save_detail::TreeBuilder* builder = nullptr) {
  // The entries in the map's own block, appended without a search: the source's keys are unique.
  auto copy = builder ? builder->NewMap(source.size()) : SaveMap::MakeShared(source.size());
  for (const auto& [k, v] : source) save_detail::TreeBuilder::AppendAbsent(*copy, k) = CloneAt(v, depth + 1, builder);
  return copy;
}

template <class Items>
void CloneItemsInto(const Items& source, Items& copy, int depth, save_detail::TreeBuilder* builder) {
  copy.items.reserve(source.items.size());
  for (const SaveValue& v : source.items) copy.items.push_back(CloneAt(v, depth + 1, builder));
}

SaveValue CloneAt(const SaveValue& value, int depth, save_detail::TreeBuilder* builder) {
  // A tree that refers to itself has no copy; a depth the format refuses anyway stops it.
  if (depth > SaveGameSerialization::MaxDepth)
    throw SaveFormatError("Save data is nested deeper than " + std::to_string(SaveGameSerialization::MaxDepth) +
                          " levels.");
  if (const SaveMap* map = value.AsMap()) return SaveValue(CloneMapAt(*map, depth, builder));
  if (const SaveList* list = value.AsList()) {
    auto copy = builder ? builder->NewList(list->items.size()) : std::make_shared<SaveList>();
    CloneItemsInto(*list, *copy, depth, builder);
    return SaveValue(std::move(copy));
  }
  if (const SaveArray* array = value.AsArray()) {
    auto copy = builder ? builder->NewArray(array->items.size()) : std::make_shared<SaveArray>();
    CloneItemsInto(*array, *copy, depth, builder);
    return SaveValue(std::move(copy));
  }
  return value;  // plain values and strings are values already
}

// The file hash of `bytes`, on a thread of its own when one can be had, else at once. The bytes
// must stay as they are until the future is read or destroyed (which waits for it).
std::future<std::string> HashAside(const std::vector<uint8_t>& bytes) {
  return foundation::RunAside([&bytes] { return Storage::CreateFileHash(bytes); });
}

}  // namespace

// ---- Lifecycles ----

std::string Lifecycles::EscapePlayer(std::string_view player) {
  return host::PercentEncode(player, [](unsigned char c) { return host::IsAsciiAlphanumeric(c) || c == '-' || c == '_'; });
}

std::optional<std::string> Lifecycles::GetPath(std::string_view persistentDataPath, StorageLifecycle lifecycle,
                                               std::string_view player) {
  const std::string root = JoinPath(persistentDataPath, RootFolder);
  switch (lifecycle) {
    case StorageLifecycle::Zodurod: return root;
    case StorageLifecycle::Player: return JoinPath(root, EscapePlayer(player));
    case StorageLifecycle::Session: return std::nullopt;
    case StorageLifecycle::Purchases: return JoinPath(root, PurchasesFolder);
    case StorageLifecycle::Game:
    default: return JoinPath(JoinPath(root, EscapePlayer(player)), GameFolder);
  }
}

// ---- construction and loading ----

Storage::Storage(std::optional<std::string> path, Clock clock, host::FileSystem* fileSystem, host::PrefStore* prefs)
    : _path(std::move(path)),
      _clock(clock ? std::move(clock) : Clock([] { return DateTime::UtcNow(); })),
      _fileSystem(fileSystem),
      _prefs(prefs) {
  Load();
}

host::FileSystem& Storage::Files() const { return _fileSystem ? *_fileSystem : host::FileSystem::Current(); }
host::PrefStore& Storage::Prefs() const { return _prefs ? *_prefs : host::EnginePrefs::Current(); }

void Storage::Load() {
  if (!_path) {
    _root = std::make_shared<SaveMap>();
    return;
  }
  _root.reset();
  _hashState = HashState::NotGenerated;
  bool listingFailed = false;
  const std::vector<std::string> files = ListSaveFiles(*_path, &Files(), &listingFailed);
  std::optional<std::string> unread;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    HashState state = HashState::NotFound;
    bool unreadable = false;
    std::optional<SaveValue::MapPtr> loaded = LoadDictionary(*it, state, unreadable);
    _hashState = state;
    if (unreadable && !unread) unread = *it;
    if (loaded) {
      _root = std::move(*loaded);
      _loadedFrom = *it;
      break;
    }
    host::EngineLog::Warning("Failed to load file! Will try to load a backup!");
  }
  if (!_root) {
    _root = std::make_shared<SaveMap>();
    _hashState = HashState::NotGenerated;
  }
  if (listingFailed || unread) {
    const std::string reason = listingFailed ? "the save folder " + *_path + " could not be listed at start-up"
                                             : "the save file " + *unread + " could not be read at start-up";
    host::EngineLog::Error("[Storage] Saving is suspended for this run: " + reason +
                           ", and a save now could replace it.");
    RefuseSaves("saving is suspended because " + reason);
  }
}

std::optional<SaveValue::MapPtr> Storage::LoadDictionary(const std::string& path, HashState& state,
                                                         bool& unreadable) {
  state = HashState::NotFound;
  unreadable = false;
  try {
    if (!Files().FileExists(path)) return std::nullopt;
    std::vector<uint8_t> bytes = Files().ReadAllBytes(path);
    // A null root is no tree, without a complaint; every other root must be a map.
    if (!bytes.empty() && bytes.front() == kNullTag) return std::nullopt;
    // The file's hash is checked only against a stored one; it is worked out while the bytes are
    // parsed, which takes longer. (Leaving this scope waits for it, so `bytes` outlives it.)
    const std::string stored = Prefs().GetString(GetPreferenceKeyFromFilePath(path), "");
    std::future<std::string> hashing;
    if (!stored.empty()) hashing = HashAside(bytes);
    SaveValue::MapPtr root = SaveGameSerialization::FromBytes(bytes);
    if (!root) return std::nullopt;
    if (hashing.valid()) state = hashing.get() == stored ? HashState::Match : HashState::Mismatch;
    // The next save is about as large: its writer starts in this memory instead of growing a new
    // buffer from nothing (zero-filled and copied at every step).
    _saveBytes = std::move(bytes);
    return root;
  } catch (const std::exception& e) {
    unreadable = dynamic_cast<const host::FileSystemError*>(&e) != nullptr;
    host::EngineLog::Error("Unable to load dictionary to " + path + ": " + FullText(e));
    return std::nullopt;
  }
}

// ---- listing ----

std::vector<std::string> Storage::ListSaveFiles(std::string_view storagePath, host::FileSystem* fileSystem,
                                                bool* failed) {
  if (failed) *failed = false;
  host::FileSystem& files = fileSystem ? *fileSystem : host::FileSystem::Current();
  std::vector<std::string> names;
  try {
    if (!files.DirectoryExists(storagePath)) return {};
    names = files.List(storagePath);
  } catch (const host::FileSystemError& e) {
    if (e.Kind() == host::FileErrorKind::NotFound) return {};
    if (failed) *failed = true;
    host::EngineLog::Warning("Unable to get files from " + std::string(storagePath) + ": " + FullText(e));
    return {};
  } catch (const std::exception& e) {
    if (failed) *failed = true;
    host::EngineLog::Warning("Unable to get files from " + std::string(storagePath) + ": " + FullText(e));
    return {};
  }
  struct Entry {
    int64_t version;
    std::string path;
  };
  std::vector<Entry> entries;
  std::optional<std::string> unreadable;
  for (const std::string& name : names) {
    if (name.rfind(DataFilename, 0) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(DataFilename.size());
    int64_t version = 0;
    if (!rest.empty()) {
      std::string failure;
      auto parsed = ParseVersion(rest, failure);
      if (parsed) {
        version = *parsed;
      } else {
        host::EngineLog::Warning("Unable to parse fileVersion of " + name + ": " + failure);
        unreadable = name;
      }
    }
    entries.push_back({version, JoinPath(storagePath, name)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.version < b.version; });
  if (unreadable) host::EngineLog::Error("Unable to parse fileVersion of " + *unreadable);
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (Entry& e : entries) out.push_back(std::move(e.path));
  return out;
}

std::vector<std::string> Storage::ListSaveFiles() const {
  if (!_path) return {};
  return ListSaveFiles(*_path, &Files());
}

bool Storage::HasStorageAt(std::string_view path, host::FileSystem* fileSystem) {
  return !ListSaveFiles(path, fileSystem).empty();
}

// ---- the tree ----

SaveValue::MapPtr Storage::GetDictionary(std::string_view key) {
  if (key.empty()) return std::make_shared<SaveMap>();
  const std::string k(key);
  auto it = _root->find(k);
  if (it != _root->end()) {
    if (const SaveValue::MapPtr* map = it->second.MapHandle()) return *map;
    host::EngineLog::Error("[Storage] The root entry " + k + " holds " + std::string(KindName(it->second.Kind())) +
                           " instead of a map; it is replaced by an empty map");
  }
  auto map = std::make_shared<SaveMap>();
  _root->insert_or_assign(k, SaveValue(map));
  return map;
}

int64_t Storage::ReadStamp(std::string_view key) const {
  auto it = _root->find(std::string(key));
  if (it == _root->end()) return 0;
  const int64_t* value = it->second.If<int64_t>();
  if (!value) ThrowStampKind(key, it->second);
  return *value;
}

DateTime Storage::CreationTimestamp() const { return DateTime(std::clamp<int64_t>(ReadStamp(CreationTimestampKey), 0, DateTime::MaxTicks), DateTimeKind::Utc); }
DateTime Storage::UpdateTimestamp() const { return DateTime(std::clamp<int64_t>(ReadStamp(UpdateTimestampKey), 0, DateTime::MaxTicks), DateTimeKind::Utc); }
int64_t Storage::Version() const { return ReadStamp(VersionKey); }

void Storage::SetCreationTimestamp(DateTime value) {
  _root->insert_or_assign(std::string(CreationTimestampKey), SaveValue(value.ToUniversalTime().Ticks()));
}
void Storage::SetUpdateTimestamp(DateTime value) {
  _root->insert_or_assign(std::string(UpdateTimestampKey), SaveValue(value.ToUniversalTime().Ticks()));
}
void Storage::SetVersion(int64_t value) { _root->insert_or_assign(std::string(VersionKey), SaveValue(value)); }

// ---- saving ----

std::string Storage::FindSaveFile() {
  const DateTime now = _clock().ToUniversalTime();
  const int64_t age = now.Ticks() - CreationTimestamp().Ticks();
  const bool isNew = (age < 0 ? -age : age) >= TimestampGranularity;
  int64_t version = Version();
  if (isNew) {
    if (version == INT64_MAX) throw StorageError("The version number of the save cannot grow any further.");
    ++version;
    SetVersion(version);
    SetCreationTimestamp(now);
  } else {
    SetVersion(version);
  }
  SetUpdateTimestamp(now);
  DeleteOldVersions(isNew);
  return JoinPath(*_path, std::string(DataFilename) + (version == 0 ? "" : std::to_string(version)));
}

void Storage::DeleteOldVersions(bool isNew) {
  const std::vector<std::string> files = ListSaveFiles(*_path, &Files());
  const int64_t excess = static_cast<int64_t>(files.size()) - (isNew ? OldVersionCount - 1 : OldVersionCount);
  for (int64_t i = 0; i < excess; ++i) {
    const std::string& path = files[static_cast<size_t>(i)];
    // Newer versions that could not be read sort above the loaded one; until a save of this run
    // has been written, the loaded file may be the only good save and must survive a failed write.
    if (_loadedFrom && path == *_loadedFrom) continue;
    try {
      Files().Delete(path);
      Prefs().DeleteKey(GetPreferenceKeyFromFilePath(path));
    } catch (const std::exception& e) {
      host::EngineLog::Warning("Unable to delete dictionary at " + path + ": " + e.what());
    }
  }
}

void Storage::SaveDictionary(const std::string& target) {
  const std::string folder = host::ParentPath(target);
  try {
    if (!Files().DirectoryExists(folder)) Files().CreateDirectories(folder);
  } catch (const std::exception& e) {
    _storageWarning = GetStorageWarning(&e);
    throw;
  }

  const std::string temp = JoinPath(folder, std::string(TempPrefix) + FileName(target));
  std::string hash;
  try {
    SaveGameSerialization::ToBytes(*_root, _saveBytes);
    // The hash is first needed after the rename: it is worked out while the bytes go to disk, which
    // is where a save spends its time waiting. (Leaving this scope waits for it either way, so the
    // bytes it reads stay as they are.)
    std::future<std::string> hashing = HashAside(_saveBytes);
    std::unique_ptr<host::WritableFile> file = Files().OpenWrite(temp);
    file->Write(_saveBytes);
    // The content must be on disk before the rename makes it the target.
    file->Sync();
    file->Close();
    hash = hashing.get();
  } catch (const std::exception& e) {
    _storageWarning = GetStorageWarning(&e);
    throw;
  }

  try {
    // Rename replaces the target in one step: there is no moment without a save file.
    Files().Rename(temp, target);
    Files().SyncDirectory(folder);
    Prefs().SetString(GetPreferenceKeyFromFilePath(target), hash);
  } catch (const std::exception&) {
    _storageWarning = StorageWarning::Unknown;
    throw;
  }
  // A good save newer than the loaded one now exists.
  _loadedFrom.reset();
  // The hash only tells a changed file from an untouched one; failing to keep it durable is logged
  // by the store and does not undo the save.
  Prefs().Save();
}

bool Storage::Save() {
  if (!_path) return false;
  if (_refusal) {
    _storageWarning = StorageWarning::Unknown;
    host::EngineLog::Error("Unable to save dictionary to " + *_path + ": " + *_refusal);
    return false;
  }
  std::string target;
  try {
    target = FindSaveFile();
  } catch (const std::exception& e) {
    // A tree whose reserved stamps cannot be read (never written so by the storage) fails the save
    // like any other failure, before any file is touched: the caller gets false and its events,
    // not an exception.
    _storageWarning = StorageWarning::Unknown;
    host::EngineLog::Error("Unable to save dictionary to " + *_path + ": " + FullText(e));
    return false;
  }
  try {
    SaveDictionary(target);
    return true;
  } catch (const std::exception& e) {
    const std::string text = "Unable to save dictionary to " + target + ": " + FullText(e);
    if (IsDiskFullException(&e))
      host::EngineLog::Warning(text);
    else
      host::EngineLog::Error(text);
    return false;
  }
}

void Storage::RefuseSaves(std::string reason) { _refusal = std::move(reason); }

void Storage::Delete() {
  if (!_path) return;
  if (_refusal) {
    host::EngineLog::Error("[Storage] The version files of " + *_path + " are kept: " + *_refusal);
    return;
  }
  for (const std::string& path : ListSaveFiles(*_path, &Files())) {
    try {
      Files().Delete(path);
    } catch (const std::exception& e) {
      host::EngineLog::Warning("Unable to delete dictionary at " + path + ": " + e.what());
    }
  }
}

void Storage::NewGame() {
  Delete();
  NewGameEvent.Raise();
}

// ---- text form and copies ----

std::string Storage::DictToString(const SaveMap& storage) {
  const std::vector<uint8_t> bytes = SaveGameSerialization::ToBytes(storage);
  return foundation::Base64Encode(bytes);
}

SaveValue::MapPtr Storage::StringToDict(std::string_view input) {
  auto bytes = foundation::Base64Decode(input);
  if (!bytes) throw SaveFormatError("The input is not a valid Base-64 string.");
  if (!bytes->empty() && bytes->front() == kNullTag) return nullptr;
  return SaveGameSerialization::FromBytes(*bytes);
}

SaveValue::MapPtr Storage::CloneDictionary(const SaveMap& source) { return CloneMapAt(source, 0); }

SaveValue::ListPtr Storage::CloneList(const SaveList& source) {
  auto copy = std::make_shared<SaveList>();
  copy->items.reserve(source.items.size());
  for (const SaveValue& v : source.items) copy->items.push_back(CloneAt(v, 1, nullptr));
  return copy;
}

SaveValue::ArrayPtr Storage::CloneArray(const SaveArray& source) {
  auto copy = std::make_shared<SaveArray>();
  copy->items.reserve(source.items.size());
  for (const SaveValue& v : source.items) copy->items.push_back(CloneAt(v, 1, nullptr));
  return copy;
}

SaveValue Storage::CloneObject(const SaveValue& value) { return CloneAt(value, 0, nullptr); }

SaveValue CloneObject(const SaveValue& value, save_detail::TreeBuilder& builder) { return CloneAt(value, 0, &builder); }

// ---- failures ----

bool Storage::IsDiskFullException(const std::exception* failure) {
  if (!failure) return false;
  bool full = false;
  ForEachCause(*failure, [&](const std::exception& e) {
    if (host::ContainsIgnoreAsciiCase(e.what(), "disk full")) full = true;
  });
  return full;
}

StorageWarning Storage::GetStorageWarning(const std::exception* failure) {
  if (IsDiskFullException(failure)) return StorageWarning::DiskFull;
  if (!failure) return StorageWarning::Unknown;
  bool denied = false;
  ForEachCause(*failure, [&](const std::exception& e) {
    if (const auto* fs = dynamic_cast<const host::FileSystemError*>(&e))
      if (fs->Kind() == host::FileErrorKind::AccessDenied) denied = true;
  });
  // Any other failure is still a failure: it must never read as "no warning".
  return denied ? StorageWarning::CreateDirectoryUnauthorizedException : StorageWarning::Unknown;
}

bool Storage::EngineVersionIsAtLeast(std::string_view version, int major, int minor, int revision, int patch) {
  static const std::regex pattern(R"(^([0-9]+)\.([0-9]+)\.([0-9]+)(?:(.)([0-9]+))?$)");
  const std::string text(version);
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return true;
  auto number = [&](int group) -> int64_t {
    if (!m[group].matched) return 0;
    int64_t v = 0;
    auto s = m[group].str();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Digits only: a value beyond the range is simply very large.
    return ec == std::errc() ? v : INT64_MAX;
  };
  const int64_t have[] = {number(1), number(2), number(3)};
  const int64_t want[] = {major, minor, revision};
  for (int i = 0; i < 3; ++i)
    if (have[i] != want[i]) return have[i] > want[i];
  return number(5) >= patch;
}

std::string Storage::GetTypeFullName(std::string_view assemblyQualifiedName) {
  auto comma = assemblyQualifiedName.find(',');
  return std::string(comma == std::string_view::npos ? assemblyQualifiedName : assemblyQualifiedName.substr(0, comma));
}

std::string Storage::CreateFileHash(std::span<const uint8_t> bytes) {
  return host::ToHex(foundation::Sha256::HashBytes({bytes}));
}

std::string Storage::GetPreferenceKeyFromFilePath(std::string_view path) {
  std::string name = FileName(path);
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return std::string(PrefsPrefix) + name;
}

}  // namespace fernwake::persistence
