/*
 * Follows one breeding slot through the breed popup, from free through running to a success or
 * failure, and checks groups, fill bars, balances and the son's base chance. A test prepares the
 * son and the slot, opens the popup with OpenBreed and presses its buttons. FinishWithRoll moves
 * the time on and fixes the outcome: a roll of 1 brings success and, below a chance of 1, a roll
 * of 100 failure. Increases before the start stay pending until the start pays for them. The view
 * is kept between openings, so references to it stay usable after a close.
 */
#include "views/habitats/breeding/breed_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/get_more_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "support/scripted_random.h"
#include "views/habitats/breeding/breeding_popups_fixture.h"

namespace fernwake::views {
namespace {

using foundation::AnimalGender;
using State = island::IHabitatAnimalSlot::State;

class BreedPopupTest : public testing::BreedingPopupsTest {
 protected:
  // Dereferences without a check, so the popup has to have been opened once in the test.
  BreedPopup& Popup() const { return *View<BreedPopup>(); }
  void Press(const host::Ref<ui::buttons::VRNButton>& button) {
    host::Click(button->gameObject());
    fx.Step();
  }
  // Ends the running breeding with the given roll.
  void FinishWithRoll(int roll) {
    fernwake::testing::ScriptedRandom random;
    random.Ints({roll});
    fernwake::testing::ScopedGlobalRandom scope(random);
    // One more than the 3600 the breedings are started with, so the attempt ends within this call,
    // while the scripted roll is still the global random source.
    Pass(3601);
  }
};

// Which groups and bars show, by the slot's state and by whether the shown chance has reached 1.
TEST_F(BreedPopupTest, GroupsAndBarsFollowTheSlotAndTheChance) {
  // The cash bar goes with the start group, since cash pays the start. The gold and gem bars show
  // while an increase can still be bought: below 1 and without a result.
  struct Case {
    const char* name;
    const char* slot;  // "free", "breeding", "success", "failure"
    float chance;      // the son's base chance before opening
    bool chanceGroup, maximumGroup, increaseGroup, startGroup, timerGroup, results, cashBar, goldAndGemBars;
  } cases[] = {
      {"free below 1", "free", 0.4f, true, false, true, true, false, false, true, true},
      {"free at 1", "free", 1.0f, true, true, false, true, false, false, true, false},
      {"breeding below 1", "breeding", 0.4f, true, false, true, false, true, false, false, true},
      {"breeding at 1", "breeding", 1.0f, true, true, false, false, true, false, false, false},
      {"success", "success", 1.0f, false, true, false, false, false, true, false, false},
      {"failure", "failure", 0.0f, false, false, true, false, false, true, false, false},
  };
  Give(app::Currency::CashCurrency(100000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new son each round, so a base chance raised by a failure or a state left by a success does
    // not carry over.
    habitat.son = AnimalSlot(habitats::testing::SonLevel);
    habitat.son->SetBaseBreedingChance(c.chance);
    const std::string slot = c.slot;
    if (slot != "free") {
      StartSon(*breeding, 3600, c.chance);
      if (slot != "breeding") FinishWithRoll(slot == "success" ? 1 : 100);
    }
    OpenBreed(habitat, AnimalGender::Male);
    BreedPopup& popup = Popup();
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(Active(popup._chanceGroup), c.chanceGroup);
    // The two result rows hide the chance group, so their maximum and increase columns are not
    // compared.
    if (c.chanceGroup) {
      EXPECT_EQ(Active(popup._maximumChanceGroup), c.maximumGroup);
      EXPECT_EQ(Active(popup._increaseChanceGroup), c.increaseGroup);
      // At 1 the bar is the full background, below 1 the foreground.
      EXPECT_FLOAT_EQ(popup._chanceForegroundFill->fillAmount(), c.maximumGroup ? 0.0f : c.chance);
      EXPECT_FLOAT_EQ(popup._chanceBackgroundFill->fillAmount(), c.maximumGroup ? 1.0f : 0.0f);
    }
    EXPECT_EQ(Active(popup._startGroup), c.startGroup);
    EXPECT_EQ(Active(popup._timerGroup), c.timerGroup);
    EXPECT_EQ(Active(popup._resultsGroup), c.results);
    EXPECT_EQ(Active(popup._cashBar), c.cashBar);
    EXPECT_EQ(Active(popup._goldBar), c.goldAndGemBars);
    EXPECT_EQ(Active(popup._gemBar), c.goldAndGemBars);
    EXPECT_EQ(popup._timerView->Process() != nullptr, c.timerGroup) << "the timer is bound only while breeding";
    if (c.results) {
      EXPECT_EQ(Shown(popup._resultTitleText), slot == "success" ? "Success!" : "Keep trying!");
      EXPECT_EQ(Active(popup._lightRay), slot == "success");
    }
    popups.CloseAllPopups(true);
    fx.Step();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(popup._timerView->Process(), nullptr) << "released on close";
    if (slot == "failure") {
      EXPECT_TRUE(Slot().IsFree()) << "a failed result frees its slot when it closes";
    }
    // A round that left its breeding running ends it here, and a result still held is completed,
    // so the next round finds the slot free.
    if (Slot().IsInProgress()) FinishWithRoll(100);
    if (!Slot().IsFree()) Slot().CompleteBreedingStep();
    ASSERT_TRUE(Slot().IsFree());
  }
}

TEST_F(BreedPopupTest, IncreasesBeforeTheStartArePaidWithTheStartOrNotAtAll) {
  Give(app::Currency::CashCurrency(1000));
  Give(app::Currency::GoldCurrency(100));
  OpenBreed(habitat, AnimalGender::Male);
  BreedPopup& popup = Popup();
  Press(popup._chanceButtonOne);
  Press(popup._chanceButtonOne);
  EXPECT_FLOAT_EQ(popup.SuccessChance(), 0.6f);
  EXPECT_EQ(popup.NumberOfTimesIncreased(), 2);
  EXPECT_EQ(Shown(popup._chanceText), "Chance: 60%");
  EXPECT_TRUE(Active(popup._pendingPriceGroup)) << "the start shows the increases it will pay";
  EXPECT_EQ(BalanceOf("Gold"), 100) << "nothing is spent before the start";
  // Closed without a start: nothing was spent, nothing comes back, the base chance stays.
  const size_t spends = SpendCount();
  popups.CloseAllPopups(true);
  fx.Step();
  EXPECT_EQ(BalanceOf("Gold"), 100);
  EXPECT_EQ(BalanceOf("Cash"), 1000);
  EXPECT_EQ(SpendCount(), spends);
  EXPECT_EQ(Slot().PendingIncreaseCount(), 0);
  EXPECT_FLOAT_EQ(habitat.son->BaseBreedingChance(), 0.4f);

  // Opened again: it starts from the base chance; two increases and the start are one spend.
  OpenBreed(habitat, AnimalGender::Male);
  EXPECT_EQ(Popup().NumberOfTimesIncreased(), 0);
  Press(popup._chanceButtonOne);
  Press(popup._chanceButtonTwo);
  Press(popup._startButton);
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen()) << "a paid start closes the popup";
  EXPECT_TRUE(Slot().IsInProgress());
  EXPECT_FLOAT_EQ(Slot().SuccessChance(), 0.6f);
  // The two buttons cost 2 and 5 gold and add 0.1 each, which makes 7 gold and 0.4 + 0.2 = 0.6;
  // the start itself takes the 300 cash.
  EXPECT_EQ(BalanceOf("Gold"), 100 - 7);
  EXPECT_EQ(BalanceOf("Cash"), 1000 - 300);

  // While it runs an increase is paid at once, from the larger of base and current chance.
  OpenBreed(habitat, AnimalGender::Male);
  host::Click(popup._chanceButtonOne->gameObject());
  fx.Step();
  // The running chance of 0.6 is larger than the base of 0.4, so the increase gives 0.7, and its 2
  // gold bring the total spent to 9.
  EXPECT_FLOAT_EQ(Slot().SuccessChance(), 0.7f);
  EXPECT_EQ(BalanceOf("Gold"), 100 - 9);
  popups.CloseAllPopups(true);
  fx.Step();
  EXPECT_EQ(BalanceOf("Gold"), 100 - 9) << "increases during a breeding are not given back";
}

TEST_F(BreedPopupTest, TheSecondIncreaseNeedsWhatIsOwedAlreadyAndTheFirstStaysOpen) {
  // Enough for either button alone, at 2 or 5 gold, but not for both.
  Give(app::Currency::GoldCurrency(6));
  OpenBreed(habitat, AnimalGender::Male);
  BreedPopup& popup = Popup();
  EXPECT_TRUE(popup._chanceButtonTwo->interactable());
  host::Click(popup._chanceButtonOne->gameObject());
  fx.Step();
  // 2 owed and 5 more would be 7, more than the 6 the player has.
  EXPECT_FALSE(popup._chanceButtonTwo->interactable());
  // Another 2 on top of the 2 owed makes 4, which 6 still covers.
  EXPECT_TRUE(popup._chanceButtonOne->interactable());
}

TEST_F(BreedPopupTest, AFailedResultRaisesTheBaseChanceOnceHoweverOftenItRefreshes) {
  Give(app::Currency::CashCurrency(1000));
  StartSon(*breeding, 3600, 0.4f);
  FinishWithRoll(100);
  const float raised = habitat.son->BaseBreedingChance();
  EXPECT_FLOAT_EQ(raised, 0.5f) << "0.4 and a step of 0.1, within the maximum of 0.5";
  OpenBreed(habitat, AnimalGender::Male);
  BreedPopup& popup = Popup();
  // Each gift changes a balance while the result is on screen; the base chance must still equal
  // the value read before the opening.
  for (int i = 0; i < 10; ++i) Give(app::Currency::CashCurrency(1));
  fx.Step();
  EXPECT_FLOAT_EQ(habitat.son->BaseBreedingChance(), raised);
  // The foreground shows the base chance before the raise and the background the one after, so the
  // visible gap is the 0.1 gained.
  EXPECT_FLOAT_EQ(popup._baseChanceForegroundFill->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(popup._baseChanceBackgroundFill->fillAmount(), 0.5f);
  EXPECT_EQ(Shown(popup._chanceChangedText), "The base chance has increased.");
  host::Click(popup._resultsButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(Slot().IsFree());
  EXPECT_EQ(habitat.son->CurrentState(), State::RequiresBreeding);
}

TEST_F(BreedPopupTest, AResultArrivingWhileOpenSwitchesToItAndASuccessLeadsToTheBaby) {
  Give(app::Currency::CashCurrency(1000));
  StartSon(*breeding, 3600, 0.5f);
  OpenBreed(habitat, AnimalGender::Male);
  BreedPopup& popup = Popup();
  EXPECT_TRUE(Active(popup._timerGroup));
  // The popup is not opened again after this, so the view itself has to react to the slot's
  // result.
  FinishWithRoll(1);
  EXPECT_TRUE(Active(popup._resultsGroup));
  EXPECT_FALSE(Active(popup._timerGroup));
  EXPECT_EQ(popup._timerView->Process(), nullptr);
  EXPECT_EQ(Shown(popup._resultSubtitleText), "A Male baby was born!");
  // No cards: the results button offers them (the get-more view is not in this scene).
  std::vector<std::string> opened;
  // Subscribed after the breed popup opened, so the list holds nothing but what the click opens.
  popups.PopupOpenedEvent.Subscribe(
      [&opened](std::shared_ptr<app::PopupRequest> r) { opened.emplace_back(r->PopupType().Key()); });
  host::Click(popup._resultsButton->gameObject());
  fx.Step();
  EXPECT_EQ(opened, std::vector<std::string>{"GetMorePopup"});
}

}  // namespace
}  // namespace fernwake::views
