#pragma once
// What the statistics tests stand on: a trusted clock moved by hand in a fixed local time zone,
// the telemetry recorder emptied, building descriptions the test sets, and two species with a
// card each (a common one and a rare one) in a balance root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "app/telemetry/telemetry.h"
#include "economy/stats/building_description.h"
#include "economy/stats/currency_stats.h"
#include "foundation/time/trusted_clock.h"
#include "support/minimal_balance.h"

namespace fernwake::economy::testing {

// Getters read the fields when called, so a test may change a field between two calls. BaseKey
// returns a reference into the object, which must therefore outlive its use.
struct FakeBuilding final : IBuildingDescription {
  BuildingCategory category = BuildingCategory::Other;
  std::string baseKey = "building";
  foundation::BuildingType type = foundation::BuildingType::None;
  foundation::BuildingRarity rarity = foundation::BuildingRarity::Common;
  foundation::DecorationType decorationType = foundation::DecorationType::Miscellaneous;
  std::vector<HabitatObjectState> objects;
  std::vector<AnimalSlotState> slots;
  // Empty means that the building has no upgrade module.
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

// A species record with its two breeding records, and its card.
inline std::string Species(const std::string& key, const std::string& animal, const std::string& rarity) {
  // Both texts share the key and the animal, which ties the card to its species; the key Trike
  // gives the currency TrikeCard.
  return fernwake::testing::SpeciesRecordText(key, animal, rarity) + fernwake::testing::CardRecordText(key, animal);
}

class StatsTest : public ::testing::Test {
 protected:
  StatsTest() {
    const char* tz = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset
    // variable leaves the optional empty, which differs from one set to an empty text.
    if (tz) _previousTz = tz;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed variable.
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

  // Without an argument the calls of all facades are returned; with one, only those of the named
  // facade.
  std::vector<std::string> Sent(std::string_view facade = {}) const {
    return app::TelemetryRecorder::Default().Texts(facade);
  }
  CardRecords Records() const { return CardRecords::From(properties); }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after the clock it refers to, so it is destroyed first and the override ends while
  // the clock still exists.
  foundation::ScopedTrustedClock clockScope{clock};
  CurrencyAnalyticsSettings analytics;
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(
                                 fernwake::testing::MinimalBalanceText() + Species("Trike", "Triceratops", "Common") +
                                 Species("Rex", "TyrannosaurusRex", "Rare")),
                             "test"};

 private:
  std::optional<std::string> _previousTz;
};

}  // namespace fernwake::economy::testing
