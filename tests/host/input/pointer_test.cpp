// Pointer processing: raycasts over graphics, and the handler calls that touch sequences produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "support/overlay_canvas_scene.h"

namespace host {
namespace {

// Checks how raw input becomes handler calls, using a small scene in a headless host with no real
// device. Recorder components append one line per call to the shared gLog; PointerFixture empties
// that log and builds the scene, so a test makes a fixture, acts on it and compares the log.
// Touches and mouse states go into InputState, and the event system turns them into calls when a
// frame is stepped. The raycaster tests skip that path and ask the event system directly for the
// hits at a point. Both gLog and InputState outlive a single test, so what one test leaves there
// can reach the next unless it is cleared.
std::vector<std::string> gLog;

// The object's name follows the call's name, so the expected lists show who heard a call as well
// as the order of calls across objects.
void Note(const char* what, const Component& c) { gLog.push_back(std::string(what) + " " + c.gameObject().name); }

class ClickRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public ISubmitHandler {
 public:
  void OnPointerDown(PointerData&) override { Note("down", *this); }
  void OnPointerUp(PointerData&) override { Note("up", *this); }
  void OnPointerClick(PointerData&) override { Note("click", *this); }
  void OnPointerEnter(PointerData&) override { Note("enter", *this); }
  void OnPointerExit(PointerData&) override { Note("exit", *this); }
  void OnSubmit(EventData&) override { Note("submit", *this); }
};

// Implements no press or click interface, so an object carrying just this one can be dragged but
// logs nothing for a plain press. That is why a press on the bare panel gives "init Panel" and no
// "down Panel".
class DragRecorder : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  void OnInitializePotentialDrag(PointerData&) override { Note("init", *this); }
  void OnBeginDrag(PointerData&) override { Note("begin", *this); }
  void OnDrag(PointerData& d) override {
    Note("drag", *this);
    last = d.position;
  }
  void OnEndDrag(PointerData&) override { Note("end", *this); }
  // Holds the position of the latest drag call and no earlier one; the log records names without
  // coordinates, so this is how a test can check where a drag ended.
  Vector2 last;
};

// A 1080 x 1920 overlay canvas. Panel (a drag handler) is a 600 x 400 image at the centre holding
// buttons A and B (100 x 100 images with click handlers) whose centres are at (340, 960) and
// (740, 960) on the screen. Beside the panel, button C with nothing to drag above it, centred at
// (140, 960), and D, which is its own click and drag handler, at (940, 960).
struct PointerFixture : host::testing::OverlayCanvasScene {
  PointerFixture() {
    // Lines from an earlier test may still be here, since the log is a namespace variable and not
    // part of the fixture.
    gLog.clear();
    AddPointerInput();
    panel.Add<Image>();
    RectTransform::Ensure(panel).SetSizeDelta({600, 400});
    panel.Add<DragRecorder>();
    // A and B get a click recorder but no drag recorder, so a drag that starts on them has to be
    // found further up, at the panel. The offsets count from the panel's centre at x = 540: 540 -
    // 200 = 340 and 540 + 200 = 740.
    for (auto [o, x] : {std::pair{&a, -200.0f}, std::pair{&b, 200.0f}}) {
      o->Add<Image>();
      RectTransform::Ensure(*o).SetSizeDelta({100, 100});
      RectTransform::Ensure(*o).SetAnchoredPosition({x, 0});
      o->Add<ClickRecorder>();
    }
    // C and D are children of the canvas and not of the panel, so no drag handler sits above them.
    for (auto [o, x] : {std::pair{&c, -400.0f}, std::pair{&d, 400.0f}}) {
      o->Add<Image>();
      RectTransform::Ensure(*o).SetSizeDelta({100, 100});
      RectTransform::Ensure(*o).SetAnchoredPosition({x, 0});
      o->Add<ClickRecorder>();
    }
    // D now answers both presses and drags, which makes the pressed object and the dragged object
    // the same one. Its press therefore survives the start of a drag, where A's is given up to the
    // panel.
    d.Add<DragRecorder>();
    // A frame passes with the whole scene in place before a test acts. The clear after it drops
    // whatever that frame logged, so expected lists start with the test's own input.
    fx.Step();
    gLog.clear();
  }

