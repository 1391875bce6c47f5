#pragma once

// The game's services over the shipped balance, as benchmarks and fuzz targets stand them up: each
// layer adds what the next kind of caller needs, in the order the game makes them.

#include <memory>
#include <string>
#include <utility>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/storage/resources.h"
#include "island/cranes/crane_manager.h"
#include "island/ports/store.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::testing {

// Whether routines run on the engine's runner or, with no engine at all, never run.
enum class ShippedRoutines { OnEngine, WithoutEngine };

// Runner, clock, the shipped balance, the event-sequence manager (under `friendCode`) and popups.
struct ShippedBalanceServices {
  ShippedBalanceServices(ShippedRoutines routines, std::string friendCode)
      : runner(MakeRunner(routines)),
        steps(persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner,
              std::move(friendCode)) {}

  foundation::RoutineRunner runner;
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  app::GameEventSequenceManager steps;
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};

 private:
  static foundation::RoutineRunner MakeRunner(ShippedRoutines routines) {
    if (routines == ShippedRoutines::OnEngine) return foundation::RoutineRunner{"GameRoutineRunner"};
    return foundation::RoutineRunner{std::shared_ptr<foundation::IRoutineRunner>{}};
  }
};

// Adds A/B tests, the store, stats and the game state (with no starting currencies).
struct ShippedGameServices : ShippedBalanceServices {
  using ShippedBalanceServices::ShippedBalanceServices;

  app::LocalAbTestManager abTests{persistence::StorageDictionary{}};
  island::UninitializedIAPStore store;
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                               properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
};

// Adds what a park building stands on: cranes, helicopters, tutorials and the tile dependencies.
struct ShippedParkServices : ShippedGameServices {
  ShippedParkServices(ShippedRoutines routines, std::string friendCode)
      : ShippedGameServices(routines, std::move(friendCode)) {
    dependencies.AllAnimalProperties = &properties.AllAnimalProperties();
    dependencies.AllCardProperties = &properties.AllCardProperties();
    dependencies.AllHabitatObjectProperties = &properties.AllHabitatObjectProperties();
    dependencies.TutorialIntermediary = &tutorials;
  }

  island::CraneManager cranes{persistence::StorageDictionary{}, timing, popups, steps, abTests, properties, store};
  buildings::HelicopterManager helicopters{persistence::StorageDictionary{}, timing};
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  buildings::GridTileDependencies dependencies{.PopupManager = popups,
                                               .RoutineRunner = runner,
                                               .GameState = gameState,
                                               .GameStats = stats,
                                               .Timing = timing,
                                               .CraneManager = cranes,
                                               .HelicopterManager = helicopters,
                                               .GameEventSequenceManager = steps,
                                               .GoldCostBucketsProperties = properties.GoldCostBucketsProperties()};
};

}  // namespace fernwake::testing
