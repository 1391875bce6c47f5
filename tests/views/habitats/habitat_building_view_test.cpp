// A habitat's view over real habitats: the helicopter deliveries (one at a time, without a road
// module, after a reload mid-flight, with the view gone mid-flight), the press while it flies,
// the family balloons by slot, and the habitat's picture.
#include "views/habitats/habitat_building_view.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "views/habitats/habitat_element_sprites.h"
#include "views/habitats/habitat_grid_tile_icons.h"
#include "habitat_views_fixture.h"

namespace fernwake::views {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;

// Adds nothing to the shared fixture; the tests lean on its PlaceHabitat, ViewOf, Member, Tap and
// DropView and raise the helicopter overlay's events by hand instead of waiting for its
// animations.
class HabitatBuildingViewTest : public testing::HabitatViewsTest {};

// Follows one delivery through its whole path: the tap takes the slot from ReadyForDelivery to
// Delivering, the dropped crate takes it to Unlocked, and the end of the sequence makes the view
// let go of the overlay.
TEST_F(HabitatBuildingViewTest, AHabitatWithoutARoadModuleDeliversItsAnimal) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({"father"}));
  ASSERT_EQ(nullptr, habitat.RoadModule()) << "the record does not check for roads";
  HabitatBuildingView& view = ViewOf(habitat);
  habitats::HabitatAnimalSlot& father = Member(habitat, AnimalAge::Adult, AnimalGender::Male);
  ASSERT_EQ(father.CurrentState(), SlotState::ReadyForDelivery);
  Tap(view);
  EXPECT_EQ(father.CurrentState(), SlotState::Delivering) << "the tap calls the helicopter";
  HelicopterOverlay* helicopter = view.Helicopter();
  ASSERT_NE(nullptr, helicopter);
  // The crate, not the end of the flight, unlocks the slot, so the animal already counts while the
  // sequence is still running.
  helicopter->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(father.CurrentState(), SlotState::Unlocked);
  EXPECT_EQ(habitat.AnimalCount(), 1);
  // The view gives up the overlay during this call, so the raw pointer must not be used after it.
  helicopter->HelicopterSequenceCompletedEvent.Raise();
  EXPECT_EQ(nullptr, view.Helicopter());
}

// Deliver is called on the slot itself, so this covers the view's answer to a slot that starts
// delivering, not the tap. The two asserts first make sure that a road module exists and that it
// has no road.
TEST_F(HabitatBuildingViewTest, WithoutARoadConnectionNoHelicopterStarts) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("roadHabitat", Node({"father"}));
  ASSERT_NE(nullptr, habitat.RoadModule());
  ASSERT_FALSE(habitat.RoadModule()->HasRoad());
  HabitatBuildingView& view = ViewOf(habitat);
  Member(habitat, AnimalAge::Adult, AnimalGender::Male).Deliver();
  EXPECT_EQ(nullptr, view.Helicopter());
}

TEST_F(HabitatBuildingViewTest, TwoDeliveriesRunOneAfterTheOther) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({"father", "mother"}));
  HabitatBuildingView& view = ViewOf(habitat);
  habitats::HabitatAnimalSlot& father = Member(habitat, AnimalAge::Adult, AnimalGender::Male);
  habitats::HabitatAnimalSlot& mother = Member(habitat, AnimalAge::Adult, AnimalGender::Female);
  // Both slots are Delivering before any crate falls, so the state alone does not tell which
  // animal is in the air; the view has to hold the mother back until the father's flight is over.
  father.Deliver();
  mother.Deliver();
  HelicopterOverlay* first = view.Helicopter();
  ASSERT_NE(nullptr, first);
  first->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(father.CurrentState(), SlotState::Unlocked) << "the first in order arrives first";
  EXPECT_EQ(mother.CurrentState(), SlotState::Delivering);
  EXPECT_EQ(first, view.Helicopter()) << "no second helicopter while the first flies";
  // The same overlay reports a second crate. The view must not take it for the mother's, even
  // though she is the one slot still in Delivering.
  first->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(mother.CurrentState(), SlotState::Delivering) << "one crate, one animal";
  // Only the end of the first sequence makes room for the next flight. The second overlay is then
  // read from the view again, as the first pointer is no longer valid to use.
  first->HelicopterSequenceCompletedEvent.Raise();
  HelicopterOverlay* second = view.Helicopter();
  ASSERT_NE(nullptr, second);
  second->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(mother.CurrentState(), SlotState::Unlocked);
}

