#include "app/records/animal_properties.h"

#include <stdexcept>

namespace fernwake::app {

AnimalBreedingProperties::AnimalBreedingProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _baseBreedingChance(node.GetProperty<float>("baseBreedingChance")),
      _chanceIncreaseStep(node.GetProperty<float>("chanceIncreaseStep")),
      _startCost(node.GetProperty<Currency>("startCost")),
      _improveCostOne(node.GetProperty<Currency>("improveCostOne")),
      _improveCostTwo(node.GetProperty<Currency>("improveCostTwo")),
      _durationInSeconds(node.GetProperty<double>("durationInSeconds")) {}

std::vector<AnimalBreedingProperties> AnimalBreedingProperties::CreateAllNested(const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& child) { return AnimalBreedingProperties(child); });
}

AnimalProperties::AnimalProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _animalType(node.GetProperty<foundation::AnimalType>("animalType")),
      _animalRarity(node.GetProperty<foundation::AnimalRarity>("animalRarity")),
      _breedingPropertiesList(AnimalBreedingProperties::CreateAllNested(node)) {
  if (_breedingPropertiesList.size() != 2) {
    throw PropertyError("Missing breeding properties: " + node.FullBaseKey());
  }
}

std::vector<AnimalProperties> AnimalProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return AnimalProperties(node); });
}

const AnimalBreedingProperties& AnimalProperties::GetBreedingProperties(foundation::AnimalGender gender) const {
  switch (gender) {
    case foundation::AnimalGender::Male: return _breedingPropertiesList[0];
    case foundation::AnimalGender::Female: return _breedingPropertiesList[1];
  }
  throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'animalGender')");
}

HabitatObjectProperties::HabitatObjectProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _areaTheme(node.GetProperty<foundation::AreaTheme>("areaTheme")),
      _spriteIdentifier(node.GetProperty<std::string>("spriteIdentifier")),
      _objectType(node.GetProperty<foundation::HabitatObjectType>("objectType")) {}

std::vector<HabitatObjectProperties> HabitatObjectProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& node) { return HabitatObjectProperties(node); });
}

}  // namespace fernwake::app
