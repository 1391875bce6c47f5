/*
 * Joins two parallel arrays into a map owned by the caller, then looks up the current culture in
 * it and, if allowed, the fallback locale. Lookups load first, so callers need no separate loading
 * step.
 */
#include "app/settings/json_localization.h"

#include <algorithm>

#include "foundation/text/localization.h"

namespace fernwake::app {

void JSONLocalization::LoadLocalization(const std::optional<std::vector<std::string>>& locales,
                                        const std::optional<std::vector<std::string>>& texts, Cache& cache) {
  // A filled cache is never refreshed: to pick up changed arrays the holder must pass an empty
  // one.
  if (!locales || !texts || !cache.empty() || locales->empty()) return;
  // Three locales with two texts give two entries; the third locale is left out.
  const size_t count = std::min(locales->size(), texts->size());
  for (size_t i = 0; i < count; ++i) cache.try_emplace((*locales)[i], (*texts)[i]);
}

std::optional<std::string> JSONLocalization::GetLocalization(const std::optional<std::vector<std::string>>& locales,
                                                             const std::optional<std::vector<std::string>>& texts,
                                                             Cache& cache, bool mayUseFallback) {
  LoadLocalization(locales, texts, cache);
  if (const auto culture = foundation::Localization::CurrentCulture()) {
    if (auto it = cache.find(culture->Identifier()); it != cache.end()) return it->second;
  }
  // Reached both when no culture is current and when the current one has no entry.
  if (mayUseFallback) {
    if (auto it = cache.find(FallbackLocale); it != cache.end()) return it->second;
  }
  return std::nullopt;
}

}  // namespace fernwake::app
