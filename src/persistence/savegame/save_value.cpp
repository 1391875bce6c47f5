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
  entries_.erase(entries_.begin() + from, entries_.begin() + to);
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
    default:
      return a.Raw() == b.Raw();
  }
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
    case SaveKind::String: out += *value.If<std::string>(); return;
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
