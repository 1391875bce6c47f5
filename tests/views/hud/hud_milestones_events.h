#pragma once
// Real milestone events of the test kind for the HUD's strips (their tests, the benchmark and the
// fuzz target), made by the roster double for its milestone organizers: two milestones (10 and 20
// points, a gold reward free and one with the gold pass) and one double-points video boost. Each
// event watches its boost's videos from a budget of its own, so one event's offer can come and go
// alone; its art is downloaded at once and notes the pictures asked of it. One level only, so
// earning points pays nothing the milestones do not list.
//
// Declare it after the roster it serves: it takes the roster's events back before its services go.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "economy/boosts/boosts_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "milestones/tasks/milestones_event_tasks_module.h"

#include "../../events/test_event.h"
#include "../../milestones/test_milestones_kind.h"
#include "live_event_doubles.h"

namespace fernwake::views::testing {

// A rewarded-video budget whose readiness the test sets; a shown video is watched to its end.
class ReadyVideoBudget final : public app::BaseVideoAdsManager {
 public:
  void SetReady(bool isReady) {
    ready = isReady;
    AvailabilityChangedEvent.Raise();
  }
  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return true; }
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource, foundation::SecondarySource) override {
    if (callback) callback(ready);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  void ShowAdWithConfirmation(AdWatchedDelegate, foundation::VideoSource, foundation::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}
  bool ready = false;
};

struct HUDMilestonesEvents {
  using Event = milestones::testing::TestMilestonesEvent;
  static constexpr const char* Points = "ZovUzidEventPoint";

  HUDMilestonesEvents(FakeRoster& roster, foundation::RoutineRunner& runner, app::PopupManager& popups,
                      economy::BoostsManager* boosts)
      : _roster(roster), _runner(runner), _popups(popups), _boosts(boosts) {
    roster.milestonesEvents = [this](const std::string& id, double secondsLeft) { return Make(id, secondsLeft); };
  }
  ~HUDMilestonesEvents() {
    _roster.milestonesEvents = nullptr;
    for (const auto& organizer : _roster.Organizers())
      if (auto* event = dynamic_cast<Event*>(organizer->RunningEvent())) {
        event->Release();
        organizer->SetEvent(nullptr);
      }
  }
  HUDMilestonesEvents(const HUDMilestonesEvents&) = delete;
  HUDMilestonesEvents& operator=(const HUDMilestonesEvents&) = delete;

  std::unique_ptr<ui::EventBase> Make(const std::string& id, double secondsLeft) {
    auto& video = videos[id];
    if (!video) video = std::make_unique<ReadyVideoBudget>();
    auto& art = arts[id];
    if (!art) art = std::make_shared<RecordingLoadedAsset>();
    assets.contents[id] = art;
    events::EventBase::Dependencies dependencies;
    dependencies.RoutineRunner = &_runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &_popups;
    dependencies.GameState = &gameState;
    dependencies.Properties = &properties;
    dependencies.BoostsManager = _boosts;
    dependencies.EventVideoAdsManager = video.get();
    auto event = std::make_unique<Event>(secondsLeft, events::ZovUzidEventSpecs(id, id, Lines()), dependencies);
    event->Initialize();
    if (auto* handle = assets.Newest(id)) handle->Complete();
    return event;
  }

  // The organizer's running event when it is one of these, else none.
  static Event* Of(const FakeOrganizer& organizer) { return dynamic_cast<Event*>(organizer.RunningEvent()); }
  // Offers that event's boost, or takes the offer back, through its video's readiness.
  void SetVideoReady(const std::string& id, bool ready) {
    if (auto found = videos.find(id); found != videos.end()) found->second->SetReady(ready);
  }
  // The pictures asked of that event's art, most recent last.
  const std::vector<std::string>& AskedKeys(const std::string& id) { return arts[id]->askedKeys; }
  // The player collects every reward popup in turn, as the receive-reward popup would.
  int CollectRewardPopups() {
    int count = 0;
    for (auto top = _popups.TopPopupRequest(); top != nullptr; top = _popups.TopPopupRequest()) {
      auto* reward = dynamic_cast<const app::ReceiveRewardPopupRequest*>(top.get());
      if (reward == nullptr) break;
      if (reward->OnCollect) reward->OnCollect(reward->Reward);
      _popups.ClosePopup(top, true);
      ++count;
    }
    return count;
  }
  // Moves the player's points (every test event's) to that amount; nothing while no event keeps
  // their wallet.
  void SetPoints(int64_t amount) {
    if (!gameState.WalletExists(foundation::WalletType::ZovUzidEvent)) return;
    const int64_t owned = gameState.Balance().GetValue(Points);
    if (amount > owned)
      gameState.EarnCurrencies(app::Currency(Points, amount - owned), foundation::CurrenciesEarnedReason::ZovUzidEvent);
    else if (amount < owned)
      gameState.SpendCurrencies(app::Currency(Points, owned - amount), foundation::CurrenciesSpentReason::ZovUzidEvent);
  }

  static std::vector<std::string> Lines() {
    using namespace milestones::testing;
    const std::string boost = "milestonesEventBoosts.double.";
    return Join({RequiredLines(), MilestoneLines("m1", 10, "Gold,1", "Gold,2"),
                 MilestoneLines("m2", 20, "Gold,3", "Gold,4"),
                 EventLines({"milestonesEventBoosts.maxBoostsPerDay = 5", boost + "type = milestonesEventBoost",
                             boost + "boostType = MilestonesEventMultipliedEventCurrency",
                             boost + "durationInMinutes = 10", boost + "multiplier = 2",
                             boost + "reward = ZovUzidEventPoint,3"})});
  }

 private:
  static constexpr std::string_view kLevels =
      "multipliers.levelUpCashReward = 1\nlevel1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
      "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
      "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = [Cash,10]\n";

  FakeRoster& _roster;
  foundation::RoutineRunner& _runner;
  app::PopupManager& _popups;
  economy::BoostsManager* _boosts;
  foundation::Timing _timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<app::PropertyDictionary> _levelBalance = app::PropertiesFileParser::ParsePropertyFileFormat(kLevels);
  app::MultiplierProperties _multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*_levelBalance)};
  app::GameStateProperties _levels{*_levelBalance};
  economy::CurrencyAnalyticsSettings _analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager _steps{persistence::StorageDictionary{}, _timing,
                                       app::GameEventSequenceProperties{10, 3}, _runner, "FRIEND-1"};
  economy::GameStats _stats{persistence::StorageDictionary{}, _analytics, {}};

 public:
  economy::GameState gameState{persistence::StorageDictionary{}, _multipliers, _popups, _runner, _levels, _steps, _stats, {}};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                             "Resources"};
  events::testing::FakeRequestableAssets assets;
  std::map<std::string, std::unique_ptr<ReadyVideoBudget>> videos;
  std::map<std::string, std::shared_ptr<RecordingLoadedAsset>> arts;
};

}  // namespace fernwake::views::testing
