/*
 * Opens the sell popup for one shipped card and checks how the chosen amount, the buttons and the
 * game balance stay in step. Cards are held as a currency named after the card, so tests hand them
 * out and take them away through the game state. The plus and minus buttons move the amount
 * between 0 and the cards held, and confirming turns that many cards into their sell value.
 */
#include "views/cards/sell_card_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/cards_popup_requests.h"
#include "cards/cards_manager.h"
#include "host/testing/pointer_actions.h"
#include "support/shipped_services.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using EarnedReason = foundation::CurrenciesEarnedReason;
using SpentReason = foundation::CurrenciesSpentReason;

class SellCardPopupTest : public testing::EconomyPopupTest {
 protected:
  SellCardPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    fx.Initialize({SellCardPopup::Template()});
    Logs().Clear();
  }

  cards::Card& FirstCard() { return *manager.Cards().front(); }
  void Give(cards::Card& card, int64_t n) {
    if (n > 0) balance.gameState.EarnCurrencies(app::Currency(card.Identifier(), n), EarnedReason::Unknown);
  }
  int64_t Held(cards::Card& card) const { return card.CardCurrency().Value(); }
  SellCardPopup& Open(cards::Card& card) {
    fx.Manager().RequestSinglePopup(std::make_shared<app::SellCardPopupRequest>(card));
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(SellCardPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<SellCardPopup&>(*it->second);
  }
  // One press and release of a hold button: its action runs once.
  void Tap(const host::Ref<HoldAndLoopBehaviour>& hold) {
    // No frame passes between press and release, so the repeats of a held button never start.
    host::PointerData press;
    hold->OnPointerDown(press);
    hold->OnPointerUp(press);
  }
  struct Drawn {
    std::string count, amount;
    bool plus, minus, confirm;
  };
  // A copy of what the popup shows at this moment; call it again after a change.
  Drawn Draw(SellCardPopup& p) const {
    return {Shown(p._cardCountText), Shown(p._amountText), p._plusButton->IsInteractable(),
            p._minusButton->IsInteractable(), p._confirmButton->IsInteractable()};
  }

  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  cards::CardsManager manager{{}, balance.gameState, balance.stats, balance.properties.AllCardProperties(),
                              balance.properties.AllAnimalProperties()};
};

// The tap goes straight to the hold behaviour and not through the disabled button, so the amount
// itself must refuse to rise above 0.
TEST_F(SellCardPopupTest, WithoutCardsNothingCanBePressed) {
  SellCardPopup& popup = Open(FirstCard());
  Tap(popup._plusBehaviour);
  const Drawn drawn = Draw(popup);
  EXPECT_EQ(popup.AmountToSell(), 0);
  EXPECT_EQ(drawn.count, "0x");
  EXPECT_FALSE(drawn.plus);
  EXPECT_FALSE(drawn.minus);
  EXPECT_FALSE(drawn.confirm);
}

// Thirty frames give far more repeats than the 3 cards held, so only the limit can stop the amount
// at 3.
TEST_F(SellCardPopupTest, HoldingPlusStopsAtTheCardsHeld) {
  cards::Card& card = FirstCard();
  Give(card, 3);
  SellCardPopup& popup = Open(card);
  host::PointerData press;
  popup._plusBehaviour->OnPointerDown(press);
  fx.Step(30);  // three seconds of repeats
  popup._plusBehaviour->OnPointerUp(press);
  EXPECT_EQ(popup.AmountToSell(), 3);
  EXPECT_EQ(Shown(popup._amountText), "3");
  EXPECT_FALSE(popup._plusButton->IsInteractable());
  EXPECT_TRUE(popup._minusButton->IsInteractable());
  Tap(popup._minusBehaviour);
  EXPECT_EQ(popup.AmountToSell(), 2);
}

TEST_F(SellCardPopupTest, ASaleSpendsTheCardsPaysTheirValueAndStaysOpenAtZero) {
  cards::Card& card = FirstCard();
  Give(card, 5);
  const std::string value = card.SellValue().Name();
  // The game may start with some of this currency, so the sale is measured as a difference:
  // selling 2 of 5 cards adds twice the value of one.
  const int64_t before = balance.gameState.Balance().GetValue(value);
  SellCardPopup& popup = Open(card);
  // Only the currency the sale pays has a place to fly to. The null check for Gold needs a first
  // card that does not sell for Gold.
  EXPECT_EQ(popup.FindCurrencyAnimationTarget(app::Currency(value, 1)), popup._currencyBar->CurrencyAnimationTarget());
  EXPECT_EQ(popup.FindCurrencyAnimationTarget(app::Currency("Gold", 1)), nullptr);
  Tap(popup._plusBehaviour);
  Tap(popup._plusBehaviour);
  host::Click(popup._confirmButton->gameObject());
  fx.Step();
  EXPECT_EQ(Held(card), 3);
  EXPECT_EQ(balance.gameState.Balance().GetValue(value), before + 2 * card.SellValue().Value());
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup.AmountToSell(), 0);
  EXPECT_EQ(Shown(popup._cardCountText), "3x");
  EXPECT_FALSE(popup._confirmButton->IsInteractable());
}

// Of 5 cards 4 are chosen, then 3 are spent elsewhere. That leaves 2, and the amount drops from 4
// to 2 at once, without a frame in between, so confirming sells exactly what is left.
TEST_F(SellCardPopupTest, CardsSpentElsewhereWhileOpenLowerTheAmountSoTheConfirmNeverFails) {
  cards::Card& card = FirstCard();
  Give(card, 5);
  SellCardPopup& popup = Open(card);
  for (int i = 0; i < 4; ++i) Tap(popup._plusBehaviour);
  ASSERT_EQ(popup.AmountToSell(), 4);
  balance.gameState.SpendCurrencies(app::Currency(card.Identifier(), 3), SpentReason::Unknown);
  EXPECT_EQ(popup.AmountToSell(), 2);
  EXPECT_EQ(Draw(popup).count, "2x");
  EXPECT_FALSE(popup._plusButton->IsInteractable());
  host::Click(popup._confirmButton->gameObject());
  fx.Step();
  EXPECT_EQ(Held(card), 0);
  EXPECT_FALSE(Logs().Contains(host::LogLevel::Error, "does not have enough"));

  // Closing forgets the amount; it reopens at 0.
  Give(card, 2);
  // Raises the amount above 0 before closing; otherwise finding 0 after reopening would prove
  // nothing.
  Tap(popup._plusBehaviour);
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  SellCardPopup& again = Open(card);
  EXPECT_EQ(again.AmountToSell(), 0);
}

}  // namespace
}  // namespace fernwake::views
