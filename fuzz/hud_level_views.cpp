// Runs arbitrary XP and appeal earns (landing on the views with or without their animation),
// closes of the top popup, drops of the whole queue and frames through the player and zoo level
// views, over the minimal balance with four player and four zoo levels, the level-up, zoo
// level-up and receive-reward popups. Then it closes what opens, lets one more flyer of nothing
// land on each view (a level reached is shown at the next landing) and runs frames until the queue
// is empty. Whatever the order, neither view is still leveling up, no exception is logged, and
// every level reached was rewarded exactly once: one queued reward per player level with reason
// LevelUp and one per zoo level with reason AppealLevelUp.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/economy/level_up_popups.h"
#include "views/economy/receive_reward_popup.h"
#include "views/hud/hud_level_views.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
#include "popup_view_world.h"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"

namespace views = fernwake::views;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace popups = fernwake::popups;

namespace {

std::string Balance() {
  std::string text = fernwake::testing::MinimalBalanceText() + "multipliers.levelUpCashReward = 1\n";
  const char* xp[] = {"0", "100", "250", "600"};
  const char* appeal[] = {"0", "10", "30", "80"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    text += "level" + n + ".type = level\nlevel" + n + ".xpNeeded = " + xp[i] + "\nlevel" + n + ".reward = [Cash," +
            std::to_string(10 * (i + 1)) + "]\n";
    const std::string z = "zoo" + n + ".";
    text += z + "type = zooLevel\n" + z + "appealNeeded = " + appeal[i] + "\n" + z + "profitMaxStacks = 2\n" + z +
            "profitIntervalSeconds = 60\n" + z + "profitPerStack = [Cash," + n + "]\n" + z + "reward = [Gold," + n + "]\n";
  }
  return text;
}

struct World : PopupViewWorld {
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "fuzz"};
};

template <class V>
V& View(host::GameObject& scene, const char* name) {
  host::GameObject& root = host::GameObject::Create(name, &scene);
  return root.Add<V>();
}

size_t Rewarded(const economy::RewardDistributor& distributor, foundation::CurrenciesEarnedReason reason) {
  size_t count = 0;
  for (const auto& pending : distributor.PendingRewards()) count += pending.CurrenciesEarnedReason() == reason ? 1 : 0;
  return count;
}

void Run(World& w, const uint8_t* data, size_t size) {
  app::PopupManager popupManager(w.intermediary);
  app::GameEventSequenceManager steps{fernwake::persistence::StorageDictionary{}, w.timing,
                                      app::GameEventSequenceProperties{10, 3}, w.runner, "FUZZ"};
  economy::GameStats stats(fernwake::persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(w.properties));
  economy::GameState state(fernwake::persistence::StorageDictionary{}, w.properties.MultiplierProperties(), popupManager,
                           w.runner, w.properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{});
  economy::RewardDistributor distributor(fernwake::persistence::StorageDictionary{},
                                         w.properties.BuildingPropertiesList(), w.properties.WalkerPropertiesList());
  popups::testing::TestPopupModel model;
  model.Manager = &popupManager;
  model.Balance = &w.properties;
  model.Rewards = &distributor;
  model.Game = &state;
  model.GameTiming = &w.timing;

  host::GameObject& scene = host::GameObject::Create("Scene");
  host::Camera& camera = host::GameObject::Create("UICamera", &scene).Add<host::Camera>();
  auto& view = scene.Add<popups::PopupManagerView>();
  view._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &scene);
  view._popupTemplates = {views::LevelUpPopup::Template(), views::AppealLevelUpPopup::Template(),
                          views::ReceiveRewardPopup::Template()};
  view.Initialize(popupManager, model, popups::PopupViewModel(&camera, nullptr, nullptr));
  auto& levelView = View<views::HUDLevelView>(scene, "LevelView");
  auto& appealView = View<views::HUDAppealView>(scene, "AppealView");
  levelView.Initialize(state, w.properties, popupManager, model);
  appealView.Initialize(state, w.properties, popupManager, model);

  const auto earn = [&](const char* name, int64_t amount, bool animate) {
    const app::Currency currency(name, amount);
    state.EarnCurrencies(app::Currencies{currency}, foundation::CurrenciesEarnedReason::CheatMenu);
    if (currency.Name() == "XP") {
      levelView.FlyingCurrencyFinishedPlaying(nullptr, currency, animate);
    } else {
      appealView.FlyingCurrencyFinishedPlaying(nullptr, currency, animate);
    }
  };
  const auto closeTop = [&] {
    if (auto top = popupManager.TopPopupRequest()) popupManager.ClosePopup(top, true);
  };

  for (size_t i = 0; i + 1 < size && i < 256; i += 2) {
    const uint8_t op = data[i];
    const uint8_t arg = data[i + 1];
    switch (op % 6) {
      case 0: earn("XP", arg * 3, (op & 8) != 0); break;
      case 1: earn("Appeal", arg / 2, (op & 8) != 0); break;
      case 2: closeTop(); break;
      case 3: popupManager.CloseAllPopups((op & 8) != 0); break;
      case 4:
      case 5: w.host.Run(arg % 30); break;
    }
  }

  // The next flyer of each kind shows what was reached and not shown yet.
  levelView.FlyingCurrencyFinishedPlaying(nullptr, app::Currency("XP", 0), true);
  appealView.FlyingCurrencyFinishedPlaying(nullptr, app::Currency("Appeal", 0), true);
  for (int frame = 0; frame < 3000; ++frame) {
    closeTop();
    w.host.Step();
    if (!popupManager.IsShowingPopup() && !levelView.IsLevelingUp() && !appealView.IsLevelingUp() && frame > 30) break;
  }
  w.host.Run(3);

  if (levelView.IsLevelingUp() || appealView.IsLevelingUp() || popupManager.IsShowingPopup()) std::abort();
  if (Rewarded(distributor, foundation::CurrenciesEarnedReason::LevelUp) != static_cast<size_t>(state.Level() - 1)) {
    std::abort();
  }
  if (Rewarded(distributor, foundation::CurrenciesEarnedReason::AppealLevelUp) !=
      static_cast<size_t>(state.ZooLevel() - 1)) {
    std::abort();
  }
  host::DestroyNow(scene);
  w.host.Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = LastingWorld<World>();
  host::LogCapture logs;
  Run(world, data, size);
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
