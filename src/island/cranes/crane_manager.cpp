/*
 * Decides whether a job can have its cranes and grants the cranes of bought products. A check
 * either runs the caller's action at once or wraps both of its callbacks in a popup request, whose
 * single answer comes back through those wrappers or through the popup manager's close event.
 * Consuming a product changes the pool and the purchase count first and only then asks for popups,
 * which tell the story without touching the pool. Callbacks can run after the manager is gone, so
 * they test its lifetime before using its members.
 */
#include "island/cranes/crane_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "app/rewards/reward.h"
#include "host/core/log.h"

namespace fernwake::island {

namespace {

constexpr const char* Owner = "CraneManager";

}  // namespace

CraneManager::CraneManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                           app::PopupManager& popupManager, app::GameEventSequenceManager& gameEventSequenceManager,
                           app::LocalAbTestManager& localAbTestManager, const app::Properties& properties,
                           const IAPStore& store)
    // The A/B test's count is only the default: a stored count wins.
    : LimitedWorkManager(std::move(storage), timing,
                         localAbTestManager.GetValue(properties.StartingCranesAbTestProperties())),
      _popupManager(popupManager),
      _gameEventSequenceManager(gameEventSequenceManager),
      _properties(properties),
      _store(store) {
  // This count picks the next product on offer, so it is kept apart from the pool's total, which
  // rewards also raise.
  _cranesPurchased = app::records::Read<int32_t>(_storage, CranesPurchasedKey, 0, Owner);
  // A hire popup that closes unanswered (the player closed it, or no view could show it) is
  // declined.
  _popupClosed = host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool>(
      _popupManager.PopupClosedEvent, {this, &CraneManager::OnPopupClosed});
}

CraneManager::~CraneManager() = default;

void CraneManager::CheckCraneAvailable(CraneAvailableAction action, std::function<void()> cancel,
                                       int32_t requiredCranes, const std::shared_ptr<app::PopupSequence>& sequence) {
  // The free count can be negative: with 3 cranes and 4 booked it is -1, so even a request for 0
  // cranes goes to the popup.
  if (AvailableWorkerCount() >= requiredCranes) {
    if (action) action(app::Currency::Invalid());
    return;
  }
  std::weak_ptr<const void> alive = Lifetime();
  // The caller's action runs whether or not the manager still exists; only the logging needs the
  // manager. The lifetime is tested after the action, since the action itself may end the manager.
  auto onSuccess = [this, alive, action = std::move(action)](const app::Currency& hireCost) {
    if (action) action(hireCost);
    if (!alive.expired()) _gameEventSequenceManager.LogCraneBoughtOrHired(hireCost.IsValid());
  };
  // Same order as above: the caller's cancel first, then the event if the manager is still there.
  auto onCancel = [this, alive, cancel = std::move(cancel)] {
    if (cancel) cancel();
    if (!alive.expired()) CraneHireCanceledEvent.Raise();
  };
  auto request = std::make_shared<CraneHireBuyPopupRequest>(std::move(onSuccess), std::move(onCancel));
  if (sequence) {
    _popupManager.RequestInSequence(sequence, std::move(request));
  } else {
    _popupManager.RequestInActiveSequence(std::move(request));
  }
}

void CraneManager::OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool /*instant*/) {
  // Every closing popup arrives here, so other request types are passed over. For a hire request
  // already answered by Succeed the Cancel does nothing, so closing after a hire does not count as
  // declining.
  if (auto* hire = dynamic_cast<CraneHireBuyPopupRequest*>(request.get())) hire->Cancel();
}

void CraneManager::AddWorkers(int32_t count) {
  // The base call raises the pool's events, so listeners have run before the cranes are logged.
  LimitedWorkManager::AddWorkers(count);
  _gameEventSequenceManager.LogCranesAcquired(count);
}

std::optional<app::FERNStoreProduct> CraneManager::GetCraneStoreProduct() const {
  const app::CraneManagerProperties& balance = _properties.CraneManagerProperties();
  // The purchase count doubles as the position in the balance's product names: after 2 bought
  // cranes the name for 2 is looked up. An empty name means nothing is offered.
  if (_cranesPurchased >= balance.CranePurchaseLimit()) return std::nullopt;
  const std::string productName = balance.GetCraneProductName(_cranesPurchased);
  if (productName.empty()) return std::nullopt;
  return _store.FindProduct(
      [&productName](const app::FERNStoreProduct& product) {
        return product.Category == ProductCategory && product.GameProductName == productName;
      },
      false);
}

const app::Currency& CraneManager::HireCraneCost() const { return _properties.CraneManagerProperties().HireCraneCost(); }

bool CraneManager::ShouldConsumeProduct(const economy::ConsumableProduct& product) const {
  return product.Category() == ProductCategory;
}

bool CraneManager::ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) {
  const int32_t craneCount = product.CraneCount();
  // A negative count would take cranes away: it is no crane count either.
  if (craneCount <= 0) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because it has no crane count in its properties.");
    return false;
  }
  // Goes through the override, so bought cranes are logged as acquired like the others.
  AddWorkers(craneCount);
  // Adds in 64 bits and caps the sum, so a huge crane count cannot wrap the purchase count to a
  // negative number.
  _cranesPurchased = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(_cranesPurchased) + craneCount, std::numeric_limits<int32_t>::max()));
  if (consumed) consumed(true);
  ShowPurchasedCranes(craneCount);
  return true;
}

void CraneManager::ShowPurchasedCranes(int32_t craneCount) {
  // The popups show cranes already in the pool: the receive-reward popup must not pay them again.
  auto giftBox = std::make_shared<std::weak_ptr<app::GiftBoxRewardPopupRequest>>();
  std::weak_ptr<const void> alive = Lifetime();
  // The callback must exist before the request that carries it, so it reaches the request through
  // a shared holder filled in afterwards. The holder keeps a weak pointer: a strong one would make
  // the request own itself through its own callback.
  auto onContinue = [this, alive, giftBox, craneCount] {
    if (alive.expired()) return;
    // Collecting the reward also takes down the gift box, if it still exists and is still
    // requested.
    auto onCollect = [this, alive, box = *giftBox](const app::Reward&) {
      if (alive.expired()) return;
      if (auto request = box.lock()) {
        if (_popupManager.IsPopupRequested(request)) _popupManager.RemovePopupRequest(request, false);
      }
    };
    _popupManager.RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
        app::Reward(app::Currency(std::string(CraneCurrency), craneCount)), foundation::CurrenciesEarnedReason::IAP,
        foundation::WarehouseSource::IAP, _properties, false, std::move(onCollect), false,
        foundation::RewardHeaderTitleType::Congratulations, std::nullopt));
  };
  auto request = std::make_shared<app::GiftBoxRewardPopupRequest>(foundation::GiftBoxType::PurpleYellow,
                                                                  std::move(onContinue), nullptr, false, false,
                                                                  std::nullopt, nullptr, false);
  *giftBox = request;
  _popupManager.RequestInActiveSequence(std::move(request));
}

persistence::StorageDictionary CraneManager::Serialize() {
  persistence::StorageDictionary storage = LimitedWorkManager::Serialize();
  // Added to the node the base has just filled, so the pool's keys and this one are saved
  // together.
  storage.Set(CranesPurchasedKey, _cranesPurchased);
  return storage;
}

}  // namespace fernwake::island
