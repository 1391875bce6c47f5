/*
 * Builds localized texts for the title, version, player key and currency amounts, and adds small
 * helpers for comparison, chance and collider outlines. The text functions compose LocalizedString
 * values through Localization, with literals wrapped and translated words looked up by key. The
 * currency template in the header gathers five amounts and passes them to CurrencySummary, which
 * drops those that are not positive. No state is kept here between calls.
 */
#include "foundation/general/game_utilities.h"

#include "foundation/build/game_constants.h"
#include "foundation/values/utf.h"
#include "host/text/culture.h"

namespace fernwake::foundation::VRNUtilities {
namespace {

using Text = ::fernwake::foundation::LocalizedString;

std::string WithoutWhiteSpace(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::u16string kept;
  kept.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    size_t width = 1;
    // A surrogate pair is joined so that the white-space test sees the whole character: in hex,
    // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600. A lone surrogate is tested as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      width = 2;
    }
    if (!host::Cultures::IsWhiteSpace(c)) kept.append(units, i, width);
    i += width - 1;
  }
  return Utf16ToUtf8(kept);
}

}  // namespace

Text GameTitleLocalization() { return Localization::Literal(GameTitle); }

Text GameVersionLocalization(bool includeBuild) {
  return Localization::Format(Localization::Key("your_game_version"),
                              {Localization::Literal(includeBuild ? VRNGameConstants::VersionString()
                                                                  : std::string(VRNGameConstants::GameVersion))});
}

Text UserKeyLocalization(std::string_view userKey) {
  Text key = userKey.empty() ? Localization::Key("unknown") : Localization::Literal(std::string(userKey));
  return Localization::Format(Localization::Key("loading_screen.social_your_player_id"), {key});
}

Text CurrencySummary(const int64_t (&amounts)[5]) {
  // Words and amounts are paired by index, so this order must match the one in which callers fill
  // the array.
  static constexpr const char* kWords[5] = {"cash", "gold", "wild_token$n", "experience", "appeal"};
  LocalizedStrings parts;
  for (int i = 0; i < 5; ++i) {
    if (amounts[i] <= 0) continue;
    parts.push_back(Localization::Concat({Localization::Integer(amounts[i]), Localization::LiteralWhiteSpace(),
                                          Localization::ToLower(Localization::Key(kWords[i]))}));
  }
  if (parts.empty()) return Localization::Integer(int32_t{0});
  return Localization::Join(Localization::Literal(", "), std::move(parts));
}

bool EqualsWithoutWhitespace(std::string_view a, std::string_view b) {
  return WithoutWhiteSpace(a) == WithoutWhiteSpace(b);
}

bool RandomBool() { return host::Random::Value() > 0.5f; }

void CopyPathsFrom(host::PolygonCollider2D& to, const host::PolygonCollider2D& from) {
  // The count is set before the loop, so each index written below lies within it.
  to.SetPathCount(from.pathCount());
  for (int i = 0; i < from.pathCount(); ++i) to.SetPath(i, from.GetPath(i));
}

}  // namespace fernwake::foundation::VRNUtilities
