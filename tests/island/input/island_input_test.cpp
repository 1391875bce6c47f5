// The island input chain: pointer events offered to the island pointer handlers by priority, the
// events raised after them, and the switch that blocks them.
#include "island/input/island_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "island/input/input_disable_request_handler.h"
#include "touch_fixture.h"

namespace fernwake::island {
namespace {

using Log = std::vector<std::string>;
using app::InputDisableRequest;
using app::InputDisableRequestSource;
using app::InputHandlerFlags;

// Logs each pointer event as "event label" and returns takes; true keeps the handlers of lower
// priority from being asked. The fields are set from outside once the component has been added.
class Handler : public host::Behaviour, public IIslandPointerHandler {
 public:
  std::string label;
  // The grid's priority is the default, and a test that creates a grid handler by hand can leave
  // it out.
  IslandPointerHandlerPriority priority = IslandPointerHandlerPriority::IslandIsometricGrid;
  bool allowWhileBlocked = false;
  bool takes = false;
  // Has to point to a log before the first event arrives, as Note writes through it without a
  // check.
  Log* log = nullptr;

  IslandPointerHandlerPriority Priority() const override { return priority; }
  bool AllowWhileBlocked() const override { return allowWhileBlocked; }
  bool HandlePointerClick(host::PointerData&) override { return Note("click"); }
  bool HandlePointerDown(host::PointerData&) override { return Note("down"); }
  bool HandlePointerUp(host::PointerData&) override { return Note("up"); }
  bool HandleDrag(host::PointerData&) override { return Note("drag"); }

