// Builds the special deals on arbitrary save nodes and deal records, then runs steps from the
// input: frames on the trusted clock, level-ups and purchases of the running deal. After every
// step at most one deal is active, and two saves in a row write the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_bytes.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
#include "shop/product_consumers.h"
#include "shop/special_deals_manager.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
// A double shared with the tests.
#include "../tests/economy/dailybonus/fake_player_level.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace shop = fernwake::shop;

namespace {

// One set of ids serves as record names under "specialDeals.", as keys in the saved deals node and
// as product names in a purchase. A purchase therefore names a deal that the records declare.
const char* const Ids[] = {"first", "second", "third"};

// Three deals whose levels, durations, availability and enabled flags come from the input.
std::string DealRecords(FuzzBytes& in) {
  // The deals are appended to a balance that already builds, so only the deal keys vary with the
  // input.
  std::string text = fernwake::testing::MinimalBalanceText();
  for (const char* id : Ids) {
    const std::string p = std::string("specialDeals.") + id + ".";
    // Levels fall in 0 to 7, and the two may be equal or descending. The added 1 keeps the
    // duration in 1 to 90 minutes: a drawn 95 gives 1 + 95 % 90 = 6. A deal is disabled for one
    // remainder in four.
    text += p + "type = specialDeal\n" + p + "unlockLevels = [" + std::to_string(in.Next() % 8) + "," +
            std::to_string(in.Next() % 8) + "]\n" + p + "durationInMinutes = " + std::to_string(1 + in.Next() % 90) +
            "\n" + p + "priceIdentifier = " + id + "\n" + p + "stringReference = " + id + "\n" + p +
            "enabled = " + ((in.Next() % 4) != 0 ? "true" : "false") + "\n" + p + "availabilityType = " +
            ((in.Next() % 2) != 0 ? "Always" : "OnlyIfNoDealPurchased") + "\n" + p + "currencyRewards = [Gold,5]\n";
  }
  return text;
}

// A save node with any kinds under the deals' keys.
StorageDictionary SaveNode(FuzzBytes& in, const foundation::DateTime& now) {
  StorageDictionary node;
  StorageDictionary deals;
  for (const char* id : Ids) {
    StorageDictionary deal;
    // The state is left out, stored as a number, stored as text or stored as a plain 1, so the
    // restore meets a missing key and a wrong kind as well as a number.
    switch (in.Next() % 4) {
      case 0: break;
      // Remainders 0 to 4 become -1 to 3, so a negative state is among the stored numbers.
      case 1: deal.Set(shop::SpecialDeal::StateKey, static_cast<int32_t>(in.Next() % 5) - 1); break;
      case 2: deal.Set(shop::SpecialDeal::StateKey, "Active"); break;
      default: deal.Set(shop::SpecialDeal::StateKey, 1); break;
    }
    deal.Set(shop::SpecialDeal::TimesStartedKey, static_cast<int32_t>(in.Next() % 4) - 1);
    // End times lie whole hours from now on either side: a drawn 130 gives 120 minutes ahead, 126
    // gives 120 minutes back, and 128 gives now itself. When the draw is even the key stays
    // absent.
    if (in.Next() % 2 != 0) deal.Set(shop::SpecialDeal::EndTimeKey, now.AddMinutes((in.Next() - 128) * 60.0));
    // One remainder in five stores text in place of the deal's node, and the fields set above are
    // then dropped.
    if (in.Next() % 5 == 0) {
      deals.Set(id, "not a node");
    } else {
      deals.Set(id, deal);
    }
  }
  node.Set(shop::SpecialDealsManager::SpecialDealsKey, deals);
  // The cooldown moves in half hours around now, so a drawn 130 puts it 60 minutes ahead and 126
  // puts it 60 minutes back.
  if (in.Next() % 2 != 0) node.Set(shop::SpecialDealsManager::CooldownTimeKey, now.AddMinutes((in.Next() - 128) * 30.0));
  return node;
}

// The first Run builds the manager from the input, and later ones each perform one step on it. The
// members the manager is built on are declared before it and so outlive it.
struct World {
  // The body runs after all members are built, so the clock exists by the time its address is
  // installed.
  World() { foundation::TrustedClock::Install(&clock); }
  // Members are destroyed only after this body. The manager is released and reset here by hand so
  // that both happen while the clock is still installed; the null test covers a World that never
  // ran a step.
  ~World() {
    if (manager) manager->Release();
    manager.reset();
    foundation::TrustedClock::Install(nullptr);
  }
  void Run(FuzzBytes& in) {
    // Construction waits for the first call because the records and the save node are drawn from
    // the input, records first. It uses up that call, so no step runs in it.
    if (!manager) {
      properties = std::make_unique<app::Properties>(app::PropertiesFileParser::ParsePropertyFileFormat(DealRecords(in)),
                                                     "fuzz");
      node = SaveNode(in, clock.UtcNow());
      StorageDictionary tutorialNode;
      tutorialNode.Set(app::TutorialIntermediary::InitialTutorialFinishedCachedKey, true);
      tutorial = std::make_unique<app::TutorialIntermediary>(tutorialNode);
      popups = std::make_unique<app::PopupManager>(intermediary);
      manager = std::make_unique<shop::SpecialDealsManager>(node, runner, *properties, *popups, level, *tutorial);
      return;
    }
    switch (in.Next() % 3) {
      case 0:
        // The clock moves by whole minutes, possibly none: a drawn 45 advances 2700 seconds. It
        // moves before the frame, so routines in that frame already see the new time.
        clock.Advance(in.Next() * 60.0);
        host.Step(1);
        break;
      case 1: {
        const int32_t old = level.level;
        // The level rises by 1 to 3, so a jump can pass over an unlock level. The field is written
        // before the event is raised, so a handler that reads it finds the new level.
        level.level += 1 + in.Next() % 3;
        level.levelUp.Raise(old, level.level);
        break;
      }
      default: {
        auto record = std::make_shared<app::FERNStoreProduct>();
        record->Category = app::StoreProductCategory::SpecialDeal;
        // The name is drawn without regard to which deal is running, so a purchase can also name a
        // deal that is not active.
        record->GameProductName = Ids[in.Next() % 3];
        manager->ConsumeProduct(shop::StoreConsumableProduct(record), nullptr);
        // Continue every gift box and collect every reward the purchase showed.
        while (auto top = popups->TopPopupRequest()) {
          if (auto box = std::dynamic_pointer_cast<app::GiftBoxRewardPopupRequest>(top)) box->OnContinueCallback();
          if (auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(top)) {
            reward->OnCollect(reward->Reward);
          }
          // The callbacks above may already have closed the popup, hence the test before closing.
          // The loop ends only when no request is left on top, so each pass has to remove one.
          if (popups->IsPopupRequested(top)) popups->ClosePopup(top, true);
        }
        break;
      }
    }
  }
  void Check() {
    // Before the first Run there is no manager and so nothing to check.
    if (!manager) return;
    int active = 0;
    for (const auto& deal : manager->SpecialDeals()) active += deal->Active() ? 1 : 0;
    if (active > 1) std::abort();
    // The first save is turned into bytes before Serialize runs again, so the comparison holds
    // even if both calls hand back the same node.
    const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*manager->Serialize().InternalDictionary());
    const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*manager->Serialize().InternalDictionary());
    if (first != second) std::abort();
  }

  host::HeadlessHost host{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::DialogIntermediary intermediary;
  economy::testing::FakeLevel level{1};
  std::unique_ptr<app::Properties> properties;
  std::unique_ptr<app::TutorialIntermediary> tutorial;
  std::unique_ptr<app::PopupManager> popups;
  StorageDictionary node;
  std::unique_ptr<shop::SpecialDealsManager> manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzSteps<World>(data, size);
  // The default recorder is shared by the whole process, so it is emptied to keep one input's
  // reports from piling up into the next.
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
