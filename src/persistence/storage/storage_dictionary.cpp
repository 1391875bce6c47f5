/*
 * Implements the part of the view that needs no templates: lookup, storing, the date-time readers
 * and the child-map readers. Reads start at Find, which tells a missing key from a stored
 * no-value, and a wrong kind ends in one of the throwing helpers. Writes of values go through Put,
 * which avoids replacing a node by itself. Children are held by shared handles, so a view of a
 * child and the tree entry above it own the same map.
 */
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

namespace storage_detail {

std::string FoundName(const SaveValue& value) { return std::string(KindName(value.Kind())); }

void ThrowNull(std::string_view key) {
  throw StorageError("'null' cannot be stored for key '" + std::string(key) + "'.");
}

void ThrowFound(const SaveValue& found, std::string_view key, std::string_view expected) {
  throw StorageError("Found " + FoundName(found) + " at _storage[" + std::string(key) + "]. Expecting " +
                     std::string(expected));
}

// The index is the element's zero-based position: the third element under "xs" is reported as
// _storage[xs][2].
void ThrowFoundElement(const SaveValue& found, std::string_view key, size_t index, std::string_view expected) {
  throw StorageError("Found " + FoundName(found) + " at _storage[" + std::string(key) + "][" + std::to_string(index) +
                     "]. Expecting " + std::string(expected));
}

// For a value of the right stored kind whose number is no date-time, so the message shows the
// number itself.
void ThrowInvalidDate(int64_t binary, std::string_view key) {
  throw StorageError("Found long " + std::to_string(binary) + " at _storage[" + std::string(key) +
                     "], which is not a date-time. Expecting long");
}

// This and ThrowDuplicateKey raise standard exceptions that are not StorageError; a handler for
// StorageError alone does not catch them.
void ThrowMissingKey(std::string_view key) {
  throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

void ThrowDuplicateKey(std::string_view key) {
  throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
}

SaveValue::MapPtr NewMap() { return std::make_shared<SaveMap>(); }
SaveValue::ListPtr NewList() { return std::make_shared<SaveList>(); }

}  // namespace storage_detail

namespace {

foundation::DateTime FromStored(int64_t binary, std::string_view key) {
  auto value = foundation::DateTime::TryFromBinary(binary);
  if (!value) storage_detail::ThrowInvalidDate(binary, key);
  return *value;
}

}  // namespace

StorageDictionary::StorageDictionary() : _storage(storage_detail::NewMap()) {}

// Replacing a null handle here keeps _storage non-null, which the other methods rely on when they
// dereference it unchecked.
StorageDictionary::StorageDictionary(MapPtr storage)
    : _storage(storage ? std::move(storage) : storage_detail::NewMap()) {}

bool StorageDictionary::Contains(std::string_view key) const { return Find(key) != nullptr; }

void StorageDictionary::Remove(std::string_view key) { _storage->erase(key); }

// The result points into the map's own entry, so use it before changing the map.
const SaveValue* StorageDictionary::Find(std::string_view key) const {
  auto it = _storage->find(key);
  return it == _storage->end() ? nullptr : &it->second;
}

namespace {

// Whether both hold the very same map, list or array: storing it again would change nothing.
bool SameNode(const SaveValue& a, const SaveValue& b) {
  // Compares identity, not content: two separate maps with equal entries count as different and
  // the new one is stored. Scalars and strings fall to the default and are simply written again.
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case SaveKind::Map: return a.AsMap() == b.AsMap();
    case SaveKind::List: return a.AsList() == b.AsList();
    case SaveKind::Array: return a.AsArray() == b.AsArray();
    default: return false;
  }
}

}  // namespace

void StorageDictionary::Put(std::string_view key, SaveValue value) {
  // Models rewrite the same keys on every save: only a new key needs its own string, and a model
  // storing its own child node again (most of them, on every save) leaves the entry as it is.
  auto [at, added] = _storage->try_emplace(key, std::move(value));
  // Relies on try_emplace leaving value unmoved when the key already exists; otherwise the
  // comparison and the assignment below would see an emptied value.
  if (added || SameNode(at.value(), value)) return;
  at.value() = std::move(value);
}

// The returned reference owns nothing: it holds only as long as something keeps that list alive,
// normally the entry under the key.
const SaveList& StorageDictionary::ListAt(std::string_view key, bool create) {
  static const SaveList kEmpty;
  const SaveValue* v = Find(key);
  if (!v) {
    if (!create) return kEmpty;
    auto list = storage_detail::NewList();
    // Taken before the handle is moved into the tree; moving the handle does not move the list, so
    // the reference still fits.
    const SaveList& ref = *list;
    Put(key, SaveValue(std::move(list)));
    return ref;
  }
  const SaveList* list = v->AsList();
  if (!list) storage_detail::ThrowFound(*v, key, KindName(SaveKind::List));
  return *list;
}

