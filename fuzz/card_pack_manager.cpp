// An arbitrary save node of the card-pack manager (the first two bytes give its length, the bytes
// after them are read as a node; an unreadable one is an empty node) over the shipped balance, then
// steps from the rest of the input on a scripted clock, ad budget and random source: time passes,
// the video's readiness changes, the free pack is opened through a video (answered at once, late or
// never), a token pack is bought, the Challenge pack opened, a shown pack collected, a store
// product delivered, the player levels up. After every step the manager is saved twice: the saves
// are equal, and the packs waiting to be collected are those read from the node plus those opened
// minus those collected. Nothing may throw.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/card_pack_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "cards/card_pack_manager.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_bytes.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"

using namespace fernwake;
using persistence::StorageDictionary;

namespace {

// Draws from the same bytes as the steps.
class StepRandom final : public foundation::IRandomProvider {
 public:
  explicit StepRandom(FuzzBytes& in) : _in(in) {}
  int Range(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | _in.Next();
    return static_cast<int>(minInclusive + static_cast<int64_t>(value % span));
  }
  float Range(float minInclusive, float maxInclusive) override {
    return minInclusive + (maxInclusive - minInclusive) * Range();
  }
  float Range() override { return static_cast<float>(_in.Next()) / 255.0f; }

 private:
  FuzzBytes& _in;
};

// A rewarded video that answers as the step says: watched or not, at once or later.
class StepVideo final : public app::BaseVideoAdsManager {
 public:
  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return ready; }
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource, foundation::SecondarySource) override {
    if (later) {
      pending = std::move(callback);
      return;
    }
    if (callback) callback(watched);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  void ShowAdWithConfirmation(AdWatchedDelegate, foundation::VideoSource, foundation::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}
  void Finish(bool success) {
    auto callback = std::move(pending);
    if (callback) callback(success);
  }
  bool ready = false, watched = true, later = false;
  AdWatchedDelegate pending;
};

// A store product handed to the consumers.
class StepProduct final : public economy::ConsumableProduct {
 public:
  StepProduct(std::string gameProductName, app::StoreProductCategory category) {
    _product.GameProductName = std::move(gameProductName);
    _product.Category = category;
    _product.Title = "A product";
  }
  app::StoreProductCategory Category() const override { return _product.Category; }
  std::string Title() const override { return _product.Title; }
  int32_t CraneCount() const override { return 0; }
  std::optional<app::Reward> ToReward(const app::BuildingPropertiesList&) const override { return app::Reward(); }
  const app::FERNStoreProduct& Product() const override { return _product; }

 private:
  app::FERNStoreProduct _product;
};

// What lasts across inputs: the host, the balance and the clock's scope.
const foundation::DateTime GroundStart(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc);

struct Ground {
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{GroundStart};
  foundation::ScopedTrustedClock scope{clock};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
};

Ground& TheGround() {
  static Ground* ground = [] {
    host::EngineLog::SetEcho(false);
    return new Ground();
  }();
  return *ground;
}

std::vector<uint8_t> Save(cards::CardPackManager& manager) {
  return persistence::SaveGameSerialization::ToBytes(*manager.Serialize().InternalDictionary());
}

// One input's park: a fresh game state, popups and manager over the shared ground.
struct Park {
  explicit Park(Ground& g, StorageDictionary node, FuzzBytes& in) : ground(g), random(in) {
    manager = std::make_unique<cards::CardPackManager>(
        std::move(node), g.properties.CardPackManagerProperties(), g.properties.BuildingPropertiesList(),
        g.properties.AllCardProperties(), g.properties.AllAnimalProperties(),
        cards::CardPackManager::Services{.gameState = game,
                                         .gameStats = stats,
                                         .routineRunner = runner,
                                         .popupManager = popups,
                                         .videoAdsManager = video,
                                         .rewardDistributor = distributor,
                                         .saveNow = [] {},
                                         .random = &random});
    for (const auto& rewards : manager->UnconsumedRewards()) known.insert(rewards.get());
    expected = static_cast<int64_t>(known.size());
    NoteShown();
  }
  ~Park() {
    manager->Release();
    manager.reset();
  }

