/*
 * Provides the shared state that reward tests inherit beside ::testing::Test. Balance text is
 * parsed into `root`, from which the multipliers, buildings and walkers are read, while the clock,
 * runner and timing support the step log. Members are built in declaration order and several take
 * earlier ones, so their order must be kept. ScriptedVideoBudget either answers within ShowAd or
 * holds the callback until Finish.
 */
#pragma once
// A small park for the reward tests: two decorations and two walkers on the minimal balance, a
// video budget whose answers the test scripts, and a step log.

#include <memory>
#include <optional>
#include <string_view>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "app/records/walker_properties.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "support/minimal_balance.h"

namespace fernwake::economy::testing {

// Ready and able to show as the test sets; a shown ad reports `watched` at once, or waits for
// Finish when `answerLater` is set.
class ScriptedVideoBudget final : public app::BaseVideoAdsManager {
 public:
  bool ready = true;
  bool canShow = true;
  bool watched = true;
  bool answerLater = false;
  int shown = 0;
  AdWatchedDelegate pending;

  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return canShow; }
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource, foundation::SecondarySource) override {
    // Counted without looking at canShow, so a caller that skips that check shows up in the count.
    ++shown;
    if (answerLater) {
      // There is room for one waiting callback; a second unanswered ad would replace the first.
      pending = std::move(callback);
      return;
    }
    if (callback) callback(watched);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  // Neither shows, counts nor answers anything.
  void ShowAdWithConfirmation(AdWatchedDelegate, foundation::VideoSource, foundation::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}
  void Finish(bool success) {
    // Taken out of `pending` before it runs, so a callback that shows another ad can leave a new
    // one waiting.
    auto callback = std::move(pending);
    if (callback) callback(success);
  }
};

struct RewardsFixture {
  host::HeadlessHost host{0.5f};
  // A clock set by hand keeps results independent of the day the tests run.
  foundation::ManualTrustedClock clock{
      foundation::DateTime(2026, 3, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after `clock`, so it is destroyed first and does not outlive the clock it was given.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager stepLog{persistence::StorageDictionary(), timing,
                                        app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  ScriptedVideoBudget videos;

  std::unique_ptr<app::PropertyDictionary> root = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
      fernwake::testing::DecorationRecordText("lamp") + fernwake::testing::WalkerRecordText("visitor") +
      fernwake::testing::WalkerRecordText("keeper"));
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  // Needs both the parsed tree and the multipliers, so it has to follow them.
  app::BuildingPropertiesList buildings{*root, multipliers};
  app::WalkerPropertiesList walkers{*root};

  // Gives the list's own record, so tests can compare buildings by address.
  const app::TARNBuildingProperties* Building(std::string_view key) const {
    return buildings.GetBuildingProperties(key);
  }
  const app::WalkerProperties* Walker(std::string_view key) const {
    return walkers.GetWalkerProperties([&](const app::WalkerProperties& w) { return w.BaseKey() == key; });
  }
};

}  // namespace fernwake::economy::testing
