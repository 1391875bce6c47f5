#pragma once
// The player's cards: one per card record, in balance order, and how many of them are new.
//
// Saved under its node: "Cards", one entry per card keyed by its currency name, each the card's own
// node. Entries of cards no longer in the balance are not read and drop out at the next save.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "cards/card.h"
#include "cards/cards_manager_port.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::cards {

class CardsManager final : public ICardsManager {
 public:
  static constexpr const char* StorageKey = "CardsManager";
  static constexpr const char* CardsKey = "Cards";

  // The collaborators must outlive the manager.
  CardsManager(persistence::StorageDictionary storage, economy::GameState& gameState, economy::GameStats& gameStats,
               const std::vector<app::CardProperties>& allCardProperties,
               const std::vector<app::AnimalProperties>& allAnimalProperties);
  CardsManager(const CardsManager&) = delete;
  CardsManager& operator=(const CardsManager&) = delete;

  const std::vector<std::unique_ptr<Card>>& Cards() const { return _cards; }
  // The card of that currency, or none.
  Card* FindCard(std::string_view identifier) const;
  int32_t NewCards() const override;

  persistence::StorageDictionary Serialize();

 private:
  persistence::StorageDictionary _storage;
  std::vector<std::unique_ptr<Card>> _cards;
  std::vector<host::EventSubscription<>> _statusChanged;
};

}  // namespace fernwake::cards
