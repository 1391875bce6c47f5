#pragma once
// The names the naming popups suggest for an animal: one list per gender and age, from the required
// node "Any" of the group "nameSuggestions" and, for a species that has one, from the node named
// like its AnimalType ("nameSuggestions.Triceratops"). Built once with the balance; a missing node
// or list throws KeyNotFoundError naming its key.

#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class NameProperties {
 public:
  static constexpr std::string_view MaleNamesKey = "maleNames";
  static constexpr std::string_view FemaleNamesKey = "femaleNames";
  static constexpr std::string_view SonNamesKey = "sonNames";
  static constexpr std::string_view DaughterNamesKey = "daughterNames";

  explicit NameProperties(const IPropertyDictionary& node);

  const std::vector<std::string>& MaleNames() const { return _maleNames; }
  const std::vector<std::string>& FemaleNames() const { return _femaleNames; }
  const std::vector<std::string>& SonNames() const { return _sonNames; }
  const std::vector<std::string>& DaughterNames() const { return _daughterNames; }

  // Appends the list of that gender and age: a male adult's or son's names, and for any other
  // gender a female adult's or daughter's names.
  void GetPossibleNames(foundation::AnimalGender gender, foundation::AnimalAge age,
                        std::vector<std::string>& names) const;

 private:
  std::vector<std::string> _maleNames;
  std::vector<std::string> _femaleNames;
  std::vector<std::string> _sonNames;
  std::vector<std::string> _daughterNames;
};

class NameSuggestionProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "nameSuggestions";
  static constexpr std::string_view AnyKey = "Any";

  // The "nameSuggestions" node.
  explicit NameSuggestionProperties(const IPropertyDictionary& node);

  const NameProperties& AnyNameProperties() const { return _anyNameProperties; }
  // One entry per species with its own node, in the enumeration's order.
  const OrderedMap<foundation::AnimalType, NameProperties>& AnimalSpecificNames() const { return _animalSpecificNames; }

  // Appends the "Any" names, then the species' own ones; a name in both lists is suggested twice.
  void GetPossibleNames(foundation::AnimalType animalType, foundation::AnimalGender gender, foundation::AnimalAge age,
                        std::vector<std::string>& names) const;

 private:
  NameProperties _anyNameProperties;
  OrderedMap<foundation::AnimalType, NameProperties> _animalSpecificNames;
};

}  // namespace fernwake::app
