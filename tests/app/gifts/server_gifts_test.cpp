/*
 * Tests gifts that reach the player through a server pull or a push message. ServerGifts compares
 * the gift keys of a pull with the ones it has consumed, merges the new ones into one reward and
 * requests a popup for it; collecting the popup clears the pending reward. A pull grants only if
 * its user is registered and matches the stored owner, otherwise its keys are just recorded. State
 * passes between instances through giftsNode, so Serialize followed by Build plays the part of a
 * restart.
 */
#include "app/gifts/server_gifts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/sdk/firebase_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/web/web_fixture.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;

// A messaging service that is available and holds the gift messages the test queues.
class QueuedGifts final : public IFirebase, public IFirebaseMessagingGifts {
 public:
  // Install hands back the service that was there before, and the destructor restores it, so this
  // object must outlive any use of the manager during the test.
  QueuedGifts() { _previous = FirebaseManager::Install(this); }
  ~QueuedGifts() override { FirebaseManager::Install(_previous); }

  // The message is stored before the event is raised, because a listener claims gifts during the
  // call and would otherwise find the queue empty.
  void Queue(MessageData data) {
    _queue.push_back(std::move(data));
    _received.Raise();
  }

  bool IsAvailable() const override { return true; }
  IFirebaseMessagingGifts& MessagingGifts() override { return *this; }
  IMessagingPopupRequest& MessagingPopupRequest() override { return _absent.MessagingPopupRequest(); }
  IFirebaseRemoteConfig& RemoteConfig() override { return _absent.RemoteConfig(); }
  host::Routine Initialize() override { return _absent.Initialize(); }
  host::Routine SyncWithServer() override { return _absent.SyncWithServer(); }

  bool HasUnclaimedGift() const override { return !_queue.empty(); }
  // Claiming empties the queue in the same step, so a message is handed out once.
  std::vector<MessageData> ClaimGiftMessages() override { return std::exchange(_queue, {}); }
  host::Event<>& ReceivedGiftEvent() override { return _received; }

 private:
  AbsentFirebase _absent;
  IFirebase* _previous = nullptr;
  std::vector<MessageData> _queue;
  host::Event<> _received;
};

class ServerGiftsTest : public testing::WebTest {
 protected:
  std::unique_ptr<ServerGifts> Build() {
    return std::make_unique<ServerGifts>(giftsNode, web, popups, properties);
  }
  // A pull answered with the user id and the gift entries ("gift.a = C100").
  void Pull(int userId, const std::string& gifts = {}) {
    web.HandlePullResponse("userId = " + std::to_string(userId) + "\n" + gifts);
  }
  // The receive-reward popups requested since the last call, closed one by one; each is collected
  // when `collect` is set.
  std::vector<Currencies> TakeShown(bool collect = true) {
    std::vector<Currencies> shown;
    while (auto top = popups.TopPopupRequest()) {
      auto* request = dynamic_cast<ReceiveRewardPopupRequest*>(top.get());
      EXPECT_NE(request, nullptr);
      // Closing the top popup is what moves this loop on. A popup of another type ends it here,
      // since a failed EXPECT does not stop the function and the pointer would be used while null.
      if (request == nullptr) break;
      EXPECT_EQ(request->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::ServerGift);
      EXPECT_EQ(request->WarehouseSource, foundation::WarehouseSource::Gift);
      EXPECT_TRUE(request->DistributeRewards);
      shown.push_back(request->Reward.Currencies());
      if (collect) request->OnCollect(request->Reward);
      popups.ClosePopup(top, true);
    }
    return shown;
  }

  // Draws that the test does not look at come from a seeded source.
  host::SeededRandom seeded{7};
  // Declared before the Device so that draws made while the Device is being built already come
  // from the seed.
  fernwake::testing::ScopedGlobalRandom seededScope{seeded};
  Device device{StorageDictionary()};
  WebService web{StorageDictionary(), device};
  DialogIntermediary dialogs;
  PopupManager popups{dialogs};
  Properties properties{PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                        "test"};
  StorageDictionary giftsNode;
};

