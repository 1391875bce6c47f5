/*
 * Checks how an orthographic camera maps world points to the screen and back. The screen size, the
 * viewport, the orthographic size and the aspect set the scale, and the transform sets the origin
 * and the rotation. The steps share one camera, so each starts from what the last one left.
 */
#include "host/render/camera.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(Camera, WorldAndScreenPointsThroughTheViewport) {
  HeadlessHost fx;
  Screen::Facts().width = 1000;
  Screen::Facts().height = 500;
  GameObject& o = GameObject::Create("camera");
  o.transform().SetPosition({10, 20, -10});
  Camera& camera = o.Add<Camera>();
  camera.orthographicSize = 5;  // 10 units tall, 20 wide on this screen
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);

  struct Case {
    const char* what;
    Rect viewport;
    Vector3 world, screen;
  } cases[] = {
      {"centre", {0, 0, 1, 1}, {10, 20, 0}, {500, 250, 10}},
      {"top right corner", {0, 0, 1, 1}, {20, 25, 0}, {1000, 500, 10}},
      {"left half of the screen", {0, 0, 0.5f, 1}, {10, 20, 0}, {250, 250, 10}},
      {"viewport cut at the screen's edge", {0.5f, 0, 1, 1}, {10, 20, 5}, {750, 250, 15}},
  };
  for (const Case& c : cases) {
    camera.rect = c.viewport;
    // At full viewport 20 units span 1000 pixels: x = 20 is 10 units right of the camera, so 500 +
    // 10 × 50 = 1000. The third value is the distance from the camera's z, 0 - (-10) = 10.
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, c.what);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, c.what);
  }
  // The last viewport runs from 0.5 to 1.5 and is cut to the right half: 500 × 500 pixels, hence
  // an aspect of 1.
  EXPECT_EQ(camera.pixelRect(), (Rect{500, 0, 500, 500}));
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f) << "follows the viewport";
  camera.SetAspect(4);
  EXPECT_FLOAT_EQ(camera.aspect(), 4.0f);

  // A camera turned a quarter: up on the screen is world -x.
  camera.ResetAspect();
  camera.rect = {0, 0, 1, 1};
  o.transform().SetEulerAngles({0, 0, 90});
  ExpectNear(camera.WorldToScreenPoint({5, 20, -10}), {500, 500, 0}, "turned");
  camera.orthographicSize = 0;
  // With no height there is no scale to divide by, so the point falls on the centre.
  ExpectNear(camera.WorldToScreenPoint({123, -4, -10}), {500, 250, 0}, "no size: the centre");
}

}  // namespace
}  // namespace host
