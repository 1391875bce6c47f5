// Feeds arbitrary bytes through the save reader as the "GameState" node, builds the game state on
// it, moves some money and levels and writes it back. Whatever the node holds, building never
// throws, and what it writes reads again without a logged error (but a saturated sum), into the
// same keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"

using fernwake::app::Currencies;
using fernwake::app::Currency;
using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;

namespace {

// Thresholds are picked to sit around the amounts Play earns. From zero, 120 XP passes level2's
// 100 and stays short of level3's 250, and 11 appeal passes zoo2's 10, so reward lines with
// content are in reach on both tracks.
constexpr const char* kBalance =
    "multipliers.levelUpCashReward = 1.5\n"
    "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
    "level2.type = level\nlevel2.xpNeeded = 100\nlevel2.reward = [Cash,25,Gold,1]\n"
    "level3.type = level\nlevel3.xpNeeded = 250\nlevel3.reward = [Cash,40]\n"
    "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
    "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = []\n"
    "zoo2.type = zooLevel\nzoo2.appealNeeded = 10\nzoo2.profitMaxStacks = 1\nzoo2.profitIntervalSeconds = 60\n"
    "zoo2.profitPerStack = [Cash,1]\nzoo2.reward = [Cash,10]\n";

// Members initialise in declaration order, and that order matters: multipliers and levels are
// built from *balance, so balance must stay above them. One World serves every input of the
// process, so its host, runner and timing carry over from run to run.
struct World {
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GameStateProperties levels{*balance};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
};

// Lists top-level key names only, in the dictionary's own iteration order. A changed value or a
// difference inside a nested node does not show in the comparison built on this.
std::vector<std::string> Keys(const StorageDictionary& node) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : *node.InternalDictionary()) keys.push_back(key);
  return keys;
}

// The save node after a few earns, spends and a frame, as the game would write it.
StorageDictionary Play(World& w, StorageDictionary node) {
  // The collaborators start from empty nodes, so the fuzzed content enters through the GameState
  // node alone. They are declared before state and therefore outlive it.
  app::GameEventSequenceManager steps(StorageDictionary{}, w.timing, app::GameEventSequenceProperties{10, 3}, w.runner,
                                      "FUZZ");
  app::DialogIntermediary dialogs;
  app::PopupManager popups(dialogs);
  economy::GameStats stats(StorageDictionary{}, w.analytics, {});
  economy::GameState state(std::move(node), w.multipliers, popups, w.runner, w.levels, steps, stats, {});
  // INT64_MAX cash makes the sum overflow as soon as the node already holds a positive cash
  // balance.
  const Currencies money{Currency("Cash", INT64_MAX), Currency("XP", 120), Currency("Appeal", 11)};
  state.EarnCurrencies(money, foundation::CurrenciesEarnedReason::Quest);
  // Adds 40 more cash to a wallet the line above may have filled to the limit, before the spends
  // take some back.
  state.EarnCurrencies(Currencies{{"Cash", 40}, {"Gold", 2}}, foundation::CurrenciesEarnedReason::LevelUp);
  state.SpendCurrencies(Currencies{{"Cash", 5}, {"Gold", 1}}, foundation::CurrenciesSpentReason::Expansion);
  state.SpendCurrencies(Currency::ShovelCurrency(1), foundation::CurrenciesSpentReason::Expansion);
  // Far more levels than the three in kBalance, so the call has to cope with running out of level
  // records.
  state.EarnLevels(INT64_MAX);
  state.EarnZooLevels(foundation::decimal(3));
  // The two extremes of int32_t, added to whatever counts the node held, try the sums at both ends
  // of the range.
  state.AddGlobalPopulation(INT32_MIN);
  state.AddGlobalEmployees(INT32_MAX);
  state.CorrectGlobalIslandStatsIfNeeded(1, 2, 3, 4, 5);
  state.TrackNetworkConnectionState(app::NetworkConnectionState::Online);
  // The results of these three getters are dropped; they are called so that their arithmetic runs
  // on the state reached so far.
  state.GetHappinessPercentage();
  state.LevelProgress();
  state.ZooLevelProgress();
  w.fx.Step(1);  // one frame of the play-time routine
  return state.Serialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static because Install is given its address and the clock must outlive that call. The fixed
  // time keeps a given input repeatable.
  static const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0,
                                                                         foundation::DateTimeKind::Utc));
  // Runs on the first input only. The World is never deleted, so its members are not torn down at
  // process exit.
  static World* world = [] {
    host::EngineLog::SetEcho(false);
    foundation::TrustedClock::Install(&clock);
    return new World();
  }();

  SaveValue::MapPtr root;
  try {
    // Bytes the reader rejects end the run normally. Play is called outside the try, so an
    // exception thrown while building or playing the state escapes and counts as a failure.
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  const StorageDictionary first = Play(*world, StorageDictionary(root));
  const std::vector<uint8_t> written = SaveGameSerialization::ToBytes(*first.InternalDictionary());

  // Capture starts after Play, so errors logged while reading the arbitrary node are not counted;
  // from here on the input is what the game state itself wrote.
  host::LogCapture logs;
  app::GameEventSequenceManager steps(StorageDictionary{}, world->timing, app::GameEventSequenceProperties{10, 3},
                                      world->runner, "FUZZ");
  app::DialogIntermediary dialogs;
  app::PopupManager popups(dialogs);
  economy::GameStats stats(StorageDictionary{}, world->analytics, {});
  economy::GameState reread(StorageDictionary(SaveGameSerialization::FromBytes(written)), world->multipliers, popups,
                            world->runner, world->levels, steps, stats, {});
  // A saturated sum (a pending reward paid onto a full wallet) is reported, not a reading fault.
  for (const std::string& error : logs.Texts(host::LogLevel::Error))
    if (error.find(" overflows: ") == std::string::npos) std::abort();
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  // Reading back must neither drop nor add a top-level key compared with the first write.
  if (Keys(reread.Serialize()) != Keys(first)) std::abort();
  return 0;
}
