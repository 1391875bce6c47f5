// Any text as the balance file: parsed into the key tree and built into the balance root. A build
// may fail with a PropertyError (a duplicate key, a missing group, a bad value); nothing may crash
// or throw anything else. A root that builds answers its lookups.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "foundation/text/enum_types.h"
#include "host/core/log.h"
#include "fuzz_text.h"

using namespace fernwake;
using namespace fernwake::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);

  std::unique_ptr<Properties> properties;
  try {
    // Parsing and building share the try, so a PropertyError from either ends this input quietly;
    // any other exception leaves the function and stops the run.
    properties = std::make_unique<Properties>(PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
  } catch (const PropertyError&) {
    return 0;
  }

  // at() throws when there is no Card entry, and nothing catches it here, so a root that built
  // must have one, with as many cards as there are card records.
  const auto& cards = properties->BalanceCurrencies().at(foundation::CurrencyCategory::Card);
  if (cards.size() != properties->AllCardProperties().size()) std::abort();

  const GameStateProperties& levels = properties->GameStateProperties();
  for (int32_t level : {-1, 0, 1, levels.MaxLevel(), levels.MaxLevel() + 1, INT32_MAX, INT32_MIN}) {
    // Both sides are bools, so != aborts when they disagree: null must come back exactly when the
    // table is empty. With MaxLevel 3, levels -1 and 4 must still find properties; with 0, each
    // level tried must give null.
    if ((levels.GetLevelProperties(level) == nullptr) != (levels.MaxLevel() == 0)) std::abort();
    if ((levels.GetZooLevelProperties(level) == nullptr) != (levels.MaxZooLevel() == 0)) std::abort();
  }
  for (int32_t bought : {INT32_MIN, -1, 0, 1, 1000, INT32_MAX}) {
    (void)properties->CraneManagerProperties().GetCraneProductName(bought);
  }
  const GoldCostBucketsProperties& buckets = properties->GoldCostBucketsProperties();
  for (double seconds : {-1.0, 0.0, 59.0, 3600.0, 1e12}) {
    // The cost has a floor of 1 even for zero or negative seconds; 1e12 tries a duration too large
    // for 32 bits.
    if (buckets.BuildingConstructionBuckets().GetGoldCostForSeconds(seconds, foundation::MultiplierType::UpspeedGoldCost) < 1) {
      std::abort();
    }
  }
  std::vector<std::string> names;
  for (const AnimalProperties& animal : properties->AllAnimalProperties()) {
    for (auto gender : {foundation::AnimalGender::Male, foundation::AnimalGender::Female}) {
      (void)animal.GetBreedingProperties(gender);
      // One vector serves all the lookups, so it is emptied first and no names carry over from the
      // previous animal or gender.
      names.clear();
      properties->NameSuggestionProperties().GetPossibleNames(animal.AnimalType(), gender, foundation::AnimalAge::Baby,
                                                              names);
    }
  }
  (void)properties->TrashManagerProperties().TrashPickUpReward().ToString();
  (void)properties->AllEventsProperties().EventCalendarDaysLimit();
  for (const ContentPackProperties& pack : properties->ContentPacksProperties().ContentPacks()) {
    // Each content pack must also be known as an event under its full base key.
    if (!properties->HasEventProperties(pack.FullBaseKey())) std::abort();
    for (const ContentPackVariantProperties& variant : pack.ContentPackVariants()) {
      (void)variant.Reward().ToString();
      (void)variant.Reward().Serialize();
    }
  }
  return 0;
}
