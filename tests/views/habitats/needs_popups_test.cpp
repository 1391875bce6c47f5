/*
 * Runs the feeding and watering popups against a real park and checks what each attempt does to
 * the building, the player's balance and the gameplay mode. Tests mostly skip the pointer input
 * and call the popup directly, so a call goes from the popup through the scripted payment to the
 * game state, and its answer comes back to the habitat or decoration. The payment's mode has to be
 * set before the call it should affect, and spends made in the Later mode wait in order until
 * Answer is called once for each. Expected balances rest on the fixture's numbers: a meat habitat
 * takes 5 meat and a wilted decoration takes 1 Water.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/get_more_popup_request.h"
#include "app/popups/popup_sequence.h"
#include "host/core/log.h"
#include "views/buildings/water_mode_popup.h"
#include "views/habitats/feed_mode_popup.h"
#include "views/habitats/needs_popup_fixture.h"

namespace fernwake::views::testing {
namespace {

using foundation::CurrencyType;
using habitats::FeedingResult;
using Mode = island::GamePlayMode;
using Payment = ScriptedNeedsPayment::Mode;

// What the habitat answered to each feeding attempt.
std::vector<FeedingResult> Attempts(habitats::HabitatBuilding& habitat, std::vector<FeedingResult>& into) {
  // The handler keeps a reference to the caller's vector and nothing here unsubscribes it, so the
  // vector has to outlive every later feeding attempt on this habitat. Attempts made before this
  // call are not recorded.
  habitat.HabitatNeedsModule().FeedingAttemptEvent.Subscribe(
      [&into](FeedingResult result, CurrencyType) { into.push_back(result); });
  return into;
}

// The meat habitat's father level needs 5 meat.
TEST_F(NeedsPopupTest, FeedingTakesTheWholeMissingAmountOrLeavesTheRefusalToTheHabitat) {
  // One feeding call on a fresh habitat. Feeding is all or nothing: with 9 meat exactly 5 are
  // taken and 4 stay, with 3 meat none are taken.
  struct Case {
    const char* name;
    CurrencyType food;
    // Used twice: as the balance given to the player and as the amount passed to FeedBuilding,
    // also when the food offered is vegetables.
    int64_t meat;
    bool fedBefore;
    bool suspended;
    int64_t fed;
    std::vector<FeedingResult> answers;  // a pling for the wrong food, a get-more offer for too little
  };
  // The wrong food case holds no vegetables at all, yet the answer is WrongNeedsType, so the type
  // counts before the amount. A habitat already full gives no answer, while a suspended one
  // answers AmountTooLow even with 9 meat at hand.
  const Case cases[] = {
      {"balance above what is missing", CurrencyType::FoodMeat, 9, false, false, 5, {FeedingResult::Success}},
      {"balance exactly what is missing", CurrencyType::FoodMeat, 5, false, false, 5, {FeedingResult::Success}},
      {"balance below what is missing", CurrencyType::FoodMeat, 3, false, false, 0, {FeedingResult::AmountTooLow}},
      {"no food at all", CurrencyType::FoodMeat, 0, false, false, 0, {FeedingResult::AmountTooLow}},
      {"wrong food", CurrencyType::FoodVegetables, 9, false, false, 0, {FeedingResult::WrongNeedsType}},
      {"already fed", CurrencyType::FoodMeat, 9, true, false, 0, {}},
      {"feeding disabled", CurrencyType::FoodMeat, 9, false, true, 0, {FeedingResult::AmountTooLow}},
  };
  auto& popup = MakePopup<FeedModePopup>();
  int spot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case takes its own spot because earlier habitats stay on the island. The fixture has
    // nine spots, numbered 0 to 8, which limits how many cases the table can hold.
    habitats::HabitatBuilding& habitat = PlaceHabitat("meatHabitat", Spot(spot++));
    auto& needs = habitat.HabitatNeedsModule();
    ASSERT_EQ(needs.MaximumNeeds(), 5);
    // Feeding the habitat directly costs the player nothing, and it happens before the
    // subscription, so its Success does not show up among the answers.
    if (c.fedBefore) {
      ASSERT_TRUE(needs.TryFeeding(CurrencyType::FoodMeat, 5));
    }
    if (c.suspended) needs.SetSuspensionStatus(true);
    Give("FoodMeat", c.meat);
    std::vector<FeedingResult> answers;
    Attempts(habitat, answers);
    // Read after the optional first feeding, so the already fed case measures a change of 0 rather
    // than 5.
    const int64_t before = needs.CurrentNeeds();
    popup.FeedBuilding(habitat, c.food, c.meat);
    EXPECT_EQ(needs.CurrentNeeds() - before, c.fed);
    EXPECT_EQ(BalanceOf("FoodMeat"), c.meat - c.fed) << "what is spent is what is fed";
    EXPECT_EQ(answers, c.answers);
    // Empties the meat balance for the next case. Without it the 4 meat left by the first case
    // would turn the second case's 5 into 9.
    world->gameState->SpendCurrencies(app::Currency("FoodMeat", BalanceOf("FoodMeat")),
                                      foundation::CurrenciesSpentReason::Unknown);
  }
}

// The popup remembers the last building under the finger and tries a building only when it differs
// from that one.
TEST_F(NeedsPopupTest, ADragTriesEachHabitatOnceInARowAndForgetsItWhenItEnds) {
  auto& popup = MakePopup<FeedModePopup>();
  popup.OpenPopup(std::make_shared<app::FeedModePopupRequest>());
  habitats::HabitatBuilding& first = PlaceHabitat("meatHabitat", Spot(0));
  habitats::HabitatBuilding& second = PlaceHabitat("meatHabitat", Spot(1));
  TARNBuildingView& firstView = ViewOf(first);
  TARNBuildingView& secondView = ViewOf(second);
  std::vector<FeedingResult> firstAnswers, secondAnswers;
  Attempts(first, firstAnswers);
  Attempts(second, secondAnswers);
  // The meat button is still locked at the player's level here. Passing the drag to the popup
  // directly goes round the button's own lock, which has its own test below.
  NeedButton& meat = ButtonOf(popup, CurrencyType::FoodMeat);
  // Less than the 5 needed, so each try is answered with a refusal and leaves the habitat hungry
  // for the next one. Of the five drags, the first and fourth reach the first habitat and the
  // third reaches the second; the other two are repeats.
  Give("FoodMeat", 3);
  for (TARNBuildingView* over : {&firstView, &firstView, &secondView, &firstView, &firstView})
    popup.HandleDragEvent(meat, over, true);
  EXPECT_EQ(firstAnswers.size(), 2u) << "again only after the finger passed another building";
  EXPECT_EQ(secondAnswers.size(), 1u);
  // The button that follows the finger takes over the currency and the balance of the button being
  // dragged.
  EXPECT_EQ(popup._draggableNeedButton->CurrencyType(), CurrencyType::FoodMeat);
  EXPECT_EQ(popup._draggableNeedButton->Amount(), 3);

  // The balance is now 10, enough for both habitats, so only the memory of the last building can
  // keep the next drag from feeding.
  Give("FoodMeat", 7);
  popup.HandleDragEvent(meat, &firstView, true);
  EXPECT_EQ(first.HabitatNeedsModule().CurrentNeeds(), 0) << "still the same building in a row";
  // The last argument false ends the drag and clears the remembered building, after which the same
  // habitat can be tried again.
  popup.HandleDragEvent(meat, &firstView, false);
  EXPECT_EQ(popup.LastDraggedBuildingView(), nullptr);
  popup.HandleDragEvent(meat, &firstView, true);
  popup.HandleDragEvent(meat, &secondView, true);
  EXPECT_EQ(first.HabitatNeedsModule().CurrentNeeds(), 5);
  EXPECT_EQ(second.HabitatNeedsModule().CurrentNeeds(), 5);
  EXPECT_EQ(BalanceOf("FoodMeat"), 0);
  popup.CloseView(true);
}

TEST_F(NeedsPopupTest, AHabitatThatNeedsNothingIsSkippedWithoutAnAnswer) {
  auto& popup = MakePopup<FeedModePopup>();
  habitats::HabitatBuilding& habitat = PlaceHabitat("quietHabitat", Spot(0));
  std::vector<FeedingResult> answers;
  Attempts(habitat, answers);
  Give("FoodMeat", 9);
  // False means that no spend was started; the zero need is noticed before the payment is asked.
  EXPECT_FALSE(popup.FeedBuilding(habitat, CurrencyType::FoodMeat, 9));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(payment->asked.empty());
  EXPECT_EQ(BalanceOf("FoodMeat"), 9);
}

TEST_F(NeedsPopupTest, AFeedingSpendTheEconomyRefusesFeedsNothing) {
  auto& popup = MakePopup<FeedModePopup>();
  habitats::HabitatBuilding& habitat = PlaceHabitat("meatHabitat", Spot(0));
  Give("FoodMeat", 9);
  payment->mode = Payment::Refuse;
  // True tells that a spend was asked for, not that the habitat was fed. The price is the missing
  // 5, not the 9 on offer.
  EXPECT_TRUE(popup.FeedBuilding(habitat, CurrencyType::FoodMeat, 9));
  EXPECT_EQ(payment->asked, std::vector<std::string>{"FoodMeat:5"});
  EXPECT_EQ(habitat.HabitatNeedsModule().CurrentNeeds(), 0);
  EXPECT_EQ(BalanceOf("FoodMeat"), 9);
}

TEST_F(NeedsPopupTest, ALateAnswerFeedsOnlyAHabitatThatStillTakesTheFoodAndGivesTheRestBack) {
  auto& popup = MakePopup<FeedModePopup>();
  habitats::HabitatBuilding& hungry = PlaceHabitat("meatHabitat", Spot(0));
  habitats::HabitatBuilding& fedMeanwhile = PlaceHabitat("meatHabitat", Spot(1));
  Give("FoodMeat", 20);
  payment->mode = Payment::Later;
  EXPECT_TRUE(popup.FeedBuilding(hungry, CurrencyType::FoodMeat, 20));
  EXPECT_TRUE(popup.FeedBuilding(fedMeanwhile, CurrencyType::FoodMeat, 20));
  EXPECT_EQ(hungry.HabitatNeedsModule().CurrentNeeds(), 0) << "nothing is fed before the spend answers";
  // Fills the habitat while its spend is still waiting, without touching the balance, so the late
  // answer finds no room for the food.
  ASSERT_TRUE(fedMeanwhile.HabitatNeedsModule().TryFeeding(CurrencyType::FoodMeat, 5));
  // Drops earlier log entries so that the single error counted below comes from the two answers.
  logs.Clear();
  // The first answer takes 20 meat to 15 and feeds the hungry habitat. The second takes 15 to 10,
  // finds the other one full, gives the 5 back and logs an error.
  payment->Answer();
  payment->Answer();
  EXPECT_EQ(hungry.HabitatNeedsModule().CurrentNeeds(), 5);
  EXPECT_EQ(fedMeanwhile.HabitatNeedsModule().CurrentNeeds(), 5);
  EXPECT_EQ(BalanceOf("FoodMeat"), 15) << "the second payment came back";
  EXPECT_EQ(logs.Texts(host::LogLevel::Error).size(), 1u);
}

TEST_F(NeedsPopupTest, OneWaterOverTwoWiltedDecorationsWatersOneAndPaysItsReward) {
  auto& popup = MakePopup<WaterModePopup>();
  buildings::SpecialDecorationBuilding& first = PlaceWiltedDecoration(Spot(6));
  buildings::SpecialDecorationBuilding& second = PlaceWiltedDecoration(Spot(7));
  Give("Water", 1);
  // The baseline is read after both decorations are placed, so only income from the watering can
  // raise it.
  const int64_t appeal = world->gameState->CurrenciesEarned().GetValue("Appeal");
  std::vector<app::Currency> rewards;
  for (auto* decoration : {&first, &second})
    decoration->DeteriorationModule().RewardReceivedEvent.Subscribe(
        [&rewards](const app::Currency& reward) { rewards.push_back(reward); });
  EXPECT_TRUE(popup.WaterBuilding(first, nullptr));
  EXPECT_FALSE(popup.WaterBuilding(second, nullptr)) << "no Water left";
  EXPECT_FALSE(popup.WaterBuilding(first, nullptr)) << "a fresh decoration costs nothing";
  EXPECT_EQ(first.DeteriorationModule().CurrentState(), buildings::SpecialDecorationState::Restored);
  EXPECT_EQ(second.DeteriorationModule().CurrentState(), buildings::SpecialDecorationState::Deteriorated);
  EXPECT_EQ(BalanceOf("Water"), 0);
  ASSERT_EQ(rewards.size(), 1u) << "the restore reward, once";
  EXPECT_GT(world->gameState->CurrenciesEarned().GetValue("Appeal"), appeal);
  // The two rejected calls never reached the payment: one lacked Water and the other had nothing
  // to restore.
  EXPECT_EQ(payment->asked, std::vector<std::string>{"Water:1"});
}

TEST_F(NeedsPopupTest, WaterPaidForADecorationThatWasWateredMeanwhileComesBack) {
  auto& popup = MakePopup<WaterModePopup>();
  buildings::SpecialDecorationBuilding& decoration = PlaceWiltedDecoration(Spot(6));
  Give("Water", 3);
  payment->mode = Payment::Later;
  EXPECT_TRUE(popup.WaterBuilding(decoration, nullptr));
  EXPECT_TRUE(popup.WaterBuilding(decoration, nullptr)) << "still wilted: asked again while the first waits";
  // The first answer takes Water from 3 to 2 and restores the decoration. The second pays another
  // 1, finds it already restored and gives it back, so the balance ends at 2.
  payment->Answer();
  payment->Answer();
  EXPECT_EQ(decoration.DeteriorationModule().CurrentState(), buildings::SpecialDecorationState::Restored);
  EXPECT_EQ(BalanceOf("Water"), 2);
  payment->mode = Payment::Refuse;
  // Wilts the decoration again, since a restored one would be turned away before the refusing
  // payment was asked.
  decoration.DeteriorationModule().Deteriorate();
  EXPECT_TRUE(popup.WaterBuilding(decoration, nullptr));
  EXPECT_EQ(decoration.DeteriorationModule().CurrentState(), buildings::SpecialDecorationState::Deteriorated);
  EXPECT_EQ(BalanceOf("Water"), 2);
}

TEST_F(NeedsPopupTest, ButtonsUnlockWithTheirFirstStoreAndSortByThatLevel) {
  auto& feed = MakePopup<FeedModePopup>();
  auto& water = MakePopup<WaterModePopup>();
  const auto& list = world->parts.properties.BuildingPropertiesList();
  // The lowest-placed entry of the store's unlock levels is what the popup should report for the
  // food that store keeps.
  const auto first = [&](const char* key) { return list.GetBuildingProperties(key)->UnlockLevels().front(); };
  EXPECT_EQ(feed.UnlockLevel(CurrencyType::FoodMeat), first("meatStore"));
  EXPECT_EQ(feed.UnlockLevel(CurrencyType::FoodVegetables), first("vegetableStore"));
  EXPECT_EQ(feed.UnlockLevel(CurrencyType::Water), 0) << "no food store keeps Water";
  EXPECT_EQ(water.UnlockLevel(CurrencyType::Water), first("waterTower"));

  feed.OpenPopup(std::make_shared<app::FeedModePopupRequest>());
  std::vector<std::pair<int32_t, size_t>> order;  // (unlock level, place in the template)
  for (const auto& button : feed.SortedButtons()) {
    // Finds the button's place in the template by identity. The loop has no bound, so it relies on
    // every sorted button also being in _needButtons.
    size_t place = 0;
    while (feed._needButtons[place].get() != button.get()) ++place;
    order.emplace_back(button->UnlockLevel(), place);
  }
  ASSERT_EQ(order.size(), 3u);
  // Pairs compare by level first and by place second, so buttons of equal level that swapped their
  // template order would fail here too.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "by level, then in template order";
  feed.CloseView(true);
}

TEST_F(NeedsPopupTest, ALockedButtonIsGreyShowsItsLevelAndTakesNoDrag) {
  auto& popup = MakePopup<FeedModePopup>();
  popup.OpenPopup(std::make_shared<app::FeedModePopupRequest>());
  NeedButton* meat = nullptr;
  for (const auto& button : popup._needButtons)
    if (button->CurrencyType() == CurrencyType::FoodMeat) meat = button.get();
  ASSERT_NE(meat, nullptr);
  // The rest of the test depends on the player being below the meat store's level; a balance
  // change that lowers it stops the test here.
  ASSERT_GT(meat->UnlockLevel(), world->gameState->Level());
  EXPECT_FALSE(meat->IsUnlocked());
  EXPECT_TRUE(meat->_levelLockStar->activeSelf());
  EXPECT_FALSE(meat->_amountContainer->activeSelf());
  EXPECT_FALSE(meat->_raycastTarget->raycastTarget);
  EXPECT_EQ(meat->_levelLockText->text(), std::to_string(meat->UnlockLevel()));
  int drags = 0;
  meat->DraggingChangedEvent.Subscribe([&](NeedButton&, host::PointerData&, bool) { ++drags; });
  host::PointerData data;
  // Both handlers are called directly, past the disabled raycast target, so the button itself has
  // to ignore them.
  meat->OnBeginDrag(data);
  meat->OnPointerClick(data);
  EXPECT_EQ(drags, 0);
  popup.CloseView(true);
}

TEST_F(NeedsPopupTest, TheModeGoesBackToNormalOnlyWhileItIsStillThePopupsOwn) {
  // The popup may reset the mode only if the active mode is the one it set. In the second case
  // WarehouseMode has replaced FeedMode, and closing must leave it alone.
  struct Case {
    const char* name;
    bool otherModeMeanwhile;
    bool destroyInsteadOfClose;
    Mode after;
  };
  const Case cases[] = {
      {"closed", false, false, Mode::Normal},
      {"another mode set meanwhile", true, false, Mode::WarehouseMode},
      {"destroyed while open", false, true, Mode::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& popup = MakePopup<FeedModePopup>();
    popup.OpenPopup(std::make_shared<app::FeedModePopupRequest>());
    EXPECT_EQ(modes->ActiveGamePlayMode(), Mode::FeedMode);
    EXPECT_TRUE(ui::HabitatFoodNeedsBuildingModuleView::NeedsIconsActive());
    if (c.otherModeMeanwhile) modes->SetActiveMode(Mode::WarehouseMode);
    // The destroyed popup never gets a CloseView call, so its teardown alone has to bring the mode
    // back.
    if (c.destroyInsteadOfClose) {
      host::DestroyNow(popup.gameObject());
      std::erase(built, &popup.gameObject());
    } else {
      popup.CloseView(true);
    }
    EXPECT_EQ(modes->ActiveGamePlayMode(), c.after);
    // The second case ends in WarehouseMode; the next one should start from Normal like the
    // others.
    modes->SetActiveMode(Mode::Normal);
  }
  auto& water = MakePopup<WaterModePopup>();
  water.OpenPopup(std::make_shared<app::WaterModePopupRequest>());
  EXPECT_EQ(modes->ActiveGamePlayMode(), Mode::WaterMode);
  water.CloseView(true);
  EXPECT_EQ(modes->ActiveGamePlayMode(), Mode::Normal);
}

TEST_F(NeedsPopupTest, ClosingEndsTheButtonsSubscriptionsAndADrawnButtonFollowsTheBalance) {
  auto& popup = MakePopup<FeedModePopup>();
  popup.OpenPopup(std::make_shared<app::FeedModePopupRequest>());
  NeedButton& first = *popup._needButtons.front();
  // The currency name comes from the button itself, so the test holds whichever button the
  // template puts first.
  Give(foundation::EnumExtensions::EnumName(first.CurrencyType()), 7);
  EXPECT_EQ(first.Amount(), 7);
  popup.CloseView(true);
  Give(foundation::EnumExtensions::EnumName(first.CurrencyType()), 5);
  EXPECT_EQ(first.Amount(), 7) << "a closed bar no longer follows the balance";
  EXPECT_FALSE(popup._draggableNeedButton->gameObject().activeSelf());
}

TEST_F(NeedsPopupTest, ATapOnAButtonThePlayerCannotAffordAsksForMoreInThePopupsSequence) {
  auto& popup = MakePopup<WaterModePopup>();
  auto request = std::make_shared<app::WaterModePopupRequest>();
  auto sequence = std::make_shared<app::PopupSequence>();
  // The parent sequence is set before opening, because the popup gets its request there and later
  // adds the get-more request to that sequence.
  request->SetParentPopupSequence(sequence);
  popup.OpenPopup(request);
  NeedButton& water = *popup._needButtons.front();
  host::PointerData data;
  // The player has no Water yet, so the tap leads to an offer instead of nothing.
  popup.OnButtonTap(water, data);
  // Pop also takes the request out of the sequence, which lets the last check tell whether the
  // second tap added another.
  auto asked = std::dynamic_pointer_cast<app::GetMorePopupRequest>(sequence->Pop());
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Reason(), app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency);
  const auto* deals = dynamic_cast<const app::CurrencyDealsRequestData*>(asked->GetMoreData());
  ASSERT_NE(deals, nullptr);
  EXPECT_EQ(deals->CurrencyName(), "Water");
  EXPECT_TRUE(Opened<app::GetMorePopupRequest>().empty()) << "not a popup of its own";
  Give("Water", 1);
  popup.OnButtonTap(water, data);
  EXPECT_FALSE(sequence->HasNextRequest()) << "one Water: nothing asked";
  popup.CloseView(true);
}

}  // namespace
}  // namespace fernwake::views::testing
