/*
 * Loads the player-level and zoo-level tables and answers lookups by level. Both lookups go
 * through Clamped, so they treat levels outside the table alike. The returned pointers lead into
 * the tables held by GameStateProperties and are valid only as long as it is.
 */
#include "app/records/game_state_properties.h"

#include <algorithm>

namespace fernwake::app {

namespace {

template <class T>
const T* Clamped(const std::vector<T>& table, int32_t level) {
  // This check must come first: with no records the upper bound below would be -1, under the lower
  // bound 0, which std::clamp does not allow.
  if (table.empty()) return nullptr;
  // With 50 records, level 1 gives index 0, level 0 also 0 and level 60 gives 49. The 64-bit
  // arithmetic keeps the subtraction from overflowing at the lowest int32_t.
  const int64_t index = std::clamp<int64_t>(int64_t{level} - 1, 0, static_cast<int64_t>(table.size()) - 1);
  return &table[static_cast<size_t>(index)];
}

}  // namespace

LevelProperties::LevelProperties(const IPropertyDictionary& node)
    : _xpNeeded(node.GetProperty<int64_t>("xpNeeded")), _reward(node.GetProperty<Currencies>("reward")) {}

std::vector<LevelProperties> LevelProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return LevelProperties(node); });
}

GameStateProperties::GameStateProperties(const IPropertyDictionaryRoot& root)
    : _allLevelProperties(LevelProperties::CreateAll(root)),
      _allZooLevelProperties(ZooLevelProperties::CreateAll(root)) {}

const LevelProperties* GameStateProperties::GetLevelProperties(int32_t level) const {
  return Clamped(_allLevelProperties, level);
}

const ZooLevelProperties* GameStateProperties::GetZooLevelProperties(int32_t level) const {
  return Clamped(_allZooLevelProperties, level);
}

}  // namespace fernwake::app
