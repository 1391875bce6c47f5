/*
 * Plays the purchase popups of a habitat against real slots, objects and a real wallet, and checks
 * what they show, what they buy and what stays open. A test makes a slot or object, gives it the
 * currency it needs and sends a request to the popup manager; a step of the fixture lets the queue
 * open the view. After a click, a longer run of steps lets the purchase answer and the popup
 * close, and then the model's state and the balance are read. Views are looked up by popup type,
 * so a pointer to one is no proof that it is open.
 */
#include "views/habitats/habitat_purchase_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "family_popups_fixture.h"
#include "host/testing/pointer_actions.h"
#include "support/scripted_random.h"
#include "views/habitats/naming_popups.h"

namespace fernwake::views {
namespace {

using habitats::HabitatAddFamilyMemberPopupRequest;
using habitats::HabitatAddObjectPopupRequest;
using habitats::HelicopterOccupiedPopupRequest;
using SlotState = habitats::HabitatAnimalSlot::State;
using ObjectState = habitats::HabitatBaseObject::State;

class HabitatPurchasePopupsTest : public testing::FamilyPopupsTest {
 protected:
  // Requests the popup in the active sequence and steps once so that the queue can open it. The
  // result is null if no such view was made, and a view that exists may still be closed, so
  // callers check IsOpen themselves.
  HabitatAddFamilyMemberPopup* OpenFamily(habitats::HabitatAnimalSlot& slot, bool closeAll = false) {
    familyRequest = std::make_shared<HabitatAddFamilyMemberPopupRequest>(habitat, slot, closeAll);
    fx.Manager().RequestInActiveSequence(familyRequest);
    fx.Step();
    return View<HabitatAddFamilyMemberPopup>();
  }
  // All three buttons count, because a pending purchase must block editing the name as well as
  // buying.
  static bool Usable(const HabitatAddFamilyMemberPopup& popup) {
    return popup._timedAddButton->IsInteractable() && popup._instantAddButton->IsInteractable() &&
           popup._editNameButton->IsInteractable();
  }
  // Holds the request of the latest OpenFamily call, so a test can check that a follow-up popup
  // was asked in the same sequence.
  std::shared_ptr<HabitatAddFamilyMemberPopupRequest> familyRequest;
};

// The name the add popup picks, and what randomising in the name popup gives, over zero, one and
// two suggestions.
TEST_F(HabitatPurchasePopupsTest, TheAddPopupPicksANameAmongTheSuggestionsAndNoneWithoutAny) {
  struct Case {
    size_t level;
    int pick;
    std::string shown;
    // Index 1 of Rocky and Bruno gives Bruno. A single suggestion still costs one draw, while an
    // empty list costs none and leaves the scripted number unused.
    size_t suggestions;
  } cases[] = {{Father, 1, "Bruno", 2}, {Mother, 0, "Daisy", 1}, {Son, 0, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fernwake::testing::ScriptedRandom random;
    random.Ints({c.pick});
    // The popup draws its name while it opens, so the scripted source has to be in place before
    // the request.
    fernwake::testing::ScopedGlobalRandom scope(random);
    HabitatAddFamilyMemberPopup* popup = OpenFamily(Slot(c.level));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->PossibleNames().size(), c.suggestions) << "refilled at each opening";
    EXPECT_EQ(popup->ChosenAnimalName(), c.shown);
    EXPECT_EQ(Shown(popup->_animalNameText), c.shown);
    EXPECT_EQ(random.DrawCount(), c.suggestions > 0 ? 1u : 0u) << "no draw over an empty list";
    // The next case opens the same type of popup, so this one has to be fully closed first; the
    // suggestions must not pile up from case to case.
    popup->ForceClose();
    fx.Step(10);
  }
}

TEST_F(HabitatPurchasePopupsTest, TheAddPopupShowsWhatThePurchaseGivesAndCosts) {
  habitats::HabitatAnimalSlot& slot = Slot(Mother);
  HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Shown(popup->_durationText), "20m");
  EXPECT_EQ(Shown(popup->_helicopterAmountText), "1");
  EXPECT_EQ(Shown(popup->_rewardStat->_currentValueText), "20");
  EXPECT_EQ(Shown(popup->_rewardStat->_nameText), "Experience");
  EXPECT_EQ(popup->_instantCostView->_currencyType, foundation::CurrencyType::Gold);
  // Compared with the slot's own price and not with a fixed number, so the popup and the purchase
  // cannot drift apart.
  EXPECT_EQ(Shown(popup->_instantCostView->_amountText), std::to_string(slot.UnlockInstantCost().Value()));
  // This habitat stands for no building: the rows of its modules stay hidden.
  EXPECT_FALSE(popup->_foodNeedsStat->gameObject().activeSelf());
  EXPECT_FALSE(popup->_appealStat->gameObject().activeSelf());
  EXPECT_NE(popup->TimedBuyButtonMaskTransform(), nullptr);
  ASSERT_FALSE(fx.ScreenViews().empty());
  EXPECT_NE(fx.ScreenViews().back().find("habitat_add_family_member"), std::string::npos);
}

// A purchase from the breeding center closes every popup; one from the building popup only the add
// popup, which leaves the building popup (here a plain one) open.
TEST_F(HabitatPurchasePopupsTest, ASuccessfulPurchaseClosesAllPopupsOrOnlyItself) {
  for (bool closeAll : {false, true}) {
    SCOPED_TRACE(closeAll ? "from the breeding center" : "from the building popup");
    fernwake::testing::ScriptedRandom random;
    random.Ints({0});
    fernwake::testing::ScopedGlobalRandom scope(random);
    // Stands in for the building popup and opens first, so the add popup comes on top of it.
    auto below = popups::testing::Request("building");
    fx.Manager().RequestSinglePopup(below);
    fx.Step();
    habitats::HabitatAnimalSlot& slot = Slot(Father);
    // Gives exactly the cards and the gold of one purchase, so a gold balance of 0 afterwards
    // means that the full price was paid. The second pass therefore starts from 0 gold again.
    Give(slot.CardCost());
    Give(slot.UnlockInstantCost());
    HabitatAddFamilyMemberPopup* popup = OpenFamily(slot, closeAll);
    ASSERT_TRUE(popup->IsOpen());
    host::Click(popup->_instantAddButton->gameObject());
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    // An instant purchase skips the timer and goes straight to Delivering, where a timed one would
    // be Unlocking.
    EXPECT_EQ(slot.CurrentState(), SlotState::Delivering);
    EXPECT_EQ(slot.AnimalName(), "Rocky");
    EXPECT_EQ(BalanceOf("Gold"), 0);
    EXPECT_EQ(fx.Manager().IsPopupRequested(below), !closeAll);
    // Clears what is left, above all the popup below in the first pass, so the second pass starts
    // with an empty queue.
    fx.Manager().CloseAllPopups(true);
    fx.Step();
  }
}

// A refused purchase answers false at once: the popup stays open and usable, nothing is spent.
TEST_F(HabitatPurchasePopupsTest, ARefusedPurchaseLeavesThePopupOpenAndUsable) {
  habitats::HabitatAnimalSlot& slot = Slot(Daughter);  // locked until level 5
  ASSERT_NE(slot.CurrentState(), SlotState::BuySlot);
  // The gold is there so that a purchase wrongly let through would show in the balance.
  Give(app::Currency::GoldCurrency(50));
  HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
  host::Click(popup->_instantAddButton->gameObject());
  fx.Step();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(Usable(*popup));
  EXPECT_FALSE(popup->IsPurchasePending());
  EXPECT_EQ(BalanceOf("Gold"), 50);
}

// Without the gold the instant purchase asks the get-more flow, which has no view here: back in
// focus with nothing left that could answer, the add popup works again and nothing is bought.
TEST_F(HabitatPurchasePopupsTest, APurchaseLeftWithoutAnAnswerFreesTheButtonsWhenThePopupIsBackInFocus) {
  habitats::HabitatAnimalSlot& slot = Slot(Father);
  // Only the cards are given, so the missing gold is the one thing in the way of the instant
  // purchase.
  Give(slot.CardCost());
  HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
  std::vector<std::string> opened;
  // Subscribed after the add popup has opened, so the list holds only the popups that follow the
  // click.
  fx.Manager().PopupOpenedEvent.Subscribe(
      [&opened](std::shared_ptr<app::PopupRequest> r) { opened.emplace_back(r->PopupType().Key()); });
  host::Click(popup->_instantAddButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(opened.empty()) << "the get-more flow was asked";
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->IsInFocus());
  EXPECT_TRUE(Usable(*popup));
  EXPECT_FALSE(popup->IsPurchasePending());
  EXPECT_EQ(slot.CurrentState(), SlotState::BuySlot);
}

// With the helicopter busy, the timed purchase asks whether to buy instantly. However the question
// goes other than by its instant button, it answers false exactly once and the add popup works again.
TEST_F(HabitatPurchasePopupsTest, TheHelicopterQuestionDeclinesOnceOnEveryOtherClose) {
  enum class Close { Button, BackKey, Background, CloseAllPopups };
  // Each pass runs the whole story: a busy helicopter, a declined question and then a purchase
  // that works. That last purchase shows that the decline really ended the first one and left no
  // button blocked.
  for (Close how : {Close::Button, Close::BackKey, Close::Background, Close::CloseAllPopups}) {
    SCOPED_TRACE(static_cast<int>(how));
    // The foreign delivery ends 100000 ahead of the game time, so the helicopter stays busy until
    // the test frees it.
    OccupyHelicopter();
    habitats::HabitatAnimalSlot& slot = Slot(Father);
    Give(slot.CardCost());
    // Read after the cards are given, so the later comparison shows whether the declined purchase
    // took any.
    const int64_t cards = BalanceOf(slot.CardCost().Name());
    HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
    host::Click(popup->_timedAddButton->gameObject());
    fx.Step();
    auto* question = View<HelicopterOccupiedPopup>();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->IsOpen());
    auto asked = question->GetRequest<HelicopterOccupiedPopupRequest>();
    EXPECT_EQ(asked->ParentPopupSequence(), familyRequest->ParentPopupSequence());
    EXPECT_EQ(Shown(question->_bodyText), "The helicopter is busy. Bring the test_habitat at once instead?");
    EXPECT_FALSE(Usable(*popup)) << "no second purchase while the first is asking";
    // The add popup ignores its close button while the question is open, as the purchase it waits
    // for has no answer yet.
    popup->OnCloseClicked();
    EXPECT_TRUE(popup->IsOpen()) << "nor a close";

    switch (how) {
      case Close::Button:
        host::Click(question->_closeButton->gameObject());
        break;
      case Close::BackKey:
        question->OnBackButtonPressed();
        break;
      case Close::Background:
        question->OnModalBackgroundClicked();
        break;
      case Close::CloseAllPopups:
        fx.Manager().CloseAllPopups(false);
        break;
    }
    fx.Step(10);
    EXPECT_FALSE(question->IsOpen());
    EXPECT_TRUE(asked->Answered());
    EXPECT_EQ(slot.CurrentState(), SlotState::BuySlot) << "nothing bought";
    EXPECT_EQ(BalanceOf(slot.CardCost().Name()), cards) << "nothing spent";
    // Closing everything takes the add popup along with the question, so in this case alone it has
    // to be opened again before the second try.
    if (how == Close::CloseAllPopups) {
      EXPECT_FALSE(popup->IsOpen());
      popup = OpenFamily(slot);
      ASSERT_TRUE(popup->IsOpen());
    }
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(Usable(*popup));
    // The purchase works again: the helicopter is free now.
    FreeHelicopters();
    host::Click(popup->_timedAddButton->gameObject());
    fx.Step(10);
    EXPECT_EQ(slot.CurrentState(), SlotState::Unlocking);
    EXPECT_FALSE(popup->IsOpen());
    // Drops every job still tracked, so the next pass starts with no other delivery than the one
    // it adds itself.
    FreeHelicopters();
  }
}

