#pragma once
// The player-level and zoo-level tables ("level" and "zooLevel" records in file order). Entry i
// describes level i + 1, so the number of records is the highest level. Lookups by level clamp into
// the table: level 0 or less reads the first record, a level beyond the table the last.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_level_properties.h"

namespace fernwake::app {

class LevelProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "level";

  explicit LevelProperties(const IPropertyDictionary& node);
  static std::vector<LevelProperties> CreateAll(const IPropertyDictionaryRoot& root);

  // The total XP at which the level begins.
  int64_t XpNeeded() const { return _xpNeeded; }
  // The reward for reaching the level, before the level-up cash multiplier.
  const Currencies& Reward() const { return _reward; }

 private:
  int64_t _xpNeeded;
  Currencies _reward;
};

class GameStateProperties {
 public:
  explicit GameStateProperties(const IPropertyDictionaryRoot& root);

  const std::vector<LevelProperties>& AllLevelProperties() const { return _allLevelProperties; }
  const std::vector<ZooLevelProperties>& AllZooLevelProperties() const { return _allZooLevelProperties; }

  int32_t MaxLevel() const { return static_cast<int32_t>(_allLevelProperties.size()); }
  int32_t MaxZooLevel() const { return static_cast<int32_t>(_allZooLevelProperties.size()); }

  // The record of that level, clamped into the table; nullptr only when the table is empty.
  const LevelProperties* GetLevelProperties(int32_t level) const;
  const ZooLevelProperties* GetZooLevelProperties(int32_t level) const;

 private:
  std::vector<LevelProperties> _allLevelProperties;
  std::vector<ZooLevelProperties> _allZooLevelProperties;
};

}  // namespace fernwake::app
