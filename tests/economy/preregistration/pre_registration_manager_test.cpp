/*
 * Drives a PreRegistrationManager from storage and from store products, and checks which popups it
 * asks for. A reward passes from either source to a claim message, then to a receive popup, and
 * collecting that popup clears it. The fixture records opened requests in `seen`, which Requested
 * filters by type, while OpenAll closes popups until none is on top so that queued ones get their
 * turn. The subscription is made in SetUp because a manager can already request its claim message
 * while it is being constructed.
 */
#include "economy/preregistration/pre_registration_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_test_support.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "support/minimal_balance.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::GenericPopupRequest;
using app::ReceiveRewardPopupRequest;
using app::Reward;
using persistence::StorageDictionary;

class GiftProduct final : public ConsumableProduct {
 public:
  GiftProduct(StoreProductCategory category, Currencies grants) : _category(category), _grants(std::move(grants)) {}
  StoreProductCategory Category() const override { return _category; }
  std::string Title() const override { return "gift"; }
  int32_t CraneCount() const override { return 0; }
  // The building list is ignored because the grants are plain currencies; nullopt plays a
  // conversion that failed.
  std::optional<Reward> ToReward(const app::BuildingPropertiesList&) const override {
    if (unconvertible) return std::nullopt;
    return Reward(_grants);
  }
  const app::FERNStoreProduct& Product() const override { return _record; }
  // A product naming a building the balance lacks.
  bool unconvertible = false;

 private:
  StoreProductCategory _category;
  Currencies _grants;
  app::FERNStoreProduct _record;
};

class PreRegistrationTest : public ::testing::Test {
 protected:
  // Every request made through the popup manager, in order: the manager itself only shows them.
  template <class R>
  std::vector<std::shared_ptr<R>> Requested() {
    std::vector<std::shared_ptr<R>> found;
    // `seen` holds base pointers, so the cast selects requests of type R and keeps their opening
    // order. The result is a snapshot: a test has to call this again after more popups have
    // opened.
    for (const auto& request : seen) {
      if (auto r = std::dynamic_pointer_cast<R>(request)) found.push_back(r);
    }
    return found;
  }
  // Runs the collect callback directly, without closing anything. The popup may already have been
  // closed by OpenAll; the shared pointer keeps the request usable.
  void Collect(const std::shared_ptr<ReceiveRewardPopupRequest>& request) { request->OnCollect(request->Reward); }

  const app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()), "Resources"};
  // Declared before `popups`, which is constructed from it.
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  std::vector<std::shared_ptr<app::PopupRequest>> seen;
  StorageDictionary storage;
  const GiftProduct gift{StoreProductCategory::PreRegistrationReward, Currencies{{"Gold", 50}}};

  void SetUp() override {
    popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { seen.push_back(r); });
  }
  // Closing the top popup lets a queued one open, which adds it to `seen`. The loop ends when
  // there is no top request left.
  void OpenAll() {
    while (auto top = popups.TopPopupRequest()) popups.ClosePopup(top, true);
  }
};

TEST_F(PreRegistrationTest, AStoredRewardShowsTheClaimMessageAndIsPaidOnce) {
  // Has to be stored before the manager is built, since construction is when the stored reward is
  // read and the message requested.
  storage.Set(PreRegistrationManager::UnclaimedRewardKey, Reward(Currencies{{"Cash", 7}}).Serialize());
  PreRegistrationManager manager(storage, properties, popups);

  auto messages = Requested<GenericPopupRequest>();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->AnalyticsScreenName, "claim_pre_registration_reward");
  EXPECT_FALSE(messages[0]->Dismissable());
  // The button and the dismiss action both claim; only the first opens a reward popup.
  messages[0]->GreenButton->GetAction()();
  messages[0]->CloseAction();
  OpenAll();
  auto rewards = Requested<ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->Reward.Currencies(), (Currencies{{"Cash", 7}}));
  EXPECT_EQ(rewards[0]->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::PreRegistrationReward);
  EXPECT_EQ(rewards[0]->WarehouseSource, foundation::WarehouseSource::Gift);
  EXPECT_TRUE(rewards[0]->DistributeRewards);
  EXPECT_TRUE(rewards[0]->Enqueue());

  Collect(rewards[0]);
  EXPECT_FALSE(manager.UnclaimedReward());
  // The key must be absent, not merely hold an empty reward: a value under it leads to a new claim
  // message at the next start, even when it cannot be read.
  EXPECT_FALSE(manager.Serialize().Contains(PreRegistrationManager::UnclaimedRewardKey));
  // Nothing waits any more: a late claim opens nothing.
  manager.ClaimReward();
  OpenAll();
  EXPECT_EQ(Requested<ReceiveRewardPopupRequest>().size(), 1u);
}

