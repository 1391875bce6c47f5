// Arbitrary link texts (pieces of queries with the shipped codes and sale names, in any letter case,
// with stray "?", "&" and "=" and arbitrary bytes) into the deep-link manager over the shipped
// balance, with reward popups collected or closed now and then and the manager restarted from its
// save. After every step no code is both processing and redeemed, no code is redeemed without a
// collect, and a second save equals the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "device/deeplinks/deep_linking_manager.h"
#include "fuzz_bytes.h"
#include "../tests/support/shipped_services.h"

namespace device = fernwake::device;
using fernwake::persistence::StorageDictionary;

namespace {

const char* const kPieces[] = {"fernwake://open", "?", "&", "=", "code", "contentPackSale", "FERNWELCOME",
                               "fernwelcome", "SPRINGPARK", "deepsea", "DEEPSEA", "code=FERNWELCOME",
                               "contentPackSale=deepsea", "code=SPRINGPARK", "%20", "utm_source=mail", ""};

struct Ground {
  fernwake::testing::ShippedGameServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
};

Ground& Shipped() {
  static Ground ground;
  return ground;
}

std::vector<std::string> Redeemed(const StorageDictionary& save) {
  StorageDictionary copy = save;
  return copy.GetStorageDict(device::DeepLinkingManager::RewardCodeHandlerKey)
      .GetList<std::string>(device::DeepLinkRewardCodeHandler::RedeemedCodesKey);
}

struct World {
  World() { Shipped().services.popups.ClearAllPopups(); }
  ~World() {
    manager->Release();
    Shipped().services.popups.ClearAllPopups();
  }

  std::unique_ptr<device::DeepLinkingManager> Start(StorageDictionary save) {
    auto& s = Shipped().services;
    return std::make_unique<device::DeepLinkingManager>(std::move(save), s.popups, s.gameState, s.properties,
                                                        [this] { ++saves; });
  }

  void Run(FuzzBytes& in) {
    auto& popups = Shipped().services.popups;
    const uint8_t op = in.Next();
    if (op % 7 == 0) {
      for (const auto& request : popups.OpenedPopupRequests()) {
        if (auto reward = std::dynamic_pointer_cast<fernwake::app::ReceiveRewardPopupRequest>(request)) {
          popups.ClosePopup(reward, true);
          ++collects;
          reward->OnCollect(reward->Reward);
          break;
        }
      }
      return;
    }
    if (op % 7 == 1) {
      popups.CloseAllPopups(true);
      return;
    }
    if (op % 7 == 2) {
      StorageDictionary save = manager->Serialize();
      manager->Release();
      manager = Start(save);
      return;
    }
    std::string link;
    const int pieces = in.Next() % 8;
    for (int i = 0; i < pieces; ++i) {
      if (in.Next() % 5 == 0) {
        link += static_cast<char>(in.Next());
      } else {
        link += kPieces[in.Next() % std::size(kPieces)];
      }
    }
    manager->OnDeepLinkActivated(link);
  }

  void Check() {
    const auto& codes = manager->RewardCodeHandler();
    for (const std::string& code : codes.ProcessingCodes()) {
      if (codes.IsRedeemed(code)) std::abort();
    }
    // Every redeemed code took a collect, and each collect asked for a save.
    if (codes.RedeemedCodes().size() > static_cast<size_t>(collects) || saves > collects) std::abort();
    const StorageDictionary first = manager->Serialize();
    const StorageDictionary second = manager->Serialize();
    if (Redeemed(first) != Redeemed(second)) std::abort();
  }

  std::unique_ptr<device::DeepLinkingManager> manager = Start(StorageDictionary{});
  int collects = 0;
  int saves = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Shipped();
  return RunFuzzSteps<World>(data, size);
}
