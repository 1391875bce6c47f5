/*
 * Exercises the views of grid tiles in the order a player would meet them: creation from
 * templates, flipping, the map view's underlay, presses and colour pulses. Most tests place tiles
 * in the BuildingViewsTest fixture, show the island and then look up each tile's view to compare
 * it with the tile. The press tests add a camera, an event system and the island input, and read
 * the fixture's log of presses. The hidden state of the map view is static and so is shared by all
 * views, which is why tests set it through the class and not through one grid.
 */
#include "views/buildings/grid_tile_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/raycaster2d.h"
#include "host/render/camera.h"
#include "host/testing/input_script.h"
#include "island/input/island_input.h"
#include "views/buildings/building_views_fixture.h"

namespace fernwake::views {
namespace {

using Log = std::vector<std::string>;
using testing::BuildingViewsTest;

// Counts matching messages, not matches: a message that contains the fragment twice adds one,
// since the comparison yields 0 or 1.
size_t CountLogs(const host::HeadlessHost& fx, host::LogLevel level, std::string_view fragment) {
  size_t n = 0;
  for (const std::string& text : fx.logs.Texts(level)) n += text.find(fragment) != std::string::npos;
  return n;
}

// ---- the views the factory makes ----

TEST(GridTileViews, EveryTileGetsItsTemplatesPictureAtItsCellAndOrder) {
  BuildingViewsTest t;
  struct Case {
    const char* key;
    int32_t u, v;
    // Here su is the footprint's size along u. The burger stand at 8, 6 gives (8 + 6 − 2) × 100 =
    // 1200, and the zoo entrance at 20, 10 gives (20 + 10 − 6) × 100 = 2400.
    int order;  // (u + v − su) × 100
  };
  const Case cases[] = {
      {"oakTree", 3, 3, 500},               // 1 × 1
      {"burgerStand", 8, 6, 1200},          // 2 × 2
      {"zooEntrance", 20, 10, 2400},        // 6 × 4
      {"ichthyosaurusHabitat", 12, 18, 2600},  // 4 × 4
  };
  std::vector<island::GridTile*> tiles;
  // Placed before the island is shown, so the views are made for tiles that are already there.
  for (const Case& c : cases) tiles.push_back(&t.Place(c.key, c.u, c.v));
  t.ShowIsland();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.key);
    GridTileView* view = t.ViewOf(*tiles[i]);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(std::string(c.key) + " " + tiles[i]->Area().Index.ToString(), view->gameObject().name);
    const host::Vector3 at = view->gameObject().transform().localPosition();
    // A step along u moves the view 50 right and 25 down, a step along v 50 left and 25 down. The
    // burger stand at 8, 6 therefore stands at x = 100 and y = −25 × 14 − 50 = −400.
    EXPECT_FLOAT_EQ(50.0f * static_cast<float>(c.u - c.v), at.x);
    EXPECT_FLOAT_EQ(-25.0f * static_cast<float>(c.u + c.v) - 50.0f, at.y);
    host::SpriteRendererComponent* main = view->Group()->SpriteRenderer();
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, main->sprite);
    EXPECT_EQ(std::string("Building_") + c.key, main->sprite->name);
    EXPECT_EQ(c.order, main->sortingOrder);
    // The collider is the template's outline, on the layer the island's raycaster may ignore.
    auto* collider = view->Group()->gameObject().Get<host::PolygonCollider2D>();
    ASSERT_NE(nullptr, collider);
    EXPECT_EQ(6u, collider->GetPath(0).size());
    EXPECT_EQ(host::LayerMask::NameToLayer("GridObjects"), view->Group()->gameObject().layer());
  }
  EXPECT_EQ(0u, CountLogs(t.fx, host::LogLevel::Error, "[IsometricGridView]"));
  EXPECT_EQ(0u, CountLogs(t.fx, host::LogLevel::Warning, "No view template"));
}