TEST_F(PreRegistrationTest, ProductsReplaceTheWaitingRewardAndOneArrivingDuringAClaimWaitsForIt) {
  PreRegistrationManager manager(storage, properties, popups);
  EXPECT_TRUE(Requested<GenericPopupRequest>().empty());
  EXPECT_FALSE(manager.ShouldConsumeProduct(GiftProduct(StoreProductCategory::Cranes, {})));
  ASSERT_TRUE(manager.ShouldConsumeProduct(gift));

  std::vector<bool> consumed;
  // A product that cannot become a reward is refused: no empty reward is granted for it.
  GiftProduct broken(StoreProductCategory::PreRegistrationReward, {{"Gold", 5}});
  broken.unconvertible = true;
  // A refusal is reported by the return value alone; the callback is not run, so `consumed` stays
  // empty.
  EXPECT_FALSE(manager.ConsumeProduct(broken, [&](bool ok) { consumed.push_back(ok); }));
  EXPECT_FALSE(manager.UnclaimedReward().has_value());
  EXPECT_TRUE(consumed.empty());
  EXPECT_TRUE(manager.ConsumeProduct(gift, [&](bool ok) { consumed.push_back(ok); }));
  // A null callback is accepted, and the product is still taken.
  manager.ConsumeProduct(GiftProduct(StoreProductCategory::PreRegistrationReward, {{"Gold", 80}}), nullptr);
  EXPECT_EQ(consumed, (std::vector<bool>{true}));
  // The later product replaces the waiting one: 80 Gold, not 50 + 80 = 130.
  EXPECT_EQ(manager.UnclaimedReward()->Currencies(), (Currencies{{"Gold", 80}}));
  const StorageDictionary saved = manager.Serialize();
  EXPECT_TRUE(saved.Contains(PreRegistrationManager::UnclaimedRewardKey));

  manager.ClaimReward();
  OpenAll();
  auto rewards = Requested<ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->Reward.Currencies(), (Currencies{{"Gold", 80}}));

  // Delivered while the receive popup is open: kept, and offered once that claim is collected.
  const size_t messagesBefore = Requested<GenericPopupRequest>().size();
  // This 50 Gold arrives while the claim for 80 Gold is uncollected, so no second message may be
  // requested yet.
  manager.ConsumeProduct(gift, nullptr);
  EXPECT_EQ(Requested<GenericPopupRequest>().size(), messagesBefore);
  Collect(rewards[0]);
  // Collecting the 80 Gold must clear just that claim. Dropping whatever is waiting at that moment
  // would lose the 50 Gold that came in between.
  EXPECT_EQ(manager.UnclaimedReward()->Currencies(), (Currencies{{"Gold", 50}}));
  OpenAll();
  EXPECT_EQ(Requested<GenericPopupRequest>().size(), messagesBefore + 1);
  manager.ClaimReward();
  OpenAll();
  // Fetched again because the earlier vector was a snapshot taken before the second claim.
  rewards = Requested<ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1]->Reward.Currencies(), (Currencies{{"Gold", 50}}));
}

TEST_F(PreRegistrationTest, AnUnreadableStoredRewardStillOffersAnEmptyClaim) {
  // An integer sits where a serialized reward belongs. The presence of the key is enough to count
  // as a waiting reward, so the manager falls back to an empty one and still shows its message.
  storage.Set(PreRegistrationManager::UnclaimedRewardKey, int32_t{3});
  PreRegistrationManager manager(storage, properties, popups);
  ASSERT_TRUE(manager.UnclaimedReward());
  EXPECT_TRUE(manager.UnclaimedReward()->IsEmpty());
  EXPECT_EQ(Requested<GenericPopupRequest>().size(), 1u);
}

}  // namespace
}  // namespace fernwake::economy
