#include "persistence/savegame/save_object.h"

#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {

namespace save_detail {

void ThrowMismatch(std::string_view key, SaveKind stored, std::string_view asked) {
  throw SaveTypeMismatchError("[SaveObject] The value under '" + std::string(key) + "' is a " +
                              std::string(KindName(stored)) + ", not a " + std::string(asked) + ".");
}

void ThrowMissing(std::string_view key, std::string_view asked) {
  throw SaveMissingValueError("[SaveObject] The value under '" + std::string(key) + "' is null, not a " +
                              std::string(asked) + ".");
}

void LogNoMap(std::string_view operation) {
  host::EngineLog::Error("[SaveObject] " + std::string(operation) + " on a view that holds no map; ignored.");
}

DateTime DateTimeFromStored(int64_t binary) {
  // Throws std::invalid_argument for a tick count beyond the last valid one.
  return DateTime::FromBinary(binary);
}

}  // namespace save_detail

SaveObject::SaveObject() : data_(std::make_shared<SaveMap>()) {}

SaveObject::SaveObject(std::string_view base64Data) : data_(SaveGameSerialization::FromBase64String(base64Data)) {}

SaveObject::SaveObject(std::span<const uint8_t> bytes) : data_(SaveGameSerialization::FromBytes(bytes)) {}

// The map is written where it is: a conditional between it and a temporary would copy the tree.
std::string SaveObject::ToBase64String() const {
  if (data_) return SaveGameSerialization::ToBase64String(*data_);
  return SaveGameSerialization::ToBase64String(SaveMap());
}

std::vector<uint8_t> SaveObject::ToBytes() const {
  if (data_) return SaveGameSerialization::ToBytes(*data_);
  return SaveGameSerialization::ToBytes(SaveMap());
}

std::string SaveObject::ToString() const { return SaveValue(data_).ToString(); }

const SaveValue* SaveObject::Find(std::string_view key) const {
  if (!data_) return nullptr;
  auto it = data_->find(std::string(key));
  return it == data_->end() ? nullptr : &it->second;
}

void SaveObject::Store(std::string_view key, SaveValue value) {
  if (!data_) {
    save_detail::LogNoMap("Set of '" + std::string(key) + "'");
    return;
  }
  data_->insert_or_assign(std::string(key), std::move(value));
}

bool SaveObject::Contains(std::string_view key) const { return Find(key) != nullptr; }

void SaveObject::Remove(std::string_view key) {
  if (data_) data_->erase(std::string(key));
}

void SaveObject::Clear() {
  if (data_) data_->clear();
}

void SaveObject::Set(std::string_view key, const char* value) {
  if (value) Store(key, SaveValue(value));
  else Remove(key);
}

void SaveObject::Set(std::string_view key, const std::optional<std::string>& value) {
  if (value) Store(key, SaveValue(*value));
  else Remove(key);
}

void SaveObject::Set(std::string_view key, const DateTime& value) { Store(key, SaveValue(value.ToBinary())); }

void SaveObject::Set(std::string_view key, const SaveObject& value) { Store(key, SaveValue(value.Data())); }

void SaveObject::Set(std::string_view key, const SaveObject* value) {
  if (value) Set(key, *value);
  else Remove(key);
}

void SaveObject::Set(std::string_view key, const ICanSerialize& model) { Store(key, SaveValue(model.Serialize().Data())); }

void SaveObject::Set(std::string_view key, const ICanSerialize* model) {
  if (model) Set(key, *model);
  else Remove(key);
}

std::optional<std::string> SaveObject::Get(std::string_view key, std::optional<std::string> defaultValue) const {
  const SaveValue* v = Find(key);
  if (!v) return defaultValue;
  if (v->IsNull()) return std::nullopt;
  if (auto s = v->If<std::string>()) return *s;
  save_detail::ThrowMismatch(key, v->Kind(), "string");
}

DateTime SaveObject::Get(std::string_view key, DateTime defaultValue) const {
  int64_t binary = 0;
  if (!TryGet(key, binary)) return defaultValue;
  return save_detail::DateTimeFromStored(binary);
}

bool SaveObject::TryGet(std::string_view key, SaveObject& value) const {
  const SaveValue* v = Find(key);
  if (v) {
    if (const auto* m = v->MapHandle()) {
      value = SaveObject(*m);
      return true;
    }
  }
  value = SaveObject(SaveValue::MapPtr());
  return false;
}

SaveObject SaveObject::GetStorageDict(std::string_view key) const {
  const SaveValue* v = Find(key);
  if (!v) return SaveObject();
  if (v->IsNull()) return SaveObject(SaveValue::MapPtr());
  if (const auto* m = v->MapHandle()) return SaveObject(*m);
  save_detail::ThrowMismatch(key, v->Kind(), "map");
}

SaveObject SaveObject::GetOrCreateObject(std::string_view key) {
  const SaveValue* v = Find(key);
  if (!v) {
    auto map = std::make_shared<SaveMap>();
    Store(key, SaveValue(map));
    return SaveObject(data_ ? map : SaveValue::MapPtr());
  }
  if (v->IsNull()) return SaveObject(SaveValue::MapPtr());
  if (const auto* m = v->MapHandle()) return SaveObject(*m);
  save_detail::ThrowMismatch(key, v->Kind(), "map");
}

const SaveItems* SaveObject::Items(std::string_view key, SaveKind form) const {
  const SaveValue* v = Find(key);
  if (!v) return nullptr;
  if (v->Kind() == form) return form == SaveKind::Array ? &v->AsArray()->items : &v->AsList()->items;
  const char* asked = form == SaveKind::Array ? "array" : "list";
  if (v->IsNull()) save_detail::ThrowMissing(key, asked);
  save_detail::ThrowMismatch(key, v->Kind(), asked);
}

const SaveMap* SaveObject::StoredMap(std::string_view key) const {
  const SaveValue* v = Find(key);
  if (!v) return nullptr;
  if (const SaveMap* m = v->AsMap()) return m;
  if (v->IsNull()) save_detail::ThrowMissing(key, "map");
  save_detail::ThrowMismatch(key, v->Kind(), "map");
}

}  // namespace fernwake::persistence
