/*
 * Drives an IslandCameraOperatorView in a headless host and checks where the camera ends up, at
 * what size, and whether the full frame rate is held. A fixture wires the view to real input,
 * operator and disable-handler objects, so most gestures travel through IslandInput, while
 * scrolls, zooms and flings are also asked of the view directly. Time passes only when a test
 * advances the manual clock and steps the host, which makes durations exact to the frame. The
 * fixture's Initialize has to run before gestures mean anything, since it connects the view to its
 * collaborators and reads the screen.
 */
#include "views/island/camera_operator_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/services/fps_limiter.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/island_input.h"
#include "island/ports/building_models.h"
#include "views/island/island_view_fixture.h"

namespace fernwake::views {
namespace {

using host::Vector2;
using host::Vector3;
using Camera = IslandCameraOperatorView;

// NaN compares false with every number, so a plain "not positive" test would let it through. These
// values probe that density, fling speed and pinch scale are each checked for being finite.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The park entrance as the opening move looks for it.
class CameraTestEntrance final : public island::IGridObject, public island::IZooEntranceBuilding {
 public:
  explicit CameraTestEntrance(foundation::GridArea area) : _area(area) {}
  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return false; }
  foundation::SurfaceType SurfaceType() const override { return foundation::SurfaceType::AnyPlayerBuildable; }
  // Returned by reference, as are the base key and the events, so all of them live as members and
  // stay valid as long as the entrance does.
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _key; }
  island::grid_events::MovedEvent& MovedEvent() override { return _moved; }
  island::grid_events::FlippedEvent& FlippedEvent() override { return _flipped; }
  persistence::StorageDictionary Serialize() const override { return {}; }
  void UpdateZooEntranceButtonOverlay(bool) override {}

 private:
  foundation::GridArea _area;
  std::string _id = "entrance";
  std::string _key = "stone";
  island::grid_events::MovedEvent _moved;
  island::grid_events::FlippedEvent _flipped;
};

// A 1000 × 500 pixel screen (aspect 2) looking at an island camera at z −10; the camera clock
// follows the trusted clock, moved by hand with every frame.
class IslandCameraViewTest : public ::testing::Test {
 protected:
  IslandCameraViewTest() {
    // The limiter's state is static and outlives a test. It is reset here and again in the
    // destructor, so a frame rate claim left by one test can't satisfy or break the next.
    app::FPSLimiter::ResetForTesting();
    // The screen has to be described before the view is initialised, because the view derives its
    // zoom limit from it. A dpi of 0 is counted as 96.
    host::Screen::Facts().width = 1000;
    host::Screen::Facts().height = 500;
    host::Screen::Facts().dpi = 0;
    cameraObject.transform().SetPosition({0, 0, -10});
    camera.orthographicSize = 500;
    view.SetCameraToOperate(&camera);
    input.Initialize(&handler);
  }
  ~IslandCameraViewTest() override {
    // The view holds pointers to the operator, the input and the handler, so it goes first, while
    // they still exist. The reference comes back null when a test has already destroyed the view.
    if (host::GameObject* o = viewRef.get()) host::DestroyNow(*o);
    app::FPSLimiter::ResetForTesting();
  }

