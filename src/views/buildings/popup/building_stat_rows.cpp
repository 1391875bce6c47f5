/*
 * Passes the values of a stat row on to the matching Initialize form of BuildingStat, and turns an
 * upgrade amount into the optional text and sign flag that Single can take.
 */
#include "views/buildings/popup/building_stat_rows.h"

#include "foundation/text/localization.h"

namespace fernwake::views::statrows {

void List(BuildingStat& stat, std::optional<foundation::LocalizedString> upgradeValue,
          std::shared_ptr<host::Sprite> icon, bool tooLow, std::vector<foundation::LocalizedString> currentValues) {
  stat.Initialize(std::move(upgradeValue), std::move(icon), tooLow, std::move(currentValues));
}

void Single(BuildingStat& stat, std::optional<foundation::LocalizedString> upgradeValue,
            std::optional<foundation::LocalizedString> currentValue, std::shared_ptr<host::Sprite> icon,
            std::optional<foundation::LocalizedString> nameOverride, bool upgradeValueIsNegative) {
  stat.Initialize(std::move(upgradeValue), std::move(currentValue), std::nullopt, std::move(icon), false,
                  std::move(nameOverride), upgradeValueIsNegative);
}

Amount UpgradeAmount(int64_t value, bool onlyGains) {
  // With onlyGains, 5 gives the text of 5 while -3 gives an empty Amount; without it, -3 gives its
  // text and negative set to true.
  if (value == 0 || (onlyGains && value < 1)) return {};
  // A level that lowers a stat shows the amount with its own sign rather than after a plus.
  return {foundation::Localization::Integer(value), value < 0};
}

}  // namespace fernwake::views::statrows
