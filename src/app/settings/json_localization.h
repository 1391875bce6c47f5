#pragma once
// Picks the text of the current language from a downloaded content's texts: per text, two
// parallel arrays of locale names and texts, read once into a cache map that the holder keeps.

#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/ordered_map.h"

namespace fernwake::app {

class JSONLocalization {
 public:
  using Cache = OrderedMap<std::string, std::string>;

  static constexpr const char* FallbackLocale = "English";

  // Fills an empty cache from the arrays, when both are present and there is at least one locale:
  // locale i with text i for every i both arrays have. A locale named twice keeps its first text.
  static void LoadLocalization(const std::optional<std::vector<std::string>>& locales,
                               const std::optional<std::vector<std::string>>& texts, Cache& cache);

  // Loads as above, then answers the text of the current culture's identifier; without one, the
  // "English" text when a fallback may be used and there is one; else no text.
  static std::optional<std::string> GetLocalization(const std::optional<std::vector<std::string>>& locales,
                                                    const std::optional<std::vector<std::string>>& texts,
                                                    Cache& cache, bool mayUseFallback);
};

}  // namespace fernwake::app
