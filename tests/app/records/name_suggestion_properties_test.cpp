/*
 * Checks how name suggestions are put together from balance text: the general "Any" lists first,
 * then those of the species. `NamesText` writes the four lists of a node with its tag in each
 * name, so a result shows which node and list it came from; `Build` turns the text into the
 * record. The last test covers the errors for a missing node or list.
 */
#include "app/records/name_suggestion_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"

namespace fernwake::app {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalType;
using Names = std::vector<std::string>;

// "Shared" is in each list besides the tagged name, so a result drawn from two nodes contains it
// twice and would reveal any removal of duplicates.
std::string NamesText(const std::string& node, const std::string& tag) {
  std::string text;
  for (const char* list : {"maleNames", "femaleNames", "sonNames", "daughterNames"}) {
    text += "nameSuggestions." + node + "." + list + " = [" + tag + "-" + list + ", Shared]\n";
  }
  return text;
}

// Builds the record inside the callback and returns it by value. The tree is gone afterwards, so
// the record must not depend on it.
NameSuggestionProperties Build(const std::string& text) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  return static_cast<const IPropertyDictionaryRoot&>(*root).GetPropertyDictionary(
      NameSuggestionProperties::PropertiesBaseKey,
      [](const IPropertyDictionary& node) { return NameSuggestionProperties(node); });
}

TEST(NameSuggestionPropertiesTest, AppendsTheAnyNamesThenTheSpeciesOwnKeepingDuplicates) {
  const NameSuggestionProperties names =
      Build(NamesText("Any", "any") + NamesText("Triceratops", "tri") + NamesText("None", "none") +
            NamesText("Dragon", "dragon"));
  // Nodes named like a species (None among them) count, others not.
  ASSERT_EQ(names.AnimalSpecificNames().size(), 2u);
  // None comes before Triceratops in the map, which shows that it was taken as a species. "Any" is
  // held apart from these entries and "Dragon" is dropped, hence the size of 2.
  EXPECT_EQ(names.AnimalSpecificNames().begin()->first, AnimalType::None);

  struct Case {
    AnimalType type;
    AnimalGender gender;
    AnimalAge age;
    Names expected;
  };
  for (const Case& c : {
           Case{AnimalType::Triceratops, AnimalGender::Female, AnimalAge::Baby,
                {"kept", "any-daughterNames", "Shared", "tri-daughterNames", "Shared"}},
           Case{AnimalType::Triceratops, AnimalGender::Male, AnimalAge::Adult,
                {"kept", "any-maleNames", "Shared", "tri-maleNames", "Shared"}},
           Case{AnimalType::Triceratops, AnimalGender::Male, AnimalAge::Baby,
                {"kept", "any-sonNames", "Shared", "tri-sonNames", "Shared"}},
           // A species without its own node gets the "Any" names only.
           Case{AnimalType::Smilodon, AnimalGender::Female, AnimalAge::Adult, {"kept", "any-femaleNames", "Shared"}},
           // Any gender but Male takes the female lists.
           Case{AnimalType::Smilodon, static_cast<AnimalGender>(7), AnimalAge::Baby,
                {"kept", "any-daughterNames", "Shared"}},
       }) {
    // Starts with an entry already in the list: the call must append to it and not clear it.
    Names result{"kept"};
    names.GetPossibleNames(c.type, c.gender, c.age, result);
    EXPECT_EQ(result, c.expected) << static_cast<int>(c.type) << " " << static_cast<int>(c.gender) << " "
                                  << static_cast<int>(c.age);
  }
}

// The "Any" node is needed even if a species has its own, and a species node must have its four
// lists. The message gives the full path, so the faulty line can be found in the balance.
TEST(NameSuggestionPropertiesTest, AMissingNodeOrListNamesItsKey) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string any = NamesText("Any", "any");
  for (const Case& c : {
           Case{NamesText("Triceratops", "tri"), "Nested property dictionary does not exist 'nameSuggestions.Any'"},
           Case{any + "nameSuggestions.Triceratops.maleNames = [A]\n",
                "Property does not exist 'nameSuggestions.Triceratops.femaleNames'"},
       }) {
    try {
      Build(c.text);
      // Reached only if nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const KeyNotFoundError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace fernwake::app
