/*
 * Checks two routes into the island views: clicks passing through IslandInput and the grid view to
 * a building's view, and disable requests passing through their handler to the overlay manager,
 * which switches its raycaster and icons. The last test uses no input and places an overlay's
 * holder from a collider's bounds. Each test sets up its host first, directly or through
 * UiFixture, before it creates objects. The icon collection is shared state, so the test that
 * initializes it also resets it.
 */
#include <gtest/gtest.h>

#include "host/input/colliders2d.h"
#include "host/render/sprite_renderer.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/island_input.h"
#include "ui/ui_fixture.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/island_view_fixture.h"
#include "views/island/overlay_templates.h"

namespace fernwake::views {
namespace {

using app::InputDisableRequest;
using app::InputDisableRequestSource;
using app::InputHandlerFlags;
using host::GameObject;

TEST(IslandInputWiring, TheGridViewIsTheLowestPointerHandler) {
  host::HeadlessHost fx;
  auto& input = GameObject::Create("IslandInput").Add<island::IslandInput>();
  input.Initialize(nullptr);
  testing::GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 1, 1}, "hut", true);
  rig.Initialize(&input);
  EXPECT_EQ(island::IslandPointerHandlerPriority::IslandIsometricGrid, rig.view.Priority());
  EXPECT_FALSE(rig.view.AllowWhileBlocked());

  host::PointerData tap;
  // The point (3.5, 4.5) lands on the one-cell building at index (4, 5): a cell's points lie below
  // its index, not above it.
  tap.pointerCurrentRaycast.worldPosition = rig.view.GridPointToWorldPosition({3.5f, 4.5f});
  input.OnPointerClick(tap);
  EXPECT_EQ(1, rig.ViewOf(building)->clicks);
  // Blocked island input: the grid view does not take part.
  input.DisableInput();
  input.OnPointerClick(tap);
  // Still 1: the same tap raised the count before, so the disabled input dropped it.
  EXPECT_EQ(1, rig.ViewOf(building)->clicks);
  // Input has to be on again here, or the last click would be dropped anyway and say nothing about
  // the destroyed view.
  input.EnableInput();
  // Gone, it is no longer asked.
  host::DestroyNow(rig.object);
  // No expectation follows; the click only has to return without reaching the destroyed view.
  input.OnPointerClick(tap);
}

TEST(IslandInputWiring, OverlayRequestsSwitchTheOverlaysAndHideTheIcons) {
  ui::testing::UiFixture ui;
  auto& requests = GameObject::Create("Requests").Add<island::InputDisableRequestHandler>();
  GameObject& canvas = ui.Element("OverlayCanvas");
  auto& sorter = canvas.Add<OverlayLinkSorter>();
  auto& raycaster = canvas.Add<host::UiRaycaster>();
  auto& overlays = canvas.Add<OverlayManager>(OverlayManagerParts{&raycaster, &sorter});
  // The manager answers to the IslandOverlay flag. A request for Island covers that flag, one for
  // IslandCamera does not.
  overlays.Initialize(&requests, InputHandlerFlags::IslandOverlay);

  GridTileIconAssetCollection icons;
  icons.Assets().emplace_back(GridTileIconType::NoFood,
                              overlay_templates::MakeIconTemplate("ButtonGridTileIcon", "NoFood", 10, nullptr));
  // SetIcon is given only a type and finds the template through the collection, so the asset is
  // added and initialized before any icon is set.
  icons.Initialize();
  GameObject& hut = GameObject::Create("Hut");
  hut.Add<host::SpriteRendererComponent>();
  auto& manager = hut.Add<GridTileIconManager>();
  manager.Initialize(overlays, nullptr);
  GridTileIcon* icon = manager.SetIcon<ButtonGridTileIcon>(GridTileIconType::NoFood, island::GamePlayMode::Normal);
  ASSERT_NE(nullptr, icon);
  EXPECT_TRUE(icon->IsShowing());

  // The camera alone leaves the overlays on; the island as a whole switches them off.
  requests.RequestDisableInput(InputDisableRequest(InputDisableRequestSource::PhotoMode, InputHandlerFlags::IslandCamera));
  EXPECT_FALSE(overlays.InteractionDisabled());
  requests.RequestDisableInput(InputDisableRequest(InputDisableRequestSource::Tutorial, InputHandlerFlags::Island));
  EXPECT_TRUE(overlays.InteractionDisabled());
  EXPECT_FALSE(raycaster.enabled());
  EXPECT_FALSE(icon->IsShowing());
  // Same source and flags as the request it lifts. The PhotoMode request still stands, but it
  // holds only the camera and does not keep the overlays off.
  requests.RequestEnableInput(InputDisableRequest(InputDisableRequestSource::Tutorial, InputHandlerFlags::Island));
  EXPECT_TRUE(raycaster.enabled());
  EXPECT_TRUE(icon->IsShowing());

  // Destroyed, the manager is no longer switched.
  host::DestroyNow(canvas);
  requests.RequestDisableInput(InputDisableRequest(InputDisableRequestSource::Tutorial, InputHandlerFlags::Island));
  GridTileIconAssetCollection::ResetForTesting();
}

TEST(IslandInputWiring, ACollidersBoundsPlaceTheHolderWithoutARenderer) {
  ui::testing::UiFixture ui;
  GameObject& canvas = ui.Element("OverlayCanvas");
  auto& sorter = canvas.Add<OverlayLinkSorter>();
  auto& overlays = canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, &sorter});
  GameObject& sign = GameObject::Create("Sign");
  auto& box = sign.Add<host::BoxCollider2D>();
  // With the sign at (10, 20), a box of 80 by 40 spans (-30, 0) to (50, 40); the holder must take
  // that centre and size.
  box.SetSize({80, 40});
  sign.transform().SetPosition({10, 20, 0});
  Overlay* overlay =
      overlays.CreateOverlay(sign, *overlay_templates::MakeOverlayTemplate("TitleOverlay", "Title", nullptr));
  ASSERT_NE(nullptr, overlay);
  // The holder is the overlay's parent object, and it carries the position and size, not the
  // overlay itself.
  auto& holder = host::RectTransform::Ensure(*overlay->gameObject().Parent());
  EXPECT_FLOAT_EQ(10, holder.position().x);
  EXPECT_FLOAT_EQ(20, holder.position().y);
  EXPECT_FLOAT_EQ(80, holder.rect().width);
  EXPECT_FLOAT_EQ(40, holder.rect().height);
}

}  // namespace
}  // namespace fernwake::views