TEST(GridTileViews, ARecordWithoutATemplateIsLoggedOnceAndDrawnAsItsFootprint) {
  BuildingViewsTest t;
  // Removed before the island is shown, as the template is looked for when a view is made.
  BuildingsAssetCollection::RemoveAsset("burgerStand");
  island::GridTile& first = t.Place("burgerStand", 4, 4);
  // A second tile of the same record is needed to tell one warning per record from one warning per
  // tile.
  island::GridTile& second = t.Place("burgerStand", 8, 4);
  t.ShowIsland();
  for (island::GridTile* tile : {&first, &second}) {
    GridTileView* view = t.ViewOf(*tile);
    ASSERT_NE(nullptr, view);
    const host::Sprite* sprite = view->Group()->SpriteRenderer()->sprite.get();
    ASSERT_NE(nullptr, sprite);
    // Two cells wide and deep: 200 × 100 scene units at half a pixel each.
    EXPECT_EQ("FootprintStandIn2x2", sprite->name);
    EXPECT_FLOAT_EQ(100, sprite->rect.width);
    EXPECT_FLOAT_EQ(50, sprite->rect.height);
  }
  EXPECT_EQ(1u, CountLogs(t.fx, host::LogLevel::Warning, "No view template for 'burgerStand'"));
}

TEST(GridTileViews, FlippingMirrorsTheRenderersKeepingTheirSize) {
  BuildingViewsTest t;
  island::GridTile& tile = t.Place("burgerStand", 6, 6);
  t.ShowIsland();
  host::Transform& renderers = t.ViewOf(tile)->Group()->gameObject().transform();
  // The view is expected to follow the tile's flip within the call; no frame is run before the
  // scale is read.
  tile.Flip(true);
  EXPECT_FLOAT_EQ(-1, renderers.localScale().x);
  tile.Flip(false);
  EXPECT_FLOAT_EQ(1, renderers.localScale().x);
  EXPECT_FLOAT_EQ(1, renderers.localScale().y);
}

// ---- the map view ----

TEST(GridTileViews, TheMapViewHidesSpritesAndShowsTheFootprintUnderlay) {
  BuildingViewsTest t;
  island::GridTile& before = t.Place("burgerStand", 6, 6);
  // Set before any view exists. One view is then made along with the island and the other for a
  // tile added afterwards, so both ways of making a view have to take up the hidden state.
  IsometricGridView::SetTilesHidden(true);
  t.ShowIsland();
  island::GridTile& after = t.Place("oakTree", 10, 10, false);
  for (island::GridTile* tile : {&before, &after}) {
    GridTileView* view = t.ViewOf(*tile);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->Group()->SpriteRenderer()->enabled);
    EXPECT_TRUE(view->MagnifyingGlassUnderlay()->gameObject().activeSelf());
  }
  // Both views must answer the change at once, again without a frame in between.
  IsometricGridView::SetTilesHidden(false);
  for (island::GridTile* tile : {&before, &after}) {
    GridTileView* view = t.ViewOf(*tile);
    EXPECT_FALSE(view->IsHidden());
    EXPECT_TRUE(view->Group()->SpriteRenderer()->enabled);
    EXPECT_FALSE(view->MagnifyingGlassUnderlay()->gameObject().activeSelf());
  }
  // The underlay lies over the footprint's centre, as wide as the footprint.
  GridTileView* view = t.ViewOf(before);
  const host::Transform& underlay = view->MagnifyingGlassUnderlay()->gameObject().transform();
  // The scale counts cells: the burger stand is two cells wide, so the underlay is scaled by 2.
  EXPECT_FLOAT_EQ(2, underlay.localScale().x);
  const host::Vector3 centre = t.gridView->GridPointToWorldPosition(before.Area().Center());
  EXPECT_FLOAT_EQ(centre.x, underlay.position().x);
  EXPECT_FLOAT_EQ(centre.y, underlay.position().y);
}