TEST_F(HabitatPurchasePopupsTest, TheHelicopterQuestionsInstantButtonBuysInstantlyOnce) {
  OccupyHelicopter();
  habitats::HabitatAnimalSlot& slot = Slot(Father);
  Give(slot.CardCost());
  // The 2 above the price must be all that is left after the purchase.
  Give(app::Currency::GoldCurrency(slot.UnlockInstantCost().Value() + 2));
  HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
  host::Click(popup->_timedAddButton->gameObject());
  fx.Step();
  auto* question = View<HelicopterOccupiedPopup>();
  ASSERT_TRUE(question->IsOpen());
  EXPECT_EQ(Shown(question->_instantCostView->_amountText), std::to_string(slot.UnlockInstantCost().Value()));
  auto asked = question->GetRequest<HelicopterOccupiedPopupRequest>();
  host::Click(question->_instantButton->gameObject());
  fx.Step();
  // The question was answered by the first click, so this second click on the same button must
  // neither buy nor pay again.
  host::Click(question->_instantButton->gameObject());
  fx.Step(10);
  EXPECT_TRUE(asked->Answered());
  // The other delivery is still tracked at this point, so buying instantly does not wait for a
  // free helicopter.
  EXPECT_EQ(slot.CurrentState(), SlotState::Delivering);
  EXPECT_EQ(BalanceOf("Gold"), 2) << "the instant price once";
  EXPECT_FALSE(popup->IsOpen());
  // A later close of that request (the view side may report one) answers nothing more.
  asked->Answer(false);
  EXPECT_EQ(slot.CurrentState(), SlotState::Delivering);
}

