/*
 * Gates each deposit and withdrawal on the wallet's accepted currency types and keeps the balance
 * and the two running totals in step. Both constructors end in Setup, which fills the accepted
 * types, then the name mapping, then checks the three sets against both. Earning and spending
 * resolve a name through GetCurrencyType and ask DoesSupportCurrency before they change a set.
 * Serialize writes the current values over a copy of the dictionary the wallet was loaded from.
 */
#include "economy/wallet/wallet.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "economy/stored_reads.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::economy {

using foundation::CurrencyCategory;
using foundation::CurrencyType;
namespace EE = foundation::EnumExtensions;

namespace {

constexpr std::string_view kOwner = "Wallet";

// Which currency type a balance-data category stands for.
std::optional<CurrencyType> CategoryType(CurrencyCategory category) {
  if (category == CurrencyCategory::Card) return CurrencyType::Card;
  return std::nullopt;
}

}  // namespace

Wallet::Wallet(foundation::WalletType walletType, std::string ownerIdentifier,
               const BalanceCurrencies& balanceCurrencies, const WalletSettings& settings)
    : _walletType(walletType), _owners{std::move(ownerIdentifier)} {
  Setup(balanceCurrencies, settings);
}

Wallet::Wallet(persistence::StorageDictionary storage, const BalanceCurrencies& balanceCurrencies,
               const WalletSettings& settings)
    : _storage(std::move(storage)) {
  _walletType = static_cast<foundation::WalletType>(app::records::Read<int32_t>(
      _storage, WalletTypeKey, static_cast<int32_t>(foundation::WalletType::GameState), kOwner));
  _balance = stored::ReadCurrencies(_storage, BalanceKey, kOwner);
  _earned = stored::ReadCurrencies(_storage, EarnedKey, kOwner);
  _spent = stored::ReadCurrencies(_storage, SpentKey, kOwner);
  // Goes through AddOwner so that a stored list "a", "b", "a" loads as "a", "b". With a repeat
  // kept, one RemoveOwner("a") would still leave an owner behind.
  for (std::string& owner : stored::ReadTexts(_storage, OwnersKey, kOwner)) AddOwner(owner);
  // Runs after the reads because it needs the stored wallet type to pick the accepted types, and
  // the loaded sets to validate them.
  Setup(balanceCurrencies, settings);
}

void Wallet::Setup(const BalanceCurrencies& balanceCurrencies, const WalletSettings& settings) {
  // Must come first: the mapping loop and the validation both ask DoesSupportCurrency, which
  // refuses everything while this set is empty.
  for (CurrencyType type : settings.AcceptedCurrencyTypes(_walletType)) _currencyTypes.insert(type);
  for (const auto& [category, names] : balanceCurrencies) {
    std::optional<CurrencyType> type = CategoryType(category);
    if (!type || !DoesSupportCurrency(*type)) continue;
    for (const std::string& name : names) _balanceCurrencyMapping.insert_or_assign(name, *type);
  }
  ValidateContents();
}

void Wallet::ValidateContents() {
  Validate(_balance, BalanceKey);
  Validate(_earned, EarnedKey);
  Validate(_spent, SpentKey);
}

void Wallet::Validate(app::Currencies& set, std::string_view setName) {
  // Names are collected during the walk and removed after it, so the set does not change while
  // ProcessCurrencies is going through it.
  std::vector<std::string> refused;
  set.ProcessCurrencies([&](const app::Currency& currency) {
    CurrencyType type = GetCurrencyType(currency.Name());
    if (DoesSupportCurrency(type)) return;
    host::EngineLog::Error("Currencies object '" + std::string(setName) + "' contains a currency type '" +
                           EE::EnumName(type) + "' that should not be in a '" + EE::EnumName(_walletType) +
                           "' wallet");
    refused.push_back(currency.Name());
  });
  for (const std::string& name : refused) set.Remove(name);
}

// The mapping wins over the name's own form. Only names of a supported category are in it, so
// other names are typed by ToCurrencyType, through a temporary currency of amount 0.
CurrencyType Wallet::GetCurrencyType(std::string_view name) const {
  auto it = _balanceCurrencyMapping.find(std::string(name));
  if (it != _balanceCurrencyMapping.end()) return it->second;
  return app::Currency(std::string(name), 0).ToCurrencyType();
}

bool Wallet::DoesSupportCurrency(CurrencyType type) const { return _currencyTypes.contains(type); }

// A refused type returns false before any set changes. From an empty wallet, earning 50 and then
// spending 20 of an accepted currency leaves Balance 30, Earned 50 and Spent 20.
bool Wallet::EarnCurrency(const app::Currency& currency) {
  if (!DoesSupportCurrency(GetCurrencyType(currency.Name()))) return false;
  _balance = _balance + currency;
  _earned = _earned + currency;
  return true;
}

bool Wallet::SpendCurrency(const app::Currency& currency) {
  if (!DoesSupportCurrency(GetCurrencyType(currency.Name()))) return false;
  _balance = _balance - currency;
  _spent = _spent + currency;
  return true;
}

// Clears the name from the totals as well as the balance, with no check of its type.
void Wallet::RemoveCurrency(std::string_view name) {
  _balance.Remove(name);
  _earned.Remove(name);
  _spent.Remove(name);
}

void Wallet::AddOwner(const std::string& identifier) {
  if (std::find(_owners.begin(), _owners.end(), identifier) == _owners.end()) _owners.push_back(identifier);
}

// Returns false for an identifier that is not an owner. Removing the last one only empties the
// list; callers learn of it from HasOwners.
bool Wallet::RemoveOwner(const std::string& identifier) {
  auto it = std::find(_owners.begin(), _owners.end(), identifier);
  if (it == _owners.end()) return false;
  _owners.erase(it);
  return true;
}

persistence::StorageDictionary Wallet::Serialize() const {
  // Starting from the loaded dictionary carries along entries under keys this class does not
  // write.
  persistence::StorageDictionary storage = _storage;
  storage.Set(WalletTypeKey, _walletType);
  storage.Set(BalanceKey, _balance.Serialize());
  storage.Set(EarnedKey, _earned.Serialize());
  storage.Set(SpentKey, _spent.Serialize());
  storage.Set(OwnersKey, _owners);
  return storage;
}

}  // namespace fernwake::economy
