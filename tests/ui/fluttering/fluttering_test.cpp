/*
 * Tests icons that drift across an area, and an object that flies to a target and reports its
 * arrival. The system takes a currency name, chooses a template for it, fills a pool of child
 * icons and spreads some over the area at once; icons then return to the pool as they leave. The
 * tests place or follow icons by their local positions, which are measured from the area's centre.
 * Each step advances both the clock and the frame loop, and destroyed objects are checked after a
 * frame has run.
 */
#include "ui/fluttering/fluttering_image_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "ui/fluttering/flying_object.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using Direction = FlutteringImageSystem::Direction;
using host::LogLevel;

// At the usual speed of 100, an icon moves 5 units a frame.
constexpr float kFrame = 0.05f;

// An icon 50 units across (a 50-pixel sprite at 100 pixels per unit): extent 25.
FlutteringImageTemplate Icon(FlutteringImageType type, const std::string& name) {
  return {std::make_shared<const host::Template<FlutteringImage>>(
              name,
              [name]() -> FlutteringImage& {
                // The object takes the template's name, so a test can tell which template an icon
                // came from.
                host::GameObject& object = host::GameObject::Create(name);
                host::RectTransform::Ensure(object);
                auto& image = object.Add<host::Image>();
                image.SetSprite(host::Sprite::Create(nullptr, host::Rect{0, 0, 50, 50}, {0.5f, 0.5f}, 100));
                auto& icon = object.Add<ScaleFlutteringImage>();
                icon._image = &image;
                return icon;
              }),
          type};
}

class FlutteringTest : public ::testing::Test {
 protected:
  // An area 200 wide and 600 high, centred on its element.
  FlutteringImageSystem& System(Direction direction, float speed = 100, float minDelay = 0.1f, float maxDelay = 0.6f) {
    host::GameObject& area = ui.Element("Area");
    host::RectTransform::Ensure(area).SetSizeDelta({200, 600});
    auto& system = area.Add<FlutteringImageSystem>();
    system._direction = direction;
    system._speed = speed;
    system._spawnDelayMin = minDelay;
    system._spawnDelayMax = maxDelay;
    system._flutteringImageTemplates = {Icon(FlutteringImageType::Gold, "GoldIcon"),
                                        Icon(FlutteringImageType::Cash, "CashIcon"),
                                        Icon(FlutteringImageType::Gold, "OtherGoldIcon")};
    system.Initialize(ui.timing);
    return system;
  }
  static std::vector<host::Vector3> Positions(const FlutteringImageSystem& system) {
    std::vector<host::Vector3> out;
    for (const auto& icon : system.ActiveFlutteringImages()) out.push_back(icon->gameObject().transform().localPosition());
    return out;
  }
  void Run(double seconds) {
    // Rounded, not cut off: kFrame as a float is slightly above 0.05, so 0.25 / kFrame comes out
    // just below 5 and a plain cast would run only 4 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      ui.clock.Advance(kFrame);
      ui.fx.Step(1);
    }
  }

  testing::UiFixture ui{kFrame};
};

