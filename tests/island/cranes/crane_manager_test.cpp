/*
 * Checks how a crane manager counts cranes, asks the player to hire or buy when too few are free,
 * picks the product to sell and grants what was bought. Each test builds a manager with Cranes(),
 * then plays the player by finding the popup request and answering it through its own methods.
 * Counts, callbacks and logged steps show the outcome. UseBalance has to come before Cranes(),
 * which hands the current parts to the new manager.
 */
#include "island/cranes/crane_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "island/cranes/crane_fixture.h"

namespace fernwake::island::testing {
namespace {

using persistence::StorageDictionary;

// A crane product as the store hands it to its consumers.
class BoughtCranes final : public economy::ConsumableProduct {
 public:
  BoughtCranes(app::StoreProductCategory category, int32_t cranes) : _category(category), _cranes(cranes) {}
  app::StoreProductCategory Category() const override { return _category; }
  std::string Title() const override { return "Crane Pack"; }
  int32_t CraneCount() const override { return _cranes; }
  // Carries no crane count, so the cranes the tests later find in the reward popup must come from
  // CraneCount.
  std::optional<app::Reward> ToReward(const app::BuildingPropertiesList&) const override { return app::Reward(); }
  const app::FERNStoreProduct& Product() const override { return _record; }

 private:
  app::StoreProductCategory _category;
  int32_t _cranes;
  app::FERNStoreProduct _record;
};

class CraneManagerTest : public CraneTest {
 protected:
  // Finds the first opened request of type R, or null. A request that is still waiting its turn is
  // not found here; IsPopupRequested is used for that.
  template <class R>
  std::shared_ptr<R> Open() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto r = std::dynamic_pointer_cast<R>(request)) return r;
    return nullptr;
  }
};

TEST_F(CraneManagerTest, ANewGameStartsWithTheTestsCranesAndARestoredOneKeepsItsOwn) {
  EXPECT_EQ(Cranes()->TotalWorkerCount(), 2);
  StorageDictionary saved;
  saved.Set("WorkerCount", 5);
  UseBalance(CraneBalance(4, 3, "crane_pack_1"));
  // The balance in force was made with 4, so 5 can only come from the saved count.
  EXPECT_EQ(Cranes(saved)->TotalWorkerCount(), 5);
}

// Two cranes, one of them busy until later; the check asks for some and the player answers the
// popup, when there is one. Nothing is booked or spent by the check itself.
TEST_F(CraneManagerTest, TheCheckRunsTheActionOrAsksToHireOrBuy) {
  // Hire succeeds with a valid cost, Buy with the invalid currency, and Close gives no answer
  // before the popup goes away.
  enum class Answer { None, Hire, Buy, Close };
  struct Case {
    const char* name;
    int32_t required;
    Answer answer;
    bool popup;
    std::vector<std::string> actions;
    int cancels;
    std::vector<std::string> steps;
  };
  // With one of two cranes busy, one is free: asking for 1 runs the action at once, asking for 2
  // opens the popup. The action receives the price of the hire, or the invalid currency when there
  // is nothing to pay for.
  const Case cases[] = {
      {"enough cranes", 1, Answer::None, false, {"Invalid"}, 0, {}},
      {"too few, hired", 2, Answer::Hire, true, {"Gold 25"}, 0, {"crane_bought_or_hired hired"}},
      {"too few, bought", 2, Answer::Buy, true, {"Invalid"}, 0, {"crane_bought_or_hired bought"}},
      {"too few, closed", 2, Answer::Close, true, {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cranes = Cranes();
    cranes->StartTracking("house", timing.VIPGameTime() + 100, 1);
    // The step log belongs to the fixture and grows from case to case, so only the steps added
    // after this point are compared.
    const size_t stepsBefore = Steps().size();
    std::vector<std::string> actions;
    int cancels = 0;
    int canceledEvents = 0;
    cranes->CraneHireCanceledEvent.Subscribe([&] { ++canceledEvents; });
    cranes->CheckCraneAvailable(
        [&](const app::Currency& cost) {
          actions.push_back(cost.IsValid() ? cost.Name() + " " + std::to_string(cost.Value()) : "Invalid");
        },
        [&] { ++cancels; }, c.required);

    auto request = Open<CraneHireBuyPopupRequest>();
    ASSERT_EQ(request != nullptr, c.popup);
    if (request) {
      EXPECT_TRUE(request->Dismissable());
      EXPECT_TRUE(request->ShowModalBackground());
      if (c.answer == Answer::Hire) request->Succeed(cranes->HireCraneCost());
      if (c.answer == Answer::Buy) request->Succeed(app::Currency::Invalid());
      // Closes the popup after an answer too, so the zero cancels of the hired and bought cases
      // prove that closing an answered popup does not count as a cancel.
      popups.ClosePopup(request, true);
    }
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(canceledEvents, c.cancels);
    const std::vector<std::string> after = Steps();
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(stepsBefore), after.end()),
              c.steps);
    EXPECT_EQ(cranes->AvailableWorkerCount(), 1) << "the check books nothing";
    EXPECT_EQ(cranes->TotalWorkerCount(), 2) << "a hired crane is not added";
  }
}

