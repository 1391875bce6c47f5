/*
 * Checks how a cloud message finds its holder and how the two kinds of holder keep it. Routing is
 * tested with counting holders, so only the choice of holder matters there. The real holders
 * differ in what they keep: gifts queue up until claimed, while a popup request has a single
 * place.
 */
#include <gtest/gtest.h>

#include "analytics/sdk/firebase_messaging.h"
#include "analytics/sdk/vrn_firebase.h"
#include "host/core/log.h"

namespace fernwake::analytics {
namespace {

struct CountingHolder final : IFirebaseMessaging {
  int received = 0;
  void OnMessageReceived(const MessageData&) override { ++received; }
};

TEST(CloudMessageRouting, TypeKeysInAnyCaseWithExactValuesRouteOnce) {
  struct Case {
    // One message, then how often each of the two holders must receive it.
    MessageData data;
    int gifts;
    int popups;
  };
  const Case cases[] = {
      {{{"type", "gift"}, {"giftcash", "100"}}, 1, 0},
      {{{"TYPE", "gift"}}, 1, 0},
      {{{"MessageType", "openpopup"}, {"popup", "shop"}}, 0, 1},
      {{{"typemessage", "gift"}}, 1, 0},
      {{{"type", "Gift"}}, 0, 0},           // values are matched exactly
      {{{"type", "promo"}, {"messagetype", "gift"}}, 1, 0},
      // Named under two keys: handed on once, so its gift is paid once.
      {{{"type", "gift"}, {"messagetype", "gift"}}, 1, 0},
      {{{"type", "openpopup"}, {"messagetype", "gift"}}, 0, 1},
      {{{"kind", "gift"}, {"giftcash", "5"}}, 0, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    // New counters for each case, so an expected 1 also proves that the message was not delivered
    // twice.
    CountingHolder gifts, popups;
    VRNFirebase::RouteMessage(c.data, gifts, popups);
    std::string text;
    for (const auto& [k, v] : c.data) text += k + "=" + v + " ";
    EXPECT_EQ(gifts.received, c.gifts) << text;
    EXPECT_EQ(popups.received, c.popups) << text;
  }
}

TEST(CloudMessageHolders, GiftsWaitUntilClaimedAndANewerPopupReplacesAnOlderOne) {
  FirebaseMessagingGifts gifts;
  int raised = 0;
  gifts.ReceivedGiftEvent().Subscribe(host::Delegate<void()>([&] { ++raised; }));
  EXPECT_TRUE(gifts.ClaimGiftMessages().empty());
  gifts.OnMessageReceived({{"type", "gift"}, {"giftcash", "100"}});
  gifts.OnMessageReceived({{"type", "gift"}, {"giftgold", "3"}});
  gifts.OnMessageReceived({});  // no data: nothing
  // Three messages arrived, but the empty one neither raises the event nor enters the queue.
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(gifts.HasUnclaimedGift());
  // Claiming hands over the whole queue in order of arrival and empties it, so a second claim
  // cannot pay the same gift again.
  const auto claimed = gifts.ClaimGiftMessages();
  ASSERT_EQ(claimed.size(), 2u);
  EXPECT_EQ(claimed[0].at("giftcash"), "100");
  EXPECT_FALSE(gifts.HasUnclaimedGift());
  EXPECT_TRUE(gifts.ClaimGiftMessages().empty());

  host::LogCapture logs;
  FirebaseMessagingPopupRequest popup;
  EXPECT_EQ(popup.ClaimPopupRequest(), nullptr);
  popup.OnMessageReceived({{"type", "openpopup"}, {"popup", "First"}});
  popup.OnMessageReceived({{"type", "openpopup"}, {"popup", "Second"}});
  ASSERT_TRUE(popup.HasPopupRequest());
  // The request is used up even when its name leads to nothing, as HasPopupRequest shows below.
  EXPECT_EQ(popup.ClaimPopupRequest(), nullptr);  // no popup name maps to a request
  // The name appears in lower case in the warning: "Second" is reported as "second". "First" was
  // overwritten before the claim and so is not looked up.
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "No PopupRequest found for second"));
  EXPECT_FALSE(logs.Contains(host::LogLevel::Warning, "first"));
  EXPECT_FALSE(popup.HasPopupRequest());
}

}  // namespace
}  // namespace fernwake::analytics
