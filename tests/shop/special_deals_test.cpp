// The timed special deals: which deal may start, their expiry and cooldown on the trusted clock,
// the grant of a bought deal, and what a save restores.
#include "shop/special_deals_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/popup_test_support.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "shop/product_consumers.h"
#include "economy/dailybonus/fake_player_level.h"
#include "support/minimal_balance.h"

namespace fernwake::shop {
namespace {

using foundation::DateTime;
using persistence::StorageDictionary;

// Every key gets the full "specialDeals.<key>." prefix, but `extra` is appended as it stands, so a
// caller writes whole keys there and ends each with a newline. The price identifier is derived
// from the key: "twice" is sold as "twice_price", which is the name the purchase tests put into
// their products.
std::string DealText(const std::string& key, const std::string& levels, const std::string& extra) {
  const std::string p = "specialDeals." + key + ".";
  return p + "type = specialDeal\n" + p + "unlockLevels = " + levels + "\n" + p + "durationInMinutes = 60\n" + p +
         "priceIdentifier = " + key + "_price\n" + p + "stringReference = " + key + "\n" + p +
         "currencyRewards = [Gold,5]\n" + extra;
}

// Both unlock levels of "twice" are 3, so level 3 is enough for its first and its second start.
// "always" needs level 5 and stays available after an earlier purchase. "off" asks only for level
// 1, so it is its disabled flag that keeps it out. The minimal balance ends with a newline, which
// keeps the first appended key on a line of its own.
const std::string DealsBalanceText = fernwake::testing::MinimalBalanceText() + DealText("twice", "[3,3]", "specialDeals.twice.enabled = true\n") +
                            DealText("always", "[5]", "specialDeals.always.enabled = true\nspecialDeals.always.availabilityType = Always\n") +
                            DealText("off", "[1]", "specialDeals.off.enabled = false\n");

// Gives the fixture a tutorial state in which deals may start; the last test swaps in an empty
// node and gets no deal at level 5.
StorageDictionary FinishedTutorialNode() {
  StorageDictionary node;
  node.Set(app::TutorialIntermediary::InitialTutorialFinishedCachedKey, true);
  return node;
}

// Members are built in declaration order and destroyed in reverse, so the host outlives all the
// others and the clock outlives the scope that refers to it. Tests that restore a save fill
// `storage` and `level` before calling Make, because the manager acts on both while it is being
// constructed.
class SpecialDealsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is shared by the whole process, so calls left by an earlier test would
    // otherwise be counted by Logged.
    app::TelemetryRecorder::Default().Clear();
    popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { seen.push_back(r); });
  }
  // The subscription in SetUp is already in place here, so popups requested from within the
  // constructor also end up in `seen`.
  std::unique_ptr<SpecialDealsManager> Make() {
    return std::make_unique<SpecialDealsManager>(storage, runner, properties, popups, level, tutorial);
  }
  // The clock moves before the host steps, so the frame that runs already sees the new time.
  // Stepping the host directly, as the restored cooldown test does, runs a frame without advancing
  // this clock.
  void Frame(double seconds) {
    clock.Advance(seconds);
    fx.Step(1);
  }
  int Logged(const std::string& operation) const {
    int count = 0;
    for (const app::TelemetryCall& call : app::TelemetryRecorder::Default().Calls()) {
      if (call.facade == "SpecialDealAnalytics" && call.operation == operation) ++count;
    }
    return count;
  }
  // Picks requests by their dynamic type and keeps the order in which they were opened, so back()
  // is the latest. Closed popups are still included, because `seen` is never pruned.
  template <class R>
  std::vector<std::shared_ptr<R>> Requested() {
    std::vector<std::shared_ptr<R>> found;
    for (const auto& request : seen) {
      if (auto r = std::dynamic_pointer_cast<R>(request)) found.push_back(r);
    }
    return found;
  }
  // Continues the gift box and collects the reward popup.
  void Collect() {
    // Needs a purchase to have requested the gift box already. A fatal assertion in this helper
    // leaves the helper alone; the calling test carries on with its own checks.
    auto boxes = Requested<app::GiftBoxRewardPopupRequest>();
    ASSERT_FALSE(boxes.empty());
    boxes.back()->OnContinueCallback();
    // Closes whatever lies above the reward popup until it is on top. The loop also ends when no
    // popup is left, and the assertion below then reports a reward that was never requested.
    while (auto top = popups.TopPopupRequest()) {
      if (std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(top)) break;
      popups.ClosePopup(top, true);
    }
    auto rewards = Requested<app::ReceiveRewardPopupRequest>();
    ASSERT_FALSE(rewards.empty());
    rewards.back()->OnCollect(rewards.back()->Reward);
  }
  // The name is matched with a deal's price identifier and not with its key, so "twice_price" buys
  // "twice" while "nothing" finds no deal.
  StoreConsumableProduct Product(const std::string& name) {
    auto record = std::make_shared<app::FERNStoreProduct>();
    record->Category = app::StoreProductCategory::SpecialDeal;
    record->GameProductName = name;
    return StoreConsumableProduct(record);
  }

  host::HeadlessHost fx{1.0f};
  // Time stands still at 10:00 UTC unless Frame advances it, which lets the tests compare end
  // times exactly: a deal of 60 minutes started at once ends at 11:00.
  foundation::ManualTrustedClock clock{DateTime(2026, 5, 1, 10, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  const app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(DealsBalanceText), "Resources"};
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  // Level 1 is below the unlock levels of both enabled deals, so a manager made without further
  // setup starts none.
  economy::testing::FakeLevel level{1};
  app::TutorialIntermediary tutorial{FinishedTutorialNode()};
  StorageDictionary storage;
  std::vector<std::shared_ptr<app::PopupRequest>> seen;
};

