/*
 * Turns a format key and its parameters into one finished text: each parameter is localized for
 * the target amount first, then the key is formatted with them.
 */
#include "quests/quest_description.h"

#include "foundation/text/localization.h"

namespace fernwake::quests {

foundation::LocalizedString QuestDescription::Translate(int64_t targetAmount) const {
  if (!_key) return foundation::Localization::EmptyLocalizedString();
  foundation::LocalizedStrings args;
  args.reserve(_parameters.size());
  for (const QuestLocalization& parameter : _parameters) args.push_back(parameter.GetLocalizedString(targetAmount));
  return foundation::Localization::Format(_key, std::move(args));
}

}  // namespace fernwake::quests
