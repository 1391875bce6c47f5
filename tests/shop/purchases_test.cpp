// Granting bought products: the product consumers' order, and the purchase flow over the billing
// stand-in (success, failure, cancel, pending, a second press, a restart before the confirmation,
// a redelivered purchase, a product nobody takes).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/stats/game_stats.h"
#include "host/billing/billing_service.h"
#include "host/core/log.h"
#include "shop/iap_store.h"
#include "shop/product_consumers.h"
#include "shop/purchase_handler.h"

namespace fernwake::shop {
namespace {

using app::StoreProductCategory;

// Takes the categories it is given; answers its products as told.
class ScriptedConsumer final : public economy::IProductConsumer {
 public:
  explicit ScriptedConsumer(std::vector<StoreProductCategory> categories) : categories(std::move(categories)) {}
  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override {
    return std::find(categories.begin(), categories.end(), product.Category()) != categories.end();
  }
  // The product is noted before `accept` is looked at, so `taken` also lists refused products. A
  // false return means refused, and the callback is then not called. True means the product is
  // taken, with the answer given now or held in `later`.
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override {
    taken.push_back(product.Product().ProductId);
    if (!accept) return false;
    if (answerAtOnce) {
      // Counts answers given at once, even when `answer` is false. A held answer leaves it alone,
      // so tests of the delayed path look at the IAP statistics instead.
      ++granted;
      consumed(answer);
    } else {
      // Keeps a copy of the callback, so a test can call it after this method has returned, and
      // more than once.
      later = consumed;
    }
    return true;
  }
  std::vector<StoreProductCategory> categories;
  std::vector<std::string> taken;
  bool accept = true;
  bool answerAtOnce = true;
  bool answer = true;
  int granted = 0;
  ConsumedCallback later;
};

// ShopSale is accepted by both `shop` and `deals`, so getting `shop` back shows that list order
// decides. GoldPass is found behind the null entry, so a null member is passed over and does not
// end the search.
TEST(ProductConsumersTest, TheFirstMemberThatAcceptsTakesTheProduct) {
  ScriptedConsumer shop({StoreProductCategory::Shop, StoreProductCategory::ShopSale});
  ScriptedConsumer deals({StoreProductCategory::SpecialDeal, StoreProductCategory::ShopSale});
  ScriptedConsumer events({StoreProductCategory::GoldPass});
  const ProductConsumers consumers({&shop, &deals, nullptr, &events});
  // Sets the category and nothing else, which is why the error text expected below shows the
  // product as unknown and not available.
  auto product = [](StoreProductCategory category) {
    auto record = std::make_shared<app::FERNStoreProduct>();
    record->Category = category;
    return StoreConsumableProduct(record);
  };
  EXPECT_EQ(consumers.GetProductConsumer(product(StoreProductCategory::ShopSale)), &shop);
  EXPECT_EQ(consumers.GetProductConsumer(product(StoreProductCategory::GoldPass)), &events);
  EXPECT_EQ(consumers.GetProductConsumer(product(StoreProductCategory::Unknown)), nullptr);
  host::LogCapture log;
  // No member takes VIP, so Consume returns false and logs the product. The null callback is
  // acceptable here because there is nobody to hand it to.
  EXPECT_FALSE(consumers.Consume(product(StoreProductCategory::VIP), nullptr));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                           "Cannot find IProductConsumer for store product: [StoreProduct: unknown; Available: False]"));
}

class RecordingSaver final : public IGameSaver {
 public:
  // The written notice comes back inside this call, so the handler is re-entered before its own
  // SaveNow call returns. With `writes` off the request is still counted, but the handler hears
  // nothing.
  void SaveNow() override {
    ++saves;
    if (writes && handler) handler->OnSaveWritten();
  }
  int saves = 0;
  bool writes = true;
  PurchaseHandler* handler = nullptr;
};

