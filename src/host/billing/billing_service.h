#pragma once
// A stand-in for the phone's billing service: the products the store sells (with their localized
// title and price), purchases, their confirmation, and the purchases that were paid but never
// confirmed, which the store delivers again at the next start. Nobody is charged: a purchase
// answers as its script says (the data file's default, a test, a play script's "billing answer",
// or, in the desktop window, the player in a small confirmation popup). The log says "[Billing]"
// with the identifier and the answer.
//
//   host::BillingService::SetAnswer(host::BillingAnswer::Cancel);    // every later purchase
//   host::BillingService::QueueAnswer(host::BillingAnswer::Success); // only the next one
//
// A pending answer is a payment that completes later: nothing is delivered now, and the purchase
// is among the pending ones from then on. Main thread only. Goes with ResetForTesting.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class BillingAnswer { Success, Fail, Cancel, Pending };

// "success", "fail", "cancel" or "pending".
std::optional<BillingAnswer> BillingAnswerFromName(std::string_view name);
std::string_view BillingAnswerName(BillingAnswer answer);

struct BillingProduct {
  std::string identifier;
  std::string title;
  // The price in the invariant form ("4.99") and its currency's code ("USD").
  std::string price;
  std::string currencyCode;
  // The price as the store shows it to the player ("$4.99").
  std::string formattedPrice;
};

struct BillingPurchase {
  std::string identifier;
  std::string transactionId;
};

struct BillingResult {
  BillingAnswer answer = BillingAnswer::Fail;
  // With Success and Pending.
  std::optional<BillingPurchase> purchase;
  // Why a purchase failed.
  std::string error;
};

class BillingService {
 public:
  BillingService() = delete;

  // Where the products come from until another text is loaded.
  static constexpr std::string_view ProductsResource = "billing/products.txt";

  // The products the store sells, read from ProductsResource on first use.
  static const std::vector<BillingProduct>& Products();
  static const BillingProduct* FindProduct(std::string_view identifier);
  // Replaces the products (and the default answer when the text names one). A bad text is refused
  // whole with the reason, and the products stay as they were.
  static bool LoadProducts(std::string_view text, std::string& error);

  // Buys a product; done runs before Purchase returns. An unknown product fails.
  static void Purchase(const std::string& identifier, const std::function<void(const BillingResult&)>& done);
  // The game holds what the transaction bought: it is no longer pending. False for an unknown or
  // already confirmed transaction.
  static bool Confirm(const std::string& transactionId);
  // Paid and unconfirmed, in the order they were paid.
  static std::vector<BillingPurchase> PendingPurchases();

  // How every later purchase answers.
  static void SetAnswer(BillingAnswer answer);
  // How the next purchase answers, before the standing answer (first in, first out).
  static void QueueAnswer(BillingAnswer answer);
  // Asks the player instead of the standing answer (the desktop window's popup); none to stop.
  // Queued answers still come first.
  using Asker = std::function<BillingAnswer(const BillingProduct& product)>;
  static void SetAsker(Asker asker);
  // A purchase paid before this run that the game has not confirmed (tests, a restart).
  static BillingPurchase AddPendingPurchase(const std::string& identifier);
  // That purchase unconfirmed again, as a restart finds one whose confirmation never arrived (tests).
  static void AddPendingPurchase(const BillingPurchase& purchase);
  // Every transaction confirmed so far, in order.
  static const std::vector<std::string>& ConfirmedTransactions();

  static void ResetForTesting();
};

}  // namespace host
