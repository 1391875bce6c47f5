// Routes arbitrary cloud messages (keys from the type and gift keys in any letter case, values of
// any kind: words, negative, huge and malformed amounts, building names) to the gift and popup
// holders, and now and then claims the gifts with the shipped buildings. After every step no
// claimed amount is negative, each message was held at most once, and nothing threw.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analytics/sdk/firebase_messaging.h"
#include "analytics/sdk/vrn_firebase.h"
#include "fuzz_bytes.h"
#include "../tests/support/shipped_services.h"

namespace analytics = fernwake::analytics;

namespace {

const char* const kKeys[] = {"type", "TYPE", "messagetype", "TypeMessage", "kind", "giftcash", "CashGift",
                             "giftgold", "goldgift", "giftxp", "XPGift", "giftbuilding", "buildingsgift", "popup"};
const char* const kValues[] = {"gift", "Gift", "openpopup", "OpenPopup", "", "100", "-5", "0",
                               "9223372036854775807", "-9223372036854775808", "99999999999999999999", "1e3",
                               " 7", "bench", "burgerStand", "shop"};

struct Ground {
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
};

Ground& Shipped() {
  static Ground ground;
  return ground;
}

struct CountingPopups final : analytics::IFirebaseMessaging {
  int held = 0;
  void OnMessageReceived(const analytics::MessageData&) override { ++held; }
};

struct World {
  analytics::FirebaseMessagingGifts gifts;
  CountingPopups popups;
  size_t heldGifts = 0;

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next();
    if (op % 5 == 0) {
      gifts.ClaimGiftMessages();
      heldGifts = 0;
      return;
    }
    if (op % 5 == 1) {
      const fernwake::app::Reward reward = gifts.ClaimGift(Shipped().services.properties.BuildingPropertiesList());
      reward.Currencies().ProcessCurrencies([](const fernwake::app::Currency& c) {
        if (c.Value() < 0) std::abort();
      });
      if (gifts.HasUnclaimedGift()) std::abort();
      heldGifts = 0;
      return;
    }
    analytics::MessageData data;
    const int entries = in.Next() % 6;
    for (int i = 0; i < entries; ++i) {
      std::string key = kKeys[in.Next() % std::size(kKeys)];
      std::string value = kValues[in.Next() % std::size(kValues)];
      if (in.Next() % 4 == 0) value += static_cast<char>(in.Next());
      data.insert({key, value});
    }
    const int popupsBefore = popups.held;
    analytics::VRNFirebase::RouteMessage(data, gifts, popups);
    // Each message is held at most once, by one holder.
    const size_t giftsNow = Peek();
    if (giftsNow > heldGifts + 1 || (giftsNow == heldGifts + 1 && popups.held != popupsBefore) ||
        popups.held > popupsBefore + 1)
      std::abort();
    heldGifts = giftsNow;
  }

  // The number of held gifts, without claiming them.
  size_t Peek() {
    std::vector<analytics::MessageData> held = gifts.ClaimGiftMessages();
    const size_t count = held.size();
    for (const auto& data : held) gifts.OnMessageReceived(data);
    return count;
  }

  void Check() {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Shipped();
  return RunFuzzSteps<World>(data, size);
}