  // Bounds centred on the origin, `extents` half-size; the opening move is left out unless asked.
  void Initialize(Vector2 extents = {100000, 100000}, bool keepOpeningMove = false, IsometricGridView* grid = nullptr) {
    // Bounds takes a centre and a full size, hence the doubling: extents of {1000, 500} give a
    // rectangle of 2000 × 1000.
    view.Initialize(timing, &handler, &cameraOperator, &input, host::Bounds({0, 0, 0}, {extents.x * 2, extents.y * 2, 0}),
                    grid, nullptr, &uiCamera);
    if (!keepOpeningMove) view.StopAllAnimations();
  }
  // The clock moves before the step, so the view's update sees the new time. The host is stepped
  // once whatever the seconds; Frame(0) therefore runs an update with no time passed.
  void Frame(double seconds = 1.0 / 60.0) {
    clock.Advance(seconds);
    fx.Step(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Refills and returns the fixture's one event object. Velocity is not touched, so a value set
  // with SetVelocity before the call is still there when the event is delivered, and stays until
  // it is set again.
  island::PinchEventData& Pinch(Vector2 center, Vector2 delta, float scaleDelta, int pointers = 2) {
    pinch.SetCenter(center);
    pinch.SetDelta(delta);
    pinch.SetScaleDelta(scaleDelta);
    pinch.SetPointers(pointers);
    return pinch;
  }
  Vector2 Position() const { return static_cast<Vector2>(cameraObject.transform().position()); }
  bool HoldsFullFrameRate() const { return fx.host.TargetFrameRate() == app::FPSLimiter::UnlimitedFPSDefault; }

  // Declaration order matters from here on: the host and the clock exist before the game objects
  // and the timing that later initialisers create, and are torn down after them.
  host::HeadlessHost fx{1.0f / 60.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  island::IslandCameraOperator cameraOperator;
  island::PinchEventData pinch;
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::Camera& camera = cameraObject.Add<host::Camera>();
  host::Camera& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  island::InputDisableRequestHandler& handler =
      host::GameObject::Create("InputDisableRequestHandler").Add<island::InputDisableRequestHandler>();
  island::IslandInput& input = host::GameObject::Create("IslandInput").Add<island::IslandInput>();
  host::GameObject& viewObject = host::GameObject::Create("IslandCameraOperatorView");
  Camera& view = viewObject.Add<Camera>();
  // The plain references above dangle once the view is destroyed; this one can still be asked.
  host::Ref<host::GameObject> viewRef{viewObject};
};

TEST(IslandCameraMaxZoomTest, FollowsTheScreenDiagonalWithinItsBounds) {
  struct Case {
    int width, height;
    float dpi, expected;
  };
  // Between its bounds the result is proportional to the diagonal in inches, so the expected value
  // is built from the same constants the view uses.
  const float threeInches = 3.0f / Camera::ReferenceDiagonal * Camera::DefaultZoomSize;
  // The first sizes are 3:4:5 triangles, so their diagonals come out whole: 1800 × 2400 is 3000
  // pixels, which at 1000 dpi is 3 inches. The results are held between 110 and 160.
  const Case cases[] = {
      {3600, 4800, 1000, 160},              // 6 inches: far above the bound
      {1800, 2400, 1000, threeInches},      // 3 inches
      {288, 0, 96, threeInches},            // 3 inches at 96 dpi
      {288, 0, 0, threeInches},             // a screen that reports no DPI counts as 96
      {288, 0, -5, threeInches},            //   and so does a negative one
      {288, 0, kNaN, threeInches},          //   or none at all
      {1200, 1600, 1000, 110},              // 2 inches: the closest bound
      {1080, 1920, 0, 160},                 // a phone without DPI: 23 inches at 96
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " @ " + std::to_string(c.dpi));
    EXPECT_NEAR(Camera::MaxZoomForScreen(c.width, c.height, c.dpi), c.expected, 1e-3);
  }
}

TEST_F(IslandCameraViewTest, InitialisingStacksTheUiCameraAndTakesMaxZoomFromTheScreen) {
  // A stale entry, to show that initialising replaces the stack instead of adding to it.
  camera.cameraStack.emplace_back(&camera);
  Initialize();
  ASSERT_EQ(camera.cameraStack.size(), 1u);
  EXPECT_EQ(camera.cameraStack[0].get(), &uiCamera);
  // 1118 pixels at 96 dpi: 11.6 inches, above the bound.
  EXPECT_EQ(view.MaxZoom(), Camera::LowDPIScreenMinZoom);
  EXPECT_EQ(cameraOperator.GetCameraOperatorView(), &view);
}

TEST_F(IslandCameraViewTest, TheBoundsKeepTheViewInsideAndZoomInWhenItIsLarger) {
  struct Case {
    const char* name;
    Vector2 extents;
    float size;
    Vector2 position;
    float expectedSize;
    Vector2 expected;
  };
  // The screen's aspect is 2: a size z shows 4z × 2z world units.
  const Case cases[] = {
      {"inside", {1000, 500}, 100, {0, 0}, 100, {0, 0}},
      {"past the right edge", {1000, 500}, 100, {5000, 0}, 100, {800, 0}},
      {"past the lower left corner", {1000, 500}, 100, {-5000, -5000}, 100, {-800, -400}},
      {"past the top", {1000, 500}, 200, {0, 450}, 200, {0, 300}},
      {"wider than the bounds", {1000, 500}, 600, {300, 300}, 500, {0, 0}},
      {"taller than the bounds", {1000, 200}, 300, {900, 50}, 200, {600, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Initialize(c.extents);
    // The size goes first, since the range open to the position depends on it. A size of 100 is
    // kept although it is below MaxZoom, so SetZoom applies the bounds but not the pinch limits.
    view.SetZoom(c.size);
    view.SetCameraPosition(c.position);
    EXPECT_NEAR(camera.orthographicSize, c.expectedSize, 1e-3);
    EXPECT_NEAR(Position().x, c.expected.x, 1e-3);
    EXPECT_NEAR(Position().y, c.expected.y, 1e-3);
    // Only x and y are bounded; the camera keeps its depth.
    EXPECT_EQ(cameraObject.transform().position().z, -10);
  }
}

TEST_F(IslandCameraViewTest, TheOpeningMoveEndsOverTheEntranceAndAPointerDownStopsIt) {
  testing::GridViewRig rig;
  CameraTestEntrance entrance(foundation::GridArea(foundation::GridIndex(5, 5), foundation::GridSize(2, 2)));
  // The entrance is in the grid before the view is initialised, because the opening move looks for
  // it then.
  rig.island.grid.AddGridObject(entrance);
  rig.Initialize();
  Initialize({100000, 100000}, true, &rig.view);
  EXPECT_TRUE(view.IsAnimating());
  EXPECT_TRUE(HoldsFullFrameRate());
  // An update without elapsed time puts the camera at the very start of the move, where it can be
  // measured.
  Frame(0);
  const Vector2 from = static_cast<Vector2>(rig.view.GridPointToWorldPosition(entrance.Area().Center()));
  EXPECT_NEAR(Position().x, from.x, 1e-3);
  // With a MaxZoom of 160 the move runs from size 400 down to 304.
  EXPECT_NEAR(camera.orthographicSize, view.MaxZoom() * 2.5f, 1e-3);
  // The cap of 100 frames, 5 seconds in all, turns a move that never ends into a failure on the
  // next line rather than a hang.
  for (int i = 0; i < 100 && view.IsAnimating(); ++i) Frame(0.05);
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_NEAR(Position().x, from.x + 30, 1e-3);
  EXPECT_NEAR(Position().y, from.y + 45, 1e-3);
  EXPECT_NEAR(camera.orthographicSize, view.MaxZoom() * 1.9f, 1e-3);
  EXPECT_FALSE(HoldsFullFrameRate());

  // Again, stopped halfway by a press on the island.
  view.StartAnimation(island::CameraAnimationBuilder(1.5f).SetPosition(std::nullopt, Vector2{1000, 1000}));
  Frame(0.5);
  const Vector2 halfway = Position();
  host::PointerData press;
  // Sent through the input, so the subscription made by Initialize is exercised too.
  input.OnPointerDown(press);
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_FALSE(HoldsFullFrameRate());
  Frame(0.5);
  // Stopping leaves the camera where it was; it neither jumps to the target nor drifts on.
  EXPECT_EQ(Position(), halfway);
  // The entrance is declared after the rig and so destroyed before it; the grid must let go of it
  // first.
  rig.island.grid.RemoveGridObject(entrance);
}

TEST_F(IslandCameraViewTest, WithoutAnEntranceTheOpeningMoveShowsTheBoundsCentre) {
  // Calls the view directly, as the fixture's helper always centres the bounds on the origin. With
  // no grid there is no entrance to find, and the bounds' centre takes its place.
  view.Initialize(timing, &handler, &cameraOperator, &input, host::Bounds({300, -200, 0}, {4000, 4000, 0}), nullptr,
                  nullptr, &uiCamera);
  for (int i = 0; i < 100 && view.IsAnimating(); ++i) Frame(0.05);
  EXPECT_NEAR(Position().x, 300, 1e-3);
  EXPECT_NEAR(Position().y, -200, 1e-3);
}

TEST_F(IslandCameraViewTest, ScrollRequestsMoveAtOnceOrWaitTheirTurn) {
  Initialize();
  cameraOperator.ScrollTo(foundation::GridPoint{0, 0}, 0);  // no grid view: nothing to aim at
  EXPECT_EQ(Position(), (Vector2{0, 0}));
  // A duration of 0 moves the camera within the call, without an animation.
  view.ScrollTo(std::nullopt, Vector2{200, 100}, 0);
  EXPECT_EQ(Position(), (Vector2{200, 100}));
  EXPECT_FALSE(view.IsAnimating());

  view.ScrollTo(std::nullopt, Vector2{1000, 100}, 1.0f);
  view.ScrollTo(std::nullopt, Vector2{1000, 900}, 1.0f);
  // The count covers waiting moves only, not the one running.
  EXPECT_EQ(view.QueuedAnimations(), 1u);
  // 20 frames of 0.05 s use up exactly the first second. The second move is then already under
  // way, which is why the view still reports animating.
  for (int i = 0; i < 20; ++i) Frame(0.05);
  // The second starts where the first ended.
  EXPECT_NEAR(Position().x, 1000, 1e-3);
  EXPECT_NEAR(Position().y, 100, 1e-2);
  EXPECT_TRUE(view.IsAnimating());
  // One frame more than the second move lasts, so that it is surely over.
  for (int i = 0; i < 21; ++i) Frame(0.05);
  EXPECT_NEAR(Position().y, 900, 1e-3);
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_FALSE(HoldsFullFrameRate());
}

TEST_F(IslandCameraViewTest, FlingsAtOrBelowTheEndSpeedAreRefused) {
  Initialize();
  // The end speed is 5 and is compared with the vector's length: {3, 4} has length 5 and is
  // refused like {5, 0}. Speeds that aren't finite would give no usable duration.
  for (Vector2 v : {Vector2{0, 0}, Vector2{5, 0}, Vector2{3, 4}, Vector2{kNaN, 0}, Vector2{kInf, 0}}) {
    SCOPED_TRACE(std::to_string(v.x) + ", " + std::to_string(v.y));
    EXPECT_FALSE(view.SetVelocityAnimation(v));
    EXPECT_FALSE(view.IsAnimating());
  }
  EXPECT_TRUE(view.SetVelocityAnimation({6, 0}));
  EXPECT_TRUE(view.IsAnimating());
}

TEST_F(IslandCameraViewTest, AOneFingerDragPansAndAFastLiftFlingsAgainstTheFinger) {
  Initialize();
  input.OnBeginPinch(Pinch({500, 250}, {}, 1, 1));
  EXPECT_TRUE(HoldsFullFrameRate());
  // 100 pixels of 1000 across a view 2000 wide: 200 world units the other way.
  input.OnPinch(Pinch({600, 250}, {100, 0}, 1, 1));
  EXPECT_NEAR(Position().x, -200, 1e-3);
  EXPECT_EQ(camera.orthographicSize, 500);

  // Set before the lift, because the view reads the velocity from the end event.
  pinch.SetVelocity({300, 0});
  input.OnEndPinch(Pinch({600, 250}, {}, 1, 0));
  EXPECT_TRUE(view.IsAnimating());
  // The clock moves in whole milliseconds: frames of 20 ms.
  Frame(0.02);
  const float afterOne = Position().x;
  // The fling carries on in the direction the drag moved the camera, towards negative x.
  EXPECT_LT(afterOne, -200);
  // ln(5 / 300) / ln(0.95) / 60 ≈ 1.330 s.
  for (int i = 0; i < 65; ++i) Frame(0.02);
  EXPECT_TRUE(view.IsAnimating());
  Frame(0.02);
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_FALSE(HoldsFullFrameRate());

  // A slow lift stops at once.
  input.OnBeginPinch(Pinch({500, 250}, {}, 1, 1));
  // A lift has a higher threshold of its own: 29 is above the 5 that SetVelocityAnimation asks
  // for, yet starts no fling.
  pinch.SetVelocity({29, 0});
  input.OnEndPinch(Pinch({500, 250}, {}, 1, 0));
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_FALSE(HoldsFullFrameRate());
}

TEST_F(IslandCameraViewTest, APinchZoomsAboutItsCentre) {
  Initialize();
  // The world point under the fingers stays under them while the fingers spread in small steps.
  const Vector3 fingers{250, 125, 0};
  // At size 500 a pixel is 2 world units, so this point lies at (−500, −250).
  const Vector3 before = camera.ScreenToWorldPoint(fingers);
  input.OnBeginPinch(Pinch(static_cast<Vector2>(fingers), {}, 1));
  for (int i = 0; i < 20; ++i) input.OnPinch(Pinch(static_cast<Vector2>(fingers), {}, 1.01f));
  // Each scale divides the size, so 20 steps of 1.01 bring 500 to about 410. Zooming about the
  // screen's middle instead would shift the point under the fingers by some 90 units in x, far
  // beyond the tolerances below.
  EXPECT_NEAR(camera.orthographicSize, 500 / std::pow(1.01f, 20), 1e-2);
  const Vector3 after = camera.ScreenToWorldPoint(fingers);
  EXPECT_NEAR(after.x, before.x, 1.0);
  EXPECT_NEAR(after.y, before.y, 0.5);
  // And follows them when they move together.
  input.OnPinch(Pinch(static_cast<Vector2>(fingers) + Vector2{50, 20}, {50, 20}, 1));
  const Vector3 moved = camera.ScreenToWorldPoint(fingers + Vector3{50, 20, 0});
  EXPECT_NEAR(moved.x, after.x, 1e-2);
  EXPECT_NEAR(moved.y, after.y, 1e-2);
}

TEST_F(IslandCameraViewTest, AZeroOrMissingScaleLeavesTheZoomAsItIs) {
  Initialize();
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  for (float scale : {0.0f, kNaN, kInf, -kInf}) {
    SCOPED_TRACE(scale);
    // Dividing by these would give an infinite, NaN or zero size, which every later step would
    // inherit.
    input.OnPinch(Pinch({500, 250}, {}, scale));
    EXPECT_TRUE(std::isfinite(camera.orthographicSize));
    EXPECT_EQ(camera.orthographicSize, 500);
    EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().y));
  }
  // The gesture goes on from the same size.
  input.OnPinch(Pinch({500, 250}, {}, 2));
  // 500 / 2: the ignored scales left nothing behind in the gesture's own running size.
  EXPECT_NEAR(camera.orthographicSize, 250, 1e-3);
}

TEST_F(IslandCameraViewTest, PastTheZoomLimitsThePinchOvershootsDampedAndSpringsBack) {
  Initialize();
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  input.OnPinch(Pinch({500, 250}, {}, 0.25f));  // reaches 2000 undamped
  const float out = camera.orthographicSize;
  // A larger size shows more of the island, so MinZoom is the upper limit of the size and MaxZoom
  // the lower one.
  EXPECT_GT(out, Camera::MinZoom);
  EXPECT_LT(out, 2000);
  input.OnPinch(Pinch({500, 250}, {}, 0.5f));  // 4000 undamped: further out, by less
  EXPECT_GT(camera.orthographicSize, out);
  // The damping grows with the distance: the second step adds more undamped size than the first,
  // yet moves the camera less than the first overshoot did.
  EXPECT_LT(camera.orthographicSize - out, out - Camera::MinZoom);
  // No spring while the fingers are down.
  const float held = camera.orthographicSize;
  Frame();
  EXPECT_EQ(camera.orthographicSize, held);

  input.OnEndPinch(Pinch({500, 250}, {}, 1, 0));
  float last = camera.orthographicSize;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // The spring approaches the limit from outside, frame by frame, and doesn't swing past it.
    EXPECT_LE(camera.orthographicSize, last);
    EXPECT_GE(camera.orthographicSize, Camera::MinZoom);
    last = camera.orthographicSize;
  }
  Frames(240);
  EXPECT_NEAR(camera.orthographicSize, Camera::MinZoom, 1e-2);

  // Below MaxZoom the same, upward.
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  input.OnPinch(Pinch({500, 250}, {}, 20));  // 50 undamped
  EXPECT_LT(camera.orthographicSize, view.MaxZoom());
  EXPECT_GT(camera.orthographicSize, 50);
  input.OnEndPinch(Pinch({500, 250}, {}, 1, 0));
  Frames(300);
  EXPECT_NEAR(camera.orthographicSize, view.MaxZoom(), 1e-2);
}

TEST_F(IslandCameraViewTest, SmoothingEasesTheCameraToWhereThePinchWouldPutIt) {
  // Where the pinch puts the camera without smoothing.
  Initialize();
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  input.OnPinch(Pinch({250, 125}, {}, 2));
  const Vector2 direct = Position();
  const float directSize = camera.orthographicSize;
  input.OnEndPinch(Pinch({250, 125}, {}, 1, 0));

  // Back to the starting pose, so that both runs make the same gesture from the same place.
  view.SetZoom(500);
  view.SetCameraPosition({0, 0});
  view.SetSmoothing(true);
  Initialize();
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  input.OnPinch(Pinch({250, 125}, {}, 2));
  // With smoothing a pinch only sets the target; the camera itself moves in the following frames.
  EXPECT_EQ(camera.orthographicSize, 500);
  EXPECT_EQ(Position(), (Vector2{0, 0}));
  Frame();
  EXPECT_LT(camera.orthographicSize, 500);
  EXPECT_GT(camera.orthographicSize, directSize);
  // The fingers are still down, so the easing doesn't wait for the gesture to end.
  Frames(60);
  EXPECT_NEAR(camera.orthographicSize, directSize, 1e-2);
  EXPECT_NEAR(Position().x, direct.x, 0.1);
  EXPECT_NEAR(Position().y, direct.y, 0.1);
}

TEST_F(IslandCameraViewTest, SwitchedOffCameraInputIgnoresGestures) {
  Initialize();
  handler.RequestDisableInput(app::InputDisableRequest(app::InputDisableRequestSource::Tutorial,
                                                       app::InputHandlerFlags::IslandCamera));
  EXPECT_TRUE(view.IsInputDisabled());
  view.ScrollTo(std::nullopt, Vector2{100, 0}, 1.0f);
  host::PointerData press;
  // Called on the view itself, because the input shares the same handler; what is tested is the
  // view's own refusal.
  view.OnPointerDown(press);
  view.OnBeginPinch(Pinch({500, 250}, {}, 1));
  view.OnPinch(Pinch({500, 250}, {100, 0}, 2));
  // Also shows that the ignored press did not stop the scroll, as it would with input enabled.
  EXPECT_TRUE(view.IsAnimating());  // features still move the camera
  EXPECT_EQ(camera.orthographicSize, 500);
  EXPECT_FALSE(view.IsPinching());
}

TEST_F(IslandCameraViewTest, DestroyingTheViewLetsGoOfTheFrameRateTheOperatorAndTheHandler) {
  // The opening move is kept so that the view holds the frame rate at the moment it is destroyed.
  Initialize({100000, 100000}, true);
  ASSERT_TRUE(HoldsFullFrameRate());
  host::DestroyNow(*viewRef);
  EXPECT_FALSE(HoldsFullFrameRate());
  EXPECT_EQ(cameraOperator.GetCameraOperatorView(), nullptr);
  // The operator's and the input's events reach nothing.
  cameraOperator.FireScrollToEvent({3, 3}, 0.5f);
  input.OnBeginPinch(Pinch({500, 250}, {}, 1));
  handler.RequestDisableInput(app::InputDisableRequest(app::InputDisableRequestSource::Tutorial,
                                                       app::InputHandlerFlags::IslandCamera));
}

}  // namespace
}  // namespace fernwake::views
