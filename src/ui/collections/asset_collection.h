#pragma once
// Asset collections: authored tables that map a key (an enumeration value or a name) to a piece of
// presentation, with one static lookup per concrete collection type. A collection answers lookups
// once the registry component has initialised it; before that the lookups log an error and answer
// the value type's default instead of failing.
//
//   class UISpriteAssetCollection
//       : public DictionaryAssetCollection<UISprite, UISpriteType, SpritePtr, UISpriteAssetCollection> {};
//   UISpriteAssetCollection::GetAsset(UISpriteType::Crane);

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "foundation/values/friendly_type_name.h"
#include "host/core/log.h"

namespace fernwake::ui {

class BaseAssetCollection {
 public:
  virtual ~BaseAssetCollection() = default;
  virtual void Initialize() = 0;

  // The asset's name, shown in log lines.
  std::string name;
};

// How a key reads in a log line: an enumeration by its value name.
template <class K>
std::string AssetKeyText(const K& key) {
  if constexpr (std::is_enum_v<K>) {
    return foundation::EnumExtensions::EnumName(key);
  } else {
    return std::string(key);
  }
}

// The lookup table of one collection, built from its authored entries; the first of two entries
// with the same key wins.
template <class TSerializable, class TKey, class TValue>
class AssetCollectionCache {
 public:
  virtual ~AssetCollectionCache() = default;

  void Build(const std::vector<TSerializable>& entries, const std::string& collectionName) {
    for (const auto& entry : entries) {
      TKey key{};
      TValue value{};
      GetAssetKeyValue(entry, key, value);
      if (map_.contains(key)) {
        host::EngineLog::Error("Duplicate asset '" + AssetKeyText(key) + "' in '" + collectionName + "'");
        continue;
      }
      map_.emplace(std::move(key), std::move(value));
    }
  }

  const TValue* Find(const TKey& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  void Put(const TKey& key, TValue value) { map_.insert_or_assign(key, std::move(value)); }
  void Remove(const TKey& key) { map_.erase(key); }
  size_t Count() const { return map_.size(); }

 protected:
  virtual void GetAssetKeyValue(const TSerializable& entry, TKey& key, TValue& value) const = 0;

 private:
  std::unordered_map<TKey, TValue> map_;
};

template <class TSerializable, class TKey, class TValue, class T>
class AssetCollection : public BaseAssetCollection {
 public:
  using Entry = TSerializable;
  using Key = TKey;
  using Value = TValue;
  using Cache = AssetCollectionCache<TSerializable, TKey, TValue>;

  ~AssetCollection() override {
    if (_instance == this) _instance = nullptr;  // a lookup must never reach a freed collection
  }

  // Registers this collection and builds its cache unless it already holds entries, so pairs added
  // at run time survive a second initialisation.
  void Initialize() override {
    _instance = static_cast<T*>(this);
    if (!_cache || _cache->Count() == 0) _cache = GetCache();
  }

  static TValue GetAsset(const TKey& key) {
    T* self = Registered("GetAsset", key);
    if (self == nullptr) return TValue{};
    if (const TValue* value = self->_cache->Find(key)) return *value;
    if (self->_logMissingAsset) {
      // Appended rather than prefixed: prefixing a literal trips a false -Wrestrict in optimised GCC builds.
      std::string message = "Couldn't find asset '";
      message.append(AssetKeyText(key)).append("' in '").append(self->name).append("' Asset Collection");
      host::EngineLog::Warning(message);
    }
    return TValue{};
  }
  static bool ContainsAsset(const TKey& key) {
    return _instance != nullptr && _instance->_cache && _instance->_cache->Find(key) != nullptr;
  }
  static void AddAsset(const TKey& key, TValue value) {
    if (T* self = Registered("AddAsset", key)) self->_cache->Put(key, std::move(value));
  }
  static void UpdateAsset(const TKey& key, TValue value) {
    if (T* self = Registered("UpdateAsset", key)) self->_cache->Put(key, std::move(value));
  }
  static void RemoveAsset(const TKey& key) {
    if (T* self = Registered("RemoveAsset", key)) self->_cache->Remove(key);
  }
  // Rebuilds the cache from the authored entries, dropping run-time changes.
  void BuildAssetCache() { _cache = GetCache(); }

  static T* Instance() { return _instance; }
  static void ResetForTesting() { _instance = nullptr; }

  std::vector<TSerializable>& Assets() { return _assets; }
  const std::vector<TSerializable>& Assets() const { return _assets; }
  bool LogMissingAsset() const { return _logMissingAsset; }
  void SetLogMissingAsset(bool log) { _logMissingAsset = log; }

 protected:
  virtual std::unique_ptr<Cache> GetCache() const = 0;

 private:
  static T* Registered(const char* operation, const TKey& key) {
    if (_instance == nullptr || !_instance->_cache) {
      std::string message = "[";
      message.append(foundation::GetFriendlyName<T>()).append("] ").append(operation).append("('");
      message.append(AssetKeyText(key)).append("') before the collection was registered");
      host::EngineLog::Error(message);
      return nullptr;
    }
    return _instance;
  }

  bool _logMissingAsset = true;
  std::vector<TSerializable> _assets;
  static inline T* _instance = nullptr;
  std::unique_ptr<Cache> _cache;
};

// One authored key-value pair.
template <class TKey, class TValue>
class SerializableDictionary {
 public:
  SerializableDictionary() = default;
  SerializableDictionary(TKey key, TValue value) : _key(std::move(key)), _value(std::move(value)) {}
  const TKey& Key() const { return _key; }
  const TValue& Value() const { return _value; }

 private:
  TKey _key{};
  TValue _value{};
};

template <class TSerializable, class TKey, class TValue>
class DictionaryAssetCollectionCache : public AssetCollectionCache<TSerializable, TKey, TValue> {
 protected:
  void GetAssetKeyValue(const TSerializable& entry, TKey& key, TValue& value) const override {
    key = entry.Key();
    value = entry.Value();
  }
};

// Entries are key-value pairs (a type derived from SerializableDictionary).
template <class TSerializable, class TKey, class TValue, class T>
class DictionaryAssetCollection : public AssetCollection<TSerializable, TKey, TValue, T> {
  using Base = AssetCollection<TSerializable, TKey, TValue, T>;

 protected:
  std::unique_ptr<typename Base::Cache> GetCache() const override {
    auto cache = std::make_unique<DictionaryAssetCollectionCache<TSerializable, TKey, TValue>>();
    cache->Build(this->Assets(), this->name);
    return cache;
  }
};

// Entries are shared assets keyed by their own name.
template <class TValue>
class ListAssetCollectionCache : public AssetCollectionCache<TValue, std::string, TValue> {
 protected:
  void GetAssetKeyValue(const TValue& entry, std::string& key, TValue& value) const override {
    key = entry ? entry->name : std::string();
    value = entry;
  }
};

template <class TValue, class T>
class ListAssetCollection : public AssetCollection<TValue, std::string, TValue, T> {
  using Base = AssetCollection<TValue, std::string, TValue, T>;

 protected:
  std::unique_ptr<typename Base::Cache> GetCache() const override {
    auto cache = std::make_unique<ListAssetCollectionCache<TValue>>();
    cache->Build(this->Assets(), this->name);
    return cache;
  }
};

}  // namespace fernwake::ui