// The underlay is made on the first map view, not with the view: one object, kept from then on,
// placed and coloured as one made with the view.
TEST(GridTileViews, TheFootprintUnderlayIsMadeOnceOnTheFirstMapView) {
  BuildingViewsTest t;
  island::GridTile& tile = t.Place("burgerStand", 6, 6);
  t.ShowIsland();
  GridTileView* view = t.ViewOf(tile);
  ASSERT_NE(nullptr, view);
  // Counts the children by name because the accessor can return only one underlay and would not
  // reveal a duplicate.
  auto underlays = [&] {
    size_t n = 0;
    const host::Transform& root = view->gameObject().transform();
    for (size_t i = 0; i < root.childCount(); ++i) n += root.GetChild(i)->gameObject().name == "MagnifyingGlassUnderlay";
    return n;
  };
  EXPECT_EQ(nullptr, view->MagnifyingGlassUnderlay());
  EXPECT_EQ(0u, underlays());
  IsometricGridView::SetTilesHidden(true);
  BuildingUnderlay* underlay = view->MagnifyingGlassUnderlay();
  ASSERT_NE(nullptr, underlay);
  EXPECT_TRUE(underlay->gameObject().activeSelf());
  EXPECT_EQ((host::Color{0.2f, 0.6f, 1, 0.7f}), underlay->Renderer()->color);  // a facility's
  EXPECT_NE(nullptr, underlay->Renderer()->sprite);
  const host::Vector3 centre = t.gridView->GridPointToWorldPosition(tile.Area().Center());
  EXPECT_FLOAT_EQ(centre.x, underlay->gameObject().transform().position().x);
  EXPECT_FLOAT_EQ(centre.y, underlay->gameObject().transform().position().y);
  IsometricGridView::SetTilesHidden(false);
  // Hiding a second time must bring back the same object: the pointer is unchanged and the count
  // stays at one.
  IsometricGridView::SetTilesHidden(true);
  EXPECT_EQ(underlay, view->MagnifyingGlassUnderlay());
  EXPECT_EQ(1u, underlays());
  IsometricGridView::SetTilesHidden(false);
  // Leaving the map view only switches the underlay off; the object stays for the next time.
  EXPECT_FALSE(underlay->gameObject().activeSelf());
}

TEST(GridTileViews, AViewGoneHearsNothingMore) {
  BuildingViewsTest t;
  island::GridTile& tile = t.Place("burgerStand", 6, 6);
  // The counts are taken before the island is shown, so they are the values to which the events
  // must return once the view is gone.
  const size_t moved = tile.MovedEvent().Count();
  const size_t flipped = tile.FlippedEvent().Count();
  const size_t hidden = IsometricGridView::TilesHiddenChangedEvent.Count();
  t.ShowIsland();
  // One tile gives one view and so one more listener on the static event.
  EXPECT_EQ(hidden + 1, IsometricGridView::TilesHiddenChangedEvent.Count());
  host::DestroyNow(t.ViewOf(tile)->gameObject());
  EXPECT_EQ(hidden, IsometricGridView::TilesHiddenChangedEvent.Count());
  EXPECT_EQ(moved, tile.MovedEvent().Count());
  EXPECT_EQ(flipped, tile.FlippedEvent().Count());
  // Raises both events after the view's destruction. There is nothing to compare; the test passes
  // if neither reaches the destroyed object.
  IsometricGridView::SetTilesHidden(true);
  tile.Flip(true);
}

// ---- presses through the host's pointer module ----

