// The gift shop over a save made from the input ("State", "CurrentRewards", "ChosenGiftIndex" and
// "LastAdWatchedFreeRound" of any kind, in range or not, the rewards readable or not), then random
// calls in any state: rounds with tickets or after a video that a fake budget watches, skips or
// refuses, boxes chosen in range or not, the two reward popups continued and collected (the
// receive-reward popup pays), other boxes opened, rounds completed, time moving, tickets earned,
// autosaves, and restarts from the newest save. After every step there are at most six rewards,
// the chosen box is -1..5, no round's reward is paid twice, and tickets go only into a round that
// starts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/rewarded/gift_shop_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_value.h"
#include "fuzz_bytes.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"

namespace ads = fernwake::ads;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;
using fernwake::buildings::GiftShopState;

namespace {

const foundation::DateTime kStart(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc);

std::string Balance() {
  return fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "featureFlags.giftShopEnabled") +
         "featureFlags.giftShopEnabled = true\n";
}

persistence::SaveValue AnyValue(FuzzBytes& in, int32_t around) {
  switch (in.Next() % 5) {
    case 0:
      return persistence::SaveValue(std::string("x"));
    case 1:
      return persistence::SaveValue(static_cast<int32_t>(around + static_cast<int>(in.Next() % 12) - 3));
    case 2:
      return persistence::SaveValue(static_cast<int32_t>(in.Next() << 24 | in.Next()));
    case 3:
      return persistence::SaveValue(kStart.AddMinutes((static_cast<int>(in.Next()) - 128) * 29.0).ToBinary());
    default:
      return persistence::SaveValue(2.5);
  }
}

persistence::SaveValue Rewards(FuzzBytes& in) {
  auto list = std::make_shared<persistence::SaveList>();
  std::vector<persistence::SaveValue> items;
  const size_t count = in.Next() % 9;
  for (size_t i = 0; i < count; ++i) {
    if (in.Next() % 4 == 0) {
      items.push_back(AnyValue(in, 0));
      continue;
    }
    persistence::StorageDictionary reward;
    if (in.Next() % 3 == 0) {
      reward.Set(app::Reward::CurrenciesKey, static_cast<int32_t>(in.Next()));
    } else {
      app::Reward stored(app::Currency("Cash", in.Next()));
      reward = stored.Serialize();
    }
    items.push_back(persistence::SaveValue(reward.InternalDictionary()));
  }
  list->items = persistence::SaveItems(items);
  return persistence::SaveValue(list);
}

persistence::StorageDictionary Save(FuzzBytes& in) {
  persistence::StorageDictionary node;
  auto& map = *node.InternalDictionary();
  const uint8_t shape = in.Next();
  if (shape & 1) map.insert_or_assign(std::string(ads::GiftShopManager::StateKey), AnyValue(in, in.Next() % 6));
  if (shape & 2) map.insert_or_assign(std::string(ads::GiftShopManager::CurrentRewardsKey), Rewards(in));
  if (shape & 4) map.insert_or_assign(std::string(ads::GiftShopManager::ChosenGiftIndexKey), AnyValue(in, 2));
  if (shape & 8) map.insert_or_assign(std::string(ads::GiftShopManager::LastAdWatchedFreeRoundKey), AnyValue(in, 0));
  return node;
}

persistence::StorageDictionary Copy(const persistence::StorageDictionary& node) {
  return persistence::StorageDictionary(std::make_shared<persistence::SaveMap>(*node.InternalDictionary()));
}

struct World final : fernwake::shop::IGameSaver {
  explicit World(FuzzBytes& in) : random(in.Next()) {
    adButton = (in.Next() & 1) != 0;
    records = std::make_unique<app::GiftShopManagerProperties>(
        1, app::Currency::TicketCurrency(1 + in.Next() % 4), in.Next() % 4 * 600, adButton,
        std::vector<app::GiftShopCurrencyItem>{{"Cash", 1, 10, 90, 1, 2}, {"Gold", 1, 1, 5, 0, 3}});
    state.EarnCurrencies(app::Currency::TicketCurrency(in.Next() % 8), foundation::CurrenciesEarnedReason::CheatMenu);
    lastSave = Save(in);
    Start();
  }
  ~World() override { shop.reset(); }

