#pragma once
// The money of one wallet type: what is there now (Balance), everything ever put in (Earned) and
// everything ever taken out (Spent). A wallet accepts only the currency types its settings list
// for its type, so a running milestone event's points land in that event's wallet and nowhere
// else. Several owners may want one wallet; it lives until the last lets go (the game state drops
// it then).

#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/properties.h"
#include "economy/wallet/wallet_settings.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

// The balance data's currency names by category (every card record's name under Card).
using BalanceCurrencies = app::Properties::BalanceCurrencyMap;

class Wallet final : public persistence::IStorable {
 public:
  static constexpr std::string_view WalletTypeKey = "WalletType";
  static constexpr std::string_view BalanceKey = "Balance";
  static constexpr std::string_view EarnedKey = "Earned";
  static constexpr std::string_view SpentKey = "Spent";
  static constexpr std::string_view OwnersKey = "Owners";

  // A new, empty wallet with one owner.
  Wallet(foundation::WalletType walletType, std::string ownerIdentifier, const BalanceCurrencies& balanceCurrencies,
         const WalletSettings& settings = WalletSettings::Authored());
  // A stored wallet; entries of types this wallet does not accept are dropped with an error.
  Wallet(persistence::StorageDictionary storage, const BalanceCurrencies& balanceCurrencies,
         const WalletSettings& settings = WalletSettings::Authored());

  foundation::WalletType WalletType() const { return _walletType; }
  const app::Currencies& Balance() const { return _balance; }
  const app::Currencies& Earned() const { return _earned; }
  const app::Currencies& Spent() const { return _spent; }
  const std::vector<std::string>& Owners() const { return _owners; }

  // Adds to Balance and Earned when the currency's type is accepted; amounts are not checked here.
  bool EarnCurrency(const app::Currency& currency);
  // Takes from Balance and adds to Spent when accepted; whether the balance covers it is the
  // caller's concern.
  bool SpendCurrency(const app::Currency& currency);
  bool DoesSupportCurrency(foundation::CurrencyType type) const;
  // The type of a name inside this wallet: a balance-data card name maps to Card even when it does
  // not end in "Card".
  foundation::CurrencyType GetCurrencyType(std::string_view name) const;
  void RemoveCurrency(std::string_view name);

  void AddOwner(const std::string& identifier);
  bool RemoveOwner(const std::string& identifier);
  bool HasOwners() const { return !_owners.empty(); }

  persistence::StorageDictionary Serialize() const override;

 private:
  void Setup(const BalanceCurrencies& balanceCurrencies, const WalletSettings& settings);
  void ValidateContents();
  void Validate(app::Currencies& set, std::string_view setName);

  foundation::WalletType _walletType;
  app::Currencies _balance;
  app::Currencies _earned;
  app::Currencies _spent;
  std::vector<std::string> _owners;
  OrderedSet<foundation::CurrencyType> _currencyTypes;
  OrderedMap<std::string, foundation::CurrencyType> _balanceCurrencyMapping;
  persistence::StorageDictionary _storage;
};

}  // namespace fernwake::economy
