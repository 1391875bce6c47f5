/*
 * Tests the breeding center's overview and the popups it leads to: results, the selection of an
 * option, the info pages and the generic messages. The helpers buy slots, start breedings at a
 * chance of 0.5 and no cost, and end them with scripted rolls, 1 for a success and 100 for a
 * failure. Results that finish while the overview is on top open one by one, the next after the
 * one before has closed. Frames have to be stepped between an action and its check, because the
 * queue opens and closes popups over time.
 */
#include "views/habitats/breeding/breeding_center_overview_popup.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "support/scripted_random.h"
#include "views/habitats/breeding/breeding_option_views.h"
#include "views/habitats/breeding/breeding_popups_fixture.h"

namespace fernwake::views {
namespace {

using foundation::AnimalGender;

class BreedingOverviewTest : public testing::BreedingPopupsTest {
 protected:
  // Ample cash and gold keep prices out of these tests. No cards are given, which is why buying a
  // baby ends at the get-more popup.
  BreedingOverviewTest() {
    Give(app::Currency::CashCurrency(100000));
    Give(app::Currency::GoldCurrency(1000));
  }
  BreedingCenterOverviewPopup& Overview() const { return *View<BreedingCenterOverviewPopup>(); }
  void Press(const host::Ref<ui::buttons::VRNButton>& button) {
    host::Click(button->gameObject());
    fx.Step();
  }
  // A second habitat of the same species on the island, after the first.
  habitats::testing::BreedingTestHabitat& SecondHabitat() {
    second.uid = "habitat-2";
    second.son = AnimalSlot(habitats::testing::SonLevel);
    second.daughter = AnimalSlot(habitats::testing::DaughterLevel);
    // The island stores a pointer to the member, so a second call in the same test would list the
    // habitat twice.
    park.island.push_back(&second);
    return second;
  }
  // Buys slots until there are n.
  void SlotsUpTo(size_t n) {
    while (breeding->BreedingSlots().size() < n) breeding->UnlockBreedingSlot(true);
  }
  // Goes straight to the manager, past the popups, with a fixed chance of 0.5 and a price of zero;
  // the slot view later shows that chance as 50%.
  void StartIn(size_t slot, habitats::IBreedingHabitat& where, AnimalGender gender, double seconds) {
    breeding->StartBreeding(where, gender, 0.5f, seconds, Slot(slot), app::Currency::CashCurrency(0));
  }
  // Takes one roll for each breeding that ends within the given time. The scope puts the scripted
  // source in place just while the time passes, and the random it refers to is declared before it
  // so that it outlives it.
  void Roll(std::initializer_list<int> rolls, double seconds) {
    fernwake::testing::ScriptedRandom random;
    random.Ints(rolls);
    fernwake::testing::ScopedGlobalRandom scope(random);
    Pass(seconds);
  }

  habitats::testing::BreedingTestHabitat second;
};

TEST_F(BreedingOverviewTest, OneViewPerSlotAndOneOfferWhileAnotherSlotCanBeBought) {
  SlotsUpTo(2);
  OpenOverview();
  const auto& views = Overview().SlotViews();
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0]->Slot(), &Slot(0));
  EXPECT_EQ(views[1]->Slot(), &Slot(1));
  EXPECT_TRUE(views[2]->IsPurchaseView());
  // The last slot: bought from the open screen, it joins it, and nothing more is offered.
  breeding->UnlockBreedingSlot(true);
  fx.Step();
  ASSERT_EQ(views.size(), 3u) << "views are never removed, and no further offer is made";
  // The view that made the offer is bound to the new slot, so its index and the count stay the
  // same.
  EXPECT_EQ(views[2]->Slot(), &Slot(2));
  EXPECT_FALSE(views[2]->IsPurchaseView());
}

