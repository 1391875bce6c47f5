#include "persistence/savegame/save_value.h"

#include <bit>
#include <cstdio>
#include <unordered_set>

namespace fernwake::persistence {

std::string_view KindName(SaveKind kind) {
  switch (kind) {
    case SaveKind::Null: return "null";
    case SaveKind::Bool: return "bool";
    case SaveKind::SByte: return "sbyte";
    case SaveKind::Byte: return "byte";
    case SaveKind::Short: return "short";
    case SaveKind::UShort: return "ushort";
    case SaveKind::Char: return "char";
    case SaveKind::Int: return "int";
    case SaveKind::UInt: return "uint";
    case SaveKind::Long: return "long";
    case SaveKind::ULong: return "ulong";
    case SaveKind::Float: return "float";
    case SaveKind::Double: return "double";
    case SaveKind::Decimal: return "decimal";
    case SaveKind::String: return "string";
    case SaveKind::Map: return "map";
    case SaveKind::List: return "list";
    case SaveKind::Array: return "array";
  }
  return "unknown";
}

SaveValue SaveValue::NewMap() { return SaveValue(std::make_shared<SaveMap>()); }
SaveValue SaveValue::NewList() { return SaveValue(std::make_shared<SaveList>()); }
SaveValue SaveValue::NewArray(size_t length) {
  auto array = std::make_shared<SaveArray>();
  array->items.resize(length);
  return SaveValue(std::move(array));
}

namespace {

// Allocates the shared block of a map with room for its first entries behind it; where the room
// starts is handed back through `room`.
template <class T>
struct RoomAllocator {
  using value_type = T;

  RoomAllocator(size_t roomBytes, void** room) noexcept : roomBytes(roomBytes), room(room) {}
  template <class U>
  RoomAllocator(const RoomAllocator<U>& other) noexcept : roomBytes(other.roomBytes), room(other.room) {}

  static constexpr size_t kAlign = alignof(SaveMap::value_type) > alignof(T) ? alignof(SaveMap::value_type) : alignof(T);
  static size_t RoomOffset(size_t n) noexcept { return (n * sizeof(T) + kAlign - 1) / kAlign * kAlign; }

  T* allocate(size_t n) {
    void* block = save_detail::Allocate<kAlign>(RoomOffset(n) + roomBytes);
    if (room) *room = static_cast<unsigned char*>(block) + RoomOffset(n);
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t) noexcept { save_detail::Deallocate<kAlign>(p); }

  template <class U>
  friend bool operator==(const RoomAllocator& a, const RoomAllocator<U>& b) noexcept {
    return a.roomBytes == b.roomBytes;
  }

