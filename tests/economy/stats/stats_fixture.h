#pragma once
// What the statistics tests stand on: a trusted clock moved by hand in a fixed local time zone,
// the telemetry recorder emptied, building descriptions the test sets, and two species with a
// card each (a common one and a rare one).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "app/telemetry/telemetry.h"
#include "economy/stats/building_description.h"
#include "economy/stats/currency_stats.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::economy::testing {

struct FakeBuilding final : IBuildingDescription {
  BuildingCategory category = BuildingCategory::Other;
  std::string baseKey = "building";
  foundation::BuildingType type = foundation::BuildingType::None;
  foundation::BuildingRarity rarity = foundation::BuildingRarity::Common;
  foundation::DecorationType decorationType = foundation::DecorationType::Miscellaneous;
  std::vector<HabitatObjectState> objects;
  std::vector<AnimalSlotState> slots;
  std::optional<UpgradeLevelState> upgrade;
  bool habitatAtMaxLevel = false;

  BuildingCategory Category() const override { return category; }
  const std::string& BaseKey() const override { return baseKey; }
  foundation::BuildingType Type() const override { return type; }
  foundation::BuildingRarity Rarity() const override { return rarity; }
  foundation::DecorationType DecorationType() const override { return decorationType; }
  std::vector<HabitatObjectState> HabitatObjects() const override { return objects; }
  std::vector<AnimalSlotState> AnimalSlots() const override { return slots; }
  std::optional<UpgradeLevelState> UpgradeModule() const override { return upgrade; }
  bool IsHabitatUpgradeAtMaxLevel() const override { return habitatAtMaxLevel; }
};

struct FakeRoad final : IRoadTileDescription {
  bool crossing = false;
  bool IsCrossing() const override { return crossing; }
};

inline constexpr const char* kSpecies = R"(
trike.type = dinosaur
trike.animalType = Triceratops
trike.animalRarity = Common
trike.son.type = breeding
trike.son.baseBreedingChance = 0.25
trike.son.chanceIncreaseStep = 0.05
trike.son.startCost = Cash,100
trike.son.improveCostOne = Gold,1
trike.son.improveCostTwo = Gold,2
trike.son.durationInSeconds = 600
trike.daughter.type = breeding
trike.daughter.baseBreedingChance = 0.2
trike.daughter.chanceIncreaseStep = 0.05
trike.daughter.startCost = Cash,120
trike.daughter.improveCostOne = Gold,1
trike.daughter.improveCostTwo = Gold,2
trike.daughter.durationInSeconds = 900
rex.type = dinosaur
rex.animalType = TyrannosaurusRex
rex.animalRarity = Rare
rex.son.type = breeding
rex.son.baseBreedingChance = 0.25
rex.son.chanceIncreaseStep = 0.05
rex.son.startCost = Cash,100
rex.son.improveCostOne = Gold,1
rex.son.improveCostTwo = Gold,2
rex.son.durationInSeconds = 600
rex.daughter.type = breeding
rex.daughter.baseBreedingChance = 0.2
rex.daughter.chanceIncreaseStep = 0.05
rex.daughter.startCost = Cash,120
rex.daughter.improveCostOne = Gold,1
rex.daughter.improveCostTwo = Gold,2
rex.daughter.durationInSeconds = 900
TrikeCard.type = card
TrikeCard.stringReference = trike_card
TrikeCard.animalType = Triceratops
TrikeCard.unlockLevel = 1
TrikeCard.purchaseCosts = [Gold,10]
TrikeCard.sellValue = CardDust,1
RexCard.type = card
RexCard.stringReference = rex_card
RexCard.animalType = TyrannosaurusRex
RexCard.unlockLevel = 1
RexCard.purchaseCosts = [Gold,10]
RexCard.sellValue = CardDust,3
)";

class StatsTest : public ::testing::Test {
 protected:
  StatsTest() {
    const char* tz = std::getenv("TZ");
    if (tz) _previousTz = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    app::TelemetryRecorder::Default().Clear();
  }
  ~StatsTest() override {
    if (_previousTz)
      setenv("TZ", _previousTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    app::TelemetryRecorder::Default().Clear();
  }

  std::vector<std::string> Sent(std::string_view facade = {}) const {
    return app::TelemetryRecorder::Default().Texts(facade);
  }
  CardRecords Records() const { return CardRecords{cards, animals}; }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  CurrencyAnalyticsSettings analytics;
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(kSpecies);
  std::vector<app::CardProperties> cards = app::CardProperties::CreateAll(*balance);
  std::vector<app::AnimalProperties> animals = app::AnimalProperties::CreateAll(*balance);

 private:
  std::optional<std::string> _previousTz;
};

}  // namespace fernwake::economy::testing