// What a slot view shows by its slot's state.
TEST_F(BreedingOverviewTest, TheSlotViewDrawsItsSlotsState) {
  // The countdown and progress bar belong to a running breeding, the reveal button to an ended
  // one. The fallback text stands in for the card cost until a success has been seen; then the
  // cost's amount shows and the text goes.
  struct Case {
    const char* name;
    const char* slot;  // "offer", "free", "breeding", "success", "seen", "failure"
    bool breedingGroup, startGroup, lockedGroup, countdown, progress, reveal, fallback, cardChildren;
  } cases[] = {
      {"purchase view", "offer", false, false, true, false, false, false, false, false},
      {"free", "free", false, true, false, false, false, false, false, false},
      {"breeding", "breeding", true, false, false, true, true, false, false, false},
      {"finished, not seen", "success", true, false, false, false, false, true, true, false},
      {"finished and seen", "seen", true, false, false, false, false, true, false, true},
      {"failed", "failure", true, false, false, false, false, true, true, false},
  };
  const auto& slotViewTemplate = *BreedingCenterOverviewPopup::Build()._slotViewTemplate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string slot = c.slot;
    if (slot != "offer" && slot != "free") StartIn(0, habitat, AnimalGender::Male, 60);
    // 61 is past the 60 the breeding was started with, so it has ended, and the roll decides how.
    if (slot == "success" || slot == "seen") Roll({1}, 61);
    if (slot == "failure") Roll({100}, 61);
    if (slot == "seen") Slot(0).OnBreedingAttemptRevealed();
    BreedingSlotView& view = host::Instantiate(slotViewTemplate, static_cast<host::GameObject*>(nullptr));
    // A view without a slot is the purchase view.
    view.Initialize(slot == "offer" ? nullptr : &Slot(0), *breeding, popups);
    EXPECT_EQ(Active(view._breedingGroup), c.breedingGroup);
    EXPECT_EQ(Active(view._startGroup), c.startGroup);
    EXPECT_EQ(Active(view._lockedGroup), c.lockedGroup);
    EXPECT_EQ(view._countdown->IsShowing(), c.countdown);
    if (c.breedingGroup) {
      EXPECT_EQ(Active(view._progressBar), c.progress);
      EXPECT_EQ(Active(view._revealButton), c.reveal);
      EXPECT_EQ(Active(view._revealFallbackText), c.fallback);
      EXPECT_EQ(Shown(view._chanceText), "50%");
      EXPECT_EQ(view._cardCostView->_amountText->gameObject().activeSelf(), c.cardChildren);
    }
    // Unbound, it hears nothing more from its slot.
    view.Unbind();
    // The slot is driven to free while the view still exists, and the view must keep the group it
    // last drew. The same steps hand the next round a free slot.
    if (Slot(0).IsInProgress()) Roll({100}, 61);
    if (!Slot(0).IsFree()) Slot(0).CompleteBreedingStep();
    EXPECT_EQ(Active(view._breedingGroup), c.breedingGroup);
  }
}

TEST_F(BreedingOverviewTest, ResultsFinishingWhileTheOverviewIsOnTopOpenOneAfterTheOther) {
  struct Case {
    const char* name;
    int firstRoll, secondRoll;
  } cases[] = {{"two failures", 100, 100}, {"two successes", 1, 1}, {"a success, then a failure", 1, 100}};
  habitats::testing::BreedingTestHabitat& other = SecondHabitat();
  SlotsUpTo(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartIn(0, habitat, AnimalGender::Male, 60);
    StartIn(1, other, AnimalGender::Male, 60);
    OpenOverview();
    // Both breedings end in the same stretch of time while the overview is on top, so two results
    // wait at once and one has to hold back.
    Roll({c.firstRoll, c.secondRoll}, 61);
    fx.Step(5);
    auto* breed = Top<BreedPopup>();
    ASSERT_NE(breed, nullptr) << "the first result opens at once";
    EXPECT_EQ(breed->GetRequest<habitats::BreedPopupRequest>()->Slot(), &Slot(0));
    breed->ClosePopup(true);
    fx.Step(5);
    breed = Top<BreedPopup>();
    ASSERT_NE(breed, nullptr) << "the second follows once the overview is on top again";
    EXPECT_EQ(breed->GetRequest<habitats::BreedPopupRequest>()->Slot(), &Slot(1));
    breed->ClosePopup(true);
    fx.Step(5);
    EXPECT_NE(Top<BreedingCenterOverviewPopup>(), nullptr);
    popups.CloseAllPopups(true);
    fx.Step();
    // A failure has freed its slot on closing; a success still holds it and is completed here.
    for (size_t i = 0; i < 2; ++i)
      if (!Slot(i).IsFree()) Slot(i).CompleteBreedingStep();
    // A failure raises a son's base chance, so new sons give the next round the same start.
    habitat.son = AnimalSlot(habitats::testing::SonLevel);
    other.son = AnimalSlot(habitats::testing::SonLevel);
  }
}

