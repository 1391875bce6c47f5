/*
 * Lets a test earn XP or appeal and follow it through the level views to the popups and the reward
 * queue. A balance text is parsed into properties, from which the distributor, the stats and the
 * game state are built in declaration order; the constructor then joins them to the popup fixture
 * and initializes the views. Earn changes the state and tells the matching view that its flyer has
 * landed, WaitFor runs frames until the expected popup request is on top, and Queued lists the
 * rewards waiting.
 */
#pragma once
// The scene of the HUD level views: the economy popup scene with the level-up, zoo level-up and
// receive-reward popups, a game state over three player levels (XP 0, 100, 250; rewards Cash 25
// and Cash 40) and three zoo levels (appeal 0, 10, 30, each with its own profit), the game's reward
// queue (nothing hands it out: the test reads what was queued), and one view of each kind with a
// level label, a bar and a 0.3 s level-up animation.

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/stats/stats_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "popups/template_parts.h"
#include "support/minimal_balance.h"
#include "views/economy/level_up_popups.h"
#include "views/economy/receive_reward_popup.h"
#include "views/hud/hud_level_views.h"
#include "../economy/economy_popup_fixture.h"

namespace fernwake::views::testing {

// Writes one block of lines per level, each with its own key prefix. The arrays run in parallel,
// so a new level needs an entry in each of them and a higher loop bound.
inline std::string HudLevelBalance() {
  std::string text = fernwake::testing::MinimalBalanceText() + "multipliers.levelUpCashReward = 1\n";
  const char* xp[] = {"0", "100", "250"};
  const char* rewards[] = {"[]", "[Cash,25]", "[Cash,40]"};
  for (int i = 0; i < 3; ++i) {
    const std::string k = "level" + std::to_string(i + 1) + ".";
    // For i = 1 this adds level2.type = level, level2.xpNeeded = 100 and level2.reward =
    // [Cash,25].
    text += k + "type = level\n" + k + "xpNeeded = " + xp[i] + "\n" + k + "reward = " + rewards[i] + "\n";
  }
  const char* appeal[] = {"0", "10", "30"};
  const char* profit[] = {"[Cash,1]", "[Cash,2,Gold,1]", "[Cash,5]"};
  const char* stacks[] = {"1", "4", "6"};
  for (int i = 0; i < 3; ++i) {
    const std::string k = "zoo" + std::to_string(i + 1) + ".";
    // For i = 1 the block zoo2 needs appeal 10, holds 4 stacks of [Cash,2,Gold,1] and rewards
    // [Gold,2].
    text += k + "type = zooLevel\n" + k + "appealNeeded = " + appeal[i] + "\n" + k + "profitMaxStacks = " + stacks[i] +
            "\n" + k + "profitIntervalSeconds = 60\n" + k + "profitPerStack = " + profit[i] + "\n" + k +
            "reward = [Gold," + std::to_string(i + 1) + "]\n";
  }
  return text;
}

class HudLevelViewsTest : public EconomyPopupTest {
 protected:
  // The model gets its balance, rewards and game before the popups and the views are initialized
  // with it.
  HudLevelViewsTest() {
    fx.model.Balance = &properties;
    fx.model.Rewards = &distributor;
    fx.model.Game = &state;
    fx.Initialize({LevelUpPopup::Template(), AppealLevelUpPopup::Template(), ReceiveRewardPopup::Template(),
                   popups::testing::TestPopupTemplate()});
    levelView.Initialize(state, properties, fx.Manager(), fx.model);
    appealView.Initialize(state, properties, fx.Manager(), fx.model);
  }
  // DestroyNow is used because no further frame is run here, and the views must be gone before the
  // state and properties they were given.
  ~HudLevelViewsTest() override {
    host::DestroyNow(levelView.gameObject());
    host::DestroyNow(appealView.gameObject());
    fx.model.Game = nullptr;
    fx.model.Rewards = nullptr;
  }

  template <class V>
  V& View(const char* name) {
    // Fits a view type that has the three fields set below; they are filled by hand because no
    // template is used.
    host::GameObject& root = popups::parts::Element(name, fx.ui.canvasObject, {300, 80});
    auto& view = root.Add<V>();
    view._levelLabel = &popups::parts::Label("Level", root, {80, 60});
    view._levelProgressBar = &popups::parts::Element("Bar", root, {200, 40}).Add<host::Image>();
    host::GameObject& animation = host::GameObject::Create("LevelUp", &root);
    // Scales the label from 1.5 back to 1. The track is added before the tweener, whose settings
    // take its address.
    auto& track = animation.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
        .component = &view._levelLabel->gameObject().transform(), .from = {1.5f, 1.5f, 1}, .to = {1, 1, 1},
        .timing = {.duration = 0.3f}});
    view._levelUpTweener = &animation.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
    return view;
  }

  // Earns the currency and lands it on the views as one animated flyer.
  void Earn(foundation::CurrencyType type, int64_t amount) {
    const app::Currency currency(std::string(foundation::EnumExtensions::EnumName(type)), amount);
    // The state has the new total before the view hears of the landing. Currencies other than XP
    // and Appeal change the state and notify neither level view.
    state.EarnCurrencies(app::Currencies{currency}, foundation::CurrenciesEarnedReason::CheatMenu,
                         economy::FlyingCurrenciesData(nullptr, 1, 1));
    if (type == foundation::CurrencyType::XP) levelView.FlyingCurrencyFinishedPlaying(nullptr, currency, true);
    if (type == foundation::CurrencyType::Appeal) appealView.FlyingCurrencyFinishedPlaying(nullptr, currency, true);
  }
  // Frames until the top request is of that kind (at most 100).
  template <class R>
  std::shared_ptr<R> WaitFor() {
    for (int i = 0; i < 100; ++i) {
      // Looks before stepping, so a request already on top costs no frame. An empty stack or
      // another type gives null and the wait goes on; a request below the top is not found.
      if (auto top = std::dynamic_pointer_cast<R>(fx.Manager().TopPopupRequest())) return top;
      fx.Step();
    }
    return nullptr;
  }
  // The queued rewards as "reason: currencies".
  std::vector<std::string> Queued() const {
    std::vector<std::string> texts;
    // Reads the pending rewards without taking them, so it can be called repeatedly.
    for (const auto& pending : distributor.PendingRewards()) {
      texts.push_back(std::string(foundation::EnumExtensions::EnumName(pending.CurrenciesEarnedReason())) + ": " +
                      pending.Reward().Currencies().ToString());
    }
    return texts;
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Comes after the clock it refers to and ahead of the members below, so that they are built with
  // the manual time in force.
  foundation::ScopedTrustedClock clockScope{clock};
  // Stays above the distributor, stats and state, which are built from it.
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(HudLevelBalance()), "test"};
  economy::RewardDistributor distributor{persistence::StorageDictionary(), properties.BuildingPropertiesList(),
                                         properties.WalkerPropertiesList()};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(properties)};
  // Declared after the runner, steps and stats it receives, and so destroyed before them.
  economy::GameState state{persistence::StorageDictionary{}, properties.MultiplierProperties(), fx.Manager(), runner,
                           properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  // Both views are built here, ahead of the constructor body that initializes them; the canvas
  // they hang on belongs to the base class and already exists.
  HUDLevelView& levelView = View<HUDLevelView>("LevelView");
  HUDAppealView& appealView = View<HUDAppealView>("AppealView");
};

}  // namespace fernwake::views::testing
