#pragma once
// The store as the views reach it: the catalogue's watchers and the purchase flow behind the UI
// toolkit's ports (the shop's model cannot include the toolkit, so the composition root joins
// them), and the game's save as the purchase flow asks for it.

#include <memory>

#include "host/core/event_subscription.h"
#include "persistence/storage/storage_controller.h"
#include "shop/iap_store.h"
#include "shop/iap_watcher.h"
#include "shop/purchase_handler.h"
#include "shop/shop_manager.h"
#include "shop/special_deals_manager.h"
#include "shop/vip_game_manager.h"
#include "ui/ports/shop.h"
#include "ui/ports/store_purchases.h"

namespace fernwake::root {

class StoreIAPWatcher final : public ui::ToggleableIAPWatcher {
 public:
  StoreIAPWatcher(shop::IAPStore& store, shop::IAPStore::Predicate offer, shop::IAPStore::Predicate oldPrice)
      : _watcher(store, std::move(offer), std::move(oldPrice)),
        _changed(_watcher.IAPsChangedEvent, [this](ui::StoreProductPtr product, ui::StoreProductPtr oldPrice) {
          IAPsChangedEvent.Raise(std::move(product), std::move(oldPrice));
        }) {}
  ui::StoreProductPtr IAP() const override { return _watcher.IAP(); }
  ui::StoreProductPtr OldPriceIAP() const override { return _watcher.OldPriceIAP(); }
  void Enable() override { _watcher.Enable(); }
  void Disable() override { _watcher.Disable(); }

 private:
  shop::IAPWatcher _watcher;
  host::EventSubscription<ui::StoreProductPtr, ui::StoreProductPtr> _changed;
};

class StoreWatchers final : public ui::IAPStoreWatchers {
 public:
  explicit StoreWatchers(shop::IAPStore& store) : _store(store) {}
  using ui::IAPStoreWatchers::CreateIAPWatcher;
  std::unique_ptr<ui::ToggleableIAPWatcher> CreateIAPWatcher(ProductPredicate offer, ProductPredicate oldPrice) override {
    return std::make_unique<StoreIAPWatcher>(_store, std::move(offer), std::move(oldPrice));
  }

 private:
  shop::IAPStore& _store;
};

class StorePurchases final : public ui::PurchaseHandler {
 public:
  explicit StorePurchases(shop::PurchaseHandler& handler) : _handler(handler) {}
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()> failed) override {
    _handler.InitiatePurchase(product, std::move(collected), std::move(failed));
  }
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase collected,
                        std::function<void()> failed) override {
    _handler.InitiatePurchase(product, std::move(collected), std::move(failed));
  }

 private:
  shop::PurchaseHandler& _handler;
};

// The VIP perk as the HUD, the building timers and the reward popups read it.
class StoreVIPGameManager final : public ui::VIPGameManager {
 public:
  explicit StoreVIPGameManager(shop::VIPGameManager& manager)
      : _manager(manager), _changed(manager.IsVIPChangedEvent, [this](bool isVIP) { IsVIPChangedEvent.Raise(isVIP); }) {}
  bool IsVIP() const override { return _manager.IsVIP(); }
  bool VIPEnabled() const override { return _manager.VIPEnabled(); }

 private:
  shop::VIPGameManager& _manager;
  host::EventSubscription<bool> _changed;
};

// The shop's sales as the currency bars' banners read them.
class StoreShopManager final : public ui::ShopManager {
 public:
  explicit StoreShopManager(shop::ShopManager& manager)
      : _manager(manager), _changed(manager.EventStateChangedEvent, [this] { EventStateChangedEvent.Raise(); }) {}
  bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType currencyType,
                                       foundation::IRoutineAction*& process) override {
    return _manager.TryGetAnyActiveSaleEventProcess(currencyType, process);
  }

 private:
  shop::ShopManager& _manager;
  host::EventSubscription<> _changed;
};

// The special deals as the HUD's deal button reads them.
class StoreSpecialDealsManager final : public ui::ISpecialDealsManager {
 public:
  explicit StoreSpecialDealsManager(shop::SpecialDealsManager& manager)
      : _manager(manager),
        _changed(manager.SpecialDealStateChangedEvent, [this] { SpecialDealStateChangedEvent.Raise(); }) {
    for (const auto& deal : manager.SpecialDeals()) _deals.push_back(std::make_unique<Deal>(*deal));
  }
  ui::ISpecialDeal* ActiveSpecialDeal() const override {
    for (const auto& deal : _deals) {
      if (&deal->deal == _manager.ActiveSpecialDeal()) return deal.get();
    }
    return nullptr;
  }
  void OpenActiveSpecialDeal() override { _manager.OpenActiveSpecialDeal(); }

 private:
  struct Deal final : ui::ISpecialDeal {
    explicit Deal(const shop::SpecialDeal& d) : deal(d) {}
    bool Active() const override { return deal.Active(); }
    ui::SpecialDealButtonType ButtonType() const override {
      return static_cast<ui::SpecialDealButtonType>(deal.Properties().ButtonType());
    }
    foundation::DateTime EndTime() const override { return deal.EndTime(); }
    const shop::SpecialDeal& deal;
  };
  shop::SpecialDealsManager& _manager;
  std::vector<std::unique_ptr<Deal>> _deals;
  host::EventSubscription<> _changed;
};

// Saves through the storage controller and tells the purchase flow of every save that was written
// (a failed write confirms nothing; the next written save does).
class StorageGameSaver final : public shop::IGameSaver {
 public:
  explicit StorageGameSaver(persistence::StorageController& storageController) : _storageController(storageController) {}
  void Watch(shop::PurchaseHandler& handler) {
    _handler = &handler;
    _failed = host::EventSubscription<>(_storageController.SaveFailedEvent, [this] { _writeFailed = true; });
    _serialized = host::EventSubscription<>(_storageController.SerializedEvent, [this] {
      const bool written = !_writeFailed;
      _writeFailed = false;
      if (written && _handler != nullptr) _handler->OnSaveWritten();
    });
  }
  void SaveNow() override { _storageController.Save(); }
  // Stops listening (the game's release).
  void Release() {
    _failed.Reset();
    _serialized.Reset();
    _handler = nullptr;
  }

 private:
  persistence::StorageController& _storageController;
  shop::PurchaseHandler* _handler = nullptr;
  bool _writeFailed = false;
  host::EventSubscription<> _failed;
  host::EventSubscription<> _serialized;
};

}  // namespace fernwake::root
