#include "foundation/text/localization.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "foundation/collections/query_support.h"
#include "foundation/text/culture_list.h"
#include "foundation/text/format.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/text/culture.h"
#include "host/text/hex.h"

namespace fernwake::foundation {
namespace {

constexpr const char* kPrefix = "PLAVO Localization: ";

struct State {
  bool started = false;
  LocalizedString empty, whiteSpace, newLine, doubleNewLine, semiColonSpace;
  std::unordered_map<std::string, std::string> translations;
  std::unordered_map<std::string, std::string> fallbackTranslations;
  std::vector<Localization::CulturePtr> availableCultures;
  Localization::CulturePtr currentCulture;
  Localization::CulturePtr cachedDefaultCulture;
  bool isCurrentCultureArabic = false;
};

State& S() {
  static State state;
  return state;
}

host::Event<Localization::CulturePtr>& ChangedEvent() {
  static host::Event<Localization::CulturePtr> event;
  return event;
}

// Languages some devices still report by their withdrawn codes.
std::string_view CurrentLanguageCode(std::string_view code) {
  if (code == "iw") return "he";
  if (code == "in") return "id";
  if (code == "ji") return "yi";
  return code;
}

struct SplitName {
  std::string language;
  std::optional<std::string> country;
};

SplitName SplitLocale(std::string_view name) {
  size_t at = name.find('-');
  if (at == std::string_view::npos) at = name.find('_');
  if (at == std::string_view::npos) return {std::string(name), std::nullopt};
  return {std::string(name.substr(0, at)), std::string(name.substr(at + 1))};
}

std::string JoinLanguages(const std::vector<std::string>& languages) {
  std::string out;
  for (size_t i = 0; i < languages.size(); ++i) {
    if (i > 0) out += ", ";
    out += languages[i];
  }
  return out;
}

Localization::CulturePtr GetSystemDefaultCulture(const std::vector<Localization::CulturePtr>& cultures) {
  const std::vector<std::string>& languages = SystemLocale::DefaultLanguages();
  Localization::CulturePtr partial;
  for (const std::string& language : languages) {
    if (language.empty()) continue;
    SplitName wanted = SplitLocale(language);
    std::string_view wantedLanguage = CurrentLanguageCode(wanted.language);
    for (const auto& culture : cultures) {
      for (const std::string& name : culture->Names()) {
        SplitName have = SplitLocale(name);
        if (CurrentLanguageCode(have.language) != wantedLanguage) continue;
        if (!wanted.country || wanted.country == have.country) {
          host::EngineLog::Log(std::string(kPrefix) + "Found perfect lang-locale match: " + language);
          return culture;
        }
        if (!partial) partial = culture;
      }
    }
  }
  if (partial) {
    host::EngineLog::Log(std::string(kPrefix) + "Found partial lang-locale match: " + partial->Identifier() +
                         " (user's preferred languages: " + JoinLanguages(languages) + ")");
    return partial;
  }
  const auto& first = cultures.front();
  host::EngineLog::Log(std::string(kPrefix) + "No lang-locale match; falling back to " + first->Identifier() +
                       ". (user's preferred languages: " + JoinLanguages(languages) + ")");
  return first;
}

void LoadFallbackTranslation(State& state) {
  for (const auto& culture : state.availableCultures) {
    if (culture->Identifier() == Localization::FallbackLanguageIdentifier) {
      Localization::ReadTranslations(culture->TextAssetName(), state.fallbackTranslations);
      return;
    }
  }
}

Localization::CulturePtr BuiltInEnglish() {
  auto info = host::Cultures::Get(Localization::FallbackLanguageCulture);
  if (!info) {
    // ICU always knows en-US; keep working with plain data if it somehow does not.
    info = host::CultureData{};
    info->name = Localization::FallbackLanguageCulture;
    info->twoLetterIsoLanguageName = "en";
    info->decimalSeparator = ".";
    info->groupSeparator = ",";
    info->negativeSign = "-";
    info->groupSizes = {3};
    info->shortDatePattern = "M/d/yyyy";
  }
  return std::make_shared<const Localization::Culture>(
      Localization::FallbackLanguageIdentifier, Localization::Literal(Localization::FallbackLanguageNativeName),
      std::vector<std::string>{Localization::FallbackLanguageCulture}, *info, std::nullopt,
      Localization::FallbackLanguageISOIdentifier, "");
}

void SwitchTo(State& state, const Localization::CulturePtr& culture) {
  state.currentCulture = culture;
  // Text keys of the collection queries sort by the current culture's comparison.
  SetTextKeyComparison(host::Cultures::Comparison(culture->Info().name));
  const std::string& language = culture->Info().twoLetterIsoLanguageName;
  state.isCurrentCultureArabic =
      language == Localization::ArabicTwoLetterISOIdentifier || language == Localization::FarsiTwoLetterISOIdentifier;
  Localization::ReadTranslations(culture->TextAssetName(), state.translations);
}

State& Started() {
  State& state = S();
  if (state.started) return state;
  state.started = true;
  state.empty = std::make_shared<RawLiteralString>("");
  state.whiteSpace = std::make_shared<RawLiteralString>(" ");
  state.newLine = std::make_shared<RawLiteralString>("\n");
  state.doubleNewLine = std::make_shared<RawLiteralString>("\n\n");
  state.semiColonSpace = std::make_shared<RawLiteralString>(": ");
  state.translations.clear();
  state.fallbackTranslations.clear();

  state.availableCultures = culture_list::LoadCultures(Localization::CulturesFile);
  if (state.availableCultures.empty()) state.availableCultures.push_back(BuiltInEnglish());
  LoadFallbackTranslation(state);
  state.cachedDefaultCulture = GetSystemDefaultCulture(state.availableCultures);
  SwitchTo(state, state.cachedDefaultCulture);
  return state;
}

std::string Invariant(int64_t value) { return std::to_string(value); }

const std::string* Find(const std::unordered_map<std::string, std::string>& table, const std::string& key) {
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

const std::string* FindPlural(const std::unordered_map<std::string, std::string>& table, const std::string& key,
                              int64_t count) {
  if (const std::string* text = Find(table, key + "$" + Invariant(count))) return text;
  if (const std::string* text = Find(table, key + "$n")) return text;
  return Find(table, key);
}

std::string FloatFormat(int32_t decimals, bool showTrailingZeroes) {
  if (showTrailingZeroes) return decimals < 0 ? std::string("N") : "N" + std::to_string(decimals);
  if (decimals < 0) {
    host::EngineLog::Error(std::string(kPrefix) + "A number without trailing zeroes needs 0 or more decimals, not " +
                           std::to_string(decimals) + "; showing none");
    decimals = 0;
  }
  return "0." + std::string(static_cast<size_t>(std::min(decimals, 99)), '#');
}

std::string Hex(float channel) {
  float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
  // Halves go to the even neighbour, as the engine's colour conversion rounds.
  int v = static_cast<int>(std::nearbyint(clamped * 255.0f));
  std::string out;
  host::AppendHexByte(out, static_cast<uint8_t>(v));
  return out;
}

}  // namespace

// ---- Culture ----

Localization::Culture::Culture(std::string identifier, LocalizedString nativeName, std::vector<std::string> names,
                               host::CultureData info, std::optional<std::string> textAssetName, std::string isoCode,
                               std::string localizationKey)
    : _identifier(std::move(identifier)),
      _nativeName(std::move(nativeName)),
      _names(std::move(names)),
      _info(std::move(info)),
      _textAssetName(std::move(textAssetName)),
      _isoCode(std::move(isoCode)),
      _localizationKey(std::move(localizationKey)) {
  if (!_nativeName) throw std::invalid_argument("nativeName");
  if (_names.empty()) throw std::invalid_argument("names");
}

std::string Localization::Culture::ToString() const {
  return "Culture: [Name=\"" + _info.name + "\", TextAssetName=\"" + _textAssetName.value_or("") +
         "\", Identifier=\"" + _identifier + "\", NativeName=\"" + _nativeName->ToString() + "\"]";
}

// ---- Key values ----

std::string Localization::RawKeyString::Translate() const {
  return _count == NoCount ? TranslateInternal(_key) : TranslatePluralInternal(_key, _count);
}

std::string Localization::RawKeyString::ToString() const {
  if (_count == NoCount) return "[KeyString=" + _key + "]";
  return "[KeyString=" + _key + ",Count=" + std::to_string(_count) + "]";
}

// ---- State ----

const LocalizedString& Localization::EmptyLocalizedString() { return Started().empty; }
const LocalizedString& Localization::LiteralWhiteSpace() { return Started().whiteSpace; }
const LocalizedString& Localization::LiteralNewLineString() { return Started().newLine; }
const LocalizedString& Localization::LiteralDoubleNewLineString() { return Started().doubleNewLine; }
const LocalizedString& Localization::LiteralSemiColonSpaceString() { return Started().semiColonSpace; }

const std::vector<Localization::CulturePtr>& Localization::AvailableCultures() { return Started().availableCultures; }
Localization::CulturePtr Localization::CurrentCulture() { return Started().currentCulture; }
Localization::CulturePtr Localization::CachedDefaultCulture() { return Started().cachedDefaultCulture; }
bool Localization::IsCurrentCultureArabic() { return Started().isCurrentCultureArabic; }

void Localization::SetCurrentCulture(const CulturePtr& culture) {
  State& state = Started();
  if (culture == state.currentCulture && culture) return;
  if (!culture) throw std::invalid_argument("value");
  if (!ContainsCulture(culture)) {
    throw std::invalid_argument(std::string(kPrefix) + "The specified Culture is not in the list of available cultures");
  }
  SwitchTo(state, culture);
  ChangedEvent().Raise(culture);
}

bool Localization::ContainsCulture(std::string_view identifier) {
  const auto& cultures = Started().availableCultures;
  return std::any_of(cultures.begin(), cultures.end(),
                     [&](const CulturePtr& c) { return c->Identifier() == identifier; });
}

bool Localization::ContainsCulture(const CulturePtr& culture) {
  const auto& cultures = Started().availableCultures;
  return culture && std::find(cultures.begin(), cultures.end(), culture) != cultures.end();
}

bool Localization::ContainsKey(std::string_view key) {
  State& state = Started();
  std::string k(key);
  return state.translations.count(k) > 0 || state.fallbackTranslations.count(k) > 0;
}

host::Event<Localization::CulturePtr>& Localization::CurrentCultureChangedEvent() { return ChangedEvent(); }

std::string Localization::TranslateInternal(std::string_view key) {
  State& state = Started();
  std::string k(key);
  if (const std::string* text = Find(state.translations, k)) return *text;
  if (const std::string* text = Find(state.fallbackTranslations, k)) {
    host::EngineLog::Warning(std::string(kPrefix) + "No translation found for '" + k + "'; falling back to " +
                             FallbackLanguageIdentifier);
    return *text;
  }
  host::EngineLog::Error(std::string(kPrefix) + "Not even " + FallbackLanguageIdentifier +
                         " has a translation for " + k);
  return k;
}

std::string Localization::TranslatePluralInternal(std::string_view key, int64_t count) {
  State& state = Started();
  std::string k(key);
  if (const std::string* text = FindPlural(state.translations, k, count)) return *text;
  if (const std::string* text = FindPlural(state.fallbackTranslations, k, count)) {
    host::EngineLog::Warning(std::string(kPrefix) + "No plural translation found for '" + k + "'; falling back to " +
                             FallbackLanguageIdentifier);
    return *text;
  }
  host::EngineLog::Error(std::string(kPrefix) + "Not even " + FallbackLanguageIdentifier +
                         " has a plural translation for " + k);
  return k;
}

void Localization::ReadTranslations(const std::optional<std::string>& resourceName,
                                    std::unordered_map<std::string, std::string>& table) {
  table.clear();
  if (!resourceName || resourceName->empty()) return;
  const std::string& name = *resourceName;
  std::optional<std::string> resource = host::Resources::LoadText(name);
  if (!resource) {
    host::EngineLog::Warning(std::string(kPrefix) + "Could not find translations at \"" + name + "\"");
    return;
  }
  std::string_view text = *resource;
  // An editor's byte-order mark belongs to no key.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  try {
    size_t lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
      if (at == text.size()) break;
      size_t end = text.find_first_of("\r\n", at);
      std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      if (end == std::string_view::npos) {
        at = text.size();
      } else {
        at = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
      }
      ++lineNumber;
      if (line.empty()) continue;
      std::string where = " (" + name + " at line " + std::to_string(lineNumber) + ")";
      size_t equals = line.find('=');
      if (equals == std::string_view::npos) {
        host::EngineLog::Warning(std::string(kPrefix) + "No equals character found in translation (" + name +
                                 " at line " + std::to_string(lineNumber) + ")");
        continue;
      }
      std::string key = host::Cultures::Trim(line.substr(0, equals));
      std::string raw = host::Cultures::Trim(line.substr(equals + 1));
      if (table.count(key) > 0) {
        host::EngineLog::Warning(std::string(kPrefix) + "Duplicate translation found for '" + key + "'" + where);
      }
      std::string value;
      value.reserve(raw.size());
      for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
          value += c;
          continue;
        }
        char next = raw[i + 1];
        if (next == '\\') {
          value += '\\';
        } else if (next == 'n') {
          value += '\n';
        } else if (next == 't') {
          value += '\t';
        } else {
          value += c;
          value += next;
          host::EngineLog::Warning(std::string(kPrefix) + "Found unknown escape sequence \\" + std::string(1, next) +
                                   where);
        }
        ++i;
      }
      table[key] = std::move(value);
    }
  } catch (const std::exception& e) {
    host::EngineLog::Exception(std::string(kPrefix) + e.what());
  }
}