TEST_F(SpecialDealsTest, ADealStartsAtItsLevelsExpiresAndWaitsOutTheCooldown) {
  auto manager = Make();
  ASSERT_EQ(manager->SpecialDeals().size(), 2u);  // the disabled deal does not exist
  EXPECT_EQ(manager->ActiveSpecialDeal(), nullptr);
  level.Reach(3);
  SpecialDeal* deal = manager->ActiveSpecialDeal();
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->Identifier(), "twice");
  EXPECT_EQ(deal->EndTime(), clock.UtcNow().AddMinutes(60));
  EXPECT_EQ(Logged("special_deal_started"), 1);
  EXPECT_EQ(Requested<app::SpecialDealPopupRequest>().size(), 1u);

  // The deal lasts 60 minutes, or 3600 seconds; the extra second puts the clock past its end
  // instead of exactly on it.
  Frame(60 * 60 + 1);
  EXPECT_EQ(manager->ActiveSpecialDeal(), nullptr);
  // The pointer taken before the expiry is still used here: the manager keeps the deal object when
  // it stops being active.
  EXPECT_FALSE(deal->Active());
  EXPECT_EQ(Logged("special_deal_expired"), 1);
  EXPECT_TRUE(manager->OnCooldown());
  // A level-up during the cooldown starts nothing; its end starts the first deal that may start.
  level.Reach(5);
  EXPECT_EQ(manager->ActiveSpecialDeal(), nullptr);
  // The cooldown counts from the frame that noticed the expiry and lasts the balance's 720
  // minutes, or 43200 seconds. At level 5 both deals qualify, and "twice" wins because it comes
  // first and has one of its two starts left.
  Frame(720 * 60 + 1);
  ASSERT_NE(manager->ActiveSpecialDeal(), nullptr);
  EXPECT_EQ(manager->ActiveSpecialDeal()->Identifier(), "twice");
  EXPECT_EQ(manager->ActiveSpecialDeal()->TimesStarted(), 2);
  // Released by hand while the runner, popups and level the manager was given still exist; each
  // test does the same before it ends.
  manager->Release();
}

