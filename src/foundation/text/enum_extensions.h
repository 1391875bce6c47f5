#pragma once
// Small helpers over the game's enumerations: flag tests and parsing, grid-direction turns,
// conversions between enumerations, and the translation keys that turn enumeration values into
// text values. The keys are shared with the translation files.

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/text/ascii.h"
#include "host/text/culture.h"

namespace fernwake::foundation {

// A translation asked of an enumeration value that has none.
class EnumNotSupportedError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Marks an array whose elements are indexed by the values of E (the editor shows their names).
template <class E>
struct EnumAsIndexAttribute {
  static_assert(std::is_enum_v<E>, "This attribute only works with enums!");
  using EnumType = E;
};

namespace EnumExtensions {

// With type 0: true only when container is 0 too; otherwise whether every bit of type is set.
template <class E>
  requires std::is_enum_v<E>
constexpr bool Contains(E container, E type) {
  using U = std::underlying_type_t<E>;
  U c = static_cast<U>(container), t = static_cast<U>(type);
  if (t == 0) return c == 0;
  return (c & t) == t;
}

template <class E>
  requires std::is_enum_v<E>
constexpr bool HasOverlap(E container, E type) {
  using U = std::underlying_type_t<E>;
  return (static_cast<U>(container) & static_cast<U>(type)) != 0;
}

// The value's name; for flags without a name of their own the names of their parts joined by ", ",
// and the number when no names fit.
template <class E>
std::string EnumName(E value) {
  using U = std::underlying_type_t<E>;
  for (const auto& [name, v] : EnumInfo<E>::Values) {
    if (v == value) return std::string(name);
  }
  U rest = static_cast<U>(value);
  if constexpr (EnumInfo<E>::IsFlags) {
    if (rest > 0) {
      std::string names;
      constexpr size_t n = std::size(EnumInfo<E>::Values);
      bool used[n] = {};
      size_t order[n];
      for (size_t k = 0; k < n; ++k) order[k] = k;
      std::sort(order, order + n, [](size_t a, size_t b) {
        return static_cast<U>(EnumInfo<E>::Values[a].second) < static_cast<U>(EnumInfo<E>::Values[b].second);
      });
      // Largest named values first, as long as all of their bits are still unexplained.
      for (size_t j = n; j-- > 0;) {
        size_t k = order[j];
        U bits = static_cast<U>(EnumInfo<E>::Values[k].second);
        if (bits != 0 && (rest & bits) == bits) {
          rest = static_cast<U>(rest & ~bits);
          used[k] = true;
        }
      }
      if (rest == 0) {
        for (size_t k = 0; k < n; ++k) {
          if (!used[k]) continue;
          if (!names.empty()) names += ", ";
          names += EnumInfo<E>::Values[k].first;
        }
        return names;
      }
    }
  }
  return std::to_string(static_cast<U>(value));
}

// A value name in any letter case, a comma-separated list of names (combined), or a number; on any
// failure value is 0 and the result false.
template <class E>
bool TryParseEnum(std::string_view text, E& value) {
  using U = std::underlying_type_t<E>;
  value = static_cast<E>(0);
  const std::string trimmedText = host::Cultures::Trim(text);
  std::string_view trimmed = trimmedText;
  if (trimmed.empty()) return false;
  char first = trimmed.front();
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    std::string_view digits = trimmed;
    if (first == '+') digits.remove_prefix(1);
    long long number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        number < static_cast<long long>(std::numeric_limits<U>::min()) ||
        number > static_cast<long long>(std::numeric_limits<U>::max())) {
      return false;
    }
    value = static_cast<E>(static_cast<U>(number));
    return true;
  }
  U combined = 0;
  while (true) {
    size_t comma = trimmed.find(',');
    const std::string part = host::Cultures::Trim(trimmed.substr(0, comma));
    bool found = false;
    for (const auto& [name, v] : EnumInfo<E>::Values) {
      if (host::EqualsIgnoreAsciiCase(name, part)) {
        combined = static_cast<U>(combined | static_cast<U>(v));
        found = true;
        break;
      }
    }
    if (!found) return false;
    if (comma == std::string_view::npos) break;
    trimmed = trimmed.substr(comma + 1);
  }
  value = static_cast<E>(combined);
  return true;
}

// Directions.
Direction Opposite(Direction direction);
bool IsOpposite(Direction a, Direction b);
Direction Next(Direction direction);
Direction Previous(Direction direction);

// Conversions.
CurrencyType ToCurrencyType(std::string_view name);
std::string ToCurrencyString(CurrencyType type);
ButtonStyleType ToShopButtonStyle(BuildingRarity rarity);
std::string ToGameStatsKey(WalkerType type);
// The roads walkers of that type may walk on; another value logs an error and gives Path.
RoadType ToRoadType(WalkerType type);
bool IsFacilityBuilding(BuildingType type);
bool IsSpecialFacilityBuilding(BuildingType type);
bool IsDecoration(BuildingType type);
BuildingType ToBuildingTypeGroup(BuildingType type);
LevelupBuildingType ToLevelupType(BuildingType type, bool isFamilyMember);
// Throw EnumNotSupportedError for values outside the enumeration.
VisualRarity ToVisualRarity(AnimalRarity rarity);
VisualRarity ToVisualRarity(BuildingRarity rarity);

// Translations.
LocalizedString ToLocalization(CurrencyType type, bool plural);
LocalizedString ToLocalizedTooltipString(CurrencyType type);
LocalizedString ToLocalizedString(SurfaceType type);
LocalizedString ToLocalization(DecorationType type, bool plural);
LocalizedString ToLocalizedString(BuildingType type, bool plural);
LocalizedString ToLocalizedString(HabitatObjectType type);
LocalizedString ToLocalizedString(AnimalGender gender);
LocalizedString ToLocalizedString(std::optional<Gender> gender);
// The age and gender wording ("adult_male_x", a format for the animal's name); absent when there is
// none.
LocalizedString AnimalAgeGenderLocalization(std::optional<AnimalAge> age, std::optional<AnimalGender> gender);
LocalizedString ToCharacterName(TutorialCharacterType type);
LocalizedString ToCharacterName(DialogCharacterType type);
// The rarity translations throw EnumNotSupportedError for values outside the enumeration.
LocalizedString ToLocalizedString(BuildingRarity rarity);
LocalizedString ToLocalizedString(VisualRarity rarity);
LocalizedString ToLocalizedString(AnimalRarity rarity, LocalizedString value);
LocalizedString ToLocalizedString(BuildingRarity rarity, LocalizedString value);
// Throws std::out_of_range naming "style".
LocalizedString ToLocalizedString(ZooEntranceStyleType style);
LocalizedString ToLocalizedString(RewardHeaderTitleType type);
// Throws EnumNotSupportedError.
LocalizedString ToLocalizedString(ActionType type);
// Throw EnumNotSupportedError for boosts without a description.
LocalizedString GetActiveDescriptionFormat(BoostType type);
LocalizedString GetAvailableDescriptionFormat(BoostType type);

}  // namespace EnumExtensions
}  // namespace fernwake::foundation