// Raises the two events in the opposite order to the other tests. The view needs both of them
// before it drops the overlay, whichever comes first.
TEST_F(HabitatBuildingViewTest, AFlightEndingBeforeItsCrateLandsStillDelivers) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({"father"}));
  HabitatBuildingView& view = ViewOf(habitat);
  habitats::HabitatAnimalSlot& father = Member(habitat, AnimalAge::Adult, AnimalGender::Male);
  father.Deliver();
  HelicopterOverlay* helicopter = view.Helicopter();
  ASSERT_NE(nullptr, helicopter);
  // The leaving animation ends first; the crate still waits on its own clock.
  helicopter->HelicopterSequenceCompletedEvent.Raise();
  ASSERT_EQ(helicopter, view.Helicopter()) << "kept until its crate is down";
  // This one event does two jobs here: it unlocks the father and, as the sequence has already
  // ended, releases the overlay. Had the overlay gone with the sequence, nothing would be left to
  // take the father out of Delivering.
  helicopter->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(father.CurrentState(), SlotState::Unlocked);
  EXPECT_EQ(nullptr, view.Helicopter()) << "then it goes";
}

// The delivery is remembered by the slot's state and not by the view, so a new view that finds a
// slot in Delivering has to start a flight of its own.
TEST_F(HabitatBuildingViewTest, AViewMadeMidDeliveryCallsTheHelicopter) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({"father"}));
  habitats::HabitatAnimalSlot& father = Member(habitat, AnimalAge::Adult, AnimalGender::Male);
  HabitatBuildingView& before = ViewOf(habitat);
  father.Deliver();
  ASSERT_NE(nullptr, before.Helicopter());
  // The island view reloads while the helicopter flies.
  DropView(before);
  // The first view is gone from here on and its reference must not be used; the habitat and the
  // slot belong to the model and stay valid.
  EXPECT_EQ(father.CurrentState(), SlotState::Delivering) << "the view's end unlocks nothing";
  HabitatBuildingView& after = ViewOf(habitat);
  HelicopterOverlay* helicopter = after.Helicopter();
  ASSERT_NE(nullptr, helicopter);
  helicopter->HelicopterCrateDroppedEvent.Raise();
  EXPECT_EQ(father.CurrentState(), SlotState::Unlocked);
  EXPECT_EQ(habitat.AnimalCount(), 1);
}

// The mother is ready as well, so a press that got through would show: she would move on to
// Delivering. The tap and the start of a long press are both tried.
TEST_F(HabitatBuildingViewTest, APressWhileTheHelicopterFliesDoesNothing) {
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({"father", "mother"}));
  HabitatBuildingView& view = ViewOf(habitat);
  habitats::HabitatAnimalSlot& mother = Member(habitat, AnimalAge::Adult, AnimalGender::Female);
  Member(habitat, AnimalAge::Adult, AnimalGender::Male).Deliver();
  ASSERT_NE(nullptr, view.Helicopter());
  // Forgets the popups opened so far, so the check at the end sees just those caused by the press.
  opened.clear();
  Tap(view);
  // The pointer data lives only until the end of this statement, so nothing may hold on to it for
  // later.
  view.OnPointerDown(*std::make_unique<host::PointerData>());
  EXPECT_FALSE(view.IsLongPressPending());
  EXPECT_EQ(mother.CurrentState(), SlotState::ReadyForDelivery) << "the ready mother waits";
  EXPECT_TRUE(opened.empty());
}

TEST_F(HabitatBuildingViewTest, TheEmptyHabitatBalloonFindsTheAdultsByAge) {
  struct Case {
    const char* record;
    std::initializer_list<const char*> arrived;
    bool balloon;
  };
  // The mother alone is enough to take the balloon away from waterHabitat, so one arrived adult of
  // either gender counts. The babyHabitat row expects no balloon although nothing has arrived
  // there, so being empty is not enough on its own.
  const Case cases[] = {
      {"waterHabitat", {}, true},
      {"waterHabitat", {"mother"}, false},
      {"fatherHabitat", {}, true},
      {"fatherHabitat", {"father"}, false},
      {"babyHabitat", {}, false},
  };
  // The wallet belongs to the world and not to a habitat, so earning once serves all five cases.
  world->gameState->EarnCurrencies(app::Currencies::Parse("[triCard,5]"), foundation::CurrenciesEarnedReason::UnitTest);
  // Habitats of earlier cases stay on the grid, so each case takes a cell of its own; a new case
  // needs a new cell here.
  const foundation::GridIndex cells[] = {{1, 1}, {3, 3}, {5, 5}, {1, 5}, {5, 1}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    habitats::HabitatBuilding& habitat = PlaceHabitat(c.record, Node({}, c.arrived), cells[next++]);
    HabitatBuildingView& view = ViewOf(habitat);
    EXPECT_EQ(c.balloon, view.IconManager()->IsShowingIcon(T::HabitatEmpty));
    // The manager can show several icons while one is current, so the cast may give null even
    // where the balloon is expected; the click is then left out.
    auto* balloon = dynamic_cast<HabitatEmptyGridTileIcon*>(view.IconManager()->CurrentIcon());
    if (c.balloon && balloon != nullptr) {
      opened.clear();
      balloon->OnClick();
      EXPECT_FALSE(opened.empty()) << "the balloon presses the habitat";
    }
  }
}