// ---- Factories ----

LocalizedString Localization::Literal(std::string s) { return std::make_shared<RawLiteralString>(std::move(s)); }
LocalizedString Localization::Key(std::string key) { return std::make_shared<RawKeyString>(std::move(key)); }
LocalizedString Localization::PluralKey(std::string key, int64_t count) {
  return std::make_shared<RawKeyString>(std::move(key), count);
}
LocalizedString Localization::Integer(int32_t value) { return std::make_shared<RawIntegerString>(value); }
LocalizedString Localization::Integer(int64_t value) { return std::make_shared<RawLongString>(value); }
LocalizedString Localization::Integer(const decimal& value) { return std::make_shared<RawDecimalString>(value, "N0"); }
LocalizedString Localization::Float(float value, int32_t decimals, bool showTrailingZeroes) {
  return std::make_shared<RawFloatString>(value, FloatFormat(decimals, showTrailingZeroes));
}
LocalizedString Localization::Float(double value, int32_t decimals, bool showTrailingZeroes) {
  return std::make_shared<RawDoubleString>(value, FloatFormat(decimals, showTrailingZeroes));
}
LocalizedString Localization::Float(const decimal& value, int32_t decimals, bool showTrailingZeroes) {
  return std::make_shared<RawDecimalString>(value, FloatFormat(decimals, showTrailingZeroes));
}
LocalizedString Localization::Percentage(float p) { return std::make_shared<RawPercentageString>(p, 0); }
LocalizedString Localization::Percentage(float p, int32_t decimals) {
  return std::make_shared<RawPercentageString>(p * 100.0f, decimals);
}
LocalizedString Localization::Date(const DateTime& value) { return std::make_shared<RawDateTimeString>(value, "d"); }
LocalizedString Localization::LongDateTime(const DateTime& value) {
  return std::make_shared<RawDateTimeString>(value, "dd MMM yyyy H:mm");
}
LocalizedString Localization::ShortDateTime(const DateTime& value) {
  return std::make_shared<RawDateTimeString>(value, "dd MMM yyyy");
}
LocalizedString Localization::MonthYearDate(const DateTime& value) {
  bool thai = CurrentCulture()->Info().twoLetterIsoLanguageName == ThaiTwoLetterISOIdentifier;
  return std::make_shared<RawDateTimeString>(value, thai ? "MMM yyyy" : "MMMM yyyy");
}
LocalizedString Localization::ShortTimeSpan(foundation::TimeSpan value) {
  return std::make_shared<RawTimeSpanString>(value, false, 1);
}
LocalizedString Localization::TimeSpan(foundation::TimeSpan value, bool hideSecondPartWhenZero) {
  return std::make_shared<RawTimeSpanString>(value, hideSecondPartWhenZero, 2);
}
LocalizedString Localization::FullTimeSpan(foundation::TimeSpan value, bool hidePartWhenZero) {
  return std::make_shared<RawTimeSpanString>(value, hidePartWhenZero, 4);
}
LocalizedString Localization::Format(std::string format, LocalizedStrings args) {
  return std::make_shared<FormatString>(Literal(std::move(format)), std::move(args));
}
LocalizedString Localization::Format(LocalizedString format, LocalizedStrings args) {
  return std::make_shared<FormatString>(std::move(format), std::move(args));
}
LocalizedString Localization::Concat(LocalizedStrings args) { return std::make_shared<LocalizedConcat>(std::move(args)); }
LocalizedString Localization::Join(LocalizedString separator, LocalizedStrings args) {
  return std::make_shared<LocalizedJoin>(separator ? std::move(separator) : EmptyLocalizedString(), std::move(args));
}
LocalizedString Localization::ToUpper(LocalizedString value) {
  return std::make_shared<RawCapitalizedString>(std::move(value));
}
LocalizedString Localization::ToLower(LocalizedString value) {
  return std::make_shared<RawLowercasedString>(std::move(value));
}
LocalizedString Localization::FirstCharToUpper(LocalizedString value) {
  return std::make_shared<RawFirstCharCapitalizedString>(std::move(value));
}
LocalizedString Localization::Bold(LocalizedString value) {
  return std::make_shared<StylizedString>(std::move(value), StylizedString::BoldTag, StylizedString::BoldTag);
}
LocalizedString Localization::Italic(LocalizedString value) {
  return std::make_shared<StylizedString>(std::move(value), StylizedString::ItalicTag, StylizedString::ItalicTag);
}
LocalizedString Localization::FontSize(LocalizedString value, int32_t size) {
  return std::make_shared<StylizedString>(std::move(value), std::string(StylizedString::FontSizeTag) + "=" +
                                                                std::to_string(size),
                                          StylizedString::FontSizeTag);
}
LocalizedString Localization::Colored(LocalizedString value, TextColor color) {
  return std::make_shared<StylizedString>(std::move(value),
                                          std::string(StylizedString::ColorTag) + "=" + Hex(color.r) + Hex(color.g) +
                                              Hex(color.b),
                                          StylizedString::ColorTag);
}
bool Localization::IsNullOrEmpty(const LocalizedString& value) {
  return !value || value.get() == EmptyLocalizedString().get();
}

