#pragma once
// Balance records of the species ("dinosaur" nodes, each with exactly two "breeding" children:
// the male baby's, then the female baby's) and of the objects a habitat can hold ("habitatObject").

#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// What breeding one baby costs and how likely it succeeds.
class AnimalBreedingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "breeding";

  explicit AnimalBreedingProperties(const IPropertyDictionary& node);
  static std::vector<AnimalBreedingProperties> CreateAllNested(const IPropertyDictionary& node);

  const std::string& BaseKey() const { return _baseKey; }
  float BaseBreedingChance() const { return _baseBreedingChance; }
  float ChanceIncreaseStep() const { return _chanceIncreaseStep; }
  const Currency& StartCost() const { return _startCost; }
  const Currency& ImproveCostOne() const { return _improveCostOne; }
  const Currency& ImproveCostTwo() const { return _improveCostTwo; }
  double DurationInSeconds() const { return _durationInSeconds; }

 private:
  std::string _baseKey;
  float _baseBreedingChance;
  float _chanceIncreaseStep;
  Currency _startCost;
  Currency _improveCostOne;
  Currency _improveCostTwo;
  double _durationInSeconds;
};

class AnimalProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "dinosaur";

  // Throws PropertyError "Missing breeding properties: <node>" unless the node has exactly two
  // breeding children.
  explicit AnimalProperties(const IPropertyDictionary& node);
  static std::vector<AnimalProperties> CreateAll(const IPropertyDictionaryRoot& root);

  const std::string& BaseKey() const { return _baseKey; }
  foundation::AnimalType AnimalType() const { return _animalType; }
  foundation::AnimalRarity AnimalRarity() const { return _animalRarity; }
  const std::vector<AnimalBreedingProperties>& BreedingPropertiesList() const { return _breedingPropertiesList; }
  // Male: the first record, Female: the second; another value throws std::out_of_range naming
  // "animalGender".
  const AnimalBreedingProperties& GetBreedingProperties(foundation::AnimalGender gender) const;

 private:
  std::string _baseKey;
  foundation::AnimalType _animalType;
  foundation::AnimalRarity _animalRarity;
  std::vector<AnimalBreedingProperties> _breedingPropertiesList;
};

// The catalogue record of a habitat object; habitat entries name it by base key in "objectKey".
class HabitatObjectProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "habitatObject";

  explicit HabitatObjectProperties(const IPropertyDictionary& node);
  static std::vector<HabitatObjectProperties> CreateAll(const IPropertyDictionaryRoot& root);

  const std::string& BaseKey() const { return _baseKey; }
  foundation::AreaTheme AreaTheme() const { return _areaTheme; }
  const std::string& SpriteIdentifier() const { return _spriteIdentifier; }
  foundation::HabitatObjectType ObjectType() const { return _objectType; }

 private:
  std::string _baseKey;
  foundation::AreaTheme _areaTheme;
  std::string _spriteIdentifier;
  foundation::HabitatObjectType _objectType;
};

}  // namespace fernwake::app
