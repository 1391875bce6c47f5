#pragma once
// Reading of the culture list resource: a "Cultures" document of "Culture" elements, each with its
// names, identifier, native name, translation resource, content language code and name key.

#include <string_view>
#include <vector>

#include "foundation/text/localization.h"

namespace fernwake::foundation::culture_list {

// The cultures of the resource in file order; bad entries are logged and skipped, and a missing or
// unreadable resource gives an empty list (logged).
std::vector<Localization::CulturePtr> LoadCultures(std::string_view resourceName);

// The same from a text already loaded.
std::vector<Localization::CulturePtr> ParseCultures(const std::string& text);

}  // namespace fernwake::foundation::culture_list