TEST_F(CraneManagerTest, TheHirePopupGoesToTheGivenSequence) {
  auto cranes = Cranes();
  auto sequence = std::make_shared<app::PopupSequence>();
  // The sequence already holds another request, so the hire popup is looked for among the
  // requested ones and recognised by its parent sequence.
  sequence->AddRequest(std::make_shared<app::QuitGamePopupRequest>());
  popups.RequestSequence(sequence);
  // Three is more than the two cranes there are, so the popup is certain. Both callbacks can be
  // null as nobody answers it here.
  cranes->CheckCraneAvailable(nullptr, nullptr, 3, sequence);
  EXPECT_TRUE(popups.IsPopupRequested<CraneHireBuyPopupRequest>(
      [&](const CraneHireBuyPopupRequest& request) { return request.ParentPopupSequence() == sequence; }));
}

// What the crane product is, by the cranes bought so far and the balance's limit and names. The
// store offers crane_pack_1 and crane_pack_2 as crane products, a shop product named crane_pack_3
// and knows crane_pack_4 without offering it.
TEST_F(CraneManagerTest, TheStoreProductFollowsTheCranesPurchased) {
  struct Case {
    int32_t limit;
    const char* iaps;
    int32_t purchased;
    std::optional<std::string> product;
  };
  // The number bought picks the name by position, and beyond the list the last name stays: 5
  // bought under a limit of 10 still gives crane_pack_2. At the limit, 3 of 3, there is no
  // product.
  const Case cases[] = {
      {3, "crane_pack_1, crane_pack_2", 0, "crane_pack_1"},
      {3, "crane_pack_1, crane_pack_2", 1, "crane_pack_2"},
      {3, "crane_pack_1, crane_pack_2", 3, std::nullopt},
      {10, "crane_pack_1, crane_pack_2", 5, "crane_pack_2"},
      {10, "", 0, std::nullopt},
      {10, "crane_pack_3", 0, std::nullopt},
      {10, "crane_pack_4", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iaps) + " with " + std::to_string(c.purchased) + " bought");
    // Replaces all the parts, the store among them, so the store must be filled after this and
    // before Cranes().
    UseBalance(CraneBalance(2, c.limit, c.iaps));
    parts->store.available = {CraneProduct("crane_pack_1", 1), CraneProduct("crane_pack_2", 3)};
    app::FERNStoreProduct shopProduct = CraneProduct("crane_pack_3", 1);
    shopProduct.Category = app::StoreProductCategory::Shop;
    parts->store.available.push_back(shopProduct);
    parts->store.unavailable = {CraneProduct("crane_pack_4", 1)};
    StorageDictionary saved;
    saved.Set("CranesPurchased", c.purchased);
    std::optional<app::FERNStoreProduct> product = Cranes(saved)->GetCraneStoreProduct();
    // Has to be an assertion: the name comparison below dereferences c.product whenever a product
    // came back.
    ASSERT_EQ(product.has_value(), c.product.has_value());
    if (product) {
      EXPECT_EQ(product->GameProductName, *c.product);
    }
  }
}

