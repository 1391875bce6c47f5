#include "popups/dp_target.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_scaler.h"

namespace fernwake::popups {
namespace {

TEST(DPTarget, TheTouchAreaIsAFixedPhysicalSizeNeverSmallerThanTheElement) {
  struct Case {
    float dpi;
    float scale;
    host::Vector2 target;
    host::Vector2 area;
  };
  const Case cases[] = {
      // No DPI reported: 96 × 0.3 = 28.8 units, so only the element's height grows.
      {0, 1, {40, 20}, {40, 28.8f}},
      // 320 DPI: 96 units, capped at the 80 × 80 maximum.
      {320, 1, {40, 20}, {80, 80}},
      // The canvas scale factor divides the size.
      {320, 2, {40, 20}, {48, 48}},
      // An element above the maximum keeps its own size.
      {320, 1, {100, 10}, {100, 80}},
  };
  for (const Case& c : cases) {
    host::HeadlessHost fx;
    host::Screen::Facts().dpi = c.dpi;
    host::GameObject& area = host::GameObject::Create("Area");
    host::GameObject& element = host::GameObject::Create("Element", &area);
    auto& self = host::RectTransform::Ensure(area);
    auto& target = host::RectTransform::Ensure(element);
    target.SetSizeDelta(c.target);
    auto& dp = area.Add<DPTarget>();
    dp._selfTransform = &self;
    dp._targetTransform = &target;
    host::GameObject& canvas = host::GameObject::Create("Canvas");
    auto& scaler = canvas.Add<host::CanvasScaler>();
    scaler.scaleFactor = c.scale;
    dp.Initialize(scaler);
    EXPECT_FLOAT_EQ(self.rect().width, c.area.x) << c.dpi << " " << c.scale;
    EXPECT_FLOAT_EQ(self.rect().height, c.area.y) << c.dpi << " " << c.scale;
  }
}

}  // namespace
}  // namespace fernwake::popups
