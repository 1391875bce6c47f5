#pragma once
// One of the card packs the player can open: its balance record, its display name, whether the
// player's tokens cover it, and the store product that sells it (paid packs only). The product is
// looked up at once and again each time the store's catalogue is filled.

#include <memory>
#include <string>

#include "app/records/card_pack_properties.h"
#include "app/shop/store_purchase.h"
#include "economy/state/game_state.h"
#include "foundation/text/localization.h"
#include "host/core/event.h"
#include "shop/iap_store.h"

namespace fernwake::cards {

class CardPack {
 public:
  // The collaborators must outlive the pack; without a store no product is looked up.
  CardPack(const app::CardPackProperties& properties, const app::CardPackManagerProperties& managerProperties,
           economy::GameState& gameState, shop::IAPStore* store);
  ~CardPack();
  CardPack(const CardPack&) = delete;
  CardPack& operator=(const CardPack&) = delete;

  const app::CardPackProperties& Properties() const { return _properties; }
  const app::CardPackManagerProperties& ManagerProperties() const { return _managerProperties; }
  foundation::CardPackType Type() const { return _properties.CardPackType(); }
  // The name's localization key; empty for a type without a name.
  static std::string NameKey(foundation::CardPackType type);
  foundation::LocalizedString Name() const;
  const std::shared_ptr<app::FERNStoreProduct>& StoreProduct() const { return _storeProduct; }
  bool CanAfford() const;
  static bool IsPaid(foundation::CardPackType type);

  // Stops following the catalogue.
  void Release();

  // After every lookup of the store product.
  host::Event<> StoreProductChangedEvent;

 private:
  void UpdateStoreProduct();

  const app::CardPackProperties& _properties;
  const app::CardPackManagerProperties& _managerProperties;
  economy::GameState& _gameState;
  shop::IAPStore* _store;
  std::shared_ptr<app::FERNStoreProduct> _storeProduct;
  uint64_t _storeToken = 0;
};

}  // namespace fernwake::cards