const SaveMap& StorageDictionary::MapAt(std::string_view key) {
  const SaveValue* v = Find(key);
  if (!v) {
    auto map = storage_detail::NewMap();
    const SaveMap& ref = *map;
    Put(key, SaveValue(std::move(map)));
    return ref;
  }
  const SaveMap* map = v->AsMap();
  if (!map) storage_detail::ThrowFound(*v, key, KindName(SaveKind::Map));
  return *map;
}

std::optional<double> StorageDictionary::Get(std::string_view key, std::optional<double> defaultValue) const {
  const SaveValue* v = Find(key);
  if (!v) return defaultValue;
  // A stored no-value wins over the default: with a default of 5.0, a missing key gives 5.0 but a
  // stored no-value gives an empty optional.
  if (v->IsNull()) return std::nullopt;
  if (const double* d = v->If<double>()) return *d;
  storage_detail::ThrowFound(*v, key, "double?");
}

foundation::DateTime StorageDictionary::GetDateTime(std::string_view key, foundation::DateTime defaultValue) const {
  const SaveValue* v = Find(key);
  if (!v) return defaultValue;
  const int64_t* binary = v->If<int64_t>();
  if (!binary) storage_detail::ThrowFound(*v, key, KindName(SaveKind::Long));
  return FromStored(*binary, key);
}

// Unlike the optional double reader, a stored no-value is an error here; an empty result can only
// come from the default.
std::optional<foundation::DateTime> StorageDictionary::GetDateTime(
    std::string_view key, std::optional<foundation::DateTime> defaultValue) const {
  const SaveValue* v = Find(key);
  if (!v) return defaultValue;
  const int64_t* binary = v->If<int64_t>();
  if (!binary) storage_detail::ThrowFound(*v, key, KindName(SaveKind::Long));
  return FromStored(*binary, key);
}

std::vector<foundation::DateTime> StorageDictionary::GetDateTimeList(std::string_view key) const {
  std::vector<foundation::DateTime> out;
  const SaveValue* v = Find(key);
  if (!v) return out;
  const SaveList* list = v->AsList();
  if (!list) storage_detail::ThrowFound(*v, key, KindName(SaveKind::List));
  for (size_t i = 0; i < list->items.size(); ++i) {
    const int64_t* binary = list->items[i].If<int64_t>();
    if (!binary) storage_detail::ThrowFoundElement(list->items[i], key, i, KindName(SaveKind::Long));
    out.push_back(FromStored(*binary, key));
  }
  return out;
}

// Not const, because MapAt stores an empty map under a missing key, whereas GetDateTimeList leaves
// the tree alone. Errors name the outer key, not the entry that failed.
OrderedMap<std::string, foundation::DateTime> StorageDictionary::GetDateTimeDictionary(std::string_view key) {
  OrderedMap<std::string, foundation::DateTime> out;
  for (const auto& [k, v] : MapAt(key)) {
    const int64_t* binary = v.If<int64_t>();
    if (!binary) storage_detail::ThrowFound(v, key, KindName(SaveKind::Long));
    out.insert_or_assign(k, FromStored(*binary, key));
  }
  return out;
}

StorageDictionary StorageDictionary::GetStorageDict(std::string_view key) {
  const SaveValue* v = Find(key);
  if (!v) {
    auto map = storage_detail::NewMap();
    // Copies the handle so that the tree and the returned view share one map; writes through the
    // view then reach the next save.
    Put(key, SaveValue(map));
    return StorageDictionary(std::move(map));
  }
  const MapPtr* map = v->MapHandle();
  if (!map) storage_detail::ThrowFound(*v, key, KindName(SaveKind::Map));
  return StorageDictionary(*map);
}

bool StorageDictionary::TryGetStorageDict(std::string_view key, std::optional<StorageDictionary>& storageDict) const {
  // Cleared first, so neither a false result nor an exception leaves an earlier view in the
  // caller's variable. False means only that the key is missing; another kind throws.
  storageDict.reset();
  const SaveValue* v = Find(key);
  if (!v) return false;
  const MapPtr* map = v->MapHandle();
  if (!map) storage_detail::ThrowFound(*v, key, KindName(SaveKind::Map));
  storageDict.emplace(*map);
  return true;
}

std::vector<StorageDictionary> StorageDictionary::GetStorageDicts(std::string_view key) {
  std::vector<MapPtr> maps = GetList<MapPtr>(key);
  // Sized once: the step log reads thousands of these lists as a park restores.
  std::vector<StorageDictionary> out;
  out.reserve(maps.size());
  // Moves only the handles that GetList copied; the tree keeps its own, so each view still writes
  // into the stored map.
  for (MapPtr& map : maps) out.emplace_back(std::move(map));
  return out;
}

}  // namespace fernwake::persistence