void Localization::ResetForTesting() {
  State& state = S();
  state = State{};
  SetTextKeyComparison(nullptr);
}

// ---- Device languages ----

namespace {
std::mutex languages_mutex;
std::optional<std::vector<std::string>> languages_override;
std::optional<std::vector<std::string>> languages_cache;
}  // namespace

const std::vector<std::string>& SystemLocale::DefaultLanguages() {
  std::lock_guard<std::mutex> lock(languages_mutex);
  if (!languages_cache) languages_cache = languages_override ? *languages_override : AndroidLocale::GetLanguages();
  return *languages_cache;
}

void SystemLocale::SetDefaultLanguagesForTesting(std::optional<std::vector<std::string>> languages) {
  std::lock_guard<std::mutex> lock(languages_mutex);
  languages_override = std::move(languages);
  languages_cache.reset();
}

std::vector<std::string> WSALocale::GetLanguages() { return {"en", "nl"}; }

std::vector<std::string> AndroidLocale::GetLanguages() {
  std::string code = host::DeviceLocale::LanguageCode();
  if (code.empty() || code == "en") return {"en"};
  return {code, "en"};
}

// ---- Placeholder check ----

bool LocalizationUtilities::TryValidateFormatPlaceholders(const LocalizedString& value, int32_t expectedCount,
                                                          std::optional<std::string>& error) {
  std::string text = TranslateOrEmpty(value);
  int64_t highest = -1;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (text[i] != '{' || (i > 0 && text[i - 1] == '{')) {
      ++i;
      continue;
    }
    size_t digits = i + 1;
    while (digits < n && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == i + 1) {
      ++i;
      continue;
    }
    // The shortest run on the same line up to a closing brace that no second closing brace follows.
    size_t close = std::string::npos;
    for (size_t k = digits; k < n && text[k] != '\n'; ++k) {
      if (text[k] == '}' && (k + 1 >= n || text[k + 1] != '}')) {
        close = k;
        break;
      }
    }
    if (close == std::string::npos) {
      ++i;
      continue;
    }
    std::string_view number(text.data() + i + 1, digits - i - 1);
    int64_t index = 0;
    bool fits = true;
    for (char c : number) {
      index = index * 10 + (c - '0');
      if (index > std::numeric_limits<int32_t>::max()) {
        fits = false;
        break;
      }
    }
    if (fits) highest = std::max(highest, index);
    i = close + 1;
  }
  int64_t actual = highest + 1;
  if (expectedCount == actual || (expectedCount == 0 && highest == 0)) {
    error.reset();
    return true;
  }
  error = formatting::FormatComposite("The expected amount of placeholder does not match the actual amount: {0} != {1}\n{2}",
                                      {std::to_string(actual), std::to_string(expectedCount), text});
  return false;
}

}  // namespace fernwake::foundation