TEST_F(FlutteringTest, ThePoolHoldsTheMostIconsThatFitAndTheAreaStartsCovered) {
  struct Case {
    Direction direction;
    size_t pool;                   // ceil(travel time / shortest delay)
    float from, to;                // start line and far edge along the travel axis
    bool vertical;
  };
  // Icons start with their whole extent outside: 300 + 25 = 325 from the centre going up or down,
  // 100 + 25 = 125 going sideways. The pool is the travel time over the shortest delay, 6.5 / 0.1
  // = 65 or 2.5 / 0.1 = 25, which is enough even if every delay is the shortest.
  const Case cases[] = {
      {Direction::Up, 65, -325, 300, true},     // (600 + 50) / 100 = 6.5 s
      {Direction::Down, 65, 325, -300, true},
      {Direction::Left, 25, 125, -100, false},  // (200 + 50) / 100 = 2.5 s
      {Direction::Right, 25, -125, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    FlutteringImageSystem& system = System(c.direction);
    system.Play("Gold");
    EXPECT_TRUE(system.IsPlaying());
    // Waiting and flying icons are both children of the area, so the child count is the whole
    // pool.
    EXPECT_EQ(system.gameObject().ChildCount(), c.pool);
    EXPECT_EQ(system.PooledCount() + system.ActiveFlutteringImages().size(), c.pool);
    EXPECT_FALSE(ui.fx.logs.Contains(LogLevel::Warning, "There were not enough"));
    // Along the axis, from the start line to near the far edge, no gap wider than the longest delay.
    std::vector<float> along;
    // Distances from the start line make the four directions comparable. The longest delay of 0.6
    // s at speed 100 allows gaps of up to 60.
    for (const host::Vector3& p : Positions(system)) along.push_back(std::abs((c.vertical ? p.y : p.x) - c.from));
    std::sort(along.begin(), along.end());
    ASSERT_FALSE(along.empty());
    EXPECT_NEAR(along.front(), 0, 1e-3);
    // Going up, the far edge is 625 from the start line, so the foremost icon must be at least 565
    // along.
    EXPECT_GE(along.back(), std::abs(c.to - c.from) - 60);
    for (size_t i = 1; i < along.size(); ++i) EXPECT_LE(along[i] - along[i - 1], 60 + 1e-3);
    host::DestroyNow(system.gameObject());
  }
}

TEST_F(FlutteringTest, AnIconGoesBackToThePoolExactlyWhenItHasLeftTheArea) {
  struct Case {
    const char* name;
    float beyond;  // where the icon's lower edge is after one frame's step, past the top
    bool recycled;
  };
  const Case cases[] = {{"wholly out", 0.01f, true}, {"on the edge", 0, true}, {"still touching", -0.01f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlutteringImageSystem& system = System(Direction::Up, 100, 5, 5);  // no spawn during the frame
    system.Play("Gold");
    host::Ref<FlutteringImage> icon = system.ActiveFlutteringImages().front();
    const float step = 100 * kFrame;
    // One step is 5, so the icon is put at 320 + beyond and the frame carries its centre to 325 +
    // beyond. Its lower edge is then at 300 + beyond, and the top of the area is at 300; touching
    // it exactly already counts as out.
    icon->gameObject().transform().SetLocalPosition({0, 300 + 25 - step + c.beyond, 0});
    Run(kFrame);
    const auto& active = system.ActiveFlutteringImages();
    const bool stillActive = std::find(active.begin(), active.end(), icon) != active.end();
    EXPECT_EQ(!stillActive, c.recycled);
    // A recycled icon is switched off, not destroyed.
    EXPECT_EQ(icon->gameObject().activeSelf(), !c.recycled);
    host::DestroyNow(system.gameObject());
  }
}

TEST_F(FlutteringTest, PlayingTheSameCurrencyGoesOnAndAnotherStartsOver) {
  FlutteringImageSystem& system = System(Direction::Up);
  system.Play("Gold");
  Run(1);
  // A copy of the list, kept to compare with and to reach the old icons after the system has
  // replaced them.
  const auto goldIcons = system.ActiveFlutteringImages();
  for (const auto& gold : goldIcons) EXPECT_EQ(gold->gameObject().name, "GoldIcon");  // the first Gold entry
  const size_t pooled = system.PooledCount();
  system.Play("Gold");
  EXPECT_EQ(system.ActiveFlutteringImages(), goldIcons);
  EXPECT_EQ(system.PooledCount(), pooled);
  EXPECT_EQ(system.gameObject().ChildCount(), 65u);

  system.Play("Cash");
  EXPECT_EQ(system.CurrentType(), FlutteringImageType::Cash);
  // The old icons are only marked at this point and go with the next frame, so they can still be
  // asked. After that frame the area holds 65 children, not 130.
  for (const auto& gold : goldIcons) EXPECT_TRUE(gold->gameObject().IsDestroyPending());
  Run(kFrame);
  EXPECT_EQ(system.gameObject().ChildCount(), 65u);
  for (const host::GameObject* child : system.gameObject().Children()) EXPECT_EQ(child->name, "CashIcon");
}

TEST_F(FlutteringTest, IconsKeepComingUntilStopped) {
  FlutteringImageSystem& system = System(Direction::Up);
  system.Play("Gold");
  // About three crossings of 6.5 s, so the pool lasts only if icons that leave are used again.
  Run(20);
  EXPECT_FALSE(system.ActiveFlutteringImages().empty());
  EXPECT_FALSE(ui.fx.logs.Contains(LogLevel::Warning, "There were not enough"));
  for (const host::Vector3& p : Positions(system)) {
    EXPECT_GE(p.y, -325 - 1e-3);
    // The upper bound is strict because an icon that reaches 325 is recycled in the same frame.
    EXPECT_LT(p.y, 325);
  }
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_EQ(system.CurrentType(), FlutteringImageType::None);
  Run(2);
  // Frames have to run first, since the icons' destruction is not immediate.
  EXPECT_EQ(system.gameObject().ChildCount(), 0u);
  EXPECT_EQ(system.PooledCount(), 0u);
}

TEST_F(FlutteringTest, ACurrencyWithoutIconsOrASystemThatCannotSizeItsPoolPlaysNothing) {
  struct Case {
    const char* name;
    const char* currency;
    float speed, minDelay;
    LogLevel level;
    const char* message;
  };
  // The pool size divides by both the speed and the shortest delay, so a 0 in either gives no
  // usable size, and a negative speed gives a negative travel time. These are errors, as is a type
  // without a template; an unknown currency name is only a warning.
  const Case cases[] = {
      {"unknown currency", "Shovel", 100, 0.1f, LogLevel::Warning,
       "Cannot determine FlutteringImageType for currency 'Shovel'"},
      {"no template", "XP", 100, 0.1f, LogLevel::Error, "[FlutteringImageSystem] No template for XP"},
      {"no speed", "Gold", 0, 0.1f, LogLevel::Error, "cannot play with a speed of 0"},
      {"backwards", "Gold", -50, 0.1f, LogLevel::Error, "cannot play with a speed of -50"},
      {"no delay", "Gold", 100, 0, LogLevel::Error, "and a shortest spawn delay of 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.fx.logs.Clear();
    FlutteringImageSystem& system = System(Direction::Up, c.speed, c.minDelay);
    system.Play(c.currency);
    EXPECT_TRUE(ui.fx.logs.Contains(c.level, c.message));
    EXPECT_FALSE(system.IsPlaying());
    // Gives a wrongly started spawner a second in which to show itself.
    Run(1);
    EXPECT_EQ(system.gameObject().ChildCount(), 0u);
    host::DestroyNow(system.gameObject());
  }
}

TEST_F(FlutteringTest, AnimatedIconsMeasureTheirFirstFrame) {
  host::GameObject& object = ui.Element("Animated");
  auto& frames = object.Add<foundation::AnimatedSpriteImage>(
      foundation::AnimatedSpriteSettings{.sprites = nullptr, .playOnStart = false}, &object.Add<host::Image>());
  auto& icon = object.Add<AnimatedFlutteringImage>();
  icon._animatedImage = &frames;
  // With no sprites there is nothing to measure, and the extents are zero.
  EXPECT_EQ(icon.Extents(), host::Vector3{});
  frames.ReplaceSprites(foundation::MakeSpriteList(
      {host::Sprite::Create(nullptr, host::Rect{0, 0, 80, 40}, {0.5f, 0.5f}, 100),
       host::Sprite::Create(nullptr, host::Rect{0, 0, 10, 10}, {0.5f, 0.5f}, 100)}));
  // Half of the first frame's 80 by 40; the second frame, 10 by 10, has no influence.
  EXPECT_EQ(icon.Extents(), host::Vector3(40, 20, 0));
  icon.Initialize();
  // The image does not play on its own here, so it is the icon's Initialize that starts it.
  EXPECT_TRUE(frames.IsPlaying());
}

TEST_F(FlutteringTest, AFlyingObjectCallsBackOnceWhenItArrivesAndDisappears) {
  struct Case {
    const char* name;
    bool destroyedEarly;
    int callbacks;
  };
  for (const Case& c : {Case{"arrives", false, 1}, Case{"destroyed on the way", true, 0}}) {
    SCOPED_TRACE(c.name);
    host::GameObject& object = ui.Element("Quest");
    auto& x = object.Add<tweening::TransformPositionXTweenerTrack>(tweening::TransformPositionXTweenerTrack::Settings{
        .component = &object.transform(), .dynamicFrom = true, .timing = {.duration = 0.5f, .curve = testing::Linear()}});
    auto& y = object.Add<tweening::TransformPositionYTweenerTrack>(tweening::TransformPositionYTweenerTrack::Settings{
        .component = &object.transform(), .dynamicFrom = true, .timing = {.duration = 0.5f, .curve = testing::Linear()}});
    auto& flying = object.Add<FlyingObject>();
    flying._tweener = &object.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&x, &y}});
    flying._transformPositionXTweenerTrack = &x;
    flying._transformPositionYTweenerTrack = &y;
    // Turns empty once the object is destroyed, which the plain reference cannot tell.
    host::Ref<host::GameObject> handle(&object);
    int called = 0;
    host::Vector3 arrivedAt;
    // The callback reads the object's position, so it has to run before the object destroys
    // itself.
    flying.PlayAnimation({0, 0, 0}, {100, 50, 0}, [&] {
      ++called;
      arrivedAt = object.transform().position();
    });
    Run(0.25);
    // Halfway through the 0.5 s flight along a linear curve, x is half of 100.
    EXPECT_NEAR(object.transform().position().x, 50, 1e-3);
    if (c.destroyedEarly) host::DestroyNow(object);
    Run(0.5);
    EXPECT_EQ(called, c.callbacks);
    // Empty in both cases: after arriving the object removes itself, and in the other case the
    // test did it.
    EXPECT_FALSE(handle);
    if (c.callbacks == 1) {
      EXPECT_NEAR(arrivedAt.x, 100, 1e-3);
      EXPECT_NEAR(arrivedAt.y, 50, 1e-3);
    }
  }
}

}  // namespace
}  // namespace fernwake::ui
