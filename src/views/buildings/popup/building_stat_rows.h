#pragma once
// How the building popup's containers fill their stat rows: the values of one row in one place,
// handed to the row's own forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text/localized_string.h"
#include "host/render/sprite.h"
#include "views/buildings/building_stat.h"

namespace fernwake::views::statrows {

// The list form: the style's custom format applies to several current values.
void List(BuildingStat& stat, std::optional<foundation::LocalizedString> upgradeValue,
          std::shared_ptr<host::Sprite> icon, bool tooLow, std::vector<foundation::LocalizedString> currentValues);
// The single form. A negative upgrade value carries its own sign (no plus in front).
void Single(BuildingStat& stat, std::optional<foundation::LocalizedString> upgradeValue,
            std::optional<foundation::LocalizedString> currentValue, std::shared_ptr<host::Sprite> icon = nullptr,
            std::optional<foundation::LocalizedString> nameOverride = std::nullopt, bool upgradeValueIsNegative = false);

// An upgrade amount: none at 0 (and, where only gains are shown, below 1); a negative one keeps
// its own sign.
struct Amount {
  std::optional<foundation::LocalizedString> text;
  bool negative = false;
};
Amount UpgradeAmount(int64_t value, bool onlyGains = false);

}  // namespace fernwake::views::statrows
