#pragma once
// Three localized texts of event content (title, subtitle, text), each a list of locale names, a
// parallel list of texts and a style name; the current culture's text, else the "English" one.

#include <optional>
#include <string>
#include <vector>

#include "app/settings/json_localization.h"
#include "foundation/text/enum_types.h"

namespace fernwake::backend {

class LoadedAssetLocalization {
 public:
  std::optional<std::vector<std::string>> _titleLocales, _localizedTitles;
  std::string _titleTextStyleType;
  std::optional<std::vector<std::string>> _subtitleLocales, _localizedSubtitles;
  std::string _subtitleTextStyleType;
  std::optional<std::vector<std::string>> _textLocales, _localizedTexts;
  std::string _textTextStyleType;

  std::optional<std::string> Title();
  std::optional<std::string> Subtitle();
  std::optional<std::string> Text();
  // The style name in any letter case; None when it names no style.
  foundation::TextStyleType TitleTextStyleType() const;
  foundation::TextStyleType SubtitleTextStyleType() const;
  foundation::TextStyleType TextTextStyleType() const;

 private:
  app::JSONLocalization::Cache _titleLocalization, _subtitleLocalization, _textLocalization;
};

}  // namespace fernwake::backend
