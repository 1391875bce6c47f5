#pragma once
// Event identifiers: a prefix, "-" and a number in invariant digits. "R" marks events of the
// live-ops feed (only those are ever cancelled by it), "L" locally defined ones.

#include <cstdint>
#include <string>
#include <string_view>

namespace fernwake::events::EventIdentifiers {

inline constexpr std::string_view LiveOpsIdentifierPrefix = "R";
inline constexpr std::string_view LocalIdentifierPrefix = "L";

inline std::string CreateID(std::string_view prefix, int64_t number) {
  return std::string(prefix) + "-" + std::to_string(number);
}
inline std::string CreateFromLiveOpsID(int64_t number) { return CreateID(LiveOpsIdentifierPrefix, number); }
inline std::string CreateFromLocalID(int64_t number) { return CreateID(LocalIdentifierPrefix, number); }
inline bool IsLiveOpsID(std::string_view identifier) { return identifier.starts_with("R-"); }

}  // namespace fernwake::events::EventIdentifiers