  // A start (or restart) from the newest save; the round it belonged to goes with it.
  void Start() {
    shop.reset();
    popups.CloseAllPopups(true);
    shop = std::make_unique<ads::GiftShopManager>(*records, Copy(lastSave), state, popups, properties, stats, random,
                                                  this);
    round = savedRound;
    // A restart goes back to the save, wallet and all: payments made after it are undone with it.
    paid = savedPaid;
  }
  void SaveNow() override { Autosave(); }
  void Autosave() {
    if (!shop) return;
    lastSave = Copy(shop->Serialize());
    savedRound = round;
    savedPaid = paid;
  }

  template <class Request>
  std::shared_ptr<Request> Open() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto typed = std::dynamic_pointer_cast<Request>(request)) return typed;
    return nullptr;
  }

  void StartRound(bool tickets) {
    const GiftShopState before = shop->CurrentState();
    const int64_t held = Tickets();
    shop->StartRound(tickets);
    const bool started = before == GiftShopState::PreStart && shop->CurrentState() == GiftShopState::ChooseGift;
    if (started) round = ++rounds;
    // Tickets go only into a round that starts, and then exactly its price.
    const int64_t spent = held - Tickets();
    if (spent != ((started && tickets) ? records->GiftCost().Value() : 0)) std::abort();
  }

  int64_t Tickets() const { return state.Balance().GetValue("Ticket"); }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next();
    switch (op % 12) {
      case 0:
        StartRound(true);
        break;
      case 1:  // the budget's video: watched, skipped or refused
        if (op % 3 == 0 && shop->CanWatchAd()) StartRound(false);
        break;
      case 2:  // a free round asked for without a finished cooldown, or by a stale button
        StartRound(false);
        break;
      case 3:
        shop->ChooseGift(static_cast<int32_t>(in.Next() % 9) - 2);
        break;
      case 4:
        shop->ShowReward();
        break;
      case 5:
        if (auto box = Open<app::GiftBoxRewardPopupRequest>()) box->OnContinueCallback();
        break;
      case 6:
        if (auto receive = Open<app::ReceiveRewardPopupRequest>()) {
          // What the popup pays on close, once per collect.
          if (paid.contains(round)) std::abort();
          paid.insert(round);
          state.EarnCurrencies(receive->Reward.Currencies(), receive->CurrenciesEarnedReason);
          receive->OnCollect(receive->Reward);
          popups.ClosePopup(receive, true);
        }
        break;
      case 7:
        shop->OnOtherBoxesOpened();
        break;
      case 8:
        shop->TryCompleteRound();
        break;
      case 9:
        clock.Advance(static_cast<double>(in.Next()) * 37);
        break;
      case 10:
        if (op & 16) {
          Autosave();
        } else {
          state.EarnCurrencies(app::Currency::TicketCurrency(in.Next() % 3), foundation::CurrenciesEarnedReason::CheatMenu);
        }
        break;
      default:
        Start();
        break;
    }
  }

  void Check() {
    if (shop->CurrentRewards().size() > static_cast<size_t>(ads::GiftShopManager::RewardAmount)) std::abort();
    const int32_t chosen = shop->ChosenGiftIndex();
    if (chosen < -1 || chosen > 5) std::abort();
  }

  foundation::ManualTrustedClock clock{kStart};
  foundation::ScopedTrustedClock clockInstalled{clock};
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "fuzz"};
  economy::CurrencyAnalyticsSettings analytics{0.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, {}};
  economy::GameState state{persistence::StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                           properties.GameStateProperties(), steps, stats, {}};
  foundation::SystemRandomProvider random;
  bool adButton = false;
  std::unique_ptr<app::GiftShopManagerProperties> records;
  std::unique_ptr<ads::GiftShopManager> shop;
  persistence::StorageDictionary lastSave;
  // Rounds are numbered as they start; a restart goes back to the round of the save it reads.
  int rounds = 0;
  int round = 0;
  int savedRound = 0;
  std::set<int> paid;
  std::set<int> savedPaid;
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
