/*
 * Builds one card per balance record from its stored node, passes every card's status change on as
 * a single manager event, and writes the cards back. The constructor reads nodes by the record's
 * BaseKey while Serialize writes them by the card's Identifier, so the two must agree for progress
 * to survive a restart.
 */
#include "cards/cards_manager.h"

#include <exception>
#include <string>

#include "host/core/log.h"

namespace fernwake::cards {

namespace {

// The child node of `key`; a value that is not a node is logged and left as stored until the next
// save replaces it, and the reader gets a fresh node.
persistence::StorageDictionary ChildOrFresh(persistence::StorageDictionary& parent, const std::string& key,
                                            const std::string& where) {
  try {
    return parent.GetStorageDict(key);
  } catch (const std::exception& e) {
    host::EngineLog::Error("[CardsManager] " + where + " does not read (" + e.what() + "); read as empty");
    return persistence::StorageDictionary{};
  }
}

}  // namespace

CardsManager::CardsManager(persistence::StorageDictionary storage, economy::GameState& gameState,
                           economy::GameStats& gameStats, const std::vector<app::CardProperties>& allCardProperties,
                           const std::vector<app::AnimalProperties>& allAnimalProperties)
    : _storage(std::move(storage)) {
  persistence::StorageDictionary cards = ChildOrFresh(_storage, CardsKey, "The stored cards node");
  _cards.reserve(allCardProperties.size());
  _statusChanged.reserve(allCardProperties.size());
  for (const app::CardProperties& record : allCardProperties) {
    persistence::StorageDictionary node = ChildOrFresh(cards, record.BaseKey(), "Card '" + record.BaseKey() + "'");
    _cards.push_back(std::make_unique<Card>(std::move(node), record, gameState, gameStats, allAnimalProperties));
    // The subscriptions are declared after the cards in the class, so they are destroyed first and
    // never outlast the events they listen to.
    _statusChanged.emplace_back(_cards.back()->StatusChangedEvent, [this] { CardStatusChangedEvent.Raise(); });
  }
}

// Linear search. The manager keeps ownership, so the pointer is good only as long as the manager
// lives.
Card* CardsManager::FindCard(std::string_view identifier) const {
  for (const auto& card : _cards)
    if (card->Identifier() == identifier) return card.get();
  return nullptr;
}

int32_t CardsManager::NewCards() const {
  int32_t count = 0;
  for (const auto& card : _cards)
    if (card->IsNew()) ++count;
  return count;
}

persistence::StorageDictionary CardsManager::Serialize() {
  // Starts from an empty node instead of the stored one, which is how entries without a matching
  // card disappear on saving.
  persistence::StorageDictionary cards;
  for (const auto& card : _cards) cards.Set(card->Identifier(), card->Serialize());
  _storage.Set(CardsKey, cards);
  return _storage;
}

}  // namespace fernwake::cards