TEST_F(ServerGiftsTest, AGiftCountsOnlyInAPullUnderTheSameRegisteredUserAsTheOneBefore) {
  auto gifts = Build();

  Pull(12, "gift.a = C100\n");  // first pull after install: owner -1
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_EQ(gifts->OwnerId(), 12);
  EXPECT_EQ(gifts->ConsumedGiftIds(), std::vector<std::string>{"gift.a"});

  // The owner is now 12 and gift.a is already consumed, so only gift.b counts: G5 becomes 5 Gold.
  Pull(12, "gift.a = C100\ngift.b = G5\n");
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"Gold", 5}})});

  Pull(13, "gift.a = C100\ngift.b = G5\ngift.c = C7\n");  // another account
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_EQ(gifts->OwnerId(), 13);
  EXPECT_EQ(gifts->ConsumedGiftIds(), (std::vector<std::string>{"gift.a", "gift.b", "gift.c"}));

  Pull(-1, "gift.d = C9\n");  // not registered: never grants
  EXPECT_TRUE(TakeShown().empty());
  // The owner matches this time, yet -1 is no registered user, so matching alone is not enough.
  Pull(-1, "gift.d = C9\ngift.e = C9\n");
  EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ServerGiftsTest, NewGiftsOfOnePullAreOneRewardAndAReturningKeyIsNewAgain) {
  Pull(12, "gift.a = C100\n");
  auto gifts = Build();  // the last pull is handled at once and only records its keys
  EXPECT_TRUE(TakeShown().empty());

  Pull(12, "gift.a = C100\ngift.b = G5\ngift.c = C20\n");
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"Gold", 5}, {"Cash", 20}})});

  // The consumed keys follow the latest pull: a and c are forgotten here, so when a returns below
  // it grants its 100 Cash again while b stays consumed.
  Pull(12, "gift.b = G5\n");  // "a" and "c" are gone from the server
  EXPECT_TRUE(TakeShown().empty());
  Pull(12, "gift.a = C100\ngift.b = G5\n");
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"Cash", 100}})});
}

TEST_F(ServerGiftsTest, AShownGiftNotCollectedBeforeTheRestartIsShownAgainACollectedOneIsNot) {
  // A pull without gifts makes 12 the owner, so that the next pull may grant.
  Pull(12);
  auto gifts = Build();
  Pull(12, "gift.a = C100\n");
  EXPECT_EQ(TakeShown(/*collect=*/false), std::vector<Currencies>{(Currencies{{"Cash", 100}})});
  // Showing the popup moves the reward from undelivered to pending, where it stays until
  // collected. That is how the next instance knows to show it again.
  EXPECT_TRUE(gifts->UndeliveredReward().IsEmpty());
  EXPECT_EQ(gifts->PendingReward().Currencies(), (Currencies{{"Cash", 100}}));
  gifts->Serialize();
  gifts->Release();
  gifts.reset();

  // The web service still holds the last pull, so this instance sees gift.a again as well; the
  // consumed key keeps it from being added to the pending 100 Cash.
  gifts = Build();
  EXPECT_EQ(TakeShown(/*collect=*/true), std::vector<Currencies>{(Currencies{{"Cash", 100}})});
  EXPECT_TRUE(gifts->PendingReward().IsEmpty());
  gifts->Serialize();
  gifts.reset();

  gifts = Build();
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_EQ(gifts->ConsumedGiftIds(), std::vector<std::string>{"gift.a"});  // not granted a second time
}

TEST_F(ServerGiftsTest, PushMessageGiftsAreClaimedAtStartAndWhenOneArrives) {
  QueuedGifts messaging;
  messaging.Queue({{"cashGift", "30"}});
  messaging.Queue({{"giftgold", "2"}});
  auto gifts = Build();
  // Two waiting messages become one reward without any pull. The keys are matched whatever their
  // letter case, as cashGift here and cashgift below show.
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"Cash", 30}, {"Gold", 2}})});
  EXPECT_FALSE(messaging.HasUnclaimedGift());

  messaging.Queue({{"xpgift", "11"}});
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"XP", 11}})});

  gifts->Release();
  messaging.Queue({{"cashgift", "1"}});
  Pull(12, "gift.a = C1\n");
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_TRUE(messaging.HasUnclaimedGift());
  // Release removes the listener for pulls as well as the one for messages, so the message queued
  // above stays unclaimed.
  EXPECT_EQ(web.PullRequestCompletedEvent.Count(), 0u);
}

TEST_F(ServerGiftsTest, DamagedStoredEntriesAreLoggedAndTheReadableOnesKept) {
  giftsNode.Set(ServerGifts::OwnerIdKey, int64_t{12});
  giftsNode.Set(ServerGifts::UndeliveredKey, 5);
  auto list = std::make_shared<persistence::SaveList>();
  list->items.push_back(persistence::SaveValue(std::string("gift.a")));
  list->items.push_back(persistence::SaveValue(int32_t{3}));
  // The list is put straight into the underlying dictionary so that it can mix a readable key with
  // a number.
  giftsNode.InternalDictionary()->insert_or_assign(ServerGifts::ConsumedGiftsKey, persistence::SaveValue(list));
  Pull(12, "gift.a = C100\ngift.b = G1\n");

  auto gifts = Build();
  // The readable key still counts as seen: only the new gift is granted.
  EXPECT_EQ(TakeShown(), std::vector<Currencies>{(Currencies{{"Gold", 1}})});
  // One error for the undelivered reward stored as a number and one for the number inside the key
  // list; the owner id is readable as a 64-bit value.
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Error).size(), 2u);

  StorageDictionary other;
  other.Set(ServerGifts::OwnerIdKey, std::string("twelve"));
  giftsNode = other;
  gifts = Build();
  EXPECT_EQ(gifts->OwnerId(), 12);  // read as -1, so this pull only recorded its keys
  EXPECT_TRUE(TakeShown().empty());
}

}  // namespace
}  // namespace fernwake::app
