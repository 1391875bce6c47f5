// A rewarded-video budget over a save made from the input (a start and watched times of any kind,
// any number, in the future or long past) and balance values from it (negative gaps and counts
// among them), then steps over a fake provider group: shows, answers now, late (after the pool gave
// up) or never, the trusted clock and the host's frames moving, critical processes coming and
// going, the provider refusing or answering inside its show, the consent changing. After every
// step the remaining seconds are never negative, at most one ad is in flight, no callback runs
// twice, and the sound is muted exactly while an ad is in flight.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/core/ad_provider_pool.h"
#include "ads/core/video_ads_managers.h"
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
#include "persistence/savegame/save_value.h"
#include "fuzz_bytes.h"
// The fake group and consent shared with the tests.
#include "../tests/ads/core/fake_ad_group.h"

namespace ads = fernwake::ads;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;

namespace {

constexpr const char* kBalance =
    "multipliers.levelUpCashReward = 1\n"
    "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
    "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
    "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = []\n";

const foundation::DateTime kStart(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc);

struct CountingAudio final : ads::IAdAudio {
  void Mute() override { ++mutes; }
  void Unmute() override { ++unmutes; }
  int mutes = 0, unmutes = 0;
};

persistence::SaveValue StoredTime(FuzzBytes& in) {
  switch (in.Next() % 4) {
    case 0:
      return persistence::SaveValue(std::string("x"));
    case 1:
      return persistence::SaveValue(int32_t{in.Next()});
    case 2:  // any 64-bit value, most of them no date-time at all
    {
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits = bits << 8 | in.Next();
      return persistence::SaveValue(static_cast<int64_t>(bits));
    }
    default:  // hours around now, in the past or the future
      return persistence::SaveValue(kStart.AddMinutes((static_cast<int>(in.Next()) - 128) * 17.0).ToBinary());
  }
}

persistence::StorageDictionary Save(FuzzBytes& in) {
  persistence::StorageDictionary node;
  const uint8_t shape = in.Next();
  auto& map = *node.InternalDictionary();
  if (shape & 1) map.insert_or_assign(std::string(ads::AdsBudgetCore::UnlockStartTimeStorageKey), StoredTime(in));
  if (shape & 2) {
    if (shape & 4) {
      map.insert_or_assign(std::string(ads::AdsBudgetCore::WatchedVideoTimestampsStorageKey), StoredTime(in));
    } else {
      auto list = std::make_shared<persistence::SaveList>();
      // Sometimes more than the budget reads.
      const size_t count = (shape & 8) ? 1000 + in.Next() : in.Next() % 12;
      std::vector<persistence::SaveValue> items;
      for (size_t i = 0; i < count; ++i) items.push_back(StoredTime(in));
      list->items = persistence::SaveItems(items);
      map.insert_or_assign(std::string(ads::AdsBudgetCore::WatchedVideoTimestampsStorageKey),
                           persistence::SaveValue(list));
    }
  }
  return node;
}

struct World {
  explicit World(FuzzBytes& in)
      : values(in.Next() % 4 * 150, static_cast<double>(in.Next() % 64) - 8, 1 + in.Next() % 48,
               static_cast<int>(in.Next() % 7) - 1, 1) {
    ads::AdConsentManager::Install(&consent);
    pool = std::make_unique<ads::AdProviderPool>(runner, criticalProcesses,
                                                 std::vector<std::shared_ptr<ads::IAdProviderGroup>>{group});
    fx.Step(3);
    budget = std::make_unique<ads::VideoAds3Manager>(Save(in), *pool, criticalProcesses, runner, values, stats,
                                                     state, popups, audio);
  }
  ~World() {
    budget.reset();
    pool.reset();
    ads::AdConsentManager::Install(nullptr);
  }

  void Pass(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock.Advance(1);
      fx.Step();
    }
  }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next();
    switch (op % 8) {
      case 0: {
        const int id = next++;
        budget->ShowAd([this, id](bool) { ++calls[id]; }, foundation::VideoSource::DoubleStartingCurrencies,
                       foundation::SecondarySource::Unknown);
        break;
      }
      case 1:  // the provider answers now
        if (!group->video.pending.empty()) group->video.Answer(op & 8);
        break;
      case 2:  // late: after the pool gave up
        Pass(ads::AdProviderPool::ShowTimeoutSeconds + 5);
        if (!group->video.pending.empty()) group->video.Answer(true);
        break;
      case 3:  // never: time passes
        Pass(1 + op / 8);
        break;
      case 4:
        clock.Advance(static_cast<double>(in.Next()) * 97);
        fx.Step();
        break;
      case 5:
        if (critical)
          criticalProcesses.UnregisterCriticalProcess(&critical);
        else
          criticalProcesses.RegisterCriticalProcess(&critical);
        critical = !critical;
        break;
      case 6:
        group->video.refuses = op & 8;
        if (op & 16)
          group->video.answerAtOnce = (op & 32) != 0;
        else
          group->video.answerAtOnce.reset();
        break;
      default:
        consent.Set(!consent.consent);
        fx.Step();
        break;
    }
  }

  void Check() {
    const float remaining = budget->RemainingSecondsUntilNextVideo();
    if (std::isnan(remaining) || remaining < 0) std::abort();
    int answered = 0;
    for (const auto& [id, count] : calls) {
      if (count > 1) std::abort();
      answered += count;
    }
    const int inFlight = next - answered;
    if (inFlight < 0 || inFlight > 1) std::abort();
    if (pool->IsWatchingAd() != (inFlight == 1)) std::abort();
    if (audio.mutes - audio.unmutes != inFlight) std::abort();
  }

  foundation::ManualTrustedClock clock{kStart};
  foundation::ScopedTrustedClock clockInstalled{clock};
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GameStateProperties levels{*balance};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, {}};
  economy::GameState state{persistence::StorageDictionary{}, multipliers, popups, runner, levels, steps, stats, {}};
  ads::testing::ScriptedConsent consent;
  app::CriticalProcesses criticalProcesses;
  std::shared_ptr<ads::testing::FakeAdGroup> group = std::make_shared<ads::testing::FakeAdGroup>();
  std::unique_ptr<ads::AdProviderPool> pool;
  app::VideoAdsProperties values;
  CountingAudio audio;
  std::unique_ptr<ads::VideoAds3Manager> budget;
  std::map<int, int> calls;
  int next = 0;
  bool critical = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  FuzzBytes in(data, size);
  World world(in);
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
