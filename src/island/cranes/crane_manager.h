#pragma once
// The game's crane pool. Constructions, upgrades and land expansions book cranes until their work
// ends; the player starts with the cranes of a local A/B test and gets more from crane products of
// the store and from rewards, or hires one for a single job.
//
// A bought crane product is granted when it is consumed: the cranes join the pool, the purchase is
// counted and the store is told at once. The gift box and receive-reward popups that follow only
// show the cranes, so a popup that is dropped or cut short loses nothing and grants nothing twice.
//
// Saved on the game root's "CraneManager": the pool's "WorkerCount" and "Jobs", and
// "CranesPurchased".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/properties/properties.h"
#include "app/shop/store_purchase.h"
#include "economy/rewards/product_consumer.h"
#include "economy/rewards/reward_ports.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/cranes/crane_hire_buy_popup_request.h"
#include "island/cranes/limited_work_manager.h"
#include "island/ports/store.h"

namespace fernwake::island {

class CraneManager final : public LimitedWorkManager, public economy::IProductConsumer, public economy::CranePool {
 public:
  static constexpr const char* CranesPurchasedKey = "CranesPurchased";
  // The currency name under which cranes travel in rewards.
  static constexpr std::string_view CraneCurrency = "Crane";
  static constexpr app::StoreProductCategory ProductCategory = app::StoreProductCategory::Cranes;

  using CraneAvailableAction = CraneHireBuyPopupRequest::CraneAvailableAction;

  // Everything given must outlive the manager.
  CraneManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
               app::PopupManager& popupManager, app::GameEventSequenceManager& gameEventSequenceManager,
               app::LocalAbTestManager& localAbTestManager, const app::Properties& properties, const IAPStore& store);
  ~CraneManager() override;

  // Runs the action at once, with the invalid currency, when enough cranes are free. Otherwise asks
  // for the hire-or-buy popup (in the given sequence, else in the active one): the action runs with
  // the hire cost after a hire and with the invalid currency after a purchase; declining runs the
  // cancel action and raises CraneHireCanceledEvent. Nothing is booked or spent here: the caller
  // spends the hire cost with its own price and books its job with its full crane count.
  void CheckCraneAvailable(CraneAvailableAction action, std::function<void()> cancel, int32_t requiredCranes,
                           const std::shared_ptr<app::PopupSequence>& sequence = nullptr);

  // Adds the cranes to the pool and logs them as acquired.
  void AddWorkers(int32_t count) override;

  // The crane product offered next: none once the purchase limit is reached, else the available
  // store product of the crane category with the balance's name for the cranes bought so far.
  std::optional<app::FERNStoreProduct> GetCraneStoreProduct() const;
  const app::Currency& HireCraneCost() const;
  int32_t CranesPurchased() const { return _cranesPurchased; }

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override;
  // A product without cranes is refused (logged). Otherwise its cranes are granted and counted,
  // the consumed callback told of the success, and the gift box and receive-reward popups asked for.
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;

  persistence::StorageDictionary Serialize() override;

  // The player declined the hire popup.
  host::Event<> CraneHireCanceledEvent;

 private:
  void OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool instant);
  void ShowPurchasedCranes(int32_t craneCount);

  app::PopupManager& _popupManager;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  const app::Properties& _properties;
  const IAPStore& _store;
  int32_t _cranesPurchased = 0;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool> _popupClosed;
};

}  // namespace fernwake::island
