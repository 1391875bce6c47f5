/*
 * Keeps one process-wide comparison that every text-key comparison reads afresh, so a replacement
 * affects the next call.
 */
#include "foundation/collections/query_support.h"

namespace fernwake::foundation {
namespace {

// Built on first use, so static initialisers elsewhere can already install one.
TextComparison& InstalledTextComparison() {
  static TextComparison comparison;
  return comparison;
}

}  // namespace

// An empty function brings back the ordinal order.
void SetTextKeyComparison(TextComparison comparison) { InstalledTextComparison() = std::move(comparison); }

int CompareTextKeys(std::string_view left, std::string_view right) {
  const TextComparison& installed = InstalledTextComparison();
  if (installed) {
    const int c = installed(left, right);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const int c = left.compare(right);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace fernwake::foundation
