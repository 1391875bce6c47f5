#pragma once
// A quest's goal text: a format key and its parameters, translated for the target amount.

#include <cstdint>
#include <vector>

#include "foundation/text/localized_string.h"
#include "quests/quest_localization.h"

namespace fernwake::quests {

class QuestDescription {
 public:
  // No text at all (a quest whose type gave no description).
  QuestDescription() = default;
  QuestDescription(foundation::LocalizedString key, std::vector<QuestLocalization> parameters)
      : _key(std::move(key)), _parameters(std::move(parameters)) {}

  // The key formatted with every parameter for the amount, in order; the empty text without a key.
  foundation::LocalizedString Translate(int64_t targetAmount) const;

  const foundation::LocalizedString& Key() const { return _key; }
  const std::vector<QuestLocalization>& Parameters() const { return _parameters; }

 private:
  foundation::LocalizedString _key;
  std::vector<QuestLocalization> _parameters;
};

}  // namespace fernwake::quests
