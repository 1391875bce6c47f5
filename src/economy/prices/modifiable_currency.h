#pragma once
// A price that effectors may change while it is shown. A popup that shows the price locks it, so
// the price the player saw is the price charged even if an event starts or ends meanwhile.

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/currency/currency.h"
#include "economy/prices/currency_modification_effector.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class ModifiableCurrency {
 public:
  static constexpr std::string_view BaseCurrencyKey = "BaseCurrencies";
  using Effectors = std::vector<std::unique_ptr<CurrencyModificationEffector>>;

  // Effectors in priority tie order.
  ModifiableCurrency(app::Currency baseCurrency, Effectors effectors);
  // The stored base; a missing or unreadable one reads as an empty name with 0 (logged when
  // unreadable).
  ModifiableCurrency(const persistence::StorageDictionary& storage, Effectors effectors);

  persistence::StorageDictionary Serialize() const;

  const app::Currency& BaseCurrency() const { return _baseCurrency; }
  // The effective effector of the greatest priority, the first on a tie; none when none acts.
  const CurrencyModificationEffector* HighestPriorityModificationEffector() const;
  app::Currency CurrentCurrency() const;
  bool IsModified() const { return HighestPriorityModificationEffector() != nullptr; }
  // Negative for a discount.
  int64_t BonusValue() const { return CurrentCurrency().Value() - _baseCurrency.Value(); }

  // The first requester freezes the present price; the freeze ends with the last one.
  void RequestLockCurrentCurrency(const void* requester);
  void RequestUnlockCurrentCurrency(const void* requester);

 private:
  app::Currency _baseCurrency;
  Effectors _modificationEffectors;
  std::optional<app::Currency> _lockedModification;
  std::set<const void*> _modificationLockRequesters;
};

}  // namespace fernwake::economy
