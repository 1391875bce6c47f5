#pragma once

// Game-wide text and chance helpers beside the value helpers: the game's title and version as
// text values, the player's key, currency summaries, white-space-blind comparison, coin flips,
// and copying a 2D polygon outline.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/enum_types.h"
#include "foundation/text/localization.h"
#include "host/input/colliders2d.h"
#include "host/math/random.h"

namespace fernwake::foundation {

// What the currency summary reads of a set of currency amounts.
template <class C>
concept CurrencyAmounts = requires(const C& c, const std::string& name) {
  { c.GetValue(name) } -> std::convertible_to<int64_t>;
};

namespace VRNUtilities {

inline constexpr const char* GameTitle = "Fernwake";
// The white-space class removed by EqualsWithoutWhitespace.
inline constexpr const char* RegexWhitespace = "\\s";

// "Fernwake" as a literal value (not translated).
LocalizedString GameTitleLocalization();
// Key "your_game_version" formatted with the version text (with the build, or just "1.8.6").
LocalizedString GameVersionLocalization(bool includeBuild);
// Key "loading_screen.social_your_player_id" formatted with the user's key, or with the
// translated "unknown" when the key is empty.
LocalizedString UserKeyLocalization(std::string_view userKey);

// The summary of amounts of Cash, Gold, WildToken, XP and Appeal, in this order.
::fernwake::foundation::LocalizedString CurrencySummary(const int64_t (&amounts)[5]);

// Cash, Gold, WildToken, XP and Appeal, each with a positive amount: the localized amount, a space
// and the lower-cased word, joined by ", "; the localized 0 when none is positive.
template <CurrencyAmounts C>
::fernwake::foundation::LocalizedString LocalizedString(const C& currencies) {
  const int64_t amounts[5] = {
      static_cast<int64_t>(currencies.GetValue(std::string("Cash"))),
      static_cast<int64_t>(currencies.GetValue(std::string("Gold"))),
      static_cast<int64_t>(currencies.GetValue(std::string("WildToken"))),
      static_cast<int64_t>(currencies.GetValue(std::string("XP"))),
      static_cast<int64_t>(currencies.GetValue(std::string("Appeal"))),
  };
  return CurrencySummary(amounts);
}

// Both texts with every Unicode white-space character removed, compared exactly.
bool EqualsWithoutWhitespace(std::string_view a, std::string_view b);

// True when the engine's uniform random value is above 0.5.
bool RandomBool();

// A uniformly random declared value of the enumeration.
template <class E>
  requires std::is_enum_v<E>
E RandomEnum() {
  constexpr std::size_t count = std::size(EnumInfo<E>::Values);
  if constexpr (count == 0) {
    return E{};
  } else {
    const int k = host::Random::Range(0, static_cast<int>(count));
    if (k < 0 || static_cast<std::size_t>(k) >= count) return EnumInfo<E>::Values[0].second;
    return EnumInfo<E>::Values[static_cast<std::size_t>(k)].second;
  }
}

// Makes `to`'s outline the same as `from`'s: as many paths, each path copied point for point.
void CopyPathsFrom(host::PolygonCollider2D& to, const host::PolygonCollider2D& from);

}  // namespace VRNUtilities
}  // namespace fernwake::foundation
