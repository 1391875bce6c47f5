#include <string>

#include "foundation/text/enum_extensions.h"
#include "ui/ports/content.h"

namespace fernwake::ui::RequestableAssetEventUtilities {

std::string GetBoostHUDButton(foundation::BoostType boostType) {
  return foundation::EnumExtensions::EnumName(boostType) + "HUDButton";
}

std::string GetBoostIcon(foundation::BoostType boostType) { return foundation::EnumExtensions::EnumName(boostType) + "Icon"; }

std::string GetCurrencyBalloonKey(std::string_view currencyName) { return std::string(currencyName) + "Balloon"; }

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
