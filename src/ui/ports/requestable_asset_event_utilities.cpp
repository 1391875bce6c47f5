/*
 * Builds asset keys by appending fixed suffixes to boost and currency names, and fills text
 * components from a loaded asset. The key builders only join strings and look nothing up;
 * ApplyText does its own lookup with the key it is given.
 */
#include <string>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::RequestableAssetEventUtilities {

std::string GetBoostHUDButton(foundation::BoostType boostType) {
  return foundation::EnumExtensions::EnumName(boostType) + "HUDButton";
}

std::string GetBoostIcon(foundation::BoostType boostType) { return foundation::EnumExtensions::EnumName(boostType) + "Icon"; }

std::string GetBoostBanner(foundation::BoostType boostType) {
  return foundation::EnumExtensions::EnumName(boostType) + "Banner";
}

void ApplyText(VRNText& text, const std::string& textKey, const LoadedAsset* loadedAsset, bool applyStyle) {
  if (loadedAsset == nullptr) return;
  std::optional<TextMetaData> data = loadedAsset->GetTextMetaData(textKey);
  if (!data) {
    host::EngineLog::Error("[RequestableAssetEventUtilities] Missing text with key '" + textKey + "'");
    return;
  }
  const int32_t count = static_cast<int32_t>(data->Parameters.size());
  std::optional<std::string> error;
  // Checked before any formatting, against the number of parameters the asset carries; a mismatch
  // takes the raw text and never reaches Format.
  if (!foundation::LocalizationUtilities::TryValidateFormatPlaceholders(data->Text, count, error)) {
    host::EngineLog::Error("[RequestableAssetEventUtilities] The text '" + textKey +
                           "' is shown unformatted: " + error.value_or(std::string()));
    text.SetLocalizedString(data->Text);
  } else if (count == 0) {
    text.SetLocalizedString(data->Text);
  } else {
    foundation::LocalizedStrings parameters;
    // List order is kept, so the first parameter fills {0} and the second {1}.
    for (const std::string& parameter : data->Parameters) parameters.push_back(foundation::Localization::Literal(parameter));
    text.SetLocalizedString(foundation::Localization::Format(data->Text, std::move(parameters)));
  }
  // Reached from all three branches, so unformatted text is styled too; a missing asset or key has
  // returned earlier and leaves the style alone.
  if (applyStyle) text.ApplyStyle(data->Style);
}

std::string GetCurrencyBalloonKey(std::string_view currencyName) { return std::string(currencyName) + "Balloon"; }

std::string GetCurrencyIconKey(std::string_view currencyName, CurrencySpriteSize size) {
  std::string key(currencyName);
  // A currency named "Gem" at size Large gives "GemLargeIcon"; Medium shares the default branch,
  // so an unlisted value still yields a key.
  switch (size) {
    case CurrencySpriteSize::Smallest: return key + "SmallIcon";
    case CurrencySpriteSize::Large: return key + "LargeIcon";
    case CurrencySpriteSize::Special: return key + "SpecialIcon";
    case CurrencySpriteSize::Medium:
    default: return key + "MediumIcon";
  }
}

}  // namespace fernwake::ui::RequestableAssetEventUtilities
