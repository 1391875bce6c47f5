// The movie theater over a save made from the input (any count of videos, a chain of any
// milestones, any count of completed chains, a reset moment in the past or far ahead) and a
// balance from it (zero to three chains, enabled or not, of any weight), then steps: videos
// watched or not, reward popups collected in any order, restarts from the save, the trusted clock
// jumping either way and frames passing. After every step each collection paid exactly one
// milestone not paid before, the count of videos is not negative, and the completed chains never
// exceed the day's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/rewarded/movie_theater_manager.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "fuzz_bytes.h"
#include "../tests/ads/rewarded/scripted_video_budget.h"
#include "../tests/support/minimal_balance.cpp"

namespace ads = fernwake::ads;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;

namespace {

// The starting time of the trusted clock. Save places its reset moment relative to it, so both
// past and future resets are reached whatever the day of the run.
const foundation::DateTime kStart(2026, 12, 1, 21, 0, 0, foundation::DateTimeKind::Utc);

// Writes the balance as properties text, drawing each number from the input. The day's limit and
// the number of chains are drawn separately, so a limit of 3 with no chain at all is possible.
std::string Balance(FuzzBytes& in) {
  std::string text = "movieTheaterManager.rewardsChainsPerDay = " + std::to_string(in.Next() % 4) + "\n";
  const int chains = in.Next() % 4;
  for (int c = 0; c < chains; ++c) {
    const std::string k = "movieTheaterManager.chain" + std::to_string(c) + ".";
    std::string rewards = "[";
    const int count = in.Next() % 5;
    // A count of 3 gives "[Cash,1|Cash,2|Cash,3]", and a count of 0 gives the empty list "[]".
    for (int r = 0; r < count; ++r) rewards += (r ? "|" : "") + std::string("Cash,") + std::to_string(1 + r);
    rewards += "]";
    text += k + "type = milestoneRewardsChain\n" + k + "enabled = " + (in.Next() & 1 ? "true" : "false") + "\n" +
            k + "weight = " + std::to_string(static_cast<int>(in.Next() % 5) - 1) + "\n" + k +
            "milestoneRewards = " + rewards + "\n";
  }
  return text;
}

// Builds a save whose keys are each present or absent by one bit of the shape byte, so missing
// keys are tried as well as out-of-range values.
persistence::StorageDictionary Save(FuzzBytes& in) {
  persistence::StorageDictionary node;
  const uint8_t shape = in.Next();
  // Gives -100 to 155, so a negative count in the save is covered.
  if (shape & 1) node.Set(ads::MovieTheaterManager::VideosWatchedKey, static_cast<int32_t>(in.Next()) - 100);
  if (shape & 2) {
    std::vector<persistence::StorageDictionary> milestones;
    const int count = in.Next() % 5;
    for (int i = 0; i < count; ++i) {
      persistence::StorageDictionary m;
      const uint8_t bits = in.Next();
      // The high four bits minus 2 give -2 to 13. With bits 0x37 the amount is 3 - 2 = 1, and the
      // achieved flag is written as true.
      if (bits & 1) m.Set(ads::MovieTheaterMilestone::VideoAmountKey, static_cast<int32_t>(bits >> 4) - 2);
      // Saved chains pay Gold while those from the balance pay Cash, so a reward shows where its
      // chain came from.
      m.Set(ads::MovieTheaterMilestone::RewardKey, app::Currency("Gold", 1 + i).Serialize());
      // Each milestone draws its own flag, so a later one can be achieved before an earlier one.
      if (bits & 2) m.Set(ads::MovieTheaterMilestone::IsAchievedKey, (bits & 4) != 0);
      milestones.push_back(m);
    }
    persistence::StorageDictionary chain;
    chain.Set(ads::MovieTheaterRewardsChain::MilestonesKey, milestones,
              [](const persistence::StorageDictionary& m) { return m; });
    node.Set(ads::MovieTheaterManager::CurrentRewardsChainKey, chain);
  }
  // Gives -2 to 5, beyond both ends of what Check accepts, since the day's limit is at most 3.
  if (shape & 4) node.Set(ads::MovieTheaterManager::RewardsChainsCollectedKey, static_cast<int32_t>(in.Next() % 8) - 2);
  if (shape & 8)
    node.Set(ads::MovieTheaterManager::NextRewardsChainResetUTCDateTimeKey,
             kStart.AddHours((static_cast<int>(in.Next()) - 128) * 0.7));
  return node;
}

struct World {
  World() = default;
  ~World() {
    if (manager) manager->Release();
  }