// The category decides who takes a product: `cranes` maps to the Cranes category that the
// fixture's consumer accepts, while no consumer in a Session accepts `vip`. That makes fw.vip the
// product nobody takes.
constexpr const char* Products =
    "crane.name = fw.crane\ncrane.dollar = 2.99\ncrane.available = true\ncrane.game_category = cranes\n"
    "crane.properties = crane_count:1\n"
    "vip.name = fw.vip\nvip.dollar = 9.99\nvip.available = true\nvip.game_category = vip\n";

// One running game: the catalogue over its save node, the consumers and the purchase flow.
struct Session {
  // The consumer is borrowed by address, so it must outlive the Session. The saver is built before
  // the handler that refers to it, so its pointer back to the handler can be set only here, once
  // both exist.
  explicit Session(persistence::StorageDictionary storage, ScriptedConsumer& cranes,
                   IPricePointsSource* gameApi = nullptr)
      : store(std::move(storage), gameApi), consumers({&cranes}) {
    EXPECT_TRUE(store.ApplyPricePoints(Products, "a test"));
    store.ApplyBillingProducts();
    saver.handler = &handler;
  }
  IAPStore store;
  ProductConsumers consumers;
  // Starts empty in each Session, so the count read by Consumed() does not survive Restart(). What
  // carries over is the store's own storage.
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{}, economy::CardRecords{}};
  RecordingSaver saver;
  // Declared last because it is built from the four members above, and so it is also destroyed
  // before them.
  PurchaseHandler handler{store, consumers, stats, saver};
};

class PurchaseTest : public ::testing::Test {
 protected:
  PurchaseTest() {
    // Billing state is static and shared by every test in the process. It is reset here and again
    // in the destructor, so purchases from one test cannot show up in the next.
    host::BillingService::ResetForTesting();
    std::string error;
    EXPECT_TRUE(host::BillingService::LoadProducts("fw.crane | Crane | 2.99 | USD | $2.99\n"
                                                   "fw.vip | VIP | 9.99 | USD | $9.99\n",
                                                   error))
        << error;
  }
  ~PurchaseTest() override { host::BillingService::ResetForTesting(); }

  // Buys and tells how it ended: "collected", "failed" or "" (not yet).
  std::string Buy(const std::string& identifier) {
    // The callbacks share ownership of this string and `outcomes` keeps it too, so an answer that
    // arrives after Buy() has returned can still be written and read, as OnePurchaseInFlight does
    // with outcomes[0].
    auto outcome = std::make_shared<std::string>();
    session->handler.InitiatePurchase(session->store.FindProduct(identifier), [outcome] { *outcome = "collected"; },
                                      [outcome] { *outcome = "failed"; });
    outcomes.push_back(outcome);
    return *outcome;
  }
  int Consumed() { return session->stats.IAP().NumberOfIAPsConsumed().Value(); }
  // The store is serialized before its session is destroyed, and the old session is gone before
  // the new one starts. Billing and `cranes` live outside the session, so pending purchases and
  // the `granted` count carry over.
  void Restart() {
    persistence::StorageDictionary saved = session->store.Serialize();
    session.reset();
    session = std::make_unique<Session>(saved, cranes);
  }

  // Must stay declared before `session`, whose consumers hold its address.
  ScriptedConsumer cranes{{StoreProductCategory::Cranes}};
  std::unique_ptr<Session> session = std::make_unique<Session>(persistence::StorageDictionary(), cranes);
  std::vector<std::shared_ptr<std::string>> outcomes;
};

// Notes the purchase intents it is told of.
class RecordingGameApi final : public IPricePointsSource {
 public:
  // Does not call the callback, so the products come from the text the Session applies itself.
  void RequestPricePoints(std::function<void(std::optional<std::string>)>) override {}
  void SendPurchaseIntent(const std::string& item) override { intents.push_back(item); }
  std::vector<std::string> intents;
};

