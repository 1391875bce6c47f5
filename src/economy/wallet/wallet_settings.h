#pragma once
// Which currency types each kind of wallet accepts: authored data, kept in this one table. Money
// goes to the first wallet in the game state's list that accepts it, so the game's own wallet
// takes every type in use but the event currencies, and each milestone event's wallet takes its
// point and premium currencies only. The wallet settings asset collection serves this table.

#include <span>

#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class WalletSettings {
 public:
  // The authored table.
  static const WalletSettings& Authored();

  // The accepted types of a wallet type; none for a type the table does not list.
  std::span<const foundation::CurrencyType> AcceptedCurrencyTypes(foundation::WalletType type) const;
};

}  // namespace fernwake::economy