 private:
  bool Note(const char* what) {
    log->push_back(std::string(what) + " " + label);
    return takes;
  }
};

// A grid object's own view: it takes presses and taps on itself.
class BuildingView : public host::Behaviour, public host::IPointerDownHandler, public host::IPointerClickHandler {
 public:
  Log* log = nullptr;
  void OnPointerDown(host::PointerData&) override { log->push_back("down " + gameObject().name); }
  void OnPointerClick(host::PointerData&) override { log->push_back("click " + gameObject().name); }
};

// The island's input with the three handlers of the playable island, registered lowest first.
struct ChainFixture {
  // Registering from the lowest priority up means that the order the tests see must come from
  // Priority and not from registration.
  ChainFixture() {
    input = &island.Add<IslandInput>();
    for (auto [h, name, priority] : {std::tuple{&grid, "grid", IslandPointerHandlerPriority::IslandIsometricGrid},
                                     std::tuple{&expansion, "expansion", IslandPointerHandlerPriority::ExpansionManager},
                                     std::tuple{&road, "road", IslandPointerHandlerPriority::RoadBuilder}}) {
      *h = &host::GameObject::Create(name).Add<Handler>();
      (*h)->label = name;
      (*h)->priority = priority;
      (*h)->log = &log;
      input->RegisterPointerHandler(*h);
    }
    // Only the road handler is still asked once input is disabled, unless a test allows another.
    road->allowWhileBlocked = true;
    // The events write into the same log as the handlers, so the tests also see that an event is
    // raised after the handlers were asked.
    input->PointerClickEvent.Subscribe([this](host::PointerData&) { log.push_back("PointerClickEvent"); });
    input->PointerDownEvent.Subscribe([this](host::PointerData&) { log.push_back("PointerDownEvent"); });
  }
  host::HeadlessHost fx;
  host::GameObject& island = host::GameObject::Create("Island");
  IslandInput* input = nullptr;
  Handler* grid = nullptr;
  Handler* expansion = nullptr;
  Handler* road = nullptr;
  host::PointerData data;
  Log log;
};

// Each row gives the switches, then who takes the click, then the whole expected log. In the last
// row the grid would take the click but is not asked, because it lacks the permission that road
// and expansion have while input is blocked. The event closes every log, taken or not.
TEST(IslandInput, DispatchByPriorityWithAndWithoutAllowWhileBlocked) {
  struct Case {
    const char* name;
    bool blocked;
    bool expansionAllowed;
    bool roadTakes, expansionTakes, gridTakes;
    Log clicks;
  } cases[] = {
      {"nobody takes it: all asked, highest first", false, false, false, false, false,
       {"click road", "click expansion", "click grid", "PointerClickEvent"}},
      {"the expansion view takes it: the grid is not asked", false, false, false, true, true,
       {"click road", "click expansion", "PointerClickEvent"}},
      {"the grid takes it: the event is still raised", false, false, false, false, true,
       {"click road", "click expansion", "click grid", "PointerClickEvent"}},
      {"blocked: the road view alone", true, false, false, true, true, {"click road", "PointerClickEvent"}},
      {"blocked with the buy-expansion popup on top: the expansion view too, never the grid", true, true, false,
       false, true, {"click road", "click expansion", "PointerClickEvent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainFixture f;
    f.road->takes = c.roadTakes;
    f.expansion->takes = c.expansionTakes;
    f.grid->takes = c.gridTakes;
    f.expansion->allowWhileBlocked = c.expansionAllowed;
    // Blocking goes through the same call the request handler uses to switch a consumer off.
    if (c.blocked) f.input->DisableInput();
    f.input->OnPointerClick(f.data);
    EXPECT_EQ(f.log, c.clicks);
  }
}

TEST(IslandInput, PressesRaiseTheirEventReleasesAndDragsNone) {
  ChainFixture f;
  // The first handler asked takes everything, so one handler entry per event is left and the
  // raised events stand out.
  f.road->takes = true;
  f.input->OnPointerDown(f.data);
  f.input->OnPointerUp(f.data);
  f.input->OnDrag(f.data);
  // Only the press is followed by an event; the release and the drag end with the handler that
  // took them.
  EXPECT_EQ(f.log, (Log{"down road", "PointerDownEvent", "up road", "drag road"}));
}

TEST(IslandInput, RegisteringTwiceIsRefusedAndGoneHandlersAreSkipped) {
  ChainFixture f;
  // The second registration is logged as an error and otherwise ignored, so the click below
  // reaches the grid handler once and not twice.
  f.input->RegisterPointerHandler(f.grid);
  EXPECT_TRUE(f.fx.logs.Contains(host::LogLevel::Error, "[IslandInput] IIslandPointerHandler is already registered"));
  f.input->UnregisterPointerHandler(f.expansion);
  // Unregistering a handler that is no longer registered does nothing.
  f.input->UnregisterPointerHandler(f.expansion);
  // Destroyed without being unregistered, so the input has to skip it by itself.
  host::DestroyNow(f.road->gameObject());
  f.input->OnPointerClick(f.data);
  EXPECT_EQ(f.log, (Log{"click grid", "PointerClickEvent"})) << "once each, the destroyed one not at all";
}

TEST(IslandInput, SwitchingMasksGridObjectsOnTheIslandRaycaster) {
  ChainFixture f;
  host::GameObject& camera = host::GameObject::Create("IslandCamera");
  camera.Add<host::Camera>();
  auto& raycaster = camera.Add<host::Raycaster2D>();
  f.input->SetIslandRaycaster(&raycaster);
  auto& requests = host::GameObject::Create("Requests").Add<InputDisableRequestHandler>();
  // Connects the input to the request handler. From here on, requests that cover it call its
  // DisableInput and EnableInput.
  f.input->Initialize(&requests);
  const int gridObjects = host::LayerMask::NameToLayer("GridObjects");

  requests.RequestDisableInput({InputDisableRequestSource::RoadBuilder,
                                static_cast<InputHandlerFlags>(6)});
  EXPECT_TRUE(f.input->BlockPointerHandlers());
  EXPECT_FALSE(raycaster.eventMask.Contains(gridObjects));
  // Only the layer of the grid objects is taken out of the mask; the raycaster still finds objects
  // on layer 0.
  EXPECT_TRUE(raycaster.eventMask.Contains(0));
  requests.RequestEnableInput({InputDisableRequestSource::RoadBuilder, static_cast<InputHandlerFlags>(6)});
  EXPECT_FALSE(f.input->BlockPointerHandlers());
  // Compares the whole mask, so switching on has to bring back the removed layer and leave the
  // others alone.
  EXPECT_EQ(raycaster.eventMask, host::LayerMask::Everything());

  // Destroyed, the island input leaves the request handler, which goes on without it.
  requests.RequestDisableInput({InputDisableRequestSource::Dialog, InputHandlerFlags::Island});
  // Destroyed while a request still covers it, so the mask lacks the layer at this moment. Leaving
  // the request handler switches the input on and thereby restores the raycaster, which lives on
  // another object.
  host::DestroyNow(f.island);
  EXPECT_EQ(raycaster.eventMask, host::LayerMask::Everything()) << "switched on as it left";
  requests.RequestEnableInput({InputDisableRequestSource::Dialog, InputHandlerFlags::Island});
  // The last withdrawal came after the input was gone and must not have called into it.
  EXPECT_EQ(f.fx.logs.Count(host::LogLevel::Exception), 0u);
}

TEST(IslandInput, PinchEventsArePassedOnWhileBlockedAndNotOfferedToTheHandlers) {
  ChainFixture f;
  Log pinches;
  f.input->BeginPinchEvent.Subscribe([&pinches](PinchEventData& d) { pinches.push_back("begin " + std::to_string(d.Pointers())); });
  f.input->PinchEvent.Subscribe([&pinches](PinchEventData&) { pinches.push_back("pinch"); });
  f.input->EndPinchEvent.Subscribe([&pinches](PinchEventData&) { pinches.push_back("end"); });
  f.input->DisableInput();  // blocked pointer handlers do not stop the camera
  PinchEventData d;
  // Shows up in "begin 1", which tells that the subscriber sees the data passed to OnBeginPinch.
  d.SetPointers(1);
  f.input->OnBeginPinch(d);
  f.input->OnPinch(d);
  f.input->OnEndPinch(d);
  EXPECT_EQ(pinches, (Log{"begin 1", "pinch", "end"}));
  // This log covers the three handlers as well as the click and press events, so a pinch sets off
  // none of them.
  EXPECT_TRUE(f.log.empty());
}

// The whole chain: a tap on the screen through the touch module and the island camera's raycast.
// A building's own view takes its taps while the island input is on; with road editing on, the
// raycast ignores "GridObjects", the tap falls through to the island and only the road editing
// view is asked, while a drag still pans.
TEST(IslandInput, WithRoadEditingOnATapOnABuildingReachesTheRoadEditingViewOnly) {
  testing::TouchFixture t;
  auto& input = t.island.Add<IslandInput>();
  input.SetIslandRaycaster(t.raycaster);
  auto& requests = host::GameObject::Create("Requests").Add<InputDisableRequestHandler>();
  input.Initialize(&requests);
  host::GameObject& building = host::GameObject::Create("Building", &t.island);
  // Puts the building on the layer that the input takes out of the raycaster's mask; on another
  // layer it would keep taking taps during road editing.
  building.SetLayer(host::LayerMask::NameToLayer(IslandInput::kGridObjectsLayerName));
  building.transform().SetLocalPosition({1, 1, -0.5f});
  // Gives the raycast something to hit at the spot that is tapped below.
  building.Add<host::BoxCollider2D>();
  building.Add<BuildingView>().log = &t.log;
  // Kept apart from the fixture's log: t.log shows which object on the island took the tap,
  // handled shows which pointer handlers were asked.
  Log handled;
  Handler& road = host::GameObject::Create("road").Add<Handler>();
  road.label = "road";
  road.priority = IslandPointerHandlerPriority::RoadBuilder;
  road.allowWhileBlocked = true;
  road.log = &handled;
  Handler& grid = host::GameObject::Create("grid").Add<Handler>();
  grid.label = "grid";
  grid.log = &handled;
  input.RegisterPointerHandler(&grid);
  input.RegisterPointerHandler(&road);
  int pans = 0;
  input.PinchEvent.Subscribe([&pans](PinchEventData&) { ++pans; });
  t.fx.Step();
  // The screen point over (1, 1), where the building stands, so both taps aim at the same spot and
  // only the mask differs.
  const host::Vector2 onBuilding = testing::TouchFixture::Screen(1, 1);

  t.input.Tap(onBuilding);
  EXPECT_EQ(t.log, (Log{"down Building", "click Building"})) << "the building's view takes its own tap";
  // The building takes the tap before it reaches the island, so the handler chain does not start.
  EXPECT_TRUE(handled.empty());

  const InputDisableRequest roadEditing{InputDisableRequestSource::RoadBuilder, static_cast<InputHandlerFlags>(6)};
  // Blocks the handlers that are not allowed while blocked and masks the building in one step, as
  // the request covers the island input.
  requests.RequestDisableInput(roadEditing);
  t.log.clear();
  t.input.Tap(onBuilding);
  EXPECT_EQ(t.log, (Log{"click Island"})) << "the island under it took the tap, not the building";
  // The grid handler is registered too but does not appear, because AllowWhileBlocked is false for
  // it.
  EXPECT_EQ(handled, (Log{"down road", "up road", "click road"}));
  t.input.Drag(onBuilding, onBuilding + host::Vector2{60, 0}, 3);
  // The counter runs from the start of the test, so the taps are included in this total.
  EXPECT_EQ(pans, 2) << "the camera still pans";
}

}  // namespace
}  // namespace fernwake::island
