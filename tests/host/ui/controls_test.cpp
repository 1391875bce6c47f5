// Selectables, buttons, sliders, scrollbars and scroll views.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "host/ui/scrollbar.h"
#include "host/ui/selectable.h"
#include "host/ui/slider.h"
#include "support/overlay_canvas_scene.h"

namespace host {
namespace {

using State = Selectable::SelectionState;

// Overrides the transition hook without calling the base, so a change of state is recorded instead
// of shown. Repeats are kept: two equal states in a row mean two calls.
class StateButton : public Button {
 public:
  std::vector<State> states;

 protected:
  void DoStateTransition(State state, bool) override { states.push_back(state); }
};

// An overlay canvas (1080 x 1920, its centre at (540, 960) on the screen) with an event system.
struct ControlsFixture : host::testing::OverlayCanvasScene {
  ControlsFixture() {
    AddPointerInput();
  }

  // A null parent stands for the canvas object. New objects sit at their parent's centre, so they
  // are at (540, 960) on the screen until a test moves them, which is why the taps go to that
  // point.
  GameObject& Make(const char* name, GameObject* parent, Vector2 size) {
    GameObject& o = GameObject::Create(name, parent != nullptr ? parent : &canvasObject);
    RectTransform::Ensure(o).SetSizeDelta(size);
    return o;
  }

};

TEST(Button, ClicksAndSubmitsReachOnClickOnlyWhenInteractable) {
  struct Case {
    const char* name;
    // Plain function pointers: the lambdas in the table capture nothing, so the fixture and the
    // button come in as arguments.
    void (*setup)(GameObject& button);
    void (*act)(ControlsFixture& ui, GameObject& button);
    int clicks;
  } cases[] = {
      {"a tap", [](GameObject&) {}, [](ControlsFixture& ui, GameObject&) { ui.input.Tap({540, 960}); }, 1},
      {"a hold", [](GameObject&) {}, [](ControlsFixture& ui, GameObject&) { ui.input.Hold({540, 960}, 0.5); }, 1},
      {"a primary click", [](GameObject&) {}, [](ControlsFixture&, GameObject& b) { Click(b); }, 1},
      {"a secondary click", [](GameObject&) {},
       [](ControlsFixture&, GameObject& b) { Click(b, PointerData::InputButton::Right); }, 0},
      {"a submit", [](GameObject&) {}, [](ControlsFixture&, GameObject& b) { Submit(b); }, 1},
      {"a click on a child", [](GameObject&) {},
       [](ControlsFixture&, GameObject& b) { Click(*b.GetChild(0)); }, 1},
      {"not interactable", [](GameObject& b) { b.Get<Button>()->SetInteractable(false); },
       [](ControlsFixture& ui, GameObject& b) {
         ui.input.Tap({540, 960});
         Submit(b);
       },
       0},
      {"under a group that is not interactable",
       [](GameObject& b) {
         // Made so after the last frame, it counts at once.
         b.Parent()->Add<CanvasGroup>().interactable = false;
       },
       [](ControlsFixture& ui, GameObject& b) {
         ui.input.Tap({540, 960});
         Submit(b);
       },
       0},
      {"disabled", [](GameObject& b) { b.Get<Button>()->SetEnabled(false); },
       [](ControlsFixture&, GameObject& b) { Click(b); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsFixture ui;
    GameObject& panel = ui.Make("Panel", nullptr, {600, 600});
    GameObject& b = ui.Make("Button", &panel, {200, 100});
    b.Add<Image>();
    auto& button = b.Add<Button>();
    // Child 0 of the button, fetched by index in one case. The click must travel up from it to the
    // button.
    ui.Make("Label", &b, {10, 10});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });
    // This frame has to come before setup: the group case is about a change made after the button
    // has already been through a frame.
    ui.fx.Step();
    c.setup(b);
    c.act(ui, b);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(Selectable, StateTransitionsFollowPointerSelectionAndInteractability) {
  ControlsFixture ui;
  GameObject& panel = ui.Make("Panel", nullptr, {600, 600});
  GameObject& b = ui.Make("Button", &panel, {200, 100});
  b.Add<Image>();
  auto& button = b.Add<StateButton>();
  ui.fx.Step();
  EXPECT_EQ(button.states, (std::vector<State>{State::Normal}));

  button.states.clear();
  ui.input.Down({540, 960});
  EXPECT_EQ(button.currentSelectionState(), State::Pressed);
  // Lifting the finger gives Selected twice: the release leaves Pressed, and the leave after it
  // reports the unchanged state again. The selection from the press stays, so there is no fall
  // back to Normal.
  ui.input.Up();
  // Entered, selected by the press, pressed, released, left as the finger lifts.
  EXPECT_EQ(button.states,
            (std::vector<State>{State::Highlighted, State::Selected, State::Pressed, State::Selected, State::Selected}));

  button.states.clear();
  // The press above left the button selected, hence two transitions: it drops the selection
  // through Normal, then goes to Disabled. Neither waits for a frame.
  button.SetInteractable(false);
  EXPECT_EQ(button.states, (std::vector<State>{State::Normal, State::Disabled}))
      << "giving up the selection, then disabled";
  button.SetInteractable(true);
  auto& group = panel.Add<CanvasGroup>();
  button.states.clear();
  group.interactable = false;
  ui.fx.Step();
  EXPECT_EQ(button.states, (std::vector<State>{State::Disabled}));
  EXPECT_FALSE(button.IsInteractable());
  // The button's own flag is still true; IsInteractable also takes the groups above it into
  // account.
  EXPECT_TRUE(button.interactable());
}

// The value is clamped to the range and, with whole numbers, rounded; the event depends on whether
// the stored result changed. So -3 in 0..10 becomes 0 and raises nothing, while 30 becomes 10 and
// raises one event. With the ends reversed, 4 still lies inside and is kept.
TEST(Slider, SettingTheValue) {
  struct Case {
    const char* name;
    float min, max;
    bool whole;
    float set;
    bool notify;
    float value;
    int events;
  } cases[] = {
      {"inside", 0, 10, false, 2.5f, true, 2.5f, 1},
      {"below the minimum", 0, 10, false, -3, true, 0, 0},  // starts at 0: no change
      {"above the maximum", 0, 10, false, 30, true, 10, 1},
      {"whole numbers round", 0, 10, true, 2.6f, true, 3, 1},
      {"without the event", 0, 10, false, 4, false, 4, 0},
      {"a reversed range", 10, 0, false, 4, true, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsFixture ui;
    auto& slider = ui.Make("Slider", nullptr, {200, 20}).Add<Slider>();
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    // All cases start from 0, set silently. The subscription comes after this, so the count
    // belongs to the one Set below.
    slider.SetValueWithoutNotify(0);
    int events = 0;
    slider.onValueChanged.Subscribe([&events](float) { ++events; });
    slider.Set(c.set, c.notify);
    EXPECT_FLOAT_EQ(slider.value(), c.value);
    EXPECT_EQ(events, c.events);
  }
}

TEST(Slider, FillAndHandleFollowTheValueAndADragSetsIt) {
  struct Case {
    Slider::Direction direction;
    Vector2 fillMin, fillMax, handleMin;
  } cases[] = {
      {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
      {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
      {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    ControlsFixture ui;
    GameObject& s = ui.Make("Slider", nullptr, {200, 200});
    GameObject& area = ui.Make("Area", &s, {200, 200});
    auto& slider = s.Add<Slider>();
    // The two rects are plain pointers assigned before the setters below, and the anchors are read
    // with no frame between, so the setters themselves must place fill and handle.
    slider.fillRect = &RectTransform::Ensure(ui.Make("Fill", &area, {0, 0}));
    slider.handleRect = &RectTransform::Ensure(ui.Make("Handle", &area, {20, 20}));
    slider.SetDirection(c.direction);
    slider.SetMaxValue(4);
    slider.SetValue(1);
    EXPECT_EQ(slider.fillRect->anchorMin(), c.fillMin);
    EXPECT_EQ(slider.fillRect->anchorMax(), c.fillMax);
    EXPECT_EQ(slider.handleRect->anchorMin(), c.handleMin);

    // The area spans (440..640, 860..1060) on the screen; a drag to 3/4 of it sets 3 (or 1 reversed).
    const bool horizontalAxis = c.direction == Slider::Direction::LeftToRight || c.direction == Slider::Direction::RightToLeft;
    const bool reversed = c.direction == Slider::Direction::RightToLeft || c.direction == Slider::Direction::TopToBottom;
    const Vector2 to = horizontalAxis ? Vector2{590, 960} : Vector2{540, 1010};
    // The drag begins at the centre, off the handle, which for LeftToRight is centred at x = 490
    // and 20 wide. The value comes from where the pointer is, not from how far it moved: 50 pixels
    // added to a value of 1 would give just 2.
    Drag(s, {540, 960}, to, 2);
    EXPECT_NEAR(slider.value(), reversed ? 1 : 3, 1e-4);
  }
}

// The handle takes up 0.4 of the area and the value moves it through the remaining 0.6. At value 1
// it spans 0.6 to 1 along the axis, or 0 to 0.4 when reversed; across the axis it fills the area.
TEST(Scrollbar, HandlePlacementForTheFourDirectionsAndDragging) {
  struct Case {
    Scrollbar::Direction direction;
    Vector2 handleMin, handleMax;
  } cases[] = {
      {Scrollbar::Direction::LeftToRight, {0.6f, 0}, {1, 1}},
      {Scrollbar::Direction::RightToLeft, {0, 0}, {0.4f, 1}},
      {Scrollbar::Direction::BottomToTop, {0, 0.6f}, {1, 1}},
      {Scrollbar::Direction::TopToBottom, {0, 0}, {1, 0.4f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    ControlsFixture ui;
    GameObject& bar = ui.Make("Bar", nullptr, {200, 200});
    GameObject& area = ui.Make("Area", &bar, {200, 200});
    auto& scrollbar = bar.Add<Scrollbar>();
    scrollbar.handleRect = &RectTransform::Ensure(ui.Make("Handle", &area, {0, 0}));
    // With no size beyond its anchors, the handle is exactly 0.4 x 200 = 80 long, and the grab
    // point below relies on that.
    scrollbar.handleRect->SetSizeDelta({0, 0});
    scrollbar.SetDirection(c.direction);
    scrollbar.SetSize(0.4f);
    float reported = -1;
    scrollbar.onValueChanged.Subscribe([&reported](float v) { reported = v; });
    scrollbar.SetValue(1);
    EXPECT_FLOAT_EQ(reported, 1);
    const Vector2 lo = scrollbar.handleRect->anchorMin(), hi = scrollbar.handleRect->anchorMax();
    EXPECT_NEAR(lo.x, c.handleMin.x, 1e-5);
    EXPECT_NEAR(lo.y, c.handleMin.y, 1e-5);
    EXPECT_NEAR(hi.x, c.handleMax.x, 1e-5);
    EXPECT_NEAR(hi.y, c.handleMax.y, 1e-5);

    // Grabbing the handle and moving it back by half the room (0.6 x 200 / 2) halves the value.
    const bool horizontalAxis = c.direction == Scrollbar::Direction::LeftToRight || c.direction == Scrollbar::Direction::RightToLeft;
    const bool reversed = c.direction == Scrollbar::Direction::RightToLeft || c.direction == Scrollbar::Direction::TopToBottom;
    const float sign = reversed ? 1.0f : -1.0f;
    // The handle's centre on the screen (the area spans 440..640 and 860..1060), 40 in from the
    // end edge of the value.
    const float low = horizontalAxis ? 440 : 860, high = horizontalAxis ? 640 : 1060;
    const float centre = reversed ? low + 40 : high - 40;
    const Vector2 grab = horizontalAxis ? Vector2{centre, 960} : Vector2{540, centre};
    // For LeftToRight the grab is at x = 600 and the drag ends at 540. The handle's low anchor
    // goes from 0.6 to 0.3, and 0.3 / 0.6 = 0.5.
    const Vector2 to = grab + (horizontalAxis ? Vector2{sign * 60, 0} : Vector2{0, sign * 60});
    Drag(bar, grab, to, 3);
    EXPECT_NEAR(scrollbar.value(), 0.5f, 1e-4);
  }
}

// A 400 x 400 view at the screen's centre scrolling a 400 x 1000 content vertically; the
// content's top starts at the view's top.
struct ScrollFixture : ControlsFixture {
  ScrollFixture() {
    view.Add<Image>();
    scroll.content = &content;
    scroll.horizontal = false;
    // With anchors and pivot at the top centre, the anchored y is the distance scrolled: 0 shows
    // the top and 1000 - 400 = 600 shows the bottom. The expected positions in the scroll tests
    // are on this scale.
    content.SetAnchorMin({0.5f, 1});
    content.SetAnchorMax({0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({400, 1000});
    content.SetAnchoredPosition({0, 0});
    fx.Step();
  }
  // The order of these members matters: the scroll view and the content are made from the view,
  // and the constructor body uses all three.
  GameObject& view = Make("View", nullptr, {400, 400});
  ScrollView& scroll = view.Add<ScrollView>();
  RectTransform& content = RectTransform::Ensure(Make("Content", &view, {400, 1000}));
};

// The elastic figure worked out: 200 x 0.55 / 400 = 0.275, 1 - 1 / 1.275 = 0.2157, and 400 times
// that is 86.2745. It is subtracted from 0 past the top and added to 600 past the bottom.
TEST(ScrollView, DraggedPastTheContentEdge) {
  struct Case {
    const char* name;
    ScrollView::MovementType movement;
    float dragUp;  // screen pixels; negative drags down
    float afterDrag, afterRelease;
  } cases[] = {
      // Down from the top: 200 past the edge. Elastic follows 400 x (1 - 1 / (200 x 0.55 / 400 + 1)).
      {"clamped, past the top", ScrollView::MovementType::Clamped, -200, 0, 0},
      {"elastic, past the top", ScrollView::MovementType::Elastic, -200, -86.2745f, 0},
      {"unrestricted, past the top", ScrollView::MovementType::Unrestricted, -200, -200, -200},
      // Up by 800 with 600 hidden: 200 past the bottom edge.
      {"clamped, past the bottom", ScrollView::MovementType::Clamped, 800, 600, 600},
      {"elastic, past the bottom", ScrollView::MovementType::Elastic, 800, 686.2745f, 600},
      {"clamped, inside", ScrollView::MovementType::Clamped, 250, 250, 250},
      {"elastic, inside", ScrollView::MovementType::Elastic, 250, 250, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture ui;
    ui.scroll.movementType = c.movement;
    Drag(ui.view, {540, 960}, {540, 960 + c.dragUp}, 4);
    EXPECT_NEAR(ui.content.anchoredPosition().y, c.afterDrag, 1e-3);
    // A second for the elastic cases to spring back to the edge. The other cases must still be
    // where the drag left them, within 0.5, so a Drag is not expected to set the content coasting.
    ui.fx.Run(1.0);
    EXPECT_NEAR(ui.content.anchoredPosition().y, c.afterRelease, 0.5);
    EXPECT_EQ(ui.content.anchoredPosition().x, 0) << "the horizontal axis is off";
  }
}

TEST(ScrollView, InertiaCarriesATouchDragOnAndSlowsDown) {
  ScrollFixture ui;
  ui.input.Down({540, 900});
  for (int i = 1; i <= 5; ++i) ui.input.Move({540, 900 + 20.0f * static_cast<float>(i)});
  ui.input.Up();
  const float released = ui.content.anchoredPosition().y;
  const float speed = ui.scroll.velocity().y;
  EXPECT_GT(speed, 100);
  ui.fx.Step(10);
  EXPECT_GT(ui.content.anchoredPosition().y, released);
  EXPECT_LT(ui.scroll.velocity().y, speed);
  ui.fx.Run(5);
  // Exactly 0 and not merely small: the slowing has to end in a full stop.
  EXPECT_EQ(ui.scroll.velocity().y, 0);
}

TEST(ScrollView, NormalisedPositionScrollbarAndChangeEvent) {
  ScrollFixture ui;
  GameObject& barObject = ui.Make("Bar", nullptr, {20, 400});
  auto& bar = barObject.Add<Scrollbar>();
  bar.SetDirection(Scrollbar::Direction::BottomToTop);
  bar.handleRect = &RectTransform::Ensure(ui.Make("Handle", &barObject, {0, 0}));
  ui.scroll.SetVerticalScrollbar(&bar);
  std::vector<Vector2> changes;
  ui.scroll.onValueChanged.Subscribe([&changes](Vector2 p) { changes.push_back(p); });
  // This frame brings the bar into line, with a size of 400 / 1000 = 0.4. It must raise no change
  // event, or the count below would not be 1.
  ui.fx.Step();
  EXPECT_FLOAT_EQ(ui.scroll.verticalNormalizedPosition(), 1) << "top edge at the top";
  EXPECT_FLOAT_EQ(bar.size(), 0.4f);
  EXPECT_FLOAT_EQ(bar.value(), 1);

  // A quarter up from the bottom is 0.75 x 600 = 450 down from the top. The content moves at once;
  // the event and the bar are looked at after the frame.
  ui.scroll.SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(ui.content.anchoredPosition().y, 450, 1e-3);
  ui.fx.Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0.25f, 1e-5);
  EXPECT_NEAR(bar.value(), 0.25f, 1e-5);

  // The link works both ways. The view's answer to the bar must not start another round, which the
  // last frame checks by finding no third event.
  bar.SetValue(1);
  EXPECT_NEAR(ui.content.anchoredPosition().y, 0, 1e-3) << "the bar scrolls the view";
  ui.fx.Step();
  EXPECT_EQ(changes.size(), 2u);
  ui.fx.Step();
  EXPECT_EQ(changes.size(), 2u) << "no change, no event";
}

}  // namespace
}  // namespace host
