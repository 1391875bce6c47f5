#pragma once
// An animal card as the player holds it: the number of copies is the balance of the card's own
// currency in the game state, so the card keeps only whether the player has looked at it. The
// cards manager builds one per card record at every start, on the card's own save node.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::cards {

// Whether card packs may hold the card at that level: from its unlock level on, and an Exclusive
// card only once the player has ever earned a copy (the earned total only grows, so selling every
// copy keeps it unlocked).
bool IsCardUnlocked(const app::CardProperties& card, int32_t level, economy::GameStats& gameStats);

// Whether the player has ever earned a positive amount of the currency.
bool HasEverEarned(std::string_view currencyName, economy::GameStats& gameStats);

class Card final : public persistence::IStorable {
 public:
  static constexpr std::string_view HasBeenViewedKey = "HasBeenViewed";
  using CardsSoldCallback = std::function<void()>;

  // The collaborators must outlive the card. A card whose species is missing counts as Common,
  // logged once here.
  Card(persistence::StorageDictionary storage, const app::CardProperties& cardProperties,
       economy::GameState& gameState, economy::GameStats& gameStats,
       const std::vector<app::AnimalProperties>& allAnimalProperties);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  // The card's currency name.
  const std::string& Identifier() const { return _cardProperties.BaseKey(); }
  const foundation::LocalizedString& CardName() const { return _cardName; }
  foundation::AnimalType AnimalType() const { return _cardProperties.AnimalType(); }
  int32_t UnlockLevel() const { return _cardProperties.UnlockLevel(); }
  const app::Currency& SellValue() const { return _cardProperties.SellValue(); }
  foundation::AnimalRarity AnimalRarity() const;
  const app::CardProperties& Properties() const { return _cardProperties; }

  // The card's currency with the player's balance of it (0 when absent).
  app::Currency CardCurrency() const;
  // Owned now, or ever earned.
  bool HasBeenEarned() const;
  bool HasBeenViewed() const { return _hasBeenViewed; }
  // Earned and not looked at yet.
  bool IsNew() const;
  // At the player's current level.
  bool IsUnlocked() const;

  // Marks the card as seen; nothing for a card seen already or never earned.
  void SetViewed();
  // Spends that many copies and pays their sell value; when the player has fewer, nothing
  // changes and the callback is not called.
  void Sell(int64_t amount, CardsSoldCallback cardsSoldCallback = nullptr);

  persistence::StorageDictionary Serialize() const override;

  // Its "new" state or its count may have changed.
  host::Event<> StatusChangedEvent;

 private:
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flying);

  const app::CardProperties& _cardProperties;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  const app::AnimalProperties* _animalProperties;
  bool _hasBeenViewed;
  foundation::LocalizedString _cardName;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
};

}  // namespace fernwake::cards
