// The pinch gesture of the touch module: finger scripts against the events they produce.
#include "island/input/multi_touch_input_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "touch_fixture.h"

namespace fernwake::island {
namespace {

using testing::TouchFixture;
using Log = std::vector<std::string>;
using host::Vector2;

const Vector2 kAt = TouchFixture::Screen(0, 0);  // (540, 960)

TEST(MultiTouchInputModule, FingerScriptsAndThePinchEventsTheyProduce) {
  struct Case {
    const char* name;
    std::function<void(host::InputScript&)> script;
    Log events;
  } cases[] = {
      {"one finger past the threshold begins; each frame after moves by its own delta",
       [](host::InputScript& in) {
         in.Down(kAt);
         in.Move(kAt + Vector2{12, 0});
         in.Move(kAt + Vector2{22, 0});
         in.Move(kAt + Vector2{22, 5});
         in.Up();
       },
       {"begin 1", "pinch 1 (10,0) x1", "pinch 1 (0,5) x1", "end 0"}},
      {"a finger resting after its drag sends nothing",
       [](host::InputScript& in) {
         in.Down(kAt);
         in.Move(kAt + Vector2{12, 0});
         for (int i = 0; i < 5; ++i) in.Move(kAt + Vector2{12, 0});
         in.Up();
       },
       {"begin 1", "end 0"}},
      {"a tap below the drag threshold sends nothing and still clicks",
       [](host::InputScript& in) {
         in.Down(kAt);
         in.Move(kAt + Vector2{5, 5});
         in.Up();
       },
       {"click Island"}},
      {"a second finger joining sends no event for the jump; spreading scales",
       [](host::InputScript& in) {
         in.Down(kAt);
         in.Move(kAt + Vector2{12, 0});
         in.Down(kAt + Vector2{212, 0}, 1);
         in.Move(kAt + Vector2{230, 0}, 1);  // joins: the centre jumps to the middle, silently
         in.Moves({{0, kAt + Vector2{-38, 0}}, {1, kAt + Vector2{280, 0}}});  // 218 apart, now 318
         in.Up(0);
         in.Up(1);
       },
       {"begin 1", "pinch 2 (0,0) x1.46", "end 0"}},
      {"fingers lifted one by one: only the last ends",
       [](host::InputScript& in) { in.Pinch(kAt, 200, 300, 2); },
       {"begin 1", "pinch 2 (0,0) x1.2", "end 0"}},
      {"a third finger counts but does not move the centre",
       [](host::InputScript& in) {
         in.Moves({{0, kAt}, {1, kAt + Vector2{100, 0}}, {2, kAt + Vector2{0, 300}}});
         in.Moves({{0, kAt + Vector2{-20, 0}}, {1, kAt + Vector2{120, 0}}, {2, kAt + Vector2{0, 330}}});
         in.Moves({{2, kAt + Vector2{0, 400}}});
         in.Moves({{0, kAt + Vector2{-20, 10}}, {1, kAt + Vector2{120, 10}}});
         in.Up(2);
         in.Up(1);
         in.Up(0);
       },
       {"begin 1", "pinch 3 (0,10) x1", "end 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchFixture t;
    c.script(t.input);
    EXPECT_EQ(t.log, c.events);
  }
}

TEST(MultiTouchInputModule, EndsOnTheTargetItBeganOnWithTheDataReused) {
  TouchFixture t;
  t.input.Down(kAt);
  t.input.Move(kAt + Vector2{12, 0});
  EXPECT_EQ(t.recorder->last.Target(), &t.island);
  EXPECT_EQ(t.module->PinchData().Target(), &t.island);
  t.input.Up();
  EXPECT_EQ(t.log.back(), "end 0");
  EXPECT_EQ(t.recorder->last.Target(), &t.island) << "the same target as begin-pinch";
  EXPECT_EQ(t.module->DragPointerCount(), 0);
}

TEST(MultiTouchInputModule, AFingerPressedWhereNoPinchHandlerIsGivesNoTarget) {
  TouchFixture t;
  // A collider of its own in front of the island, with no pinch handler above it.
  host::GameObject& rock = host::GameObject::Create("Rock");
  rock.Add<host::BoxCollider2D>().SetSize({1, 1});
  t.fx.Step();
  t.input.Down(kAt);
  t.input.Move(kAt + Vector2{30, 0});
  t.input.Move(kAt + Vector2{60, 0});
  t.input.Up();
  EXPECT_TRUE(t.log.empty());
  EXPECT_EQ(t.module->PinchData().Target(), nullptr);
}

// A tile on the island takes its own presses and drags, as a grid tile view does; an icon in front
// of the island is a button with no pinch handler above it. Both note their clicks in the log.
class IconRecorder : public host::Behaviour, public host::IPointerDownHandler, public host::IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;

  void OnPointerDown(host::PointerData&) override {}
  void OnPointerClick(host::PointerData&) override { log->push_back("click " + gameObject().name); }
};

class TileRecorder : public IconRecorder, public host::IDragHandler {
 public:
  void OnDrag(host::PointerData&) override {}
};

TEST(MultiTouchInputModule, FingersOfAPinchClickNothingTheyRestOn) {
  const Vector2 onTile = TouchFixture::Screen(-1, 0), onIcon = TouchFixture::Screen(1, 0);
  struct Case {
    const char* name;
    std::function<void(host::InputScript&)> script;
    Log events;
  } cases[] = {
      {"a tap on the tile clicks it", [=](host::InputScript& in) { in.Tap(onTile); }, {"click Tile"}},
      {"a tap on the icon clicks it", [=](host::InputScript& in) { in.Tap(onIcon); }, {"click Icon"}},
      // The finger on the icon joins no gesture, so the pinch is the tile finger's alone.
      {"a pinch from the tile to the icon", [](host::InputScript& in) { in.Pinch(kAt, 384, 450, 6); },
       {"begin 1", "pinch 1 (-5.5,0) x1", "pinch 1 (-5.5,0) x1", "pinch 1 (-5.5,0) x1", "pinch 1 (-5.5,0) x1",
        "end 0"}},
      {"a drag that starts on the tile and ends back on it",
       [=](host::InputScript& in) {
         in.Down(onTile);
         in.Move(onTile + Vector2{0, 40});
         in.Move(onTile);
         in.Up();
       },
       {"begin 1", "pinch 1 (0,-40) x1", "end 0"}},
      {"a finger swiped across the icon and back", [=](host::InputScript& in) {
         in.Down(onIcon);
         in.Move(onIcon + Vector2{0, 40});
         in.Move(onIcon);
         in.Up();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchFixture t;
    host::GameObject& tile = host::GameObject::Create("Tile", &t.island);
    tile.transform().SetPosition({-1, 0, 0});
    tile.Add<host::BoxCollider2D>().SetSize({1, 1});
    tile.Add<TileRecorder>().log = &t.log;
    host::GameObject& icon = host::GameObject::Create("Icon");
    icon.transform().SetPosition({1, 0, 0});
    icon.Add<host::BoxCollider2D>().SetSize({1, 1});
    icon.Add<IconRecorder>().log = &t.log;
    t.fx.Step();
    c.script(t.input);
    EXPECT_EQ(t.log, c.events);
  }
}

// The target is held weakly: destroyed during the gesture, it receives nothing more and nothing
// fails; the next gesture goes to whatever is under the finger then.
TEST(MultiTouchInputModule, ATargetDestroyedMidGestureReceivesNothingMore) {
  TouchFixture t;
  t.input.Down(kAt);
  t.input.Move(kAt + Vector2{12, 0});
  t.input.Move(kAt + Vector2{22, 0});
  host::DestroyNow(t.island);
  t.input.Move(kAt + Vector2{40, 0});
  t.input.Move(kAt + Vector2{60, 0});
  t.input.Up();
  EXPECT_EQ(t.log, (Log{"begin 1", "pinch 1 (10,0) x1"}));
  EXPECT_EQ(t.module->PinchData().Target(), nullptr);
  EXPECT_EQ(t.fx.logs.Count(host::LogLevel::Exception), 0u);

  host::GameObject& next = host::GameObject::Create("NextIsland");
  next.Add<host::BoxCollider2D>().SetSize({100, 100});
  next.Add<testing::PinchRecorder>().log = &t.log;
  t.fx.Step();
  t.log.clear();
  t.input.Drag(kAt, kAt + Vector2{40, 0}, 2);
  EXPECT_EQ(t.log, (Log{"begin 1", "pinch 1 (20,0) x1", "end 0"}));
}

// Malformed listings from the platform: a dragging finger that disappears without being lifted,
// or that is listed as pressed again, leaves the gesture as a lifted one would.
TEST(MultiTouchInputModule, AFingerDroppedOrPressedAgainByThePlatformLeavesTheGesture) {
  const Vector2 moved = kAt + Vector2{12, 0};
  struct Case {
    const char* name;
    std::vector<host::Touch> next;
  } cases[] = {
      {"no longer listed", {}},
      {"listed as pressed again", {{0, moved, {}, host::TouchPhase::Began}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchFixture t;
    t.input.Down(kAt);
    t.input.Move(moved);
    host::InputState::SetTouches(c.next);
    t.fx.Step();
    EXPECT_EQ(t.log, (Log{"begin 1", "end 0"}));
    EXPECT_EQ(t.module->DragPointerCount(), 0);
    host::InputState::SetTouches({});
    t.fx.Step();
  }
}

TEST(MultiTouchInputModule, VelocityComesFromTheSamplesSinceTheLastFingerChange) {
  TouchFixture t;  // 60 frames a second
  t.input.Down(kAt);
  t.input.Move(kAt + Vector2{12, 0});  // begins: the samples are cleared, then this frame's taken
  t.input.Move(kAt + Vector2{18, 0});
  EXPECT_NEAR(t.recorder->last.Velocity().x, 6 * 60.0f, 0.5f) << "from the two samples only";
  t.input.Move(kAt + Vector2{30, 0});
  t.input.Move(kAt + Vector2{48, 0});
  EXPECT_NEAR(t.recorder->last.Velocity().x, (48 - 18) / (2 / 60.0f), 1.0f) << "over the three newest";
  // A second finger joins: the samples start again, and one sample gives no velocity.
  t.input.Down(kAt + Vector2{200, 0}, 1);
  t.input.Move(kAt + Vector2{220, 0}, 1);
  t.input.Move(kAt + Vector2{240, 0}, 1);
  EXPECT_NEAR(t.recorder->last.Velocity().x, 10 * 60.0f, 0.5f) << "the centre moved 10 a frame";
}

TEST(PinchEventData, TextFormHasSevenLines) {
  PinchEventData d;
  d.SetPointers(2);
  d.SetCenter({1.5f, 2});
  d.SetDelta({-1, 0});
  d.SetDistance(100);
  d.SetScaleDelta(1.25f);
  EXPECT_EQ(d.ToString(),
            "<b>target</b>: none\n"
            "<b>pointers</b>: 2\n"
            "<b>center</b>: (1.50, 2.00)\n"
            "<b>delta</b>: (-1.00, 0.00)\n"
            "<b>velocity</b>: (0.00, 0.00)\n"
            "<b>distance</b>: 100\n"
            "<b>scaleDelta</b>: 1.25\n");
}

}  // namespace
}  // namespace fernwake::island
