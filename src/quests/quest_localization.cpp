/*
 * Picks the text for one goal parameter by trying its sources in a fixed order. A source that
 * yields an empty text falls through to the next, down to the plain number.
 */
#include "quests/quest_localization.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::quests {

foundation::LocalizedString QuestLocalization::GetLocalizedString(int64_t targetAmount) const {
  if (_localizedString) return _localizedString;
  if (_pluralisableLocalizedString) {
    if (foundation::LocalizedString text = _pluralisableLocalizedString(targetAmount)) return text;
  }
  if (_currencyType) {
    if (foundation::LocalizedString name = foundation::EnumExtensions::ToLocalization(*_currencyType, targetAmount != 1))
      return name;
  }
  return foundation::Localization::Integer(targetAmount);
}

}  // namespace fernwake::quests
