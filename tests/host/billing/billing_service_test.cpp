// The billing stand-in: its product file, purchases as scripted, confirmation and the pending list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/billing/billing_service.h"
#include "host/core/log.h"

namespace host {
namespace {

// The service keeps its products, answers and pending purchases in static state. Resetting before
// and after each test keeps one test's script from reaching the next.
class BillingServiceTest : public ::testing::Test {
 protected:
  BillingServiceTest() { BillingService::ResetForTesting(); }
  ~BillingServiceTest() override { BillingService::ResetForTesting(); }

  BillingResult Buy(const std::string& identifier) {
    BillingResult got;
    // The callback writes to a local by reference, so this works only because Purchase answers
    // before it returns. An answer given later would write to a dead variable.
    BillingService::Purchase(identifier, [&](const BillingResult& result) { got = result; });
    return got;
  }
};

TEST_F(BillingServiceTest, TheShippedProductsLoad) {
  LogCapture log;
  // No LoadProducts call comes first: after a reset the service comes up with the shipped list by
  // itself.
  ASSERT_FALSE(BillingService::Products().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  const BillingProduct* crane = BillingService::FindProduct("fernwake.crane.1");
  ASSERT_NE(crane, nullptr);
  EXPECT_EQ(crane->currencyCode, "USD");
  EXPECT_EQ(crane->formattedPrice, "$2.99");
}

TEST_F(BillingServiceTest, ABadFileIsRefusedWholeAndTheProductsStay) {
  std::string error;
  // A good file goes in first, with its own standing answer, so there is something for the refused
  // files to leave untouched.
  ASSERT_TRUE(BillingService::LoadProducts("# products\nanswer = fail\na | A | 1.99 | USD | $1.99\n", error)) << error;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"b | B | 1.99 | USD\n", "line 1: a product needs 5 fields"},
      {"b | B | -1 | USD | $-1\n", "line 1: the price '-1' of 'b' is no amount"},
      {"b | B | 1 | USD | $1\nb | B | 2 | USD | $2\n", "line 2: the product 'b' is listed twice"},
      {" | B | 1 | USD | $1\n", "line 1: a product needs an identifier"},
      {"answer = maybe\n", "line 1: the answer 'maybe' is none of success, fail, cancel, pending"},
  };
  for (const auto& [text, reason] : cases) {
    EXPECT_FALSE(BillingService::LoadProducts(text, error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  // The duplicate case has a valid product on its first line, yet "b" is not in the list: one bad
  // line rejects the whole text.
  ASSERT_EQ(BillingService::Products().size(), 1u);
  EXPECT_EQ(Buy("a").answer, BillingAnswer::Fail) << "the file's answer stands";
}

TEST_F(BillingServiceTest, PurchasesAnswerAsScriptedAndAreConfirmedOnce) {
  std::string error;
  ASSERT_TRUE(BillingService::LoadProducts("a | A | 1.99 | USD | $1.99\n", error));
  BillingService::SetAnswer(BillingAnswer::Success);
  BillingService::QueueAnswer(BillingAnswer::Cancel);
  EXPECT_EQ(Buy("a").answer, BillingAnswer::Cancel) << "a queued answer comes first";
  // The queued answer was used up by the purchase before, so this one gets the standing Success.
  const BillingResult bought = Buy("a");
  ASSERT_EQ(bought.answer, BillingAnswer::Success);
  ASSERT_TRUE(bought.purchase);
  const BillingResult second = Buy("a");
  ASSERT_TRUE(second.purchase);
  EXPECT_NE(second.purchase->transactionId, bought.purchase->transactionId);
  // An unknown product fails even though the standing answer is Success.
  EXPECT_EQ(Buy("nothing").answer, BillingAnswer::Fail);
  // Only the two successful purchases wait here; the cancelled and the failed one left nothing.
  EXPECT_EQ(BillingService::PendingPurchases().size(), 2u);
  EXPECT_TRUE(BillingService::Confirm(bought.purchase->transactionId));
  // Confirming takes the purchase off the list, so the same id is not found a second time.
  EXPECT_FALSE(BillingService::Confirm(bought.purchase->transactionId));
  EXPECT_EQ(BillingService::PendingPurchases().size(), 1u);
  // The desktop popup's answer replaces the standing one.
  BillingService::SetAsker([](const BillingProduct& product) {
    // The asker is given the product, so its answer can differ from one product to another.
    return product.identifier == "a" ? BillingAnswer::Pending : BillingAnswer::Success;
  });
  EXPECT_EQ(Buy("a").answer, BillingAnswer::Pending);
  // A Pending answer is listed too: one unconfirmed purchase remained and this adds the second.
  EXPECT_EQ(BillingService::PendingPurchases().size(), 2u);
}

}  // namespace
}  // namespace host
