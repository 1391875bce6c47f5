/*
 * Each getter hands its field's locale list, text list and cache to one shared lookup, while the
 * style getters turn a saved style name into an enum value on every call.
 */
#include "backend/content/loaded_asset_localization.h"

#include "foundation/text/enum_extensions.h"

namespace fernwake::backend {

namespace {
// Returns None outright on a failed parse, so the result does not depend on what the parser left
// in style.
foundation::TextStyleType ParseStyle(const std::string& name) {
  foundation::TextStyleType style = foundation::TextStyleType::None;
  if (!foundation::EnumExtensions::TryParseEnum(name, style)) return foundation::TextStyleType::None;
  return style;
}
}  // namespace

// Lists and cache must belong to the same field, since texts are paired with locales by position.
std::optional<std::string> LoadedAssetLocalization::Title() {
  return app::JSONLocalization::GetLocalization(_titleLocales, _localizedTitles, _titleLocalization, true);
}
std::optional<std::string> LoadedAssetLocalization::Subtitle() {
  return app::JSONLocalization::GetLocalization(_subtitleLocales, _localizedSubtitles, _subtitleLocalization, true);
}
std::optional<std::string> LoadedAssetLocalization::Text() {
  return app::JSONLocalization::GetLocalization(_textLocales, _localizedTexts, _textLocalization, true);
}
foundation::TextStyleType LoadedAssetLocalization::TitleTextStyleType() const { return ParseStyle(_titleTextStyleType); }
foundation::TextStyleType LoadedAssetLocalization::SubtitleTextStyleType() const {
  return ParseStyle(_subtitleTextStyleType);
}
foundation::TextStyleType LoadedAssetLocalization::TextTextStyleType() const { return ParseStyle(_textTextStyleType); }

}  // namespace fernwake::backend
