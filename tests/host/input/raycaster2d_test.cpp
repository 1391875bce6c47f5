// The 2D raycaster of a camera: which colliders a pointer hits, in which order, and how its hits
// join the UI's in the event system.
#include "host/input/raycaster2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

// Counts clicks and keeps the world point of the press. The point is read from the raycast stored
// at the press, so a test can compare it with the pixel it tapped.
class Clicks : public Behaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerData& data) override {
    ++count;
    pressWorld = data.pointerPressRaycast.worldPosition;
  }
  int count = 0;
  Vector3 pressWorld;
};

// A 1080 x 1920 screen and a camera at (0, 0, -10) showing 10 units from bottom to top: 192 pixels
// a unit, the world's origin at the screen's centre.
struct SceneFixture {
  SceneFixture() {
    events.Add<EventSystem>();
    events.Add<PointerModule>();
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.Add<Camera>();
    raycaster = &cameraObject.Add<Raycaster2D>();
    fx.Step();
  }
  GameObject& Box(const char* name, Vector3 at, Vector2 size, int layer = 0) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.Add<BoxCollider2D>().SetSize(size);
    o.SetLayer(layer);
    return o;
  }
  // Asks the event system and not the raycaster itself, so the names come back merged over the
  // scene's raycasters, in the event system's final order.
  std::vector<std::string> Hits(Vector2 screen) {
    PointerData data;
    data.position = screen;
    std::vector<RaycastResult> results;
    events.Get<EventSystem>()->RaycastAll(data, results);
    std::vector<std::string> names;
    for (const RaycastResult& r : results) names.push_back(r.gameObject->name);
    return names;
  }

  // Members are built in this order: the host has to exist before the input script that takes it
  // and before the two objects are created. The objects are held by reference, and the fixture
  // does not delete them.
  HeadlessHost fx;
  InputScript input{fx};
  GameObject& events = GameObject::Create("EventSystem");
  GameObject& cameraObject = GameObject::Create("IslandCamera");
  Raycaster2D* raycaster = nullptr;
};

using Names = std::vector<std::string>;

// From the eye at z = -10, "near" is 10 units away, "sorted" 13 and "ground" 15. "sorted" spans x
// from -0.25 to 0.75, so the centre pixel lies on all three boxes.
TEST(Raycaster2D, HitsUnderThePointerOnTheMaskedLayersNearestToTheEyeFirst) {
  SceneFixture s;
  s.Box("ground", {0, 0, 5}, {4, 4});
  s.Box("near", {0, 0, 0}, {1, 1}, 8);
  GameObject& sorted = s.Box("sorted", {0.25f, 0, 3}, {1, 1});
  auto& renderer = sorted.Add<SpriteRendererComponent>();
  renderer.sortingOrder = 2;
  const Vector2 centre{540, 960};

  EXPECT_EQ(s.Hits(centre), (Names{"sorted", "near", "ground"})) << "sorting order, then distance";
  renderer.sortingOrder = 0;
  EXPECT_EQ(s.Hits(centre), (Names{"near", "sorted", "ground"}));
  // 1.5 units to the right is past the edges of "near" (0.5) and "sorted" (0.75) but inside
  // "ground", which ends at 2; 2.5 units misses that too.
  EXPECT_EQ(s.Hits({540 + 192 * 1.5f, 960}), (Names{"ground"}));
  EXPECT_TRUE(s.Hits({540 + 192 * 2.5f, 960}).empty());

  s.raycaster->eventMask = LayerMask::Everything().Without(LayerMask::NameToLayer("GridObjects"));
  EXPECT_EQ(s.Hits(centre), (Names{"sorted", "ground"}));

  // A quarter of 1080 pixels ends the viewport at x = 270, left of the pointer at 540. The full
  // rect is put back before the raycaster is disabled, so the last empty result can come from the
  // disabling alone.
  s.cameraObject.Get<Camera>()->rect = {0, 0, 0.25f, 1};
  EXPECT_TRUE(s.Hits(centre).empty()) << "outside the viewport";
  s.cameraObject.Get<Camera>()->rect = {0, 0, 1, 1};
  s.raycaster->SetEnabled(false);
  EXPECT_TRUE(s.Hits(centre).empty());
}

TEST(Raycaster2D, UiHitsComeFirstAndCamerasDrawnLastBeforeOthers) {
  SceneFixture s;
  s.Box("island", {0, 0, 0}, {4, 4});
  GameObject& other = GameObject::Create("OtherCamera");
  other.transform().SetPosition({100, 0, -10});
  other.Add<Camera>().depth = 1;
  other.Add<Raycaster2D>();
  // Both boxes are 10 units from their own camera and under its centre pixel, so distance cannot
  // decide between them: the higher camera depth puts "far" first.
  s.Box("far", {100, 0, 0}, {4, 4});

  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.Add<Canvas>();
  canvasObject.Add<UiRaycaster>();
  GameObject& button = GameObject::Create("Button", &canvasObject);
  button.Add<Image>();
  RectTransform::Ensure(button).SetSizeDelta({100, 100});
  s.fx.Step();

  EXPECT_EQ(s.Hits({540, 960}), (Names{"Button", "far", "island"}));
}

TEST(Raycaster2D, APressOnAColliderReachesItsHandlerWithTheWorldPoint) {
  SceneFixture s;
  auto& clicks = s.Box("tile", {1, 1, 0}, {1, 1}, 8).Add<Clicks>();
  // Pixel (780, 1104) is the world point (1.25, 0.75), inside the tile's 0.5 to 1.5 span. It is
  // off the tile's centre and differs in x and y, so neither the collider's position nor swapped
  // axes would pass.
  const Vector2 onTile{540 + 192 * 1.25f, 960 + 192 * 0.75f};
  s.input.Tap(onTile);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_NEAR(clicks.pressWorld.x, 1.25f, 1e-4f);
  EXPECT_NEAR(clicks.pressWorld.y, 0.75f, 1e-4f);

  s.raycaster->eventMask = LayerMask::Everything().Without(8);
  s.input.Tap(onTile);
  EXPECT_EQ(clicks.count, 1) << "its layer is masked out";
}

}  // namespace
}  // namespace host