TEST_F(PurchaseTest, EachPurchaseThatStartsIsToldToTheGameApiOnce) {
  RecordingGameApi gameApi;
  session = std::make_unique<Session>(persistence::StorageDictionary(), cranes, &gameApi);
  host::BillingService::QueueAnswer(host::BillingAnswer::Cancel);
  EXPECT_EQ(Buy("fw.crane"), "failed");
  EXPECT_EQ(Buy("fw.none"), "failed");  // no product: nothing starts
  host::BillingService::QueueAnswer(host::BillingAnswer::Success);
  EXPECT_EQ(Buy("fw.crane"), "collected");
  // Three presses give two intents. The cancelled purchase counts because the intent is sent
  // whatever billing answers, and fw.none adds nothing.
  EXPECT_EQ(gameApi.intents, (std::vector<std::string>{"fw.crane", "fw.crane"}));
}

TEST_F(PurchaseTest, TheCollectedCallbackCanLearnTheGrantedPurchase) {
  std::optional<app::StorePurchase> told;
  host::BillingService::QueueAnswer(host::BillingAnswer::Success);
  // Everything runs inside this call: billing answers, the consumer grants and the save is
  // written. `told` can therefore be checked straight afterwards. No failure callback is given.
  session->handler.InitiatePurchase(
      session->store.FindProduct("fw.crane"), [&](const app::StorePurchase& purchase) { told = purchase; }, nullptr);
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(told->Product.ProductId, "fw.crane");
  ASSERT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
  EXPECT_EQ(told->TransactionId, host::BillingService::ConfirmedTransactions().front());
}

TEST_F(PurchaseTest, BillingAnswers) {
  struct AnswerCase {
    host::BillingAnswer answer;
    const char* outcome;
    int granted;
    size_t pending;
  };
  const std::vector<AnswerCase> cases = {
      {host::BillingAnswer::Success, "collected", 1, 0},
      {host::BillingAnswer::Fail, "failed", 0, 0},
      {host::BillingAnswer::Cancel, "failed", 0, 0},
      // Paid later: nothing now, delivered at the next start.
      {host::BillingAnswer::Pending, "failed", 0, 1},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string(host::BillingAnswerName(c.answer)));
    host::BillingService::ResetForTesting();
    std::string error;
    ASSERT_TRUE(host::BillingService::LoadProducts("fw.crane | Crane | 2.99 | USD | $2.99\n", error));
    // `cranes` belongs to the fixture and outlives the session replaced below, so its count must
    // be cleared for each case.
    cranes.granted = 0;
    session = std::make_unique<Session>(persistence::StorageDictionary(), cranes);
    host::BillingService::QueueAnswer(c.answer);
    host::LogCapture log;
    EXPECT_EQ(Buy("fw.crane"), c.outcome);
    EXPECT_EQ(cranes.granted, c.granted);
    EXPECT_EQ(Consumed(), c.granted);
    // One expected number serves the grant, the statistics and the confirmations: a purchase is
    // confirmed exactly when it was granted.
    EXPECT_EQ(host::BillingService::ConfirmedTransactions().size(), static_cast<size_t>(c.granted));
    EXPECT_EQ(host::BillingService::PendingPurchases().size(), c.pending);
    // Holds for Pending too: a purchase to be paid later does not block the next press.
    EXPECT_FALSE(session->handler.PurchaseInFlight());
    EXPECT_TRUE(log.Contains(host::LogLevel::Log, "[Billing] Purchase 'fw.crane': " +
                                                      std::string(host::BillingAnswerName(c.answer))));
  }
}

TEST_F(PurchaseTest, ASuccessIsSavedBeforeItIsConfirmed) {
  // The save is requested but not reported as written. The grant is then on record in the store
  // and the buyer is told "collected", while billing still lists the purchase as pending.
  session->saver.writes = false;
  host::BillingService::SetAnswer(host::BillingAnswer::Success);
  EXPECT_EQ(Buy("fw.crane"), "collected");
  EXPECT_EQ(session->saver.saves, 1);
  EXPECT_TRUE(host::BillingService::ConfirmedTransactions().empty()) << "the save was not written";
  const std::string transaction = host::BillingService::PendingPurchases().at(0).transactionId;
  EXPECT_TRUE(session->store.IsGranted(transaction));
  // A later save that is written confirms it.
  session->handler.OnSaveWritten();
  EXPECT_EQ(host::BillingService::ConfirmedTransactions(), std::vector<std::string>{transaction});
}