TEST_F(BreedingOverviewTest, ACribOpensItsOwnBabysResultFirst) {
  habitats::testing::BreedingTestHabitat& other = SecondHabitat();
  SlotsUpTo(2);
  StartIn(0, habitat, AnimalGender::Male, 60);
  StartIn(1, other, AnimalGender::Male, 60);
  Roll({1, 1}, 61);
  // The request names the second habitat's son. Both slots hold finished results by now, so slot 1
  // comes first because of that son and not by slot order.
  popups.RequestInActiveSequence(
      std::make_shared<buildings::BreedingCenterOverviewPopupRequest>(*other.son, other.son->Lifetime()));
  fx.Step(5);
  auto* breed = Top<BreedPopup>();
  ASSERT_NE(breed, nullptr);
  EXPECT_EQ(breed->GetRequest<habitats::BreedPopupRequest>()->Slot(), &Slot(1));
  EXPECT_TRUE(Slot(1).HasSeenSuccessScreen()) << "opening the result reveals it";
  // A second tap on the revealed success goes straight to buying the baby.
  breed->ClosePopup(true);
  fx.Step(5);
  std::vector<std::string> opened;
  popups.PopupOpenedEvent.Subscribe(
      [&opened](std::shared_ptr<app::PopupRequest> r) { opened.emplace_back(r->PopupType().Key()); });
  Overview().GetBreedingSlotView(Slot(1))->OnFrameClicked();
  fx.Step();
  // Calling front() on an empty vector is undefined, so an empty list has to stop the test here.
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), "GetMorePopup");
}

TEST_F(BreedingOverviewTest, ASuspendedCenterSaysThePathIsMissingInstead) {
  center.Suspend(true);
  OpenOverview();
  fx.Step(5);
  // The view has been created, or Overview() would dereference null, but it does not stay open.
  EXPECT_FALSE(Overview().IsOpen());
  auto* generic = Top<popups::GenericPopup>();
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->AnalyticsScreenName(), "missing_path_connection");
}

TEST_F(BreedingOverviewTest, TheStartButtonOpensTheOptionsOrSaysThereAreNone) {
  OpenOverview();
  BreedingSlotView& view = *Overview().SlotViews().front();
  Press(view._startButton);
  fx.Step(5);
  auto* selection = Top<BreedingSelectionPopup>();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->AnalyticsScreenName(), "breeding_selection");
  selection->ClosePopup(true);
  fx.Step(5);
  // No baby needs breeding any more.
  park.island.clear();
  // The same button on the same view now finds an empty island, so a message replaces the
  // selection.
  Press(view._startButton);
  fx.Step(5);
  auto* generic = Top<popups::GenericPopup>();
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->AnalyticsScreenName(), "no_breeding_options");
}

// The options of habitats whose babies are ready for breeding or not, and their labels.
TEST_F(BreedingOverviewTest, OptionsListThoseThatCanBreedFirstThenIslandOrder) {
  // Options that can breed come first, the rest after them. Within both parts the order is that of
  // the island, and within a habitat the male comes before the female. With the first son and the
  // second daughter ready, habitat-1 Male and habitat-2 Female lead, then habitat-1 Female and
  // habitat-2 Male follow.
  struct Case {
    const char* name;
    bool firstSon, firstDaughter, secondSon, secondDaughter;
    std::vector<std::string> expected;  // "<habitat> <gender> <label>"
  } cases[] = {
      {"both of both", true, true, true, true,
       {"habitat-1 Male breed", "habitat-1 Female breed", "habitat-2 Male breed", "habitat-2 Female breed"}},
      {"only the daughters", false, true, false, true,
       {"habitat-1 Female breed", "habitat-2 Female breed", "habitat-1 Male to_habitat", "habitat-2 Male to_habitat"}},
      {"one each", true, false, false, true,
       {"habitat-1 Male breed", "habitat-2 Female breed", "habitat-1 Female to_habitat", "habitat-2 Male to_habitat"}},
      {"neither", false, false, false, false,
       {"habitat-1 Male to_habitat", "habitat-1 Female to_habitat", "habitat-2 Male to_habitat",
        "habitat-2 Female to_habitat"}},
  };
  habitats::testing::BreedingTestHabitat& other = SecondHabitat();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    habitat.sonReady = c.firstSon;
    habitat.daughterReady = c.firstDaughter;
    other.sonReady = c.secondSon;
    other.daughterReady = c.secondDaughter;
    std::vector<std::string> shown;
    for (const auto& option : BreedingOptionsRecyclerScrollRect::GetBreedingOptions(*breeding)) {
      shown.push_back(option->HabitatBuilding()->UniqueIdentifier() + " " +
                      foundation::EnumExtensions::EnumName(option->Gender()) + " " + breeding::ActionKey(option->CanBreed()));
    }
    EXPECT_EQ(shown, c.expected);
  }
}

