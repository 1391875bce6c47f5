/*
 * Gathers currencies, building records and walker records into one bundle that can be summed,
 * subtracted, saved and rebuilt. The two text parsers collect currencies and buildings in local
 * variables and construct the reward at the end. Null pointers are dropped wherever callers pass
 * records in, so the code that reads base keys dereferences entries without a test. Copies take
 * the contents but not the save node, and moves carry the node along.
 */
#include "app/rewards/reward.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/enum_extensions.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"
#include "host/text/ascii.h"

namespace fernwake::app {

using foundation::CurrencyType;

namespace {

// Keeps order and repeats and drops only null pointers: [a, null, a] becomes [a, a].
template <class T>
std::vector<const T*> WithoutEmpty(std::span<const T* const> items) {
  std::vector<const T*> kept;
  kept.reserve(items.size());
  for (const T* item : items) {
    if (item) kept.push_back(item);
  }
  return kept;
}

// Compares pointers, not base keys, so both lists must refer to the same record objects for a
// match. Each removed entry takes out at most one item: [a, b, a] minus [a, c] leaves [b, a], and
// c is passed over.
template <class T>
void RemoveFirstOccurrences(std::vector<const T*>& items, const std::vector<const T*>& removed) {
  for (const T* item : removed) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
  }
}

template <class T>
std::string JoinBaseKeys(const std::vector<const T*>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i]->BaseKey();
  }
  return text;
}

template <class T>
std::vector<std::string> BaseKeys(const std::vector<const T*>& items) {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  for (const T* item : items) keys.push_back(item->BaseKey());
  return keys;
}

// An exact, case-sensitive comparison, so the caller has to lower the key first.
template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Reads an amount the server sent for the named currency; a text that is no 64-bit integer is logged.
bool ParseServerAmount(std::string_view amountText, const std::string& name, int64_t& amount) {
  if (foundation::ParsingUtility::TryParseInt64(amountText, amount)) return true;
  host::EngineLog::Error("Parse error: `" + std::string(amountText) +
                         "` is not a long. This value was passed on from the server for type `" + name + "`.");
  return false;
}

// Adds the amount text to that currency; a text that is no 64-bit integer is logged and adds nothing.
void AddAmount(app::Currencies& currencies, CurrencyType type, std::string_view amountText) {
  // The enum name serves both as the currency's name in the sum and as the type in the error text.
  const std::string name = foundation::EnumExtensions::EnumName(type);
  int64_t amount = 0;
  if (!ParseServerAmount(amountText, name, amount)) return;
  // Adds to what is already there, so "C5,C7" gives 12 cash.
  currencies = currencies + Currency(name, amount);
}

// Only a record that was found is pushed, which keeps null out of the list. The same key given
// twice adds the building twice.
void AddBuildingByKey(Reward::BuildingList& buildings, const BuildingPropertiesList& buildingList,
                      std::string_view key) {
  if (const TARNBuildingProperties* building = buildingList.GetBuildingProperties(key)) {
    buildings.push_back(building);
    return;
  }
  host::EngineLog::Error("Parse error: Couldn't find building with name: " + std::string(key) +
                         ". This value was passed on from the server.");
}

struct ServerPrefix {
  std::string_view prefix;
  CurrencyType type;
};

// Longer prefixes before the shorter ones they begin with ("GG" before "G"); "X" and "B" are
// handled on their own.
constexpr ServerPrefix kTwoLetterPrefixes[] = {
    {"GG", CurrencyType::GreenGem},   {"OG", CurrencyType::OrangeGem}, {"PG", CurrencyType::PurpleGem},
    {"BT", CurrencyType::BasicToken}, {"ET", CurrencyType::ExploreToken}, {"WT", CurrencyType::WildToken},
    {"CD", CurrencyType::CardDust},   {"XP", CurrencyType::XP},        {"CR", CurrencyType::Crane},
};

}  // namespace

Reward::Reward() = default;

Reward::Reward(app::Currencies currencies) : _currencies(std::move(currencies)) {}

// Goes through AddCurrency, so an invalid currency leaves the reward empty.
Reward::Reward(const Currency& currency) { AddCurrency(currency); }

Reward::Reward(const TARNBuildingProperties* building) { AddBuilding(building); }

Reward::Reward(app::Currencies currencies, const TARNBuildingProperties* building)
    : _currencies(std::move(currencies)) {
  AddBuilding(building);
}

Reward::Reward(app::Currencies currencies, std::span<const TARNBuildingProperties* const> buildings)
    : _currencies(std::move(currencies)), _buildings(WithoutEmpty(buildings)) {}

