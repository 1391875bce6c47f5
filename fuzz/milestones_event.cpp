// A milestone event of the test kind over an arbitrary properties text (up to the first NUL), new
// or restored from an arbitrary save node (when the next byte is 'N', the rest up to the next NUL
// is the node's bytes), then steps chosen by the remaining bytes: points earned and spent,
// milestones collected, reward popups collected or closed, the gold pass bought, skips bought,
// expiry, cancel, and a quit and reload (the popups go, the save stays). After every step the event is saved twice and both saves
// must be the same bytes, and the player holds no more of any reward currency (paid or queued)
// than the event's milestones list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/text/utf16_units.h"
#include "persistence/savegame/save_game_serialization.h"
#include "milestones/kinds/pass_events.h"
#include "fuzz_bytes.h"
#include "../tests/events/test_event.h"
#include "../tests/milestones/test_milestones_kind.h"
#include "../tests/support/minimal_balance.cpp"

namespace {

using namespace fernwake;
using milestones::testing::TestMilestonesEvent;

const foundation::DateTime kStart(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc);
// One level only: no level-up pays anything the milestones do not list.
constexpr std::string_view kLevels =
    "multipliers.levelUpCashReward = 1\nlevel1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
    "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
    "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = [Cash,10]\n";
constexpr const char* kPoints = "ZovUzidEventPoint";

std::vector<uint8_t> Bytes(const persistence::StorageDictionary& node) {
  return persistence::SaveGameSerialization::ToBytes(*node.InternalDictionary());
}

struct World {
  foundation::ManualTrustedClock clock{kStart};
  foundation::ScopedTrustedClock clockInstalled{clock};
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<app::PropertyDictionary> levelBalance = app::PropertiesFileParser::ParsePropertyFileFormat(kLevels);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*levelBalance)};
  app::GameStateProperties levels{*levelBalance};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, {}};
  economy::GameState state{persistence::StorageDictionary{}, multipliers, popups, runner, levels, steps, stats, {}};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(
                                 fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench")),
                             "Resources"};
  economy::RewardDistributor distributor{persistence::StorageDictionary(), properties.BuildingPropertiesList(),
                                         properties.WalkerPropertiesList()};
  events::testing::FakeRequestableAssets assets;
  events::EventBase::Dependencies dependencies;
  std::unique_ptr<TestMilestonesEvent> event;
  app::Currencies listed;

  World() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &popups;
    dependencies.GameState = &state;
    dependencies.Properties = &properties;
    dependencies.RewardDistributor = &distributor;
  }
  ~World() { Drop(); }

  void Drop() {
    if (event) event->Release();
    event.reset();
  }
  void Start(std::vector<std::string> lines, const std::optional<persistence::StorageDictionary>& node) {
    if (node) {
      event = events::RestoreEvent<TestMilestonesEvent>(*node);
      if (event) event->ResolveDependencies(dependencies);
    }
    if (!event) event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", lines), dependencies);
    event->Initialize();
    if (const auto* record = event->EventProperties())
      for (const auto& milestone : record->Milestones())
        listed = listed + milestone.FreeReward().Currencies().WithoutNegative() +
                 milestone.GoldPassReward().Currencies().WithoutNegative();
  }
  // A quit and a start: the popups on screen go with the quit, the saved reward queue stays.
  void Reload() {
    const std::vector<uint8_t> saved = Bytes(event->Serialize());
    Drop();
    popups.CloseAllPopups(true);
    auto root = persistence::SaveGameSerialization::FromBytes(saved);
    event = events::RestoreEvent<TestMilestonesEvent>(persistence::StorageDictionary(root));
    if (!event) std::abort();  // our own save must load
    event->ResolveDependencies(dependencies);
    event->Initialize();
  }
  void SetPoints(int64_t amount) {
    const int64_t owned = state.Balance().GetValue(kPoints);
    if (amount > owned)
      state.EarnCurrencies(app::Currency(kPoints, amount - owned), foundation::CurrenciesEarnedReason::ZovUzidEvent);
    else if (amount < owned)
      state.SpendCurrencies(app::Currency(kPoints, owned - amount), foundation::CurrenciesSpentReason::ZovUzidEvent);
  }
  // The top popup as the player answers it: a reward popup pays (when it distributes) and calls
  // back; a gift box opens; anything else closes.
  void AnswerTopPopup(bool collect) {
    auto top = popups.TopPopupRequest();
    if (!top) return;
    if (auto* reward = dynamic_cast<const app::ReceiveRewardPopupRequest*>(top.get()); reward && collect) {
      if (reward->DistributeRewards) state.EarnCurrencies(reward->Reward.Currencies(), reward->CurrenciesEarnedReason);
      if (reward->OnCollect) reward->OnCollect(reward->Reward);
    } else if (auto* box = dynamic_cast<const app::GiftBoxRewardPopupRequest*>(top.get()); box && collect) {
      if (box->OnContinueCallback) box->OnContinueCallback();
    }
    popups.ClosePopup(top, true);
  }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next() % 10;
    const auto milestones = event->Milestones();
    switch (op) {
      case 0: SetPoints(state.Balance().GetValue(kPoints) + in.Next() % 64); break;
      case 1: SetPoints(std::max<int64_t>(0, state.Balance().GetValue(kPoints) - in.Next() % 64)); break;
      case 2:
        if (!milestones.empty()) milestones[in.Next() % milestones.size()]->Collect();
        break;
      case 3: AnswerTopPopup(true); break;
      case 4: AnswerTopPopup(false); break;
      case 5:
        if (event->ShouldConsumeProduct("test_gold_pass")) event->ConsumeProduct("test_gold_pass", nullptr);
        break;
      case 6:
        if (!milestones.empty()) milestones[in.Next() % milestones.size()]->SetBoughtSkip();
        break;
      case 7: event->TryExpireEvent(); break;
      case 8: event->Cancel(); break;
      case 9: Reload(); break;
    }
  }

  void Check() {
    if (Bytes(event->Serialize()) != Bytes(event->Serialize())) std::abort();
    app::Currencies held = state.Balance();
    for (const auto& pending : distributor.PendingRewards()) held = held + pending.Reward().Currencies();
    held.ProcessCurrencies([this](const app::Currency& currency) {
      if (currency.Name() == kPoints || currency.Name() == "ZovUzidEventPremiumBoost") return;
      if (currency.Value() > listed.GetValue(currency.Name())) std::abort();
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t textEnd = std::min(input.find('\0'), input.size());
  std::vector<std::string> lines;
  for (size_t at = 0; at < textEnd;) {
    const size_t end = std::min(input.find('\n', at), textEnd);
    // Balance and feed texts reach the game well formed; a save repairs ill-formed text (U+FFFD),
    // so a reward named with stray bytes would change its name on the way through a save.
    lines.push_back(host::WellFormedUtf8(input.substr(at, end - at)));
    at = end + 1;
  }
  size_t at = std::min(textEnd + 1, size);
  std::optional<persistence::StorageDictionary> node;
  if (at < size && data[at] == 'N') {
    const size_t nodeEnd = std::min(input.find('\0', at + 1), size);
    try {
      node = persistence::StorageDictionary(persistence::SaveGameSerialization::FromBytes(
          std::span<const uint8_t>(data + at + 1, nodeEnd - at - 1)));
    } catch (const std::exception&) {
      node.reset();
    }
    at = std::min(nodeEnd + 1, size);
  }
  World world;
  // Both kinds' readers over the same text, re-rooted under each kind's group: a record or none,
  // never a crash.
  for (const char* root : {milestones::ZovUzidEventProperties::RootGroupKey,
                           milestones::ZuderAdazuvEventProperties::RootGroupKey}) {
    std::vector<std::string> kindLines;
    const std::string from = milestones::testing::TestMilestonesEventProperties::RootGroupKey;
    for (const std::string& line : lines)
      kindLines.push_back(line.rfind(from, 0) == 0 ? root + line.substr(from.size()) : line);
    const auto& buildings = world.properties.BuildingPropertiesList();
    std::shared_ptr<const milestones::MilestonesEventProperties> record;
    if (root == std::string(milestones::ZovUzidEventProperties::RootGroupKey))
      record = milestones::ZovUzidEventProperties::ParseProperties(kindLines, buildings);
    else
      record = milestones::ZuderAdazuvEventProperties::ParseProperties(kindLines, buildings);
    if (record && record->Milestones().size() > kindLines.size()) std::abort();  // one milestone needs its lines
  }
  world.Start(lines, node);
  FuzzBytes in(data + at, size - at);
  world.Check();
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