  // Takes the balance bytes first, then the save bytes. The balance stays for the whole input;
  // later restarts replace only the manager.
  void Start(FuzzBytes& in) {
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(Balance(in));
    theater = balance->GetNestedPropertyDictionary("movieTheaterManager", [](const app::IPropertyDictionary& n) {
      return std::make_unique<app::MovieTheaterManagerProperties>(n);
    });
    Restart(Save(in));
  }

  // Takes the node by value, so a save serialized from the old manager is complete before that
  // manager is released.
  void Restart(persistence::StorageDictionary node) {
    if (manager) manager->Release();
    manager.reset();
    // A popup left open would still be found by RewardPopups and collected against the new
    // manager.
    popups.CloseAllPopups(true);
    while (!budget.pending.empty()) budget.Answer(false);
    manager = std::make_unique<ads::MovieTheaterManager>(std::move(node), *theater, budget, popups, runner,
                                                         properties, [this] { ++saves; });
  }

  std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> RewardPopups() const {
    std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> found;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(request)) found.push_back(reward);
    return found;
  }

  size_t Achieved() const {
    size_t n = 0;
    if (auto* chain = manager->CurrentRewardsChain())
      for (const auto& m : chain->Milestones()) n += m->IsAchieved();
    return n;
  }

  void Run(FuzzBytes& in) {
    // The first step spends its bytes on setting up and performs no operation.
    if (!theater) {
      Start(in);
      return;
    }
    // One byte serves twice: the remainder by 6 picks the operation, and other bits set its
    // details. So 12 watches a video to success (bit 8 set), and 18 watches one that fails.
    const uint8_t op = in.Next();
    switch (op % 6) {
      case 0:
        manager->GetCurrentRewardsChain();
        manager->WatchVideo();
        if (!budget.pending.empty()) budget.Answer((op & 8) != 0);
        break;
      case 1: {
        auto open = RewardPopups();
        if (open.empty()) break;
        auto popup = open[in.Next() % open.size()];
        // Taken before the collection, because completing a chain can replace the current one and
        // its achieved count would no longer compare.
        const auto* chainBefore = manager->CurrentRewardsChain();
        const size_t achievedBefore = Achieved();
        const int32_t completedBefore = manager->RewardsChainsCompleted();
        // The shared pointer keeps the request alive after closing, so its callback can still be
        // called.
        popups.ClosePopup(popup, true);
        popup->OnCollect(popup->Reward);
        // Exactly one milestone more: in the same chain, or the one that completed it.
        if (manager->RewardsChainsCompleted() == completedBefore + 1) break;
        if (manager->CurrentRewardsChain() != chainBefore || Achieved() != achievedBefore + 1) std::abort();
        break;
      }
      case 2:
        Restart(manager->Serialize());
        break;
      case 3:
        // Bytes below 64 move the clock back: 0 gives -115200 and 255 gives 343800. The frame
        // after it lets per-frame work see the new time.
        clock.Advance((static_cast<int>(in.Next()) - 64) * 1800.0);
        fx.Step();
        break;
      case 4:
        // Runs 1 to 8 frames, by the top three bits of the byte.
        fx.Step(1 + op / 32);
        break;
      default:
        budget.SetReady((op & 8) != 0);
        break;
    }
  }

  void Check() {
    if (!manager) return;
    if (manager->VideosWatched() < 0) std::abort();
    // Holds from the first step on, so a saved count above the limit must already be brought down
    // when the manager is built. With a limit of 0 only a count of 0 passes.
    if (manager->RewardsChainsCompleted() > manager->RewardsChainsPerPerDay()) std::abort();
    if (manager->RewardsChainsCompleted() < 0) std::abort();
  }

  // Members are destroyed in reverse order, so the manager, declared after all it is given, goes
  // before them.
  foundation::ManualTrustedClock clock{kStart};
  foundation::ScopedTrustedClock clockInstalled{clock};
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                             "fuzz"};
  ads::testing::ScriptedVideoBudget budget;
  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::MovieTheaterManagerProperties> theater;
  std::unique_ptr<ads::MovieTheaterManager> manager;
  int saves = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