TEST_F(PurchaseTest, ARestartBetweenTheGrantAndTheConfirmationGrantsOnce) {
  session->saver.writes = false;
  host::BillingService::SetAnswer(host::BillingAnswer::Success);
  EXPECT_EQ(Buy("fw.crane"), "collected");
  // The save with the grant was written, then the game stopped before billing heard of it.
  Restart();
  // The restored store already knows this transaction, so delivery confirms it without asking the
  // consumer to grant again. The new session's saver has `writes` back on.
  session->handler.DeliverPendingPurchases();
  EXPECT_EQ(cranes.granted, 1);
  EXPECT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
  EXPECT_TRUE(host::BillingService::PendingPurchases().empty());
}

TEST_F(PurchaseTest, ARedeliveredPendingPurchaseGrantsOnce) {
  // Puts a paid purchase into billing without any press, so the whole grant runs from
  // DeliverPendingPurchases().
  const host::BillingPurchase paid = host::BillingService::AddPendingPurchase("fw.crane");
  session->handler.DeliverPendingPurchases();
  EXPECT_EQ(cranes.granted, 1);
  EXPECT_EQ(Consumed(), 1);
  EXPECT_EQ(host::BillingService::ConfirmedTransactions(), std::vector<std::string>{paid.transactionId});
  Restart();
  session->handler.DeliverPendingPurchases();
  EXPECT_EQ(cranes.granted, 1);
}

TEST_F(PurchaseTest, NoConsumerOrARefusalLeavesItUnconfirmed) {
  host::BillingService::SetAnswer(host::BillingAnswer::Success);
  host::LogCapture log;
  // The first of three ways to end ungranted: no consumer exists, then the consumer refuses, then
  // it accepts but answers false. Each leaves its purchase pending, hence the three counted below.
  EXPECT_EQ(Buy("fw.vip"), "failed");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Cannot find IProductConsumer for store product: [StoreProduct: fw.vip"));
  cranes.accept = false;
  EXPECT_EQ(Buy("fw.crane"), "failed");
  cranes.accept = true;
  cranes.answerAtOnce = true;
  cranes.answer = false;
  EXPECT_EQ(Buy("fw.crane"), "failed");
  EXPECT_TRUE(host::BillingService::ConfirmedTransactions().empty());
  EXPECT_EQ(host::BillingService::PendingPurchases().size(), 3u);
  // `cranes.granted` would not do here, since the scripted consumer also counts its false answer.
  // The statistics rise only for a true one.
  EXPECT_EQ(Consumed(), 0);
  EXPECT_EQ(session->saver.saves, 0);
  EXPECT_FALSE(session->handler.PurchaseInFlight());
}

TEST_F(PurchaseTest, OnePurchaseInFlight) {
  host::BillingService::SetAnswer(host::BillingAnswer::Success);
  cranes.answerAtOnce = false;
  // The consumer has accepted but not answered, so neither callback has run and the purchase stays
  // in flight.
  EXPECT_EQ(Buy("fw.crane"), "");
  EXPECT_TRUE(session->handler.PurchaseInFlight());
  host::LogCapture log;
  EXPECT_EQ(Buy("fw.crane"), "failed") << "a second press is refused";
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "A purchase is in flight; 'fw.crane' is refused"));
  EXPECT_EQ(host::BillingService::PendingPurchases().size(), 1u) << "billing was asked once";
  ASSERT_TRUE(cranes.later);
  // The late answer finishes the first purchase: its callback runs and the next press is free
  // again.
  cranes.later(true);
  EXPECT_EQ(*outcomes[0], "collected");
  EXPECT_FALSE(session->handler.PurchaseInFlight());
  // An answer that comes twice grants once.
  cranes.later(true);
  EXPECT_EQ(Consumed(), 1);
  EXPECT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
}

}  // namespace
}  // namespace fernwake::shop