TEST_F(SpecialDealsTest, CanStartFollowsStatesStartsLevelsAndEarlierPurchases) {
  auto manager = Make();
  SpecialDeal& twice = *manager->SpecialDeals()[0];
  SpecialDeal& always = *manager->SpecialDeals()[1];
  struct Case {
    int32_t level;
    bool purchasedBefore;
    bool twice;
    bool always;
  };
  // At level 3 only "twice" qualifies and at level 5 both do. The last row keeps level 5 but
  // claims an earlier purchase, which rules out "twice" and leaves "always" because of its
  // availability type.
  const std::vector<Case> cases = {{1, false, false, false}, {3, false, true, false}, {5, false, true, true},
                                   {5, true, false, true}};
  for (const Case& c : cases) {
    // Written straight to the field instead of through Reach, which would start a deal, so both
    // deals stay unstarted and the rows do not influence each other.
    level.level = c.level;
    EXPECT_EQ(twice.CanStart(c.purchasedBefore), c.twice) << c.level << c.purchasedBefore;
    EXPECT_EQ(always.CanStart(c.purchasedBefore), c.always) << c.level << c.purchasedBefore;
  }
  manager->Release();
}

TEST_F(SpecialDealsTest, BuyingTheShownDealMakesItPurchasedWithoutAnExpiry) {
  auto manager = Make();
  const ProductConsumers consumers({manager.get()});
  level.Reach(3);
  SpecialDeal* deal = manager->ActiveSpecialDeal();
  ASSERT_NE(deal, nullptr);
  std::vector<bool> consumed;
  ASSERT_TRUE(consumers.Consume(Product("twice_price"), [&](bool ok) { consumed.push_back(ok); }));
  Collect();
  // Comparing the whole vector proves that the callback ran exactly once, and with true.
  EXPECT_EQ(consumed, (std::vector<bool>{true}));
  EXPECT_TRUE(deal->Purchased());
  EXPECT_EQ(manager->ActiveSpecialDeal(), nullptr);
  EXPECT_TRUE(manager->OnCooldown());
  EXPECT_EQ(Logged("special_deal_purchased"), 1);
  // A purchase ends the deal and begins the cooldown as an expiry does, but it must not be logged
  // as an expiry too.
  EXPECT_EQ(Logged("special_deal_expired"), 0);
  EXPECT_EQ(Requested<app::ReceiveRewardPopupRequest>().back()->Reward.Currencies().GetValue("Gold"), 5);
  // An unknown deal product is refused.
  host::LogCapture log;
  EXPECT_FALSE(manager->ConsumeProduct(Product("nothing"), nullptr));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "because it could not be converted to a valid SpecialDeal."));
  manager->Release();
}

TEST_F(SpecialDealsTest, ALateProductForAnExpiredDealIsStillGranted) {
  auto manager = Make();
  level.Reach(3);
  SpecialDeal* deal = manager->ActiveSpecialDeal();
  ASSERT_NE(deal, nullptr);
  Frame(60 * 60 + 1);
  ASSERT_FALSE(deal->Active());
  std::vector<bool> consumed;
  // The deal is found by its price identifier although it is no longer active, so a product that
  // arrives after the hour still pays out.
  ASSERT_TRUE(manager->ConsumeProduct(Product("twice_price"), [&](bool ok) { consumed.push_back(ok); }));
  Collect();
  EXPECT_TRUE(deal->Purchased());
  EXPECT_EQ(consumed, (std::vector<bool>{true}));
  manager->Release();
}