TEST_F(HabitatPurchasePopupsTest, EditingTheNameAsksInTheSameSequenceAndTheChosenNameIsBought) {
  fernwake::testing::ScriptedRandom random;
  // The first 0 is drawn when the add popup opens and gives Rocky. The second is drawn by the
  // randomise button while Rocky is shown, and the same number then gives Bruno.
  random.Ints({0, 0});
  fernwake::testing::ScopedGlobalRandom scope(random);
  habitats::HabitatAnimalSlot& slot = Slot(Father);
  Give(slot.CardCost());
  Give(slot.UnlockInstantCost());
  HabitatAddFamilyMemberPopup* popup = OpenFamily(slot);
  ASSERT_EQ(popup->ChosenAnimalName(), "Rocky");
  host::Click(popup->_editNameButton->gameObject());
  fx.Step();
  auto* naming = View<NameSelectionPopup>();
  ASSERT_NE(naming, nullptr);
  ASSERT_TRUE(naming->IsOpen());
  EXPECT_EQ(naming->Request()->ParentPopupSequence(), familyRequest->ParentPopupSequence());
  EXPECT_EQ(Shown(naming->_nameText), "Rocky");
  host::Click(naming->_randomizeButton->gameObject());
  fx.Step();
  host::Click(naming->_confirmButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(naming->IsOpen());
  // The confirmed name has to come back to the add popup first, because the purchase below hands
  // on the name chosen there.
  EXPECT_EQ(Shown(popup->_animalNameText), "Bruno");
  host::Click(popup->_instantAddButton->gameObject());
  fx.Step(10);
  EXPECT_EQ(slot.AnimalName(), "Bruno");
}

// The breeding hint: decorations enable the male baby, toys the female one, others none.
TEST_F(HabitatPurchasePopupsTest, TheObjectPopupShowsTheBreedingHintByObjectType) {
  struct Case {
    size_t entry;
    std::string title;
    std::optional<std::string> enables;
  } cases[] = {{Bush, "Decoration", "Male"}, {Nest, "Shed", std::nullopt}, {Toy, "Toy", "Female"},
               {Tray, "", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    habitats::HabitatBaseObject& object = Object(c.entry);
    // The request watches this token to learn whether the object's owner still exists, so it has
    // to live as long as the popup is in use.
    auto alive = std::make_shared<int>(0);
    fx.Manager().RequestSinglePopup(std::make_shared<HabitatAddObjectPopupRequest>(Habitat(), alive, object));
    fx.Step();
    auto* popup = View<HabitatAddObjectPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    // An empty title in the table means that the title is not checked, not that an empty one is
    // expected.
    if (!c.title.empty()) {
      EXPECT_EQ(Shown(popup->_titleText), c.title);
    }
    EXPECT_EQ(popup->_breedingGroup->activeSelf(), c.enables.has_value());
    if (c.enables) {
      EXPECT_EQ(Shown(popup->_breedingStat->_currentValueText), *c.enables);
      EXPECT_EQ(Shown(popup->_breedingStat->_nameText), "test_habitat");
    }
    // The figures from here to the duration are the same for all four entries; only the title and
    // the breeding hint depend on the type of object.
    EXPECT_EQ(Shown(popup->_appealStat->_currentValueText), "+5");
    EXPECT_EQ(Shown(popup->_rewardStat->_currentValueText), "10");
    EXPECT_EQ(Shown(popup->_timedCostView->_amountText), "500");
    EXPECT_EQ(Shown(popup->_instantCostView->_amountText), "3");
    EXPECT_EQ(Shown(popup->_durationText), "5m");
    EXPECT_TRUE(popup->_goldBar->gameObject().activeSelf());
    EXPECT_TRUE(popup->_cashBar->gameObject().activeSelf());
    popup->OnCloseClicked();
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->_goldBar->gameObject().activeSelf()) << "the bars go with the popup";
  }
}

TEST_F(HabitatPurchasePopupsTest, TheObjectPopupClosesOnlyOnASuccessfulPurchase) {
  habitats::HabitatBaseObject& object = Object(Bush);
  auto alive = std::make_shared<int>(0);
  fx.Manager().RequestSinglePopup(std::make_shared<HabitatAddObjectPopupRequest>(Habitat(), alive, object));
  fx.Step();
  auto* popup = View<HabitatAddObjectPopup>();
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_NE(popup->GetMask(), nullptr);
  // No gold: the instant purchase is refused (the get-more flow has no view here) and the popup stays.
  Give(app::Currency("Cash", 500));
  popup->OnInstantAddClicked();
  fx.Step(10);
  EXPECT_EQ(object.CurrentState(), ObjectState::Locked);
  EXPECT_TRUE(popup->IsOpen());
  // Unlike the add popup, which blocks its buttons while a purchase is pending, this one stays
  // clickable throughout.
  EXPECT_TRUE(popup->_timedAddButton->IsInteractable()) << "the object popup keeps its buttons";
  host::Click(popup->_timedAddButton->gameObject());
  fx.Step(10);
  EXPECT_EQ(object.CurrentState(), ObjectState::Unlocking);
  // The timed price is 500, exactly the cash given, so a balance of 0 also shows that the refused
  // instant try took nothing.
  EXPECT_EQ(BalanceOf("Cash"), 0);
  EXPECT_FALSE(popup->IsOpen());
}

// A request whose object is gone before its turn is dropped rather than shown.
TEST_F(HabitatPurchasePopupsTest, ARequestWhoseObjectOrSlotIsGoneIsNotValid) {
  auto alive = std::make_shared<int>(0);
  auto objectRequest = std::make_shared<HabitatAddObjectPopupRequest>(Habitat(), alive, Object(Toy));
  auto familyOf = std::make_shared<HabitatAddFamilyMemberPopupRequest>(habitat, Slot(Father));
  EXPECT_TRUE(objectRequest->IsValid());
  EXPECT_TRUE(familyOf->IsValid());
  // The habitat passed in is not a building, so the request has none to offer; this must not make
  // it invalid.
  EXPECT_EQ(familyOf->Building(), nullptr);
  // The object itself lives on in the fixture's list, so it is the token alone that ends the first
  // request. The family request was given no token and goes by the slot, which the next line
  // destroys.
  alive.reset();
  slots.clear();
  EXPECT_FALSE(objectRequest->IsValid());
  EXPECT_FALSE(familyOf->IsValid());
}

}  // namespace
}  // namespace fernwake::views
