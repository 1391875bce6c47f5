/*
 * Ties one pack's balance record to the player's tokens and to the store product that sells it.
 * For a paid type with a store, the constructor looks the product up and subscribes so that the
 * lookup repeats; Release cuts that link for good.
 */
#include "cards/card_pack.h"

namespace fernwake::cards {

using foundation::CardPackType;

CardPack::CardPack(const app::CardPackProperties& properties, const app::CardPackManagerProperties& managerProperties,
                   economy::GameState& gameState, shop::IAPStore* store)
    : _properties(properties), _managerProperties(managerProperties), _gameState(gameState), _store(store) {
  if (!IsPaid(Type()) || _store == nullptr) return;
  // The event raised inside this first lookup reaches nobody, since no one can have subscribed
  // yet; read StoreProduct() after construction.
  UpdateStoreProduct();
  _storeToken = _store->InitializedEvent.Subscribe(
      host::Delegate<void()>::Keyed(this, "store", [this] { UpdateStoreProduct(); }));
}

CardPack::~CardPack() { Release(); }

void CardPack::Release() {
  // With _store cleared below, a second Release does nothing and UpdateStoreProduct returns early;
  // the product last found stays readable.
  if (_store != nullptr) _store->InitializedEvent.Unsubscribe(_storeToken);
  _storeToken = 0;
  _store = nullptr;
}

std::string CardPack::NameKey(CardPackType type) {
  switch (type) {
    case CardPackType::Free: return "free_pack";
    case CardPackType::Basic: return "basic_pack";
    case CardPackType::Explore: return "rare_pack";
    case CardPackType::Wild: return "legendary_pack";
    case CardPackType::Challenge: return "challenge_pack";
  }
  return {};
}

foundation::LocalizedString CardPack::Name() const {
  const std::string key = NameKey(Type());
  return key.empty() ? foundation::Localization::EmptyLocalizedString() : foundation::Localization::Key(key);
}

bool CardPack::CanAfford() const { return _gameState.CanAfford(_properties.Cost()); }

bool CardPack::IsPaid(CardPackType type) {
  return type == CardPackType::Basic || type == CardPackType::Explore || type == CardPackType::Wild;
}

void CardPack::UpdateStoreProduct() {
  if (_store == nullptr) return;
  const std::string& name = _properties.IAPGameProductName();
  // The result replaces the previous product whatever the lookup returns, and the event is raised
  // even if nothing changed.
  _storeProduct = _store->FindProductPtr(
      [&name](const app::FERNStoreProduct& product) {
        return product.Category == app::StoreProductCategory::CardPack && product.GameProductName == name;
      },
      false);
  StoreProductChangedEvent.Raise();
}

}  // namespace fernwake::cards
