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

SaveValue::SaveValue(MapPtr v) noexcept {
  if (v) storage_ = std::move(v);
}
SaveValue::SaveValue(ListPtr v) noexcept {
  if (v) storage_ = std::move(v);
}
SaveValue::SaveValue(ArrayPtr v) noexcept {
  if (v) storage_ = std::move(v);
}

SaveMap* SaveValue::AsMap() const noexcept {
  auto* p = std::get_if<MapPtr>(&storage_);
  return p ? p->get() : nullptr;
}
SaveList* SaveValue::AsList() const noexcept {
  auto* p = std::get_if<ListPtr>(&storage_);
  return p ? p->get() : nullptr;
}
SaveArray* SaveValue::AsArray() const noexcept {
  auto* p = std::get_if<ArrayPtr>(&storage_);
  return p ? p->get() : nullptr;
}

SaveValue SaveValue::NewMap() { return SaveValue(std::make_shared<SaveMap>()); }
SaveValue SaveValue::NewList() { return SaveValue(std::make_shared<SaveList>()); }
SaveValue SaveValue::NewArray(size_t length) {
  auto array = std::make_shared<SaveArray>();
  array->items.resize(length);
  return SaveValue(std::move(array));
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