// The island camera over the grid, the event system with its pointer module, and the island input
// on a ground collider behind everything, as the island view sets them up.
struct PointerRig {
  // The member initialisers have already created the three host objects when this body adds the
  // components. The rig keeps a reference to the fixture, so the fixture must be declared before
  // it and outlive it.
  explicit PointerRig(BuildingViewsTest& test) : t(test) {
    events.Add<host::EventSystem>();
    events.Add<host::PointerModule>();
    cameraObject.transform().SetPosition({0, -400, -10});
    camera = &cameraObject.Add<host::Camera>();
    camera->orthographicSize = 400;
    raycaster = &cameraObject.Add<host::Raycaster2D>();
    // A million units square, so a touch that no tile's collider takes still lands on the island
    // input.
    inputObject.Add<host::BoxCollider2D>().SetSize({1.0e6f, 1.0e6f});
    input = &inputObject.Add<island::IslandInput>();
    // The input has to know the camera's raycaster, which is why the raycaster is added first.
    input->SetIslandRaycaster(raycaster);
    input->Initialize(nullptr);
  }
  // Goes from the cell at the footprint's centre to the world and then through the camera, so a
  // scripted touch follows the tile wherever a test places it.
  host::Vector2 ScreenAt(const island::GridTile& tile) const {
    const host::Vector3 world = t.gridView->GridPointToWorldPosition(tile.Area().Center());
    const host::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  BuildingViewsTest& t;
  host::GameObject& events = host::GameObject::Create("EventSystem");
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::GameObject& inputObject = host::GameObject::Create("IslandInput");
  host::Camera* camera = nullptr;
  host::Raycaster2D* raycaster = nullptr;
  island::IslandInput* input = nullptr;
};

// The two hold times lie on either side of the long-press delay: 0.2 s must end as a tap, 0.4 s as
// a long press. In a hold the long press comes before the finger lifts, and the final press is
// left out.
TEST(GridTileViewPresses, AHoldGivesOneLongPressAndNoTapWhicheverWayTheTouchArrives) {
  struct Case {
    const char* name;
    bool viewCollider;  // the view's own collider takes the touch, or the island input hands it on
    double holdSeconds;
    Log expected;
  };
  const Case cases[] = {
      {"short tap on the view", true, 0.2, {"burgerStand down", "burgerStand up", "burgerStand pressed"}},
      {"short tap through the grid view", false, 0.2, {"burgerStand down", "burgerStand up", "burgerStand pressed"}},
      {"hold on the view", true, 0.4, {"burgerStand down", "burgerStand long press", "burgerStand up"}},
      {"hold through the grid view", false, 0.4, {"burgerStand down", "burgerStand long press", "burgerStand up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fixture and rig are made anew for each case, so no collider setting or logged press carries
    // over to the next.
    BuildingViewsTest t;
    PointerRig rig(t);
    island::GridTile& tile = t.Place("burgerStand", 6, 6);
    t.ShowIsland(rig.input);
    // With the view's collider off, the touch falls through to the ground collider, and the island
    // input has to find the tile through the grid view.
    t.ViewOf(tile)->Group()->gameObject().Get<host::PolygonCollider2D>()->SetEnabled(c.viewCollider);
    t.fx.Step();
    host::InputScript script(t.fx);
    script.Hold(rig.ScreenAt(tile), c.holdSeconds);
    EXPECT_EQ(c.expected, t.presses);
    // The next tap after a hold is a tap again.
    t.presses.clear();
    // The log was cleared just before, so it must hold exactly one complete tap; a leftover from
    // the hold would add an entry or take one away.
    script.Tap(rig.ScreenAt(tile));
    EXPECT_EQ((Log{"burgerStand down", "burgerStand up", "burgerStand pressed"}), t.presses);
  }
}

TEST(GridTileViewPresses, ADragBeforeTheDelayCancelsTheLongPress) {
  BuildingViewsTest t;
  PointerRig rig(t);
  island::GridTile& tile = t.Place("zooEntrance", 12, 12);
  t.ShowIsland(rig.input);
  t.fx.Step();
  host::InputScript script(t.fx);
  const host::Vector2 from = rig.ScreenAt(tile);
  script.Down(from);
  // Ten moves of 20 pixels each carry the touch 200 pixels to the right of the tile's centre.
  for (int i = 1; i <= 10; ++i) script.Move(from + host::Vector2{20.0f * static_cast<float>(i), 0});
  // The touch stays down at the end point, which gives a long press that was still pending a
  // chance to fire.
  for (int i = 0; i < 30; ++i) script.Move(from + host::Vector2{200, 0});
  script.Up();
  EXPECT_EQ(0, std::count(t.presses.begin(), t.presses.end(), "zooEntrance long press"));
  // Shows that the gesture did arrive as a drag; without it, the missing long press could also
  // mean that the touch never reached the tile.
  EXPECT_LT(0, std::count(t.presses.begin(), t.presses.end(), "zooEntrance drag"));
  EXPECT_FALSE(t.ViewOf(tile)->IsLongPressPending());
}

TEST(GridTileViewPresses, ADisabledViewDropsItsPendingLongPress) {
  BuildingViewsTest t;
  island::GridTile& tile = t.Place("burgerStand", 6, 6);
  t.ShowIsland();
  GridTileView* view = t.ViewOf(tile);
  host::PointerData data;
  // The handler is called directly, so this test needs neither camera nor event system.
  view->OnPointerDown(data);
  // A second press while one is pending schedules nothing more.
  view->OnPointerDown(data);
  EXPECT_TRUE(view->IsLongPressPending());
  view->SetEnabled(false);
  EXPECT_FALSE(view->IsLongPressPending());
  // Longer than the 0.4 s that is enough for a long press in the hold cases, so one that was still
  // scheduled would have shown up.
  t.fx.Run(0.5);
  EXPECT_EQ(0, std::count(t.presses.begin(), t.presses.end(), "burgerStand long press"));
  view->SetEnabled(true);
  view->OnPointerDown(data);
  t.fx.Run(0.5);
  // Exactly one: the enabled view can schedule again, and the presses made before it was disabled
  // add nothing.
  EXPECT_EQ(1, std::count(t.presses.begin(), t.presses.end(), "burgerStand long press"));
}

// ---- pulses ----

TEST(GridTileViewPulse, APulseRisesAndFallsOnTheAnimationClockThenRestoresTheLook) {
  BuildingViewsTest t;
  island::GridTile& tile = t.Place("burgerStand", 6, 6);
  t.ShowIsland();
  GridTileView* view = t.ViewOf(tile);
  host::SpriteRendererComponent* renderer = view->Group()->SpriteRenderer();
  const auto addColor = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteAddColor);
  const auto transparent = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent);

  view->PulseColor({0, 2, 2, 0}, 1.0f);
  // The material changes with the call itself, before the first frame of the pulse.
  EXPECT_EQ(addColor, renderer->sharedMaterial());
  float peak = 0;
  int frames = 0;
  // The limit of 1000 frames makes a pulse that never ends fail the frame count below instead of
  // hanging the test.
  while (view->IsPulsing() && frames < 1000) {
    t.fx.Step();
    // Green is sampled because the pulse colour has green and blue but no red.
    peak = std::max(peak, renderer->color.g);
    ++frames;
  }
  // Half a second's worth of colour at the top (min(1, d / 2) × 2), over 2 × d of the clock.
  EXPECT_NEAR(1.0f, peak, 0.05f);
  // With d = 1 the pulse lasts 2 s of the clock, which is 120 frames at 60 a second; the tolerance
  // allows for the frames at either end.
  EXPECT_NEAR(120, frames, 2);
  // Both the material and the colour must return, or the tile would keep a tint or the wrong
  // blending after the pulse.
  EXPECT_EQ(transparent, renderer->sharedMaterial());
  EXPECT_EQ((host::Color{1, 1, 1, 1}), renderer->color);

  // A second pulse restarts from nothing; disabling the view mid-pulse restores the look.
  view->PulseColor({0, 2, 2, 0}, 1.0f);
  // A quarter of the pulse's 120 frames, so the colour is still on its way up when the next pulse
  // begins.
  t.fx.Step(30);
  const float midway = renderer->color.g;
  view->PulseColor({0, 2, 2, 0}, 1.0f);
  t.fx.Step();
  // After one frame the restarted pulse must be darker than the first was at frame 30; had it
  // carried on from there, it would be brighter.
  EXPECT_LT(renderer->color.g, midway);
  view->SetEnabled(false);
  EXPECT_FALSE(view->IsPulsing());
  EXPECT_EQ(transparent, renderer->sharedMaterial());
  EXPECT_EQ((host::Color{1, 1, 1, 1}), renderer->color);
  // Nothing on an inactive view.
  view->gameObject().SetActive(false);
  // The request is dropped, not kept for the time when the object becomes active again: the view
  // does not count as pulsing.
  view->PulseColor({0, 2, 2, 0}, 1.0f);
  EXPECT_FALSE(view->IsPulsing());
}

}  // namespace
}  // namespace fernwake::views
