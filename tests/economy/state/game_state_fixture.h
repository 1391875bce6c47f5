/*
 * Gives economy tests a GameState built from a save node and a balance written as property text.
 * The text is parsed into a dictionary, the multipliers and the level tables are made from it, and
 * Build hands both to the state along with the popups, runner, steps and stats. States built in
 * one test share those collaborators, so their steps, popups and statistics add up unless the test
 * clears them or measures a difference.
 */
#pragma once
// A game state over a hand-moved trusted clock, a headless host driving the game routine runner,
// the real statistics, step log and popup queue, and a balance with four player levels
// (XpNeeded 0, 100, 250, 500) and three zoo levels (AppealNeeded 0, 10, 30).

#include <memory>
#include <string>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/stats/stats_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace fernwake::economy::testing {

// The argument scales the Cash in level rewards: at 1.5 the 25 of level 2 becomes 37.5 and is then
// rounded.
inline std::string LevelBalance(const std::string& levelUpCashReward = "1") {
  return "multipliers.levelUpCashReward = " + levelUpCashReward +
         "\n"
         "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
         "level2.type = level\nlevel2.xpNeeded = 100\nlevel2.reward = [Cash,25,Gold,1]\n"
         "level3.type = level\nlevel3.xpNeeded = 250\nlevel3.reward = [Cash,40]\n"
         "level4.type = level\nlevel4.xpNeeded = 500\nlevel4.reward = [Gold,5]\n" +
         [] {
           std::string zoo;
           const char* needed[] = {"0", "10", "30"};
           for (int i = 0; i < 3; ++i) {
             // Keys count from 1 and the array from 0, so i = 1 writes zoo2 with appealNeeded 10.
             const std::string k = "zoo" + std::to_string(i + 1) + ".";
             zoo += k + "type = zooLevel\n" + k + "appealNeeded = " + needed[i] + "\n" + k + "profitMaxStacks = 1\n" +
                    k + "profitIntervalSeconds = 60\n" + k + "profitPerStack = [Cash,1]\n" + k + "reward = [Cash,10]\n";
           }
           return zoo;
         }();
}

class GameStateTest : public StatsTest {
 protected:
  std::unique_ptr<GameState> Build(persistence::StorageDictionary node = {}) {
    return std::make_unique<GameState>(std::move(node), *multipliers, popups, runner, *levels, steps, stats,
                                       BalanceCurrencies{});
  }
  // Call this before Build, because it destroys the multipliers and level tables an earlier state
  // was built from. The dictionary is replaced first since the other two are made from it.
  void UseBalance(const std::string& text) {
    levelBalance = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    multipliers = std::make_unique<app::MultiplierProperties>(static_cast<const app::IPropertyDictionaryRoot&>(*levelBalance));
    levels = std::make_unique<app::GameStateProperties>(*levelBalance);
  }
  std::vector<std::string> StepNames() const {
    std::vector<std::string> names;
    // Without an active sequence the list is empty, so its size can be taken before any step is
    // logged.
    if (steps.ActiveSequence())
      for (const auto& step : steps.ActiveSequence()->Steps()) names.push_back(step.EventName());
    return names;
  }

  // Members are built in declaration order and later ones take earlier ones: steps needs timing
  // and runner, popups needs dialogs, multipliers and levels need levelBalance.
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "FRIEND-1"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  GameStats stats{persistence::StorageDictionary{}, analytics, Records()};
  std::unique_ptr<app::PropertyDictionary> levelBalance = app::PropertiesFileParser::ParsePropertyFileFormat(LevelBalance());
  std::unique_ptr<app::MultiplierProperties> multipliers = std::make_unique<app::MultiplierProperties>(static_cast<const app::IPropertyDictionaryRoot&>(*levelBalance));
  std::unique_ptr<app::GameStateProperties> levels = std::make_unique<app::GameStateProperties>(*levelBalance);
  host::LogCapture logs;
};

}  // namespace fernwake::economy::testing