  // These initialisers run before the constructor's body and in the order declared: the panel must
  // come before A and B, which take its address as their parent.
  GameObject& panel = GameObject::Create("Panel", &canvasObject);
  GameObject& a = GameObject::Create("A", &panel);
  GameObject& b = GameObject::Create("B", &panel);
  GameObject& c = GameObject::Create("C", &canvasObject);
  GameObject& d = GameObject::Create("D", &canvasObject);
};

std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log) {
    // rfind with start position 0 can match at the very beginning only, which makes this a "starts
    // with" test: "exit A" with the prefix "exit" gives 0 and is dropped, "drag Panel" gives npos
    // and is kept. An empty prefix would match every line and drop the whole log.
    if (l.rfind(prefix, 0) != 0) out.push_back(l);
  }
  return out;
}

TEST(PointerModule, TouchSequencesAndTheHandlerCallsTheyProduce) {
  // onPanel must miss both buttons: the panel covers y 760..1160 and the buttons y 910..1010, so y
  // = 1100 reaches the panel alone.
  const Vector2 onA{340, 960}, onB{740, 960}, onPanel{540, 1100}, onC{140, 960}, onD{940, 960};
  struct Case {
    const char* name;
    // Repeating a point adds no move, so {onA, onA} is a plain tap, and a repeated last point
    // means that the finger lifts where it already was.
    std::vector<Vector2> path;  // press, moves, release
    int threshold;
    std::vector<std::string> calls;
  } cases[] = {
      {"tap", {onA, onA}, 10, {"down A", "init Panel", "up A", "click A"}},
      {"a move below the threshold still clicks", {onA, onA + Vector2{6, 6}, onA + Vector2{6, 6}}, 10,
       {"down A", "init Panel", "up A", "click A"}},
      {"a move to the threshold drags and gives up the press",
       {onA, onA + Vector2{10, 0}, onA + Vector2{10, 0}},
       10,
       {"down A", "init Panel", "begin Panel", "up A", "drag Panel", "end Panel"}},
      {"drag released over another button", {onA, onA + Vector2{200, 0}, onB, onB}, 10,
       {"down A", "init Panel", "begin Panel", "up A", "drag Panel", "drag Panel", "end Panel"}},
      {"released over another button without dragging", {onA, onB, onB}, 1000, {"down A", "init Panel", "up A"}},
      {"released off the button it pressed and back", {onA, onPanel, onA, onA}, 1000,
       {"down A", "init Panel", "up A", "click A"}},
      {"pressed on the drag handler alone", {onPanel, onPanel}, 10, {"init Panel"}},
      // Nothing drags above C, so only the distance tells a swipe from a tap.
      {"a button with nothing to drag, moved below the threshold", {onC, onC + Vector2{6, 6}, onC + Vector2{6, 6}},
       10, {"down C", "up C", "click C"}},
      {"a button with nothing to drag, moved past the threshold and back", {onC, onC + Vector2{30, 0}, onC}, 10,
       {"down C", "up C"}},
      {"a button with nothing to drag, released past the threshold", {onC, onC + Vector2{30, 0}}, 10,
       {"down C", "up C"}},
      // D keeps its press through its own drag, and hears it end at the release, but no click.
      {"an object dragging itself, tapped", {onD, onD}, 10, {"down D", "init D", "up D", "click D"}},
      {"an object dragging itself, dragged and brought back", {onD, onD + Vector2{20, 0}, onD}, 10,
       {"down D", "init D", "begin D", "drag D", "drag D", "up D", "end D"}},
      {"pressed on nothing", {{10, 10}, {10, 10}}, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for every case, so that no press, drag or log line carries over from the case
    // before.
    PointerFixture ui;
    ui.events.pixelDragThreshold = c.threshold;
    ui.input.Down(c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) {
      // The number of moves decides how many "drag" lines are expected. {onD, onD + 20, onD} has
      // two changes of position and gives two; {onA, onA + 10, onA + 10} has one and gives one.
      if (c.path[i] != c.path[i - 1]) ui.input.Move(c.path[i]);
    }
    ui.input.Up();
    // Enter and exit calls are filtered out to keep the lists to presses and drags; the mouse test
    // below covers hovering.
    EXPECT_EQ(Without(Without(gLog, "enter"), "exit"), c.calls);
  }
}

TEST(PointerModule, EnterAndExitFollowTheMouse) {
  PointerFixture ui;
  // The second point is still inside A (x 290..390) and must log nothing. The last one is over no
  // graphic, so it can only produce an exit.
  for (Vector2 at : {Vector2{340, 960}, Vector2{345, 960}, Vector2{740, 960}, Vector2{10, 10}}) {
    InputState::SetMouse(at, false);
    // One frame for each position, because the next SetMouse replaces the one before it.
    ui.fx.Step();
  }
  // The whole log is compared, so this also shows that a mouse with its button up causes no press,
  // click or drag call.
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B"}));
}

TEST(PointerModule, AFingerIsForgottenOnceLiftedAndNotMadeByALookUp) {
  PointerFixture ui;
  auto& module = *ui.eventObject.Get<PointerModule>();
  PointerData* data = nullptr;
  EXPECT_FALSE(module.TryGetPointerData(3, data));
  EXPECT_EQ(data, nullptr);
  // The same look-up again: had the first one quietly created an entry, this one would find it.
  EXPECT_FALSE(module.TryGetPointerData(3, data)) << "a look-up without create makes nothing";

  ui.input.Down({340, 960}, 3);
  // 60 pixels to the right leaves A, whose edge is at x = 390, and is far enough to start a drag.
  ui.input.Move({400, 960}, 3);
  // An ASSERT, since the lines below dereference `data`.
  ASSERT_TRUE(module.TryGetPointerData(3, data));
  EXPECT_TRUE(data->dragging);
  // The press landed on A, but the drag belongs to the panel, the nearest drag handler above it.
  EXPECT_EQ(data->pointerDrag.get(), &ui.panel);
  // The press position and the press raycast stay as they were at the touch, although the finger
  // is now at x = 400 and over the panel.
  EXPECT_EQ(data->pressPosition, (Vector2{340, 960}));
  EXPECT_EQ(data->pointerPressRaycast.gameObject.get(), &ui.a);
  ui.input.Up(3);
  EXPECT_FALSE(module.TryGetPointerData(3, data));
}

TEST(PointerModule, ADisabledEventSystemProcessesNothing) {
  PointerFixture ui;
  ui.events.SetEnabled(false);
  ui.input.Tap({340, 960});
  // The same tap with the event system enabled would log at least "down A", "init Panel", "up A"
  // and "click A".
  EXPECT_TRUE(gLog.empty());
}

TEST(UiRaycaster, WhatAHitNeeds) {
  struct Case {
    const char* name;
    void (*setup)(PointerFixture& ui);
    const char* top;  // the first hit's object at A's centre, or nullptr
  } cases[] = {
      {"the topmost graphic first", [](PointerFixture&) {}, "A"},
      {"not a raycast target", [](PointerFixture& ui) { ui.a.Get<Image>()->raycastTarget = false; }, "Panel"},
      {"a disabled graphic", [](PointerFixture& ui) { ui.a.Get<Image>()->SetEnabled(false); }, "Panel"},
      {"an inactive object", [](PointerFixture& ui) { ui.a.SetActive(false); }, "Panel"},
      {"under a group that blocks no raycasts",
       [](PointerFixture& ui) { ui.panel.Add<CanvasGroup>().blocksRaycasts = false; }, nullptr},
      {"outside a rect mask above",
       [](PointerFixture& ui) {
         GameObject& mask = GameObject::Create("Mask", &ui.canvasObject);
         // The mask has no offset, so it covers x 535..545 around the screen's centre. A's centre
         // at x = 340 lies outside, and the panel is clipped there too, which leaves no hit at
         // all.
         RectTransform::Ensure(mask).SetSizeDelta({10, 10});
         ui.panel.SetParent(&mask);
         mask.Add<RectMask>();
       },
       nullptr},
      {"a later sibling draws on top",
       [](PointerFixture& ui) {
         // Created last under the panel, so it comes after A among the siblings and is drawn over
         // it.
         GameObject& cover = GameObject::Create("Cover", &ui.panel);
         cover.Add<Image>();
         RectTransform::Ensure(cover).SetAnchoredPosition({-200, 0});
       },
       "Cover"},
      {"a later sibling collapsed to zero scale, with a child, away from the tap",
       [](PointerFixture& ui) {
         // A panel tweened away: its own rect and its children's would hold its pivot.
         GameObject& gone = GameObject::Create("Gone", &ui.canvasObject);
         gone.Add<Image>();
         RectTransform::Ensure(gone).SetSizeDelta({300, 300});
         RectTransform::Ensure(gone).SetAnchoredPosition({300, -600});
         // With x and y at zero, every corner of this rect and of the child's falls on one point,
         // (840, 360), and the scale cannot be inverted to map a screen point back into the rect.
         // A must still be the first hit.
         gone.transform().SetLocalScale({0, 0, 1});
         GameObject& child = GameObject::Create("GoneChild", &gone);
         child.Add<Image>();
         RectTransform::Ensure(child).SetSizeDelta({200, 200});
       },
       "A"},
      {"a canvas sorted above",
       [](PointerFixture&) {
         GameObject& top = GameObject::Create("TopCanvas");
         auto& c = top.Add<Canvas>();
         c.SetSortingOrder(5);
         // A canvas yields hits through its own raycaster; without this one the overlay would be
         // drawn but not found.
         top.Add<UiRaycaster>();
         GameObject& img = GameObject::Create("Overlay", &top);
         img.Add<Image>();
         // Larger than the 1080 x 1920 screen, so it covers A's centre.
         RectTransform::Ensure(img).SetSizeDelta({2000, 3000});
         // Created after the first canvas, so draw order alone would not put it first.
       },
       "Overlay"},
      {"a disabled raycaster", [](PointerFixture& ui) { ui.canvasObject.Get<UiRaycaster>()->SetEnabled(false); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointerFixture ui;
    c.setup(ui);
    ui.fx.Step();
    PointerData data;
    data.position = {340, 960};
    std::vector<RaycastResult> hits;
    ui.events.RaycastAll(data, hits);
    if (c.top == nullptr) {
      EXPECT_TRUE(hits.empty());
    } else {
      // Must stop the case here, because front() on an empty vector is undefined.
      ASSERT_FALSE(hits.empty());
      EXPECT_EQ(hits.front().gameObject->name, c.top);
      // On this overlay canvas world units are screen pixels, so the hit lies at the very point
      // that was asked for.
      EXPECT_FLOAT_EQ(hits.front().worldPosition.x, 340);
      EXPECT_FLOAT_EQ(hits.front().worldPosition.y, 960);
    }
  }
}

// The name of the first hit at `at` ("" for none), checking that it was hit where the ray went.
std::string TopHit(PointerFixture& ui, Vector2 at) {
  PointerData data;
  data.position = at;
  std::vector<RaycastResult> hits;
  ui.events.RaycastAll(data, hits);
  if (hits.empty()) return "";
  // A tolerance and not equality, as the point may come back through a rotated or scaled transform
  // with rounding error. EXPECT is needed here: ASSERT does not compile in a function that returns
  // a value.
  EXPECT_NEAR(hits.front().worldPosition.x, at.x, 1e-3);
  EXPECT_NEAR(hits.front().worldPosition.y, at.y, 1e-3);
  return hits.front().gameObject->name;
}

// Puts the panel under a 10 x 10 mask at the screen's centre, the mask on or off.
void MaskPanel(PointerFixture& ui, bool on) {
  GameObject& mask = GameObject::Create("Mask", &ui.canvasObject);
  RectTransform::Ensure(mask).SetSizeDelta({10, 10});
  ui.panel.SetParent(&mask);
  // With `on` false the mask exists but is disabled, so a case can switch it on later through the
  // panel's parent without altering the tree.
  mask.Add<RectMask>().SetEnabled(on);
}

// Covers exactly A's rect and is the panel's last child, so it takes the hits that A would get.
// The signature matches Change, which lets a case name it directly as its setup.
void AddCover(PointerFixture& ui) {
  GameObject& cover = GameObject::Create("Cover", &ui.panel);
  cover.Add<Image>();
  RectTransform::Ensure(cover).SetSizeDelta({100, 100});
  RectTransform::Ensure(cover).SetAnchoredPosition({-200, 0});
}

// A raycast reuses what it copied out of the tree; a change made between two raycasts, with no
// frame between them, still gives the fresh answer. The ray goes near A's right edge (A covers
// x 290..390, the panel 240..840, B 690..790).
TEST(UiRaycaster, AChangeBetweenTwoRaycastsGivesTheFreshAnswer) {
  using Change = void (*)(PointerFixture&);
  struct Case {
    const char* name;
    Change setup;  // before the first raycast, followed by a frame
    Change change;
    // Expected from two raycasts in a row before the change is made.
    const char* before;
    const char* after;
  } cases[] = {
      {"moving the button", nullptr, [](PointerFixture& ui) { RectTransform::Ensure(ui.a).SetAnchoredPosition({0, 0}); },
       "A", "Panel"},
      {"resizing the button", nullptr, [](PointerFixture& ui) { RectTransform::Ensure(ui.a).SetSizeDelta({50, 50}); },
       "A", "Panel"},
      {"moving its parent", nullptr,
       [](PointerFixture& ui) { RectTransform::Ensure(ui.panel).SetAnchoredPosition({0, 300}); }, "A", ""},
      {"turning its parent half round", nullptr,
       [](PointerFixture& ui) { ui.panel.transform().SetLocalEulerAngles({0, 0, 180}); }, "A", "B"},
      {"scaling the canvas", nullptr, [](PointerFixture& ui) { ui.canvas.SetScaleFactor(2); }, "A", "Panel"},
      {"moving it under another parent", nullptr, [](PointerFixture& ui) { ui.a.SetParent(&ui.b); }, "A", "Panel"},
      {"deactivating the button", nullptr, [](PointerFixture& ui) { ui.a.SetActive(false); }, "A", "Panel"},
      {"deactivating its parent", nullptr, [](PointerFixture& ui) { ui.panel.SetActive(false); }, "A", ""},
      {"no longer a raycast target", nullptr, [](PointerFixture& ui) { ui.a.Get<Image>()->raycastTarget = false; },
       "A", "Panel"},
      {"destroying the button", nullptr, [](PointerFixture& ui) { DestroyNow(ui.a); }, "A", "Panel"},
      {"a mask switched on", [](PointerFixture& ui) { MaskPanel(ui, false); },
       [](PointerFixture& ui) { ui.panel.Parent()->Get<RectMask>()->SetEnabled(true); }, "A", ""},
      {"a mask grown over the point", [](PointerFixture& ui) { MaskPanel(ui, true); },
       [](PointerFixture& ui) { RectTransform::Ensure(*ui.panel.Parent()).SetSizeDelta({1000, 1000}); }, "",
       "A"},
      {"a group that stops blocking raycasts", [](PointerFixture& ui) { ui.panel.Add<CanvasGroup>(); },
       [](PointerFixture& ui) { ui.panel.Get<CanvasGroup>()->blocksRaycasts = false; }, "A", ""},
      {"a non-blocking group switched off", [](PointerFixture& ui) { ui.panel.Add<CanvasGroup>().blocksRaycasts = false; },
       [](PointerFixture& ui) { ui.panel.Get<CanvasGroup>()->SetEnabled(false); }, "", "A"},
      {"a graphic added, after a canvas update", nullptr,
       [](PointerFixture& ui) {
         // A new graphic is checked after an explicit canvas update, as are the two cases that
         // follow; the cases above must be right without one.
         AddCover(ui);
         Canvas::ForceUpdateCanvases();
       },
       "A", "Cover"},
      // The panel's graphics then belong to the panel's canvas, which has no raycaster.
      {"a canvas switched on between, after a canvas update",
       [](PointerFixture& ui) { ui.panel.Add<Canvas>().SetEnabled(false); },
       [](PointerFixture& ui) {
         ui.panel.Get<Canvas>()->SetEnabled(true);
         Canvas::ForceUpdateCanvases();
       },
       "A", ""},
      {"raised above a cover, after a canvas update", AddCover,
       [](PointerFixture& ui) {
         // The cover was created after A and so lies over it; as last sibling A is drawn after the
         // cover and wins.
         ui.a.transform().SetAsLastSibling();
         Canvas::ForceUpdateCanvases();
       },
       "Cover", "A"},
  };
  // Five pixels inside A's right edge, so modest changes show. Resized to 50 wide, A covers x
  // 315..365 and the panel is hit. Turned half round about x = 540, the panel brings to 385 what
  // was at 695, which is inside B.
  const Vector2 at{385, 960};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointerFixture ui;
    if (c.setup != nullptr) {
      c.setup(ui);
      // Cases without a setup need no frame here, since the fixture has already stepped one.
      ui.fx.Step();
    }
    EXPECT_EQ(TopHit(ui, at), c.before);
    // This raycast runs with nothing changed since the last, so it can be answered from the
    // copies; it makes sure that they exist and are right before the change puts them out of date.
    EXPECT_EQ(TopHit(ui, at), c.before) << "a second raycast with nothing changed";
    c.change(ui);
    // No frame is stepped between the change and this raycast; stepping one would hide a stale
    // copy.
    EXPECT_EQ(TopHit(ui, at), c.after);
  }
}

TEST(PointerActions, ClickSubmitAndDragGoStraightToTheObject) {
  PointerFixture ui;
  Click(ui.a);
  Submit(ui.b);
  // A has no drag handler, so the calls go to the panel above it. Three steps give three "drag"
  // lines, the last at the end point, and no down or up is sent.
  Drag(ui.a, {0, 0}, {30, 0}, 3);
  EXPECT_EQ(gLog, (std::vector<std::string>{"down A", "up A", "click A", "submit B", "init Panel", "begin Panel",
                                            "drag Panel", "drag Panel", "drag Panel", "end Panel"}));
  EXPECT_EQ(ui.panel.Get<DragRecorder>()->last, (Vector2{30, 0}));
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A finger that the platform stops listing without an Ended phase must not stay pressed and
// dragging for ever.
TEST(PointerModule, AFingerNoLongerListedIsReleased) {
  PointerFixture ui;
  ui.input.Down({340, 960});
  ui.input.Move({400, 960});
  // An empty list with no Ended entry before it: the finger simply vanishes between two frames.
  InputState::SetTouches({});
  ui.fx.Step();
  // "up A" comes from the start of the drag, when A gave up its press. The lost finger adds only
  // "end Panel", and no click.
  EXPECT_EQ(Without(Without(gLog, "enter"), "exit"),
            (std::vector<std::string>{"down A", "init Panel", "begin Panel", "up A", "drag Panel", "end Panel"}));
  PointerData* data = nullptr;
  EXPECT_FALSE(ui.eventObject.Get<PointerModule>()->TryGetPointerData(0, data));
}

// The primary pointer read raw: the first finger listed, else the mouse's primary button.
TEST(InputState, ThePrimaryPointerIsTheFirstFingerElseTheMouse) {
  HeadlessHost fx;
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    // `pressed` and `released` mark the frame of the change, while `held` spans the time between:
    // it is already true on the Began frame and already false on Ended or Canceled.
    bool pressed, held, released;
    Vector2 position;
  } cases[] = {
      {"a finger put down", {{0, {5, 6}, {}, TouchPhase::Began}}, true, true, false, {5, 6}},
      {"a finger moving", {{0, {7, 6}, {2, 0}, TouchPhase::Moved}}, false, true, false, {7, 6}},
      {"a finger resting", {{0, {7, 6}, {}, TouchPhase::Stationary}}, false, true, false, {7, 6}},
      {"a finger lifted", {{0, {7, 6}, {}, TouchPhase::Ended}}, false, false, true, {7, 6}},
      {"a touch cancelled", {{0, {7, 6}, {}, TouchPhase::Canceled}}, false, false, true, {7, 6}},
      {"two fingers: the first listed", {{3, {1, 1}, {}, TouchPhase::Moved}, {0, {9, 9}, {}, TouchPhase::Began}},
       false, true, false, {1, 1}},
  };
  for (const Case& c : cases) {
    InputState::SetTouches(c.touches);
    // Read straight after the touches are set, with no frame stepped in between.
    const PrimaryPointerState p = InputState::PrimaryPointer();
    EXPECT_EQ(p.pressed, c.pressed) << c.what;
    EXPECT_EQ(p.held, c.held) << c.what;
    EXPECT_EQ(p.released, c.released) << c.what;
    EXPECT_EQ(p.position, c.position) << c.what;
    // The place in the list decides, not the smallest id: with fingers 3 and 0 listed in that
    // order, finger 3 is the primary one.
    EXPECT_EQ(p.pointerId, c.touches.front().fingerId) << c.what;
  }
  // The touches have to go first, since a listed finger takes precedence over the mouse.
  InputState::SetTouches({});
  EXPECT_FALSE(InputState::PrimaryPointer().held) << "no finger and no mouse";
  InputState::SetMouse({20, 30}, true);
  EXPECT_TRUE(InputState::PrimaryPointer().pressed);
  // A press is a change from the previous SetMouse call: up to down counts as pressed, down to
  // down as held only, and down to up below as released.
  InputState::SetMouse({25, 30}, true);
  EXPECT_FALSE(InputState::PrimaryPointer().pressed);
  EXPECT_TRUE(InputState::PrimaryPointer().held);
  InputState::SetMouse({25, 30}, false);
  EXPECT_TRUE(InputState::PrimaryPointer().released);
  EXPECT_EQ(InputState::PrimaryPointer().position, (Vector2{25, 30}));
  EXPECT_EQ(InputState::PrimaryPointer().pointerId, PointerModule::kMouseLeftId);
  // The mouse state is static and would otherwise carry over into tests that run later in the same
  // process.
  InputState::ResetForTesting();
}

}  // namespace
}  // namespace host