  // Every pack popup asked for so far; each new one is a pack opened.
  void NoteShown() {
    popups.IsPopupRequested<app::CardPackPopupRequest>([this](const app::CardPackPopupRequest& request) {
      if (request.Rewards() && known.insert(request.Rewards().get()).second) {
        ++expected;
        shown.push_back(request.Rewards());
      }
      return false;
    });
  }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next();
    const uint8_t arg = in.Next();
    switch (op % 9) {
      case 0:
        ground.clock.Advance(arg * 600.0);
        ground.fx.Step(2);
        break;
      case 1:
        video.ready = (arg & 1) != 0;
        video.watched = (arg & 2) != 0;
        video.later = (arg & 4) != 0;
        video.AvailabilityChangedEvent.Raise();
        break;
      case 2:
        manager->ShowFreeCardPackAd();
        break;
      case 3:
        video.Finish((arg & 1) != 0);
        break;
      case 4: {
        const auto& packs = manager->CardPacks();
        if (packs.empty()) break;
        cards::CardPack& pack = *packs[arg % packs.size()];
        if (pack.Properties().Cost().IsValid() && (arg & 0x80) != 0)
          game.EarnCurrencies(pack.Properties().Cost(), foundation::CurrenciesEarnedReason::Unknown);
        manager->BuyCardPackWithTokens(pack);
        break;
      }
      case 5:
        manager->OpenChallengesCardPack();
        break;
      case 6: {
        // The player collects a pack a popup shows, as its collect button does; only once.
        std::vector<std::shared_ptr<cards::CardPackRewards>> waiting = manager->UnconsumedRewards();
        if (waiting.empty()) break;
        manager->ConsumeRewards(waiting[arg % waiting.size()]);
        --expected;
        break;
      }
      case 7: {
        const auto& packs = manager->CardPacks();
        std::string name = packs.empty() || (arg & 0x40) != 0 ? std::string("no_such_pack")
                                                              : packs[arg % packs.size()]->Properties().IAPGameProductName();
        const auto category = (arg & 0x80) != 0 ? app::StoreProductCategory::Shop : app::StoreProductCategory::CardPack;
        StepProduct product(std::move(name), category);
        if (manager->ShouldConsumeProduct(product)) manager->ConsumeProduct(product, [](bool) {});
        break;
      }
      default:
        game.EarnLevels(1 + arg % 4);
        break;
    }
    // The player closes what is on screen; the packs it showed were opened all the same.
    NoteShown();
    if ((arg & 0x20) != 0) popups.CloseAllPopups(true);
  }

  void Check() {
    NoteShown();
    const std::vector<uint8_t> first = Save(*manager);
    if (first != Save(*manager)) std::abort();
    if (static_cast<int64_t>(manager->UnconsumedRewards().size()) != expected) std::abort();
  }

  Ground& ground;
  StepRandom random;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  economy::CurrencyAnalyticsSettings analytics{1.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{1, 1000000000},
                                      runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
  economy::GameState game{StorageDictionary{}, ground.properties.MultiplierProperties(), popups, runner,
                          ground.properties.GameStateProperties(), steps, stats, ground.properties.BalanceCurrencies()};
  economy::RewardDistributor distributor{StorageDictionary{}, ground.properties.BuildingPropertiesList(),
                                         ground.properties.WalkerPropertiesList()};
  StepVideo video;
  std::unique_ptr<cards::CardPackManager> manager;
  // Every pack seen waiting or shown, and the shown ones kept alive so their addresses stay unique.
  std::set<const cards::CardPackRewards*> known;
  std::vector<std::shared_ptr<cards::CardPackRewards>> shown;
  int64_t expected = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ground& ground = TheGround();
  // Each input starts at the same moment, so a run repeats.
  ground.clock.Set(GroundStart);
  FuzzBytes in(data, size);
  size_t nodeSize = in.Next();
  nodeSize |= static_cast<size_t>(in.Next()) << 8;
  const size_t header = size < 2 ? size : 2;
  if (nodeSize > size - header) nodeSize = size - header;
  StorageDictionary node;
  try {
    node = StorageDictionary(
        persistence::SaveGameSerialization::FromBytes(std::span<const uint8_t>(data + header, nodeSize)));
  } catch (const persistence::SaveFormatError&) {
  }
  for (size_t i = 0; i < nodeSize; ++i) in.Next();
  Park park(ground, std::move(node), in);
  park.Check();
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    park.Run(in);
    park.Check();
  }
  return 0;
}
