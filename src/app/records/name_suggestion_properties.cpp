/*
 * Reads name lists for animals and gathers the ones that fit a given animal. The constructor reads
 * the general node, then one optional node per species; GetPossibleNames appends from both through
 * NameProperties, adding to the caller's vector without clearing it.
 */
#include "app/records/name_suggestion_properties.h"


#include "foundation/text/enum_extensions.h"

namespace fernwake::app {

using foundation::AnimalAge;
using foundation::AnimalGender;

NameProperties::NameProperties(const IPropertyDictionary& node)
    : _maleNames(node.GetPropertyList<std::string>(MaleNamesKey)),
      _femaleNames(node.GetPropertyList<std::string>(FemaleNamesKey)),
      _sonNames(node.GetPropertyList<std::string>(SonNamesKey)),
      _daughterNames(node.GetPropertyList<std::string>(DaughterNamesKey)) {}

void NameProperties::GetPossibleNames(AnimalGender gender, AnimalAge age, std::vector<std::string>& names) const {
  // Any age other than Adult selects the son or daughter list.
  const bool adult = age == AnimalAge::Adult;
  const std::vector<std::string>& list =
      gender == AnimalGender::Male ? (adult ? _maleNames : _sonNames) : (adult ? _femaleNames : _daughterNames);
  names.insert(names.end(), list.begin(), list.end());
}

namespace {
// Gives the general and species nodes one shared reader, so a species node must hold all four
// lists too.
NameProperties ReadNames(const IPropertyDictionary& node) { return NameProperties(node); }
}  // namespace

NameSuggestionProperties::NameSuggestionProperties(const IPropertyDictionary& node)
    : _anyNameProperties(node.GetNestedPropertyDictionary(AnyKey, ReadNames)) {
  for (const auto& [name, type] : foundation::EnumInfo<foundation::AnimalType>::Values) {
    // Checking first keeps a species without a node from failing the load. As the loop runs over
    // enum names, a node whose name matches no AnimalType is never read.
    if (node.HasNestedPropertyDictionary(name)) {
      _animalSpecificNames.insert({type, node.GetNestedPropertyDictionary(name, ReadNames)});
    }
  }
}

void NameSuggestionProperties::GetPossibleNames(foundation::AnimalType animalType, AnimalGender gender, AnimalAge age,
                                                std::vector<std::string>& names) const {
  _anyNameProperties.GetPossibleNames(gender, age, names);
  auto species = _animalSpecificNames.find(animalType);
  // A species without its own entry adds nothing here, leaving just the general names.
  if (species != _animalSpecificNames.end()) species->second.GetPossibleNames(gender, age, names);
}

}  // namespace fernwake::app
