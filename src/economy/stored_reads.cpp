/*
 * Reads typed values out of save nodes and falls back to a default instead of failing. Single
 * numbers go through the shared record reads; sets, dictionaries and lists are walked here entry
 * by entry, so one bad entry costs only itself. A missing key is silent, while a value of the
 * wrong kind is logged with its owner, key and entry.
 */
#include "economy/stored_reads.h"

#include "app/device/record_reads.h"

namespace fernwake::economy::stored {

using persistence::SaveMap;
using persistence::SaveValue;
using persistence::StorageDictionary;

namespace {

// Builds the place named in a log line: key Spent with entry Gold gives "Spent"["Gold"], and an
// empty entry gives just "Spent".
std::string Where(std::string_view key, std::string_view entry) {
  // Appended rather than prefixed: prefixing a literal trips a false -Wrestrict in optimised GCC builds.
  std::string where = "\"";
  where.append(key).append("\"");
  if (!entry.empty()) where.append("[\"").append(entry).append("\"]");
  return where;
}

void LogWrongKind(std::string_view owner, std::string_view key, std::string_view entry, const SaveValue& found,
                  std::string_view expected) {
  std::string message = Where(key, entry);
  message.append(" holds ").append(persistence::storage_detail::FoundName(found)).append(" where ");
  message.append(expected).append(" belongs.");
  app::records::LogBadValue(owner, message);
}

// The result points into the node's own map, so it is valid only while that entry stays there.
// Null means the key is missing, which callers treat as normal and do not log.
const SaveValue* Find(const StorageDictionary& node, std::string_view key) {
  const SaveMap& map = *node.InternalDictionary();
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

// The map under the key; none when missing or (logged) of another kind.
const SaveMap* MapUnder(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  const SaveValue* value = Find(node, key);
  if (!value) return nullptr;
  if (const SaveMap* map = value->AsMap()) return map;
  LogWrongKind(owner, key, {}, *value, "a dictionary");
  return nullptr;
}

app::Currencies CurrenciesOf(const SaveMap& map, std::string_view key, std::string_view owner) {
  app::Currencies set;
  for (const auto& [name, amount] : map) {
    const int64_t* value = amount.If<int64_t>();
    // An empty name is refused even when its amount is a valid long, since a currency is addressed
    // by name.
    if (!value || name.empty()) {
      LogWrongKind(owner, key, name, amount, "a long amount of a named currency");
      continue;
    }
    set.SetValue(name, *value);
  }
  return set;
}

}  // namespace

int32_t ReadInt(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  return app::records::Read<int32_t>(node, key, 0, owner);
}

foundation::decimal ReadDecimal(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  return app::records::Read<foundation::decimal>(node, key, foundation::decimal(), owner);
}

app::Currencies ReadCurrencies(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  const SaveMap* map = MapUnder(node, key, owner);
  // A missing key, a value of the wrong kind and a stored empty set all give the same empty
  // result; only the wrong kind leaves a log line.
  return map ? CurrenciesOf(*map, key, owner) : app::Currencies();
}

OrderedMap<std::string, int32_t> ReadIntDictionary(const StorageDictionary& node, std::string_view key,
                                                   std::string_view owner) {
  OrderedMap<std::string, int32_t> out;
  const SaveMap* map = MapUnder(node, key, owner);
  if (!map) return out;
  for (const auto& [entry, value] : *map) {
    if (const int32_t* i = value.If<int32_t>())
      out.insert_or_assign(entry, *i);
    else
      LogWrongKind(owner, key, entry, value, "an int");
  }
  return out;
}

OrderedMap<std::string, app::Currencies> ReadCurrenciesDictionary(const StorageDictionary& node,
                                                                  std::string_view key, std::string_view owner) {
  OrderedMap<std::string, app::Currencies> out;
  const SaveMap* map = MapUnder(node, key, owner);
  if (!map) return out;
  for (const auto& [entry, value] : *map) {
    // The outer key and the entry are joined for the log, so a bad Gold amount in entry Farm of
    // key Spent is reported as "Spent.Farm"["Gold"].
    if (const SaveMap* set = value.AsMap())
      out.insert_or_assign(entry, CurrenciesOf(*set, std::string(key) + "." + entry, owner));
    else
      LogWrongKind(owner, key, entry, value, "a currency set");
  }
  return out;
}

std::vector<std::string> ReadTexts(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  std::vector<std::string> out;
  const SaveValue* value = Find(node, key);
  if (!value) return out;
  const persistence::SaveList* list = value->AsList();
  if (!list) {
    LogWrongKind(owner, key, {}, *value, "a list of texts");
    return out;
  }
  for (const SaveValue& item : list->items) {
    if (auto text = item.If<std::string>())
      out.push_back(*text);
    else
      LogWrongKind(owner, key, std::to_string(out.size()), item, "a text");
  }
  return out;
}

std::vector<StorageDictionary> ReadNodes(const StorageDictionary& node, std::string_view key, std::string_view owner) {
  std::vector<StorageDictionary> out;
  const SaveValue* value = Find(node, key);
  if (!value) return out;
  const persistence::SaveList* list = value->AsList();
  if (!list) {
    LogWrongKind(owner, key, {}, *value, "a list of nodes");
    return out;
  }
  // The index is the position in the stored list, so it still points at the right element after
  // earlier ones were skipped. The returned list can be shorter: with a bad second element of
  // three, [1] is logged and the third node ends up at index 1.
  for (size_t i = 0; i < list->items.size(); ++i) {
    const SaveValue& item = list->items[i];
    // A map value whose pointer is null is skipped and logged too, so every view returned has a
    // map behind it.
    if (auto map = item.If<SaveValue::MapPtr>(); map && *map)
      out.emplace_back(*map);
    else
      LogWrongKind(owner, key, std::to_string(i), item, "a node");
  }
  return out;
}

void WriteCurrenciesDictionary(StorageDictionary& node, std::string_view key,
                               const OrderedMap<std::string, app::Currencies>& values) {
  // Built fresh and set as a whole, so entries stored earlier but absent from values do not
  // survive. An empty values map still writes an empty dictionary.
  StorageDictionary map;
  for (const auto& [entry, set] : values) map.Set(entry, set.Serialize());
  node.Set(key, map);
}

}  // namespace fernwake::economy::stored