TEST_F(SpecialDealsTest, ASaveRestoresOneActiveDealBoundedTimesAndUnknownNodes) {
  level.level = 5;
  StorageDictionary deals;
  for (const char* id : {"twice", "always"}) {
    StorageDictionary node;
    // The stored states used in this test are 0 for inactive, 1 for active and 2 for purchased.
    // Both deals are stored as active, though just one may be after loading.
    node.Set(SpecialDeal::StateKey, 1);
    node.Set(SpecialDeal::TimesStartedKey, 1);
    // Far beyond the deal's hour.
    node.Set(SpecialDeal::EndTimeKey, clock.UtcNow().AddMinutes(100000));
    deals.Set(id, node);
  }
  // A count of the wrong kind reads as its default.
  StorageDictionary always = deals.GetStorageDict("always");
  always.Set(SpecialDeal::TimesStartedKey, std::string("two"));
  deals.Set("always", always);
  // A deal the balance no longer holds, and one it has disabled: both bought once.
  StorageDictionary gone;
  gone.Set(SpecialDeal::StateKey, 2);
  deals.Set("retired", gone);
  deals.Set("off", gone);
  storage.Set(SpecialDealsManager::SpecialDealsKey, deals);
  // Far beyond the balance's 720 minutes between deals.
  storage.Set(SpecialDealsManager::CooldownTimeKey, clock.UtcNow().AddMinutes(1000000));
  host::LogCapture log;
  auto manager = Make();
  ASSERT_NE(manager->ActiveSpecialDeal(), nullptr);
  EXPECT_EQ(manager->ActiveSpecialDeal()->Identifier(), "twice");
  // The stored end lies 100000 minutes ahead and is cut to now plus the deal's own 60 minutes. The
  // cooldown below is cut in the same way, from 1000000 minutes to 720.
  EXPECT_EQ(manager->ActiveSpecialDeal()->EndTime(), clock.UtcNow().AddMinutes(60));
  EXPECT_FALSE(manager->SpecialDeals()[1]->Active());
  EXPECT_EQ(manager->SpecialDeals()[1]->TimesStarted(), 0);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "is stored as active beside 'twice'; it is set inactive."));
  ASSERT_TRUE(manager->CooldownTime().has_value());
  EXPECT_EQ(*manager->CooldownTime(), clock.UtcNow().AddMinutes(720));
  // The disabled deal's purchase does not count while the balance leaves it out.
  EXPECT_FALSE(manager->HasPurchasedSpecialDeal());

  StorageDictionary saved = manager->Serialize();
  StorageDictionary savedDeals = saved.GetStorageDict(SpecialDealsManager::SpecialDealsKey);
  for (const char* kept : {"retired", "off"}) {
    ASSERT_TRUE(savedDeals.Contains(kept)) << kept;
    // Nodes without a live deal are written back with their state, so a purchase survives while
    // the balance leaves the deal out. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(savedDeals.GetStorageDict(kept).Get<int32_t>(SpecialDeal::StateKey, -1), 2) << kept;
  }
  EXPECT_EQ(savedDeals.GetStorageDict("always").Get<int32_t>(SpecialDeal::StateKey, -1), 0);
  EXPECT_EQ(savedDeals.GetStorageDict("always").Get<int32_t>(SpecialDeal::TimesStartedKey, -1), 0);
  EXPECT_FALSE(savedDeals.GetStorageDict("always").Contains(SpecialDeal::EndTimeKey));
  EXPECT_EQ(saved.GetDateTime(SpecialDealsManager::CooldownTimeKey, std::optional<DateTime>()),
            clock.UtcNow().AddMinutes(720));
  manager->Release();
}

TEST_F(SpecialDealsTest, ARestoredCooldownInThePastStartsADealInTheFirstFrame) {
  level.level = 3;
  storage.Set(SpecialDealsManager::CooldownTimeKey, clock.UtcNow().AddMinutes(-5));
  auto manager = Make();
  // Constructed while the stored cooldown has passed: the first deal starts at once.
  ASSERT_NE(manager->ActiveSpecialDeal(), nullptr);
  // The clock has not moved; one frame is enough for the passed cooldown to disappear from the
  // next save.
  fx.Step(1);
  EXPECT_FALSE(manager->Serialize().Contains(SpecialDealsManager::CooldownTimeKey));
  manager->Release();
}

TEST_F(SpecialDealsTest, NoDealStartsBeforeTheInitialTutorialHasFinished) {
  app::TutorialIntermediary unfinished{StorageDictionary()};
  SpecialDealsManager manager(storage, runner, properties, popups, level, unfinished);
  // Level 5 would satisfy both deals, so the unfinished tutorial is the one thing holding them
  // back.
  level.Reach(5);
  EXPECT_EQ(manager.ActiveSpecialDeal(), nullptr);
  manager.Release();
}

}  // namespace
}  // namespace fernwake::shop