TEST_F(CraneManagerTest, OnlyCraneProductsAreConsumedAndOnlyWithCranes) {
  auto cranes = Cranes();
  EXPECT_TRUE(cranes->ShouldConsumeProduct(BoughtCranes(app::StoreProductCategory::Cranes, 1)));
  EXPECT_FALSE(cranes->ShouldConsumeProduct(BoughtCranes(app::StoreProductCategory::Shop, 1)));

  // The category is right here, so it is the count that makes ConsumeProduct refuse. A refusal
  // shows only in the return value and the log: the callback is not called, not even with false.
  for (int32_t count : {0, -2}) {
    int told = 0;
    EXPECT_FALSE(cranes->ConsumeProduct(BoughtCranes(app::StoreProductCategory::Cranes, count), [&](bool) { ++told; }));
    EXPECT_EQ(told, 0);
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "Can't consume product 'Crane Pack' because it has no crane count in its properties."));
  EXPECT_EQ(cranes->TotalWorkerCount(), 2);
  EXPECT_FALSE(popups.IsShowingPopup());
}

// The cranes of a purchase are granted when it is consumed, whatever then becomes of the popups that
// show them: here the receive-reward popup is dropped before the player collects.
TEST_F(CraneManagerTest, ABoughtProductGrantsItsCranesOnceEvenWhenItsPopupsAreDropped) {
  auto cranes = Cranes();
  std::vector<bool> told;
  ASSERT_TRUE(cranes->ConsumeProduct(BoughtCranes(app::StoreProductCategory::Cranes, 3), [&](bool ok) { told.push_back(ok); }));
  // 2 + 3 = 5, before any popup has been answered. The callback has run by now as well.
  EXPECT_EQ(cranes->TotalWorkerCount(), 5);
  EXPECT_EQ(cranes->CranesPurchased(), 3);
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(Steps().back(), "cranes_acquired 3");

  auto giftBox = Open<app::GiftBoxRewardPopupRequest>();
  ASSERT_NE(giftBox, nullptr);
  EXPECT_EQ(giftBox->GiftBoxType, foundation::GiftBoxType::PurpleYellow);
  // Continuing from the gift box is what brings up the receive-reward popup, so the order of these
  // two lookups matters.
  giftBox->OnContinueCallback();
  auto receive = Open<app::ReceiveRewardPopupRequest>();
  ASSERT_NE(receive, nullptr);
  // The cranes were added on consumption; if this popup distributed them too, collecting would
  // make it 8.
  EXPECT_FALSE(receive->DistributeRewards) << "the popup only shows the cranes";
  EXPECT_EQ(receive->Reward.Currencies().GetCurrency("Crane").Value(), 3);
  EXPECT_EQ(receive->RewardHeaderTitleType, foundation::RewardHeaderTitleType::Congratulations);

  // Neither call collects the reward, so the counts must stand and the callback must not run a
  // second time.
  popups.RemovePopupRequest(receive, true);
  popups.CloseAllOpenPopups(true);
  EXPECT_EQ(cranes->TotalWorkerCount(), 5);
  EXPECT_EQ(cranes->CranesPurchased(), 3);
  EXPECT_EQ(told.size(), 1u);

  // Saved and restored, the purchase stays counted once.
  auto restored = Cranes(cranes->Serialize());
  // The saved 5 already includes the 3 bought; adding the purchases again on loading would give 8.
  EXPECT_EQ(restored->TotalWorkerCount(), 5);
  EXPECT_EQ(restored->CranesPurchased(), 3);
}

TEST_F(CraneManagerTest, CollectingClosesTheGiftBoxAndGrantsNothingMore) {
  auto cranes = Cranes();
  // A null callback is accepted: the grant does not depend on somebody waiting for the result.
  ASSERT_TRUE(cranes->ConsumeProduct(BoughtCranes(app::StoreProductCategory::Cranes, 2), nullptr));
  auto giftBox = Open<app::GiftBoxRewardPopupRequest>();
  ASSERT_NE(giftBox, nullptr);
  giftBox->OnContinueCallback();
  auto receive = Open<app::ReceiveRewardPopupRequest>();
  ASSERT_NE(receive, nullptr);
  // Collects as the player would, with the popup's own reward. The total stays at 2 + 2 = 4, and
  // the gift box request goes away with it.
  receive->OnCollect(receive->Reward);
  EXPECT_FALSE(popups.IsPopupRequested(giftBox));
  EXPECT_EQ(cranes->TotalWorkerCount(), 4);
  EXPECT_EQ(cranes->CranesPurchased(), 2);
}

}  // namespace
}  // namespace fernwake::island::testing
