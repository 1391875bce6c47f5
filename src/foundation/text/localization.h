#pragma once
// The one translator of the game: the selectable languages (cultures) read from the culture list
// resource, the starting language chosen from the device's languages, the current culture with its
// change event, the translation tables with the English fallback, the plain and plural lookups,
// and the factories of every text value.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "host/core/delegate.h"
#include "host/core/event.h"
#include "host/text/culture.h"

namespace fernwake::foundation {

// A colour for coloured text (channels 0 to 1; alpha is not shown in text tags).
struct TextColor {
  float r = 0, g = 0, b = 0, a = 1;
};

class Localization {
 public:
  // One selectable language; immutable.
  class Culture {
   public:
    Culture(std::string identifier, LocalizedString nativeName, std::vector<std::string> names,
            host::CultureData info, std::optional<std::string> textAssetName, std::string isoCode,
            std::string localizationKey);

    const std::string& Identifier() const { return _identifier; }
    const LocalizedString& NativeName() const { return _nativeName; }
    const std::vector<std::string>& Names() const { return _names; }
    const host::CultureData& Info() const { return _info; }
    const std::optional<std::string>& TextAssetName() const { return _textAssetName; }
    const std::string& ISOCode() const { return _isoCode; }
    const std::string& LocalizationKey() const { return _localizationKey; }
    // "Culture: [Name="en-US", TextAssetName="...", Identifier="English", NativeName="[Literal=English]"]"
    std::string ToString() const;

   private:
    std::string _identifier;
    LocalizedString _nativeName;
    std::vector<std::string> _names;
    host::CultureData _info;
    std::optional<std::string> _textAssetName;
    std::string _isoCode;
    std::string _localizationKey;
  };
  using CulturePtr = std::shared_ptr<const Culture>;
  using CultureEventHandler = host::Delegate<void(CulturePtr)>;

  // A translation key, plain or with a count for the plural lookup.
  class RawKeyString final : public ILocalizedString {
   public:
    static constexpr int64_t NoCount = std::numeric_limits<int64_t>::min();
    explicit RawKeyString(std::string key, int64_t count = NoCount) : _key(std::move(key)), _count(count) {}
    std::string Translate() const override;
    std::string ToString() const override;

   private:
    std::string _key;
    int64_t _count;
  };

  static constexpr const char* CulturesFile = "Localization/Cultures";
  static constexpr const char* CulturesRootNodeName = "Cultures";
  static constexpr const char* CultureNodeName = "Culture";
  static constexpr const char* CultureNameNodeName = "Name";
  static constexpr const char* CultureIdentifierNodeName = "Identifier";
  static constexpr const char* NativeNameNodeName = "NativeName";
  static constexpr const char* CultureTextAssetNodeName = "TextAsset";
  static constexpr const char* ISOCodeNodeName = "ISOCode";
  static constexpr const char* LocalizationKeyName = "LocalizationKey";
  static constexpr const char* FallbackLanguageIdentifier = "English";
  static constexpr const char* FallbackLanguageCulture = "en-US";
  static constexpr const char* FallbackLanguageNativeName = "English";
  static constexpr const char* FallbackLanguageISOIdentifier = "en";
  static constexpr const char* EnglishTwoLetterISOIdentifier = "en";
  static constexpr const char* FarsiTwoLetterISOIdentifier = "fa";
  static constexpr const char* ArabicTwoLetterISOIdentifier = "ar";
  static constexpr const char* ThaiTwoLetterISOIdentifier = "th";

  // Shared literals.
  static const LocalizedString& EmptyLocalizedString();
  static const LocalizedString& LiteralWhiteSpace();
  static const LocalizedString& LiteralNewLineString();
  static const LocalizedString& LiteralDoubleNewLineString();
  static const LocalizedString& LiteralSemiColonSpaceString();

