/*
 * Answers whether a card is owned, new or unlocked, and sells copies of it. Copies are counted in
 * the game state's balance under the card's identifier, and the game stats hold the total ever
 * earned; both are read afresh at each question. SetViewed changes the only state saved here.
 * Changes of the count come back through OnBalanceChanged, which raises StatusChangedEvent.
 */
#include "cards/card.h"

#include <algorithm>
#include <limits>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::cards {

using foundation::AnimalCardAvailabilityType;

bool HasEverEarned(std::string_view currencyName, economy::GameStats& gameStats) {
  return gameStats.CurrenciesEarned().TotalCurrenciesEarned().Value().GetValue(currencyName) > 0;
}

bool IsCardUnlocked(const app::CardProperties& card, int32_t level, economy::GameStats& gameStats) {
  // The level is tested first, so it binds even a card already earned: with unlock level 10, a
  // player at level 9 gets false whatever the stats say.
  if (level < card.UnlockLevel()) return false;
  if (card.AvailabilityType() == AnimalCardAvailabilityType::AlwaysAvailable) return true;
  return HasEverEarned(card.BaseKey(), gameStats);
}

namespace {

// Returns a pointer into the caller's vector, which the card keeps, so the vector must neither
// move nor be refilled while cards exist. The first match wins.
const app::AnimalProperties* FindSpecies(const std::vector<app::AnimalProperties>& animals,
                                         foundation::AnimalType type) {
  for (const app::AnimalProperties& animal : animals) {
    if (animal.AnimalType() == type) return &animal;
  }
  return nullptr;
}

}  // namespace

Card::Card(persistence::StorageDictionary storage, const app::CardProperties& cardProperties,
           economy::GameState& gameState, economy::GameStats& gameStats,
           const std::vector<app::AnimalProperties>& allAnimalProperties)
    : _cardProperties(cardProperties),
      _gameState(gameState),
      _gameStats(gameStats),
      _animalProperties(FindSpecies(allAnimalProperties, cardProperties.AnimalType())),
      _hasBeenViewed(app::records::Read<bool>(storage, HasBeenViewedKey, false, "Card " + cardProperties.BaseKey())),
      _cardName(foundation::Localization::Key(cardProperties.StringReference())) {
  if (_animalProperties == nullptr) {
    host::EngineLog::Error("[Card] '" + Identifier() + "' belongs to the species " +
                           foundation::EnumExtensions::EnumName(cardProperties.AnimalType()) +
                           ", which the balance does not define; it counts as Common");
  }
  // The handler is bound to this card's address, which is one reason the card can't be copied.
  _balanceChanged = decltype(_balanceChanged)::WhileAlive(
      gameState.Lifetime(), gameState.BalanceChangedEvent,
      decltype(_balanceChanged)::Handler(this, &Card::OnBalanceChanged));
}

foundation::AnimalRarity Card::AnimalRarity() const {
  return _animalProperties != nullptr ? _animalProperties->AnimalRarity() : foundation::AnimalRarity::Common;
}

app::Currency Card::CardCurrency() const {
  return app::Currency(Identifier(), _gameState.Balance().GetValue(Identifier()));
}

// Either test is enough: a player who sold every copy has a balance of 0 but an earned total above
// 0, so the card still counts as earned.
bool Card::HasBeenEarned() const { return CardCurrency().Value() > 0 || HasEverEarned(Identifier(), _gameStats); }

bool Card::IsNew() const { return !_hasBeenViewed && HasBeenEarned(); }

bool Card::IsUnlocked() const { return IsCardUnlocked(_cardProperties, _gameState.Level(), _gameStats); }

void Card::SetViewed() {
  // An unearned card is refused so that it can still show as new when its first copy arrives.
  if (_hasBeenViewed || !HasBeenEarned()) return;
  _hasBeenViewed = true;
  StatusChangedEvent.Raise();
}

void Card::Sell(int64_t amount, CardsSoldCallback cardsSoldCallback) {
  const app::Currency cards(Identifier(), amount);
  // Payment, stats and callback all wait for the spend to succeed. The lambda captures this, so
  // the card must still exist when the answer comes.
  _gameState.SpendCurrencies(
      cards, economy::GameState::SpentReason::SellCard,
      [this, amount, callback = std::move(cardsSoldCallback)](bool success, const std::optional<app::Currencies>&,
                                                               const std::optional<app::StorePurchase>&) {
        if (!success) {
          host::EngineLog::Error(
              "Trying to sell a certain amount of cards while the player does not have enough Currency '" +
              Identifier() + "'.");
          return;
        }
        // Paid per copy: 3 copies with a sell value of 50 earn 150. The payment is requested
        // before the callback runs.
        _gameState.EarnCurrencies(SellValue() * foundation::decimal(static_cast<long long>(amount)), economy::GameState::EarnedReason::SellCard,
                                  economy::FlyingCurrenciesData(this, 1, 1.0f));
        // The stats take a 32-bit count, so the amount is clamped rather than left to wrap:
        // 3,000,000,000 copies count as 2,147,483,647. The payment above uses the full amount.
        const int64_t counted = std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max());
        _gameStats.Cards().CardSold(AnimalRarity(), static_cast<int32_t>(counted));
        if (callback) callback();
      });
}

persistence::StorageDictionary Card::Serialize() const {
  persistence::StorageDictionary storage;
  // The constructor reads this key with false as its default, so a card without a saved value
  // starts as not viewed.
  storage.Set(HasBeenViewedKey, _hasBeenViewed);
  return storage;
}

void Card::OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                            const economy::OptionalFlyingData&) {
  // The balance event covers all currencies, so the card compares its own count: going from 2 to 3
  // copies raises the event, while a change in another currency does not.
  if (oldBalance.GetValue(Identifier()) != newBalance.GetValue(Identifier())) StatusChangedEvent.Raise();
}

}  // namespace fernwake::cards
