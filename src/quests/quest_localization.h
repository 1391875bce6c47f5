#pragma once
// One parameter of a quest's goal text, turned into text only when the goal is shown, for the
// quest's target amount: a fixed text, a text chosen by the amount, a currency's name, or (with
// none of them) the amount itself.

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::quests {

class QuestLocalization {
 public:
  using Pluralisable = std::function<foundation::LocalizedString(int64_t targetAmount)>;

  // The target amount as a localized integer.
  QuestLocalization() = default;
  explicit QuestLocalization(foundation::LocalizedString localizedString)
      : _localizedString(std::move(localizedString)) {}
  explicit QuestLocalization(Pluralisable pluralisableLocalizedString)
      : _pluralisableLocalizedString(std::move(pluralisableLocalizedString)) {}
  explicit QuestLocalization(foundation::CurrencyType currencyType) : _currencyType(currencyType) {}

  // The fixed text; else the function's text; else the currency's name, plural unless the amount
  // is exactly 1; else the amount.
  foundation::LocalizedString GetLocalizedString(int64_t targetAmount) const;

 private:
  foundation::LocalizedString _localizedString;
  Pluralisable _pluralisableLocalizedString;
  std::optional<foundation::CurrencyType> _currencyType;
};

}  // namespace fernwake::quests
