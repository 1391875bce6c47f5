#include <string>

#include "ui/ports/content.h"

namespace fernwake::ui::RequestableAssetEventUtilities {

std::string GetCurrencyIconKey(std::string_view currencyName, CurrencySpriteSize size) {
  std::string key(currencyName);
  switch (size) {
    case CurrencySpriteSize::Smallest: return key + "SmallIcon";
    case CurrencySpriteSize::Large: return key + "LargeIcon";
    case CurrencySpriteSize::Special: return key + "SpecialIcon";
    case CurrencySpriteSize::Medium:
    default: return key + "MediumIcon";
  }
}

}  // namespace fernwake::ui::RequestableAssetEventUtilities
