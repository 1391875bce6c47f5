/*
 * Simulates a store: a purchase gets a scripted answer, and no payment is made. The products and a
 * default answer come from a text list, read on first need. A successful or pending purchase gets
 * a transaction id and waits in the pending list until Confirm moves its id to the confirmed ones.
 * All of this lives in one static state that the functions share and the test reset replaces as a
 * whole.
 */
#include "host/billing/billing_service.h"

#include <algorithm>
#include <deque>

#include "host/core/log.h"
#include "host/native/device_time.h"
#include "host/storage/resources.h"
#include "host/text/culture.h"

namespace host {

namespace {

// The default answer stays until it is replaced, while each queued answer serves one purchase.
struct BillingState {
  bool loaded = false;
  std::vector<BillingProduct> products;
  BillingAnswer answer = BillingAnswer::Cancel;
  std::deque<BillingAnswer> queued;
  BillingService::Asker asker;
  std::vector<BillingPurchase> pending;
  std::vector<std::string> confirmed;
  int64_t sequence = 0;
};

BillingState& State() {
  static BillingState state;
  return state;
}

// Empty fields are kept, so "a||b" gives three fields and a trailing bar adds an empty one. The
// result has at least one field, even for an empty line.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t bar = line.find('|', start);
    fields.push_back(Cultures::Trim(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// Digits with at most one ".", no sign: a store never sells below zero.
bool IsPrice(std::string_view text) {
  // A point needs a digit on both sides: "0.99" and "5" pass, ".99" and "5." do not.
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return points <= 1;
}

void EnsureLoaded() {
  BillingState& s = State();
  if (s.loaded) return;
  // Set before reading, so a missing or refused list is reported once and not tried again on every
  // call.
  s.loaded = true;
  const std::optional<std::string> text = Resources::LoadText(BillingService::ProductsResource);
  if (!text) {
    EngineLog::Error("[Billing] No product list at '" + std::string(BillingService::ProductsResource) +
                     "': the store sells nothing.");
    return;
  }
  std::string error;
  if (!BillingService::LoadProducts(*text, error)) {
    EngineLog::Error("[Billing] The product list '" + std::string(BillingService::ProductsResource) +
                     "' is refused: " + error);
  }
}

std::string NewTransactionId() {
  // The device clock keeps ids of different runs apart (the game keeps granted ids in its save);
  // the sequence keeps those of one run apart.
  return "FW." + std::to_string(DeviceTime::UtcNowTicks()) + "." + std::to_string(++State().sequence);
}

}  // namespace

// Names match exactly, in lower case. The empty result lets the list loader refuse an unknown
// name.
std::optional<BillingAnswer> BillingAnswerFromName(std::string_view name) {
  if (name == "success") return BillingAnswer::Success;
  if (name == "fail") return BillingAnswer::Fail;
  if (name == "cancel") return BillingAnswer::Cancel;
  if (name == "pending") return BillingAnswer::Pending;
  return std::nullopt;
}

std::string_view BillingAnswerName(BillingAnswer answer) {
  switch (answer) {
    case BillingAnswer::Success: return "success";
    case BillingAnswer::Fail: return "fail";
    case BillingAnswer::Cancel: return "cancel";
    case BillingAnswer::Pending: return "pending";
  }
  return "fail";
}

// The elements are replaced by the next successful LoadProducts or by a reset, so keep no pointer
// or reference to them across either.
const std::vector<BillingProduct>& BillingService::Products() {
  EnsureLoaded();
  return State().products;
}

// Loads the list if needed. The returned pointer leads into the shared list and lasts only as long
// as its elements.
const BillingProduct* BillingService::FindProduct(std::string_view identifier) {
  for (const BillingProduct& product : Products()) {
    if (product.identifier == identifier) return &product;
  }
  return nullptr;
}

// Everything is parsed into locals and stored only at the end, so a refused list leaves the
// earlier products and answer as they were. The error text is written only on failure.
bool BillingService::LoadProducts(std::string_view text, std::string& error) {
  std::vector<BillingProduct> products;
  std::optional<BillingAnswer> answer;
  int number = 0;
  size_t start = 0;
  // The last line needs no newline: for "a\nb", of size 3, the start goes from 0 to 2 to 4, which
  // ends the loop. Blank and comment lines count too, so the reported number matches the file.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++number;
    const std::string line = Cultures::Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // A line with a bar is read as a product even when its identifier begins with "answer". An
    // answer line without "=" yields an empty name and is refused; of several valid ones the last
    // wins.
    if (line.rfind("answer", 0) == 0 && line.find('|') == std::string::npos) {
      const size_t equals = line.find('=');
      const std::string name = equals == std::string::npos ? std::string() : Cultures::Trim(line.substr(equals + 1));
      answer = BillingAnswerFromName(name);
      if (!answer) {
        error = where + "the answer '" + name + "' is none of success, fail, cancel, pending";
        return false;
      }
      continue;
    }
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != 5) {
      error = where + "a product needs 5 fields separated by '|' (identifier, title, price, currency code, "
                      "formatted price), got " + std::to_string(fields.size());
      return false;
    }
    BillingProduct product{fields[0], fields[1], fields[2], fields[3], fields[4]};
    if (product.identifier.empty()) {
      error = where + "a product needs an identifier";
      return false;
    }
    if (!IsPrice(product.price)) {
      error = where + "the price '" + product.price + "' of '" + product.identifier + "' is no amount";
      return false;
    }
    // Lookup returns the first match, so a second product with the same identifier could never be
    // found.
    for (const BillingProduct& other : products) {
      if (other.identifier == product.identifier) {
        error = where + "the product '" + product.identifier + "' is listed twice";
        return false;
      }
    }
    products.push_back(std::move(product));
  }
  BillingState& s = State();
  // Marks a list given directly as loaded, so that the next lookup does not replace it with the
  // resource.
  s.loaded = true;
  s.products = std::move(products);
  // A list without an answer line keeps the answer set before.
  if (answer) s.answer = *answer;
  return true;
}

// The answer comes from the first source that applies: an unknown product fails, then the queue,
// then the asker, then the default. An unknown product therefore uses up no queued answer.
void BillingService::Purchase(const std::string& identifier, const std::function<void(const BillingResult&)>& done) {
  BillingState& s = State();
  BillingResult result;
  const BillingProduct* product = FindProduct(identifier);
  if (product == nullptr) {
    result.answer = BillingAnswer::Fail;
    result.error = "unknown product";
  } else if (!s.queued.empty()) {
    result.answer = s.queued.front();
    s.queued.pop_front();
  } else if (s.asker) {
    result.answer = s.asker(*product);
  } else {
    result.answer = s.answer;
  }
  // Fills in a reason only where none is set, so "unknown product" is kept.
  if (result.answer == BillingAnswer::Fail && result.error.empty()) result.error = "the payment failed";
  // Both answers create a transaction that waits for Confirm; a failed or cancelled purchase has
  // none.
  if (result.answer == BillingAnswer::Success || result.answer == BillingAnswer::Pending) {
    result.purchase = BillingPurchase{identifier, NewTransactionId()};
    s.pending.push_back(*result.purchase);
  }
  EngineLog::Log("[Billing] Purchase '" + identifier + "': " + std::string(BillingAnswerName(result.answer)) +
                 (result.purchase ? " (transaction " + result.purchase->transactionId + ")" : std::string()) +
                 (result.error.empty() ? std::string() : ", " + result.error) + "; nobody is charged.");
  // Called last, when the purchase is already pending, so the callback can confirm it at once.
  if (done) done(result);
}

// An id can be confirmed once per pending entry; after that it is no longer found, and the call
// warns and returns false.
bool BillingService::Confirm(const std::string& transactionId) {
  BillingState& s = State();
  auto found = std::find_if(s.pending.begin(), s.pending.end(),
                            [&](const BillingPurchase& p) { return p.transactionId == transactionId; });
  if (found == s.pending.end()) {
    EngineLog::Warning("[Billing] Confirm of an unknown or confirmed transaction '" + transactionId + "'");
    return false;
  }
  EngineLog::Log("[Billing] Confirmed '" + found->identifier + "' (transaction " + transactionId + ")");
  s.confirmed.push_back(transactionId);
  // Erasing invalidates the iterator, so the log line that reads the product through it has to
  // come first.
  s.pending.erase(found);
  return true;
}

// Returns a copy, so a caller can confirm purchases while looping over it.
std::vector<BillingPurchase> BillingService::PendingPurchases() { return State().pending; }

void BillingService::SetAnswer(BillingAnswer answer) {
  // The list is loaded first, because its answer line would otherwise overwrite this answer at the
  // first lookup.
  EnsureLoaded();
  State().answer = answer;
}

void BillingService::QueueAnswer(BillingAnswer answer) { State().queued.push_back(answer); }

// An empty function removes the asker, and purchases fall back to the default answer.
void BillingService::SetAsker(Asker asker) { State().asker = std::move(asker); }

// Adds a purchase as if it had been left unconfirmed, without checking the identifier against the
// product list.
BillingPurchase BillingService::AddPendingPurchase(const std::string& identifier) {
  BillingPurchase purchase{identifier, NewTransactionId()};
  State().pending.push_back(purchase);
  return purchase;
}

// Keeps the given transaction id, so a test can bring back a purchase whose id it already knows.
void BillingService::AddPendingPurchase(const BillingPurchase& purchase) { State().pending.push_back(purchase); }

const std::vector<std::string>& BillingService::ConfirmedTransactions() { return State().confirmed; }

// Also clears the loaded flag, so the next call that needs the products reads the resource again.
void BillingService::ResetForTesting() { State() = BillingState{}; }

}  // namespace host
