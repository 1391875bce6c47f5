#include "views/island/island_view_template.h"

#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/core/transform.h"
#include "host/input/colliders2d.h"
#include "host/input/raycaster2d.h"
#include "host/input/ui_raycaster.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "views/buildings/road_preview_view.h"

namespace fernwake::views {

namespace {

// The background images are drawn under everything else of the island, the grid overlay on the
// same sorting layer included.
constexpr const char* kBackgroundSortingLayer = "Background";
constexpr int kBackgroundSortingOrder = -32768;
// Larger than any island: taps anywhere reach the island input.
constexpr float kGroundSize = 1.0e6f;
// The stand-in background images (scripts/draw-island-backgrounds.sh) are 256 × 128 pixels, a
// quarter of Island01's 12800 × 6400 grid each: stretched to the loader's 1024 square, and the
// loader's rows of two to the grid, whose top corner is the scene origin.
constexpr host::Vector3 kBackgroundImageScale{4.0f, 8.0f, 1.0f};
constexpr host::Vector3 kBackgroundScale{6.25f, 3.125f, 1.0f};
constexpr host::Vector3 kBackgroundPosition{-6400.0f, 0.0f, 0.0f};

const host::Template<JPEGLoaderComponent>& BackgroundImageTemplate() {
  static const host::Template<JPEGLoaderComponent> backgroundImage(
      "BackgroundImage", []() -> JPEGLoaderComponent& {
        host::GameObject& root = host::GameObject::Create("BackgroundImage");
        root.transform().SetLocalScale(kBackgroundImageScale);
        auto& renderer = root.Add<host::SpriteRendererComponent>();
        renderer.sortingLayerID = host::SortingLayer::NameToID(kBackgroundSortingLayer);
        renderer.sortingOrder = kBackgroundSortingOrder;
        return root.Add<JPEGLoaderComponent>();
      });
  return backgroundImage;
}

IslandView& BuildIslandView() {
  host::GameObject& root = host::GameObject::Create("IslandView");

  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera", &root);
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.Add<host::Camera>();
  // The UI camera stacked over it draws the UI layer.
  camera.cullingMask = host::LayerMask::Everything().Without(host::LayerMask::NameToLayer("UI"));
  auto& raycaster = cameraObject.Add<host::Raycaster2D>();
  auto& cameraView = cameraObject.Add<IslandCameraOperatorView>();
  cameraView.SetCameraToOperate(&camera);

  host::GameObject& inputObject = host::GameObject::Create("IslandInput", &root);
  inputObject.Add<host::BoxCollider2D>().SetSize({kGroundSize, kGroundSize});
  auto& input = inputObject.Add<island::IslandInput>();
  input.SetIslandRaycaster(&raycaster);

  host::GameObject& canvasObject = host::GameObject::Create("OverlayCanvas", &root);
  host::RectTransform::Ensure(canvasObject);
  auto& canvas = canvasObject.Add<host::Canvas>();
  canvas.SetRenderMode(host::RenderMode::WorldSpace);
  canvas.worldCamera = &camera;
  auto& canvasRaycaster = canvasObject.Add<host::UiRaycaster>();
  auto& sorter = canvasObject.Add<OverlayLinkSorter>();
  auto& overlays = canvasObject.Add<OverlayManager>(OverlayManagerParts{&canvasRaycaster, &sorter});

  host::GameObject& backgroundObject = host::GameObject::Create("Background", &root);
  backgroundObject.transform().SetLocalPosition(kBackgroundPosition);
  backgroundObject.transform().SetLocalScale(kBackgroundScale);
  auto& background = backgroundObject.Add<BackgroundLoader>();
  background.SetLoaderTemplate(&BackgroundImageTemplate());

  auto& gridOverlay = host::GameObject::Create("GridOverlay", &root).Add<GridOverlay>();
  // Under the island input, so that a drag or pinch that starts on a tile's collider finds the
  // island as its pinch target and moves the camera.
  auto& gridView = host::GameObject::Create("IsometricGrid", &inputObject).Add<IslandIsometricGridView>();
  auto& buildMode = host::GameObject::Create("BuildingBuilder", &root).Add<BuildingBuilderView>();
  auto& colors = host::GameObject::Create("GridColorManager", &root).Add<GridColorManager>();
  auto& roads = host::GameObject::Create("RoadBuilder", &root).Add<RoadBuilderView>();
  roads.SetRoadPreviewTemplate(&RoadPreviewViewTemplate::Default());
  auto& expansions = host::GameObject::Create("ExpansionManager", &root).Add<ExpansionManagerView>();
  auto& agents = host::GameObject::Create("RoadAgentManager", &root).Add<RoadAgentManagerView>();

  auto& view = root.Add<IslandView>();
  view._islandInput = &input;
  view._overlayManager = &overlays;
  view._backgroundLoader = &background;
  view._gridOverlay = &gridOverlay;
  view._islandCameraOperatorView = &cameraView;
  view._islandIsometricGridView = &gridView;
  view._buildingBuilderView = &buildMode;
  view._gridColorManager = &colors;
  view._roadBuilderView = &roads;
  view._expansionManagerView = &expansions;
  view._roadAgentManagerView = &agents;
  return view;
}

}  // namespace

const host::Template<IslandView>& IslandViewTemplate() {
  static const host::Template<IslandView> islandView("IslandView", BuildIslandView);
  return islandView;
}

}  // namespace fernwake::views
