/*
 * Listens for the game state's spending event and plays the coins clip if anything other than food
 * was spent. Either Initialize sets the one subscription, and OnDestroy resets it.
 */
#include "views/app/game_state_view.h"

#include "ui/audio/audio_manager.h"

namespace fernwake::views {
using namespace app;

namespace {

bool IsFood(foundation::CurrencyType type) {
  return type == foundation::CurrencyType::FoodFish || type == foundation::CurrencyType::FoodVegetables ||
         type == foundation::CurrencyType::FoodMeat;
}

}  // namespace

void GameStateView::Initialize(economy::GameState& gameState) {
  _currenciesSpent = host::EventSubscription<const Currencies&>(gameState.CurrenciesSpentEvent,
                                                                {this, &GameStateView::OnCurrenciesSpent});
}

void GameStateView::Initialize(economy::GameState& gameState, std::weak_ptr<const void> lifetime) {
  _currenciesSpent = host::EventSubscription<const Currencies&>::WhileAlive(
      std::move(lifetime), gameState.CurrenciesSpentEvent, {this, &GameStateView::OnCurrenciesSpent});
}

void GameStateView::OnDestroy() { _currenciesSpent.Reset(); }

void GameStateView::OnCurrenciesSpent(const Currencies& spent) {
  // The first entry that is not food plays the clip and returns, so several such entries still
  // give one sound. Fish with meat, or a spend without entries, runs through the loop in silence.
  for (int i = 0; i < spent.KeyCount(); ++i) {
    if (IsFood(spent[i].ToCurrencyType())) continue;
    ui::AudioManager::PlayClip(ui::Clip::CoinsCashSpent, false, 1.0f, 0.0f);
    return;
  }
}

}  // namespace fernwake::views