TEST_F(BreedingOverviewTest, TheSelectionPopupSelectsTheFirstOptionAndClosesWhenItsSlotStarts) {
  // With the son not ready, the daughter moves ahead of him and becomes the first option.
  habitat.sonReady = false;
  popups.RequestInActiveSequence(std::make_shared<habitats::BreedingSelectionPopupRequest>(Slot()));
  fx.Step(5);
  auto* selection = Top<BreedingSelectionPopup>();
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(selection->SelectedElement(), nullptr);
  EXPECT_EQ(selection->SelectedElement()->Gender(), AnimalGender::Female) << "the one that can breed comes first";
  EXPECT_EQ(Shown(selection->_actionText), "Breed");
  EXPECT_EQ(Shown(selection->_chanceText), "35%");
  EXPECT_TRUE(Active(selection->_checkMark));
  // The daughter needs her brother: one requirement slot.
  EXPECT_TRUE(Active(selection->_familyMemberRequirementSlots[0]));
  EXPECT_FALSE(Active(selection->_familyMemberRequirementSlots[1]));
  EXPECT_EQ(Shown(selection->_familyMemberRequirementSlots[0]->_label), "Baby male");
  // Opens the breed popup over the selection, which stays open until the breeding starts in the
  // slot it was requested for.
  host::Click(selection->_actionButton->gameObject());
  fx.Step(5);
  auto* breed = Top<BreedPopup>();
  ASSERT_NE(breed, nullptr);
  host::Click(breed->_startButton->gameObject());
  fx.Step(10);
  EXPECT_TRUE(Slot().IsInProgress());
  EXPECT_FALSE(selection->IsOpen()) << "the start in its slot closes the selection";
  EXPECT_FALSE(breed->IsOpen());
}

TEST_F(BreedingOverviewTest, TheInfoPopupFlipsItsPagesAndStartsOnTheFirst) {
  popups.RequestInActiveSequence(std::make_shared<habitats::BreedingInfoPopupRequest>());
  fx.Step(5);
  auto* info = Top<BreedingInfoPopup>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Shown(info->_topText), "Every habitat's babies are bred in the breeding center.");
  Press(info->_pageButton);
  EXPECT_TRUE(info->IsSecondPage());
  EXPECT_EQ(Shown(info->_pageButtonText), "Back");
  info->ClosePopup(true);
  fx.Step(5);
  // The view is reused for the second request, so the page it was left on has to be reset by the
  // opening.
  popups.RequestInActiveSequence(std::make_shared<habitats::BreedingInfoPopupRequest>());
  fx.Step(5);
  EXPECT_FALSE(info->IsSecondPage());
  EXPECT_EQ(Shown(info->_bottomText), "A son needs both parents and a decoration, a daughter her brother and a toy.");
  // A gem frame closes everything and asks for the card packs.
  std::vector<std::string> opened;
  // Subscribed after the info popup opened, so that opening is not in the list.
  popups.PopupOpenedEvent.Subscribe(
      [&opened](std::shared_ptr<app::PopupRequest> r) { opened.emplace_back(r->PopupType().Key()); });
  info->OnFrameClicked(BreedingInfoFrameType::GreenGems);
  fx.Step(10);
  EXPECT_FALSE(info->IsOpen());
  EXPECT_EQ(opened, std::vector<std::string>{"CardsPopup"});
}

}  // namespace
}  // namespace fernwake::views