Reward::Reward(app::Currencies currencies, std::span<const TARNBuildingProperties* const> buildings,
               std::span<const WalkerProperties* const> walkers)
    : _currencies(std::move(currencies)), _buildings(WithoutEmpty(buildings)), _walkers(WithoutEmpty(walkers)) {}

// The storage argument is moved into _storage first, and the other initializers read from
// _storage. This relies on _storage being declared before the other members; moving it down in the
// class would read an unbuilt node.
Reward::Reward(persistence::StorageDictionary storage, const BuildingPropertiesList& buildingList,
               const WalkerPropertiesList* walkerList)
    : _storage(std::move(storage)),
      _currencies(_storage.GetCurrencies<app::Currencies>(CurrenciesKey)),
      _buildings(buildingList.GetAllBuildingProperties(_storage.GetList<std::string>(BuildingsKey))) {
  // Without a walker list _walkers stays empty, and Serialize then writes an empty walker list.
  // Pass the list when stored walkers have to survive a later save.
  if (!walkerList) return;
  for (const std::string& key : _storage.GetList<std::string>(WalkersKey)) {
    // A linear search for each stored key. A key stored twice adds its walker twice.
    const WalkerProperties* walker =
        walkerList->GetWalkerProperties([&](const WalkerProperties& w) { return w.BaseKey() == key; });
    if (walker) {
      _walkers.push_back(walker);
    } else {
      host::EngineLog::Error("[Reward] Unknown walker in a stored reward, dropped: '" + key + "'");
    }
  }
}

// The save node is left out, so the copy starts with a default one and does not take over other
// keys that the source's node may hold.
Reward::Reward(const Reward& other)
    : _currencies(other._currencies), _buildings(other._buildings), _walkers(other._walkers) {}

// The target keeps its own save node; only the contents are replaced.
Reward& Reward::operator=(const Reward& other) {
  if (this != &other) {
    _currencies = other._currencies;
    _buildings = other._buildings;
    _walkers = other._walkers;
  }
  return *this;
}

bool Reward::IsEmpty() const { return _currencies.IsEmpty() && _buildings.empty() && _walkers.empty(); }

// Repeats count separately: two currency names and the same building twice give 4.
int Reward::RewardCount() const {
  return _currencies.KeyCount() + static_cast<int>(_buildings.size()) + static_cast<int>(_walkers.size());
}

void Reward::AddBuilding(const TARNBuildingProperties* building) {
  if (building) _buildings.push_back(building);
}

void Reward::AddBuildings(std::span<const TARNBuildingProperties* const> buildings) {
  for (const TARNBuildingProperties* building : buildings) AddBuilding(building);
}

void Reward::AddWalker(const WalkerProperties* walker) {
  if (walker) _walkers.push_back(walker);
}

void Reward::AddWalkers(std::span<const WalkerProperties* const> walkers) {
  for (const WalkerProperties* walker : walkers) AddWalker(walker);
}

void Reward::AddCurrency(const Currency& currency) {
  if (currency.IsValid()) _currencies = _currencies + currency;
}

void Reward::AddCurrencies(const app::Currencies& currencies) { _currencies = _currencies + currencies; }

void Reward::MultiplyCurrencies(const foundation::decimal& multiplier) { _currencies = _currencies * multiplier; }

// The constructor copies the left lists, then the right ones are appended. The sum has a default
// save node, not that of either operand.
Reward operator+(const Reward& a, const Reward& b) {
  Reward sum(a._currencies + b._currencies, a._buildings, a._walkers);
  sum.AddBuildings(b._buildings);
  sum.AddWalkers(b._walkers);
  return sum;
}

// Removal works on a copy of the left lists, so subtracting a reward from itself never changes the
// list being walked.
Reward operator-(const Reward& a, const Reward& b) {
  Reward difference(a._currencies - b._currencies, a._buildings, a._walkers);
  RemoveFirstOccurrences(difference._buildings, b._buildings);
  RemoveFirstOccurrences(difference._walkers, b._walkers);
  return difference;
}

std::string Reward::ToString() const {
  return "[Currencies: " + _currencies.ToString() + "], [Buildings: " + JoinBaseKeys(_buildings) +
         "], [Walkers: " + JoinBaseKeys(_walkers);
}

// Starts from the reward's own node, so other entries of a loaded node are carried along. The
// three keys are written even when their lists are empty. Records are stored by base key and
// looked up by it on loading, so renaming a record's key makes older saves drop it.
persistence::StorageDictionary Reward::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(CurrenciesKey, _currencies);
  storage.Set(BuildingsKey, BaseKeys(_buildings));
  storage.Set(WalkersKey, BaseKeys(_walkers));
  return storage;
}

