/*
 * Gives balloon tests a working economy and a factory that can be thrown away and rebuilt while
 * its save node stays. SetUp goes from the balance text to the game state, the services, the
 * random source and the earnings listener, and creates the factory last because it takes the
 * services. Balloon records are written as property text and parsed anew on each UseBalloons, so a
 * test can change limits and cooldowns. Time moves only by hand: advancing the clock changes what
 * is read from it, and Pass also runs the frame in which waiting routines notice.
 */
#pragma once
// The balloons' ground: the real game state (40 player levels, a million XP apart), statistics, step
// log and popup queue over a headless host driving the game routine runner, a hand-moved trusted
// clock, a seeded random source, balloon records of the five kinds with their groups, a factory on
// a save node, and doubles of a milestone event with its walker boost.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/walker_balloon_properties.h"
#include "economy/state/game_state_fixture.h"
#include "foundation/time/trusted_clock.h"
#include "host/math/random.h"
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::walkers::testing {

class FakeWalkerBoost final : public IWalkerEventCurrencyBoost {
 public:
  host::Event<>& BoostEndedEvent() override { return ended; }
  app::Currency Reward() const override { return reward; }
  host::Event<> ended;
  app::Currency reward{"Gold", 3};
};

class FakeMilestonesEvent final : public IWalkerMilestonesEvent {
 public:
  IMilestonesEventBoostsModule* BoostsModule() override { return nullptr; }
  const economy::RequestableAsset* EventAsset() const override { return &asset; }
  economy::RequestableAsset asset;
};

// One record line set of a kind: its group is the kind itself.
inline std::string BalloonRecord(const std::string& key, const std::string& type, int showSeconds, int afterClick,
                                 int afterShow) {
  const std::string k = key + ".";
  return k + "type = walkerBalloon\n" + k + "balloonType = " + type + "\n" + k + "groupType = " + type + "\n" + k +
         "showDuration = " + std::to_string(showSeconds) + "\n" + k +
         "cooldownAfterClickSeconds = " + std::to_string(afterClick) + "\n" + k +
         "cooldownAfterShowSeconds = " + std::to_string(afterShow) + "\n";
}

// The record key is the type plus Group, as in CashGroup. A maximum of 0 does not keep a balloon
// from being made.
inline std::string BalloonGroup(const std::string& type, int maxVisible) {
  const std::string k = type + "Group.";
  return k + "type = walkerBalloonGroup\n" + k + "groupType = " + type + "\n" + k +
         "maxSimultaneousVisible = " + std::to_string(maxVisible) + "\n";
}

// Only the Cash kind can be varied; its limit and cooldowns default to 0, like those of the other
// kinds. The two token bounds can follow their record as loose lines because every line carries
// its full key.
inline std::string BalloonBalance(int cashLimit = 0, int cashAfterClick = 0, int cashAfterShow = 0) {
  return "walkerBalloons.maxBalloons = 3\nwalkerBalloons.minSpawnDelay = 30\nwalkerBalloons.maxSpawnDelay = 90\n" +
         BalloonRecord("cashBalloon", "Cash", 30, cashAfterClick, cashAfterShow) +
         BalloonRecord("xpBalloon", "XP", 30, 0, 0) + BalloonRecord("basicTokenBalloon", "BasicToken", 30, 0, 0) +
         "basicTokenBalloon.minBasicTokens = 2\nbasicTokenBalloon.maxBasicTokens = 4\n" +
         BalloonRecord("eventBalloon", "Event", 30, 0, 0) + BalloonGroup("Cash", cashLimit) + BalloonGroup("XP", 0) +
         BalloonGroup("BasicToken", 0) + BalloonGroup("Event", 0);
}

inline std::string ManyLevels() {
  std::string text = "multipliers.levelUpCashReward = 1\n";
  // Level 1 needs 0 XP, level 2 a million and level 40 39 million, which still fits in an int. The
  // wide steps keep small XP rewards from raising the level in the middle of a test.
  for (int i = 1; i <= 40; ++i) {
    const std::string k = "level" + std::to_string(i) + ".";
    text += k + "type = level\n" + k + "xpNeeded = " + std::to_string((i - 1) * 1000000) + "\n" + k + "reward = []\n";
  }
  return text + "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
                "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = [Cash,10]\n";
}

class BalloonTest : public economy::testing::GameStateTest {
 protected:
  void SetUp() override {
    UseBalance(ManyLevels());
    gameState = Build();
    services = std::make_unique<WalkerBalloonServices>(WalkerBalloonServices{*gameState, stats, popups, runner, steps});
    // The global points at a member of this fixture, so TearDown has to clear it before the member
    // is destroyed.
    host::Random::SetGlobalForTesting(&random);
    gameState->CurrenciesEarnedEvent.Subscribe(
        [this](const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason) {
          // Adds one entry per currency, so a reward of two currencies gives two entries with the
          // same reason.
          currencies.ProcessCurrencies([&](const app::Currency& c) { earned.push_back({c, reason}); });
        });
    UseBalloons(BalloonBalance());
  }
  void TearDown() override {
    factory.reset();
    host::Random::SetGlobalForTesting(nullptr);
  }
  void UseBalloons(const std::string& text, persistence::StorageDictionary node = {}) {
    // The factory goes first because it was built from pointers to the records that are replaced
    // below.
    factory.reset();
    balloonTree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    records = std::make_unique<app::WalkerBalloonSpawnerProperties>(*balloonTree);
    // Without a node argument this empties the saved state, which Reload on its own keeps.
    factoryNode = std::move(node);
    Reload();
  }
  // A new factory on the same node (a reload).
  void Reload() {
    // make_unique would build the new factory before the assignment destroyed the old one; the
    // reset keeps two factories from using the node at the same time.
    factory.reset();
    factory = std::make_unique<WalkerBalloonFactory>(factoryNode, *services, records->AllWalkerBalloonGroupProperties(),
                                                     records->AllWalkerBalloonProperties());
  }
  const app::WalkerBalloonProperties& Record(app::WalkerBalloonType type) const {
    for (const app::WalkerBalloonProperties* record : records->AllWalkerBalloonProperties())
      if (record->BalloonType() == type) return *record;
    throw std::out_of_range("no such balloon record");
  }
  std::shared_ptr<WalkerBalloon> Make(app::WalkerBalloonType type) {
    return factory->CreateBalloon(Record(type), foundation::WalkerType::Pedestrian);
  }
  std::shared_ptr<EventWalkerBalloon> MakeEvent() {
    return factory->CreateEventBalloon(Record(app::WalkerBalloonType::Event), foundation::WalkerType::Pedestrian,
                                       foundation::CurrenciesEarnedReason::Quest, event, boost, boost.Reward());
  }
  // Moves the trusted clock and runs a frame, so waiting expiries see the time.
  void Pass(double seconds) {
    // The order matters: a frame run before the advance would still see the old time. The whole
    // span is one jump and one frame.
    clock.Advance(seconds);
    fx.Step();
  }
  int32_t Shown(app::WalkerBalloonType group) const { return factory->GetGroupData(group)->ShownCount(); }
  int32_t Taps() { return stats.Islands().GetWalkerBalloonTapCountProperty(foundation::WalkerType::Pedestrian).Value(); }

  struct Earned {
    app::Currency currency;
    foundation::CurrenciesEarnedReason reason;
  };

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 3, 29, 0, 30, 0, foundation::DateTimeKind::Utc)};
  // Declared after clock, so it is destroyed before the clock it was built from.
  foundation::ScopedTrustedClock clockScope{clock};
  host::SeededRandom random{106};
  std::unique_ptr<economy::GameState> gameState;
  std::unique_ptr<WalkerBalloonServices> services;
  std::unique_ptr<app::PropertyDictionary> balloonTree;
  std::unique_ptr<app::WalkerBalloonSpawnerProperties> records;
  persistence::StorageDictionary factoryNode;
  // Declared after the state, the services, the records and the node, so it is destroyed before
  // them.
  std::unique_ptr<WalkerBalloonFactory> factory;
  FakeWalkerBoost boost;
  FakeMilestonesEvent event;
  std::vector<Earned> earned;
};

}  // namespace fernwake::walkers::testing