  // Cultures.
  static const std::vector<CulturePtr>& AvailableCultures();
  static CulturePtr CurrentCulture();
  // Switches the language. Throws std::invalid_argument for an absent culture or one that is not
  // in AvailableCultures (nothing changes then).
  static void SetCurrentCulture(const CulturePtr& culture);
  static CulturePtr CachedDefaultCulture();
  static bool IsCurrentCultureArabic();
  static bool ContainsCulture(std::string_view identifier);
  static bool ContainsCulture(const CulturePtr& culture);
  static bool ContainsKey(std::string_view key);
  // Raised on the main thread with the new culture after each switch.
  static host::Event<CulturePtr>& CurrentCultureChangedEvent();

  // Lookups.
  static std::string TranslateInternal(std::string_view key);
  static std::string TranslatePluralInternal(std::string_view key, int64_t count);

  // Text values.
  static LocalizedString Literal(std::string s);
  static LocalizedString Key(std::string key);
  static LocalizedString PluralKey(std::string key, int64_t count);
  static LocalizedString Integer(int32_t value);
  static LocalizedString Integer(int64_t value);
  static LocalizedString Integer(const decimal& value);
  static LocalizedString Float(float value, int32_t decimals, bool showTrailingZeroes);
  static LocalizedString Float(double value, int32_t decimals, bool showTrailingZeroes);
  static LocalizedString Float(const decimal& value, int32_t decimals, bool showTrailingZeroes);
  // p already in percent: 25 shows as 25.
  static LocalizedString Percentage(float p);
  // p a fraction: 0.25 shows as 25.
  static LocalizedString Percentage(float p, int32_t decimals);
  static LocalizedString Date(const DateTime& value);
  static LocalizedString LongDateTime(const DateTime& value);
  static LocalizedString ShortDateTime(const DateTime& value);
  static LocalizedString MonthYearDate(const DateTime& value);
  static LocalizedString ShortTimeSpan(foundation::TimeSpan value);
  static LocalizedString TimeSpan(foundation::TimeSpan value, bool hideSecondPartWhenZero);
  static LocalizedString FullTimeSpan(foundation::TimeSpan value, bool hidePartWhenZero);
  static LocalizedString Format(std::string format, LocalizedStrings args = {});
  // Throws std::invalid_argument when the format is absent.
  static LocalizedString Format(LocalizedString format, LocalizedStrings args = {});
  static LocalizedString Concat(LocalizedStrings args);
  static LocalizedString Join(LocalizedString separator, LocalizedStrings args);
  static LocalizedString ToUpper(LocalizedString value);
  static LocalizedString ToLower(LocalizedString value);
  static LocalizedString FirstCharToUpper(LocalizedString value);
  static LocalizedString Bold(LocalizedString value);
  static LocalizedString Italic(LocalizedString value);
  static LocalizedString FontSize(LocalizedString value, int32_t size);
  static LocalizedString Colored(LocalizedString value, TextColor color);
  static bool IsNullOrEmpty(const LocalizedString& value);

  // Forgets every table, the culture list and the current culture; the next use starts again
  // (with the resources and device languages in place then). The event keeps its subscribers.
  static void ResetForTesting();

  // Start-up steps, public for the tests that drive them.
  static void ReadTranslations(const std::optional<std::string>& resourceName,
                               std::unordered_map<std::string, std::string>& table);
};

// The device's preferred languages, read once and kept.
class SystemLocale {
 public:
  static const std::vector<std::string>& DefaultLanguages();
  // Puts a list in place of the device's (nullopt reads the device again on next use).
  static void SetDefaultLanguagesForTesting(std::optional<std::vector<std::string>> languages);
};

// The Android reader of the device language: the locale's language code and "en", or "en" alone.
class AndroidLocale {
 public:
  static std::vector<std::string> GetLanguages();
};

// The reader of another platform: a fixed list, not used on Android.
class WSALocale {
 public:
  static std::vector<std::string> GetLanguages();
};

class LocalizationUtilities {
 public:
  // Whether the translated value uses exactly `expectedCount` placeholders ({0} to {n-1}); an
  // error text for the caller otherwise.
  static bool TryValidateFormatPlaceholders(const LocalizedString& value, int32_t expectedCount,
                                            std::optional<std::string>& error);
};

}  // namespace fernwake::foundation