TEST_F(HabitatBuildingViewTest, APlacedHabitatsPictureShowsOnlyWhatArrived) {
  // Node's lists are, in order, the animals ready for delivery, the animals that have arrived and
  // the objects that have arrived.
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father"}, {"viewnest"}));
  HabitatBuildingView& view = ViewOf(habitat);
  std::vector<std::string> names;
  for (const BuildingImageChildDefinition& child :
       view.GetImageChildDefinitions(habitat.Properties(), &habitat, GridObjectRendererGroup::FilterFallbackBehaviour::FullyUnlocked)) {
    // A child without a sprite adds an empty name instead of being skipped, so a missing picture
    // breaks the comparison below, which also fixes the drawing order.
    names.push_back(child.Sprite() != nullptr ? child.Sprite()->name : "");
  }
  // The bush comes unlocked, the tray always is (shown with its food), the nest arrived; the toy
  // and the mother have not.
  EXPECT_EQ(names, (std::vector<std::string>{"HabitatAnimal_Triceratops_Adult_Male", "HabitatObject_viewbush",
                                             "HabitatObject_viewnest", "HabitatFoodtray_viewtray_empty"}));
  // A record alone: everything when fully unlocked, else only what comes unlocked.
  auto preview = [&](GridObjectRendererGroup::FilterFallbackBehaviour filter) {
    return view.GetImageChildDefinitions(habitat.Properties(), nullptr, filter).size();
  };
  // Without a habitat there are no states to read and the filter alone decides: nine pictures
  // fully unlocked, one fully locked.
  EXPECT_EQ(preview(GridObjectRendererGroup::FilterFallbackBehaviour::FullyUnlocked), 9u);
  EXPECT_EQ(preview(GridObjectRendererGroup::FilterFallbackBehaviour::FullyLocked), 1u);
  // The pictures drawn from the record's template (building images, the shop, the warehouse) say
  // the same.
  auto templateNames = [&](const island::GridTile* tile, GridObjectRendererGroup::FilterFallbackBehaviour filter) {
    std::vector<std::string> out;
    const auto definition =
        BuildingsAssetCollection::TemplateFor(habitat.Properties())->GetBuildingImageDefinition(habitat.Properties(), tile, filter);
    for (const BuildingImageChildDefinition& child : definition->ChildImages()) {
      out.push_back(child.Sprite() != nullptr ? child.Sprite()->name : "");
    }
    return out;
  };
  // With the habitat given, FullyLocked yields the same four names that FullyUnlocked gave above:
  // the filter matters only where there is no tile to ask.
  EXPECT_EQ(templateNames(&habitat, GridObjectRendererGroup::FilterFallbackBehaviour::FullyLocked), names);
  EXPECT_EQ(templateNames(nullptr, GridObjectRendererGroup::FilterFallbackBehaviour::FullyLocked),
            (std::vector<std::string>{"HabitatObject_viewbush"}));
  EXPECT_EQ(templateNames(nullptr, GridObjectRendererGroup::FilterFallbackBehaviour::FullyUnlocked).size(), 9u);
  EXPECT_EQ(HabitatElementViewSprites::Instance().ObjectSprite("viewnest")->name, "HabitatObject_viewnest")
      << "the element pictures by key, as the habitat popups read them";
}

TEST_F(HabitatBuildingViewTest, AnElementViewWithoutAModelIsTurnedOffAndLogged) {
  // The capture has to start before the view is made, because the error is logged while the view
  // sets up its elements.
  host::LogCapture log;
  habitats::HabitatBuilding& habitat = PlaceHabitat("waterHabitat", Node({}, {"father"}));
  HabitatBuildingView& view = ViewOf(habitat);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                           "[HabitatBuildingView]: Could not initialize Object_viewlost because there is no "
                           "HabitatBaseObject for key viewlost"));
  // Walks every element view, including viewlost, which must be off like the elements that have
  // not arrived. The three left on are the arrived father, the bush and the tray.
  for (const auto& element : view.ObjectsModuleView()->HabitatElementViews()) {
    SCOPED_TRACE(element->LinkedObjectBaseKey());
    const bool shown = element->LinkedObjectBaseKey() == "Triceratops_Adult_Male" ||
                       element->LinkedObjectBaseKey() == "viewbush" || element->LinkedObjectBaseKey() == "viewtray";
    EXPECT_EQ(shown, element->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace fernwake::views
