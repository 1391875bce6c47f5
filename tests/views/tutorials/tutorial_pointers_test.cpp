#include "views/tutorials/tutorial_pointers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "ui/ui_fixture.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"

namespace fernwake::views {
namespace {

// The pointers on a canvas seen without a UI camera (canvas units are screen pixels), frames of
// 0.25 s, and two UI targets.
class TutorialPointersTest : public ::testing::Test {
 protected:
  TutorialPointersTest() {
    for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{p.arrow, p.tapping, p.swiping}) {
      pointer->Initialize(nullptr);
    }
    shop.SetSizeDelta({120, 80});
    shop.SetAnchoredPosition({200, 300});
    other.SetSizeDelta({40, 40});
    other.SetAnchoredPosition({-100, -50});
  }
  static host::Vector3 Centre(host::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  host::RectTransform& MaskHole() const { return static_cast<host::RectTransform&>(p.arrow->_maskView->gameObject().transform()); }
  bool MaskShown() const { return p.arrow->_maskView->gameObject().activeSelf(); }
  void Arrow(const void* owner, host::RectTransform* target, std::optional<host::Vector3> offset = std::nullopt) {
    p.arrow->Show(owner, target, 0, offset, true, true, false, nullptr, false);
  }

  ui::testing::UiFixture ui;
  TutorialPointers p = TutorialPointers::Build(ui.canvasObject, &ui.canvas);
  host::RectTransform& shop = host::RectTransform::Ensure(ui.Element("Shop"));
  host::RectTransform& other = host::RectTransform::Ensure(ui.Element("Other"));
  int viewA = 0, viewB = 0;
};

TEST_F(TutorialPointersTest, TheArrowSitsOnItsTargetWithTheOffsetAndCutsItOut) {
  struct Case {
    const char* name;
    std::optional<host::Vector3> offset;
    host::Vector3 graphic;
  };
  const Case cases[] = {
      {"the default offset: 60 above", std::nullopt, {0, 60, 0}},
      {"a given offset", host::Vector3{10, -20, 0}, {10, -20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrow(&viewA, &shop, c.offset);
    EXPECT_TRUE(p.arrow->IsVisible());
    const host::Vector3 at = p.arrow->gameObject().transform().position();
    EXPECT_FLOAT_EQ(at.x, Centre(shop).x);
    EXPECT_FLOAT_EQ(at.y, Centre(shop).y);
    EXPECT_EQ(p.arrow->_pointerOffset->localPosition(), c.graphic);
    ASSERT_TRUE(MaskShown());
    EXPECT_EQ(MaskHole().sizeDelta(), (host::Vector2{120, 80}));
    EXPECT_FLOAT_EQ(MaskHole().position().x, Centre(shop).x);
  }
  // The tapping hand sits on the point itself.
  p.tapping->Show(&viewA, &shop, 0, std::nullopt, true, true, false, nullptr, false,
                  TutorialTappingPointer::TappingAnimationMode::SingleTap);
  EXPECT_EQ(p.tapping->_pointerOffset->localPosition(), (host::Vector3{0, 0, 0}));
}

// An island camera looking at (3, 2) with a view 16 units high; the habitat's sprite is 2.56 by
// 1.92 units with its pivot at the bottom centre.
TEST_F(TutorialPointersTest, OnTheIslandTheTargetIsSeenThroughTheIslandCamera) {
  host::Camera& camera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  camera.orthographicSize = 8;
  camera.gameObject().transform().SetPosition({3, 2, -10});
  auto& operatorView = host::GameObject::Create("CameraOperator").Add<IslandCameraOperatorView>();
  operatorView.SetCameraToOperate(&camera);
  auto& island = host::GameObject::Create("Island").Add<BaseIslandView>();
  island._islandCameraOperatorView = &operatorView;
  host::GameObject& habitat = host::GameObject::Create("Habitat");
  habitat.transform().SetPosition({5, 1, 0});
  auto sprite = host::Sprite::Create(nullptr, {0, 0, 256, 192}, {0.5f, 0});

  p.arrow->ShowOnIsland(&viewA, &island, &habitat.transform(), sprite, 0, std::nullopt, true, true, false, nullptr,
                        false);
  // The point half the sprite's height above the object, on the screen.
  const host::Vector3 screen = camera.WorldToScreenPoint({5, 1 + 0.96f, 0});
  EXPECT_NEAR(p.arrow->gameObject().transform().position().x, screen.x, 1e-3);
  EXPECT_NEAR(p.arrow->gameObject().transform().position().y, screen.y, 1e-3);
  // The cut-out: the sprite's share of the view's height, in pixels, at the sprite's aspect.
  const float height = 1.92f / 16 * static_cast<float>(host::Screen::height());
  EXPECT_NEAR(MaskHole().sizeDelta().y, height, 1e-2);
  EXPECT_NEAR(MaskHole().sizeDelta().x, height * 256 / 192, 1e-2);

  // A UI element in the island's world goes the same way; the camera moves, the arrow follows.
  host::RectTransform& sign = host::RectTransform::Ensure(host::GameObject::Create("Sign"));
  sign.SetSizeDelta({2, 1});
  sign.SetPosition({4, 4, 0});
  p.arrow->ShowOnIsland(&viewA, &island, &sign, 0, std::nullopt, true, true, false, nullptr, false);
  camera.gameObject().transform().SetPosition({0, 0, -10});
  ui.fx.Step();
  EXPECT_NEAR(p.arrow->gameObject().transform().position().x, camera.WorldToScreenPoint({4, 4, 0}).x, 1e-3);
  const host::Vector3 size = camera.WorldToScreenPoint({5, 4.5f, 0}) - camera.WorldToScreenPoint({3, 3.5f, 0});
  EXPECT_NEAR(MaskHole().sizeDelta().x, size.x, 1e-2);

  // Without an island camera there is nothing to point at.
  operatorView.SetCameraToOperate(nullptr);
  p.arrow->ShowOnIsland(&viewA, &island, &sign, 0, std::nullopt, true, true, false, nullptr, false);
  EXPECT_FALSE(p.arrow->IsVisible());
}

TEST_F(TutorialPointersTest, TheArrowFollowsAMovingTargetEveryFrame) {
  Arrow(&viewA, &shop);
  shop.SetAnchoredPosition({-300, 100});
  shop.SetSizeDelta({60, 60});
  ui.fx.Step();
  EXPECT_FLOAT_EQ(p.arrow->gameObject().transform().position().x, Centre(shop).x);
  EXPECT_EQ(MaskHole().sizeDelta(), (host::Vector2{60, 60}));
}

TEST_F(TutorialPointersTest, OnlyTheOwnerHidesAPointer) {
  Arrow(&viewA, &shop);
  p.arrow->Hide(&viewB);
  EXPECT_TRUE(p.arrow->IsVisible());
  // The last to show owns it.
  Arrow(&viewB, &other);
  p.arrow->Hide(&viewA);
  EXPECT_TRUE(p.arrow->IsVisible());
  p.arrow->Hide(&viewB);
  EXPECT_FALSE(p.arrow->IsVisible());
  EXPECT_FALSE(MaskShown());
  EXPECT_EQ(p.arrow->Owner(), nullptr);
}

TEST_F(TutorialPointersTest, AGoneTargetHidesThePointerOnceUntilItIsShownAgain) {
  // Shown on a target that is already gone: the owner's show hides it, another's changes nothing.
  Arrow(&viewA, &shop);
  Arrow(&viewB, nullptr);
  EXPECT_TRUE(p.arrow->IsVisible());
  Arrow(&viewA, nullptr);
  EXPECT_FALSE(p.arrow->IsVisible());

  // Gone while followed.
  Arrow(&viewA, &other);
  host::DestroyNow(other.gameObject());
  ui.fx.logs.Clear();
  ui.fx.Step(3);
  EXPECT_FALSE(p.arrow->IsVisible());
  EXPECT_FALSE(MaskShown());
  EXPECT_EQ(ui.fx.logs.Count(host::LogLevel::Warning), 1u);
  Arrow(&viewA, &shop);
  EXPECT_TRUE(p.arrow->IsVisible());
}

TEST_F(TutorialPointersTest, BlockersHideEveryPointerAndCountTheirRegistrations) {
  Arrow(&viewA, &shop);
  p.swiping->ShowUIToUI(&viewA, &shop, &other, 0, std::nullopt, 1, 0);
  int conflict = 0;
  for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{p.arrow, p.swiping}) {
    pointer->RegisterBlocker(&conflict);
    EXPECT_FALSE(pointer->IsVisible());
    EXPECT_TRUE(pointer->IsShowing());
  }
  // A show while blocked stays invisible.
  Arrow(&viewB, &other);
  EXPECT_FALSE(p.arrow->IsVisible());
  p.arrow->RegisterBlocker(&conflict);
  p.arrow->UnregisterBlocker(&conflict);
  EXPECT_FALSE(p.arrow->IsVisible());
  p.arrow->UnregisterBlocker(&conflict);
  EXPECT_TRUE(p.arrow->IsVisible());
  p.swiping->UnregisterBlocker(&conflict);
  EXPECT_TRUE(p.swiping->IsVisible());
  // A hidden pointer stays hidden when the last blocker goes.
  p.arrow->Hide(&viewB);
  p.arrow->RegisterBlocker(&conflict);
  p.arrow->UnregisterBlocker(&conflict);
  EXPECT_FALSE(p.arrow->IsVisible());
}

TEST_F(TutorialPointersTest, TheSwipeRestsSlidesAndRestsOnAFixedCurve) {
  p.swiping->_moveCurve = ui::testing::Linear();
  // loopDelay 1, moveSpeed 2: 0.5 s at the start, 2 s sliding, 0.5 s at the end, then again.
  p.swiping->ShowUIToUI(&viewA, &other, &shop, 0, std::nullopt, 2, 1);
  const host::Vector3 from = Centre(other), to = Centre(shop);
  struct Case {
    int frames;  // of 0.25 s since the show
    float along;
  };
  const Case cases[] = {{0, 0}, {2, 0}, {4, 0.25f}, {6, 0.5f}, {10, 1}, {11, 1}, {12, 0}, {16, 0.25f}};
  int stepped = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ui.fx.Step(c.frames - stepped);
    stepped = c.frames;
    const host::Vector3 expected = from + (to - from) * c.along;
    EXPECT_NEAR(p.swiping->gameObject().transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(p.swiping->gameObject().transform().position().y, expected.y, 1e-3);
  }
}

TEST_F(TutorialPointersTest, APointerGoingWithTheSceneEndsItsFollowingAndItsMask) {
  Arrow(&viewA, &shop);
  ui::widgets::MaskView& mask = *p.arrow->_maskView;
  ASSERT_TRUE(MaskShown());
  host::DestroyNow(*p.arrow);
  EXPECT_FALSE(mask.gameObject().activeSelf());
  ui.fx.Step(2);
  EXPECT_EQ(ui.fx.logs.Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views