  size_t roomBytes;
  void** room;  // only read by the one allocation MakeShared asks for
};

}  // namespace

std::shared_ptr<SaveMap> SaveMap::MakeShared(size_t capacity) {
  if (capacity == 0) return std::make_shared<SaveMap>();
  void* room = nullptr;
  auto map = std::allocate_shared<SaveMap>(RoomAllocator<SaveMap>(capacity * sizeof(value_type), &room));
  if (room) map->entries_.UseRoom(room, capacity);
  return map;
}

SaveMap::SaveMap(std::initializer_list<value_type> entries) {
  entries_.reserve(entries.size());
  for (const value_type& entry : entries) try_emplace(entry.first, entry.second);
}

SaveValue& SaveMap::at(std::string_view key) {
  const size_t i = Locate(key);
  if (i == entries_.size()) throw std::out_of_range("Couldn't find the key.");
  return entries_[i].second;
}

const SaveValue& SaveMap::at(std::string_view key) const {
  const size_t i = Locate(key);
  if (i == entries_.size()) throw std::out_of_range("Couldn't find the key.");
  return entries_[i].second;
}

size_t SaveMap::erase(std::string_view key) {
  const size_t i = Locate(key);
  if (i == entries_.size()) return 0;
  erase(begin() + static_cast<difference_type>(i));
  return 1;
}

SaveMap::iterator SaveMap::erase(const_iterator first, const_iterator last) {
  const auto from = first.at_ - entries_.data();
  const auto to = last.at_ - entries_.data();
  entries_.erase(static_cast<size_t>(from), static_cast<size_t>(to));
  // Positions after the erased entries moved down: the index is rebuilt (the shift was linear anyway).
  RebuildIndex();
  return iterator(entries_.data() + from);
}

size_t SaveMap::LocateIndexed(std::string_view key) const noexcept {
  const size_t mask = index_.size() - 1;
  for (size_t slot = SaveKeyHash()(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t at = index_[slot];
    if (at == 0) return entries_.size();
    if (entries_[at - 1].first == key) return at - 1;
  }
}

void SaveMap::AddToIndex() {
  // At most half full, so a probe always meets an empty slot.
  if (entries_.size() * 2 > index_.size()) {
    RebuildIndex();
    return;
  }
  const size_t mask = index_.size() - 1;
  size_t slot = SaveKeyHash()(entries_.back().first) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(entries_.size());
}

void SaveMap::RebuildIndex() {
  index_.clear();
  if (entries_.size() <= kIndexThreshold) {
    index_.shrink_to_fit();
    return;
  }
  size_t slots = 64;
  while (slots < entries_.size() * 4) slots *= 2;
  index_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = SaveKeyHash()(entries_[i].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(i + 1);
  }
}

bool operator==(const SaveMap& a, const SaveMap& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.entries_.size(); ++i) {
    if (a.entries_[i].first != b.entries_[i].first || !(a.entries_[i].second == b.entries_[i].second)) return false;
  }
  return true;
}

namespace {

bool ItemsEqual(const std::vector<SaveValue>& a, const std::vector<SaveValue>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

bool operator==(const SaveValue& a, const SaveValue& b) {
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case SaveKind::Float:
      return std::bit_cast<uint32_t>(*a.If<float>()) == std::bit_cast<uint32_t>(*b.If<float>());
    case SaveKind::Double:
      return std::bit_cast<uint64_t>(*a.If<double>()) == std::bit_cast<uint64_t>(*b.If<double>());
    case SaveKind::Decimal:
      // Same value and same scale: 1.5 and 1.50 are different trees.
      return a.If<decimal>()->GetBits() == b.If<decimal>()->GetBits();
    case SaveKind::Map: {
      const SaveMap* x = a.AsMap();
      const SaveMap* y = b.AsMap();
      if (x == y) return true;
      if (x->size() != y->size()) return false;
      auto ix = x->begin();
      auto iy = y->begin();
      for (; ix != x->end(); ++ix, ++iy) {
        if (ix->first != iy->first || !(ix->second == iy->second)) return false;
      }
      return true;
    }
    case SaveKind::List:
      return a.AsList() == b.AsList() || ItemsEqual(a.AsList()->items, b.AsList()->items);
    case SaveKind::Array:
      return a.AsArray() == b.AsArray() || ItemsEqual(a.AsArray()->items, b.AsArray()->items);
    case SaveKind::Null: return true;
    case SaveKind::Bool: return *a.If<bool>() == *b.If<bool>();
    case SaveKind::SByte: return *a.If<int8_t>() == *b.If<int8_t>();
    case SaveKind::Byte: return *a.If<uint8_t>() == *b.If<uint8_t>();
    case SaveKind::Short: return *a.If<int16_t>() == *b.If<int16_t>();
    case SaveKind::UShort: return *a.If<uint16_t>() == *b.If<uint16_t>();
    case SaveKind::Char: return *a.If<char16_t>() == *b.If<char16_t>();
    case SaveKind::Int: return *a.If<int32_t>() == *b.If<int32_t>();
    case SaveKind::UInt: return *a.If<uint32_t>() == *b.If<uint32_t>();
    case SaveKind::Long: return *a.If<int64_t>() == *b.If<int64_t>();
    case SaveKind::ULong: return *a.If<uint64_t>() == *b.If<uint64_t>();
    case SaveKind::String: return a.TextView() == b.TextView();
  }
  return false;
}

namespace {

void AppendText(const SaveValue& value, std::string& out, std::unordered_set<const void*>& open) {
  char buf[64];
  switch (value.Kind()) {
    case SaveKind::Null: out += "null"; return;
    case SaveKind::Bool: out += *value.If<bool>() ? "True" : "False"; return;
    case SaveKind::SByte: out += std::to_string(*value.If<int8_t>()); return;
    case SaveKind::Byte: out += std::to_string(*value.If<uint8_t>()); return;
    case SaveKind::Short: out += std::to_string(*value.If<int16_t>()); return;
    case SaveKind::UShort: out += std::to_string(*value.If<uint16_t>()); return;
    case SaveKind::Char: {
      // One code unit; a surrogate half has no text of its own.
      char16_t c = *value.If<char16_t>();
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        out += "\xEF\xBF\xBD";
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
      return;
    }
    case SaveKind::Int: out += std::to_string(*value.If<int32_t>()); return;
    case SaveKind::UInt: out += std::to_string(*value.If<uint32_t>()); return;
    case SaveKind::Long: out += std::to_string(*value.If<int64_t>()); return;
    case SaveKind::ULong: out += std::to_string(*value.If<uint64_t>()); return;
    case SaveKind::Float:
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*value.If<float>()));
      out += buf;
      return;
    case SaveKind::Double:
      std::snprintf(buf, sizeof buf, "%.17g", *value.If<double>());
      out += buf;
      return;
    case SaveKind::Decimal: out += value.If<decimal>()->ToString(); return;
    case SaveKind::String: out += value.TextView(); return;
    case SaveKind::Map: {
      const SaveMap* map = value.AsMap();
      // A tree that contains itself prints the repeat as "..." instead of recursing forever.
      if (!open.insert(map).second) {
        out += "...";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, item] : *map) {
        if (!first) out += ',';
        first = false;
        out += key;
        out += ':';
        AppendText(item, out, open);
      }
      out += '}';
      open.erase(map);
      return;
    }
    case SaveKind::List:
    case SaveKind::Array: {
      const void* id = value.Kind() == SaveKind::List ? static_cast<const void*>(value.AsList())
                                                      : static_cast<const void*>(value.AsArray());
      const auto& items = value.Kind() == SaveKind::List ? value.AsList()->items : value.AsArray()->items;
      if (!open.insert(id).second) {
        out += "...";
        return;
      }
      out += '[';
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        AppendText(items[i], out, open);
      }
      out += ']';
      open.erase(id);
      return;
    }
  }
}

}  // namespace

std::string SaveValue::ToString() const {
  std::string out;
  std::unordered_set<const void*> open;
  AppendText(*this, out, open);
  return out;
}

}  // namespace fernwake::persistence