Reward Reward::ParseFromServer(std::string_view text, const BuildingPropertiesList& buildingList) {
  app::Currencies currencies;
  BuildingList buildings;
  size_t start = 0;
  for (;;) {
    // For "C500,G10" the first comma is at 4, so the token is "C500" and the next start is 5. The
    // second search finds no comma and the token runs to the end of the text.
    const size_t comma = text.find(',', start);
    const std::string_view token =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);

    // The two-letter prefixes must be tried before the single letters below: "CR1" would otherwise
    // be taken as cash with the amount "R1", which does not parse.
    const ServerPrefix* matched = nullptr;
    for (const ServerPrefix& prefix : kTwoLetterPrefixes) {
      if (token.starts_with(prefix.prefix)) {
        matched = &prefix;
        break;
      }
    }
    if (matched) {
      // Cuts off the whole prefix, so "BT2" passes on "2".
      AddAmount(currencies, matched->type, token.substr(matched->prefix.size()));
    } else if (token.starts_with('X')) {
      // Ignored without a message.
    } else if (token.starts_with('G')) {
      AddAmount(currencies, CurrencyType::Gold, token.substr(1));
    } else if (token.starts_with('C')) {
      AddAmount(currencies, CurrencyType::Cash, token.substr(1));
    } else if (token.starts_with('B')) {
      // The rest of the token is a building key here, not an amount: "Bbench" looks up "bench".
      AddBuildingByKey(buildings, buildingList, token.substr(1));
    } else if (token.starts_with('S')) {
      AddAmount(currencies, CurrencyType::Shovel, token.substr(1));
    } else if (token.starts_with('P')) {
      AddAmount(currencies, CurrencyType::Appeal, token.substr(1));
    } else {
      // Empty tokens land here too, so an empty text or a trailing comma logs this message and
      // adds nothing.
      host::EngineLog::Error("Unrecognized currency type: '" + std::string(token) +
                             "'. This value was passed on from the server.");
    }

    // Tested after the token is handled, so the last token, which has no comma behind it, is still
    // read.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return Reward(std::move(currencies), buildings);
}

namespace {

// A gift's amount comes from outside: a negative one is skipped and a sum that would pass the
// largest amount stays there, each with a warning.
void AddGiftAmount(app::Currencies& currencies, CurrencyType type, std::string_view amountText) {
  const std::string name = foundation::EnumExtensions::EnumName(type);
  int64_t amount = 0;
  if (!ParseServerAmount(amountText, name, amount)) return;
  // With negative amounts skipped and the set starting empty, the sum below can only overflow
  // upwards, which makes the largest value the right limit.
  if (amount < 0) {
    host::EngineLog::Warning("A gift of " + std::to_string(amount) + " " + name + " is negative and is skipped.");
    return;
  }
  int64_t sum = 0;
  // The builtin returns true on overflow and leaves a wrapped value in sum, so sum has to be
  // replaced before it is stored.
  if (__builtin_add_overflow(currencies.GetValue(type), amount, &sum)) {
    host::EngineLog::Warning("The gifts of " + name + " pass the largest amount; they are kept at it.");
    sum = INT64_MAX;
  }
  // SetValue gets the full total, since the earlier amount is already part of sum.
  currencies.SetValue(type, sum);
}

void AddGiftMessage(app::Currencies& currencies, Reward::BuildingList& buildings, const Reward::MessageData& data,
                    const BuildingPropertiesList& buildingList) {
  // Both spellings of a gift key may appear in one message and add up: "cashgift" 100 and
  // "giftcash" 50 give 150 cash.
  for (const auto& [rawKey, value] : data) {
    // The keys are ASCII; a culture-aware lower case would miss "I" on devices whose language maps
    // it to a dotless i.
    const std::string key = host::ToLowerAscii(rawKey);
    if (IsOneOf(Reward::CashGiftKeys, key)) {
      AddGiftAmount(currencies, CurrencyType::Cash, value);
    } else if (IsOneOf(Reward::GoldGiftKeys, key)) {
      AddGiftAmount(currencies, CurrencyType::Gold, value);
    } else if (IsOneOf(Reward::XPGiftKey, key)) {
      AddGiftAmount(currencies, CurrencyType::XP, value);
    } else if (IsOneOf(Reward::BuildingGiftKey, key)) {
      // The value is one building key, passed on whole; it is not split at commas.
      AddBuildingByKey(buildings, buildingList, value);
    }
  }
}

}  // namespace

// A message without any known gift key gives an empty reward and logs nothing.
Reward Reward::ParseFromFirebaseMessage(const MessageData& data, const BuildingPropertiesList& buildingList) {
  app::Currencies currencies;
  BuildingList buildings;
  AddGiftMessage(currencies, buildings, data, buildingList);
  return Reward(std::move(currencies), buildings);
}


}  // namespace fernwake::app
