// Arbitrary pointer scripts over the ghost of a building being placed on a small grid: drag
// begins, moves onto and off the grid, pinches, ends, flips, a drag handed over from elsewhere,
// cancels and ghosts destroyed in the middle of a drag, with frames between. After every step the
// preview stands wholly inside the grid and the full frame rate is asked for exactly while a ghost
// is dragged; at the end no request is left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/records/building_properties.h"
#include "app/services/fps_limiter.h"
#include "buildings/tarn_building_preview.h"
#include "host/core/game_object.h"
#include "host/input/pointer_data.h"
#include "host/loop/host.h"
#include "host/testing/headless_host.h"
#include "island/base_island.h"
#include "island/island_setup.h"
#include "views/buildings/building_preview_view.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/isometric_grid_view.h"
#include "fuzz_bytes.h"
#include "../tests/support/shipped_services.h"

namespace {

namespace app = fernwake::app;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace views = fernwake::views;

constexpr int kSide = 12;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "building_preview_drags: %s\n", what);
    std::abort();
  }
}

island::IslandSetup SmallSetup() {
  island::IslandSetup::Fields f;
  f.Size = {kSide, kSide};
  f.Tiles.assign(kSide * kSide, foundation::SurfaceType::Grass);
  // Some water, so that the ghost turns red on its own ground too.
  for (int u = 0; u < kSide; ++u) f.Tiles[static_cast<size_t>(u + 5 * kSide)] = foundation::SurfaceType::Water;
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  open.SceneryItemCount = 0;
  open.HasExpansionChest = false;
  f.Expansions = {open};
  return island::IslandSetup(f);
}

// An island of the grid alone: no road previews.
class BareIsland final : public island::BaseIsland {
 public:
  using BaseIsland::BaseIsland;
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

// What every run shares: the host, the shipped balance, the island and its grid view.
struct Ground {
  Ground() {
    for (const app::GridTileProperties* tile : services.properties.BuildingPropertiesList().AllGridTiles()) {
      if (const auto* record = dynamic_cast<const app::TARNBuildingProperties*>(tile)) records.push_back(record);
    }
    Check(!records.empty(), "the shipped balance has no park buildings");
    gridView = &host::GameObject::Create("IsometricGrid").Add<views::IslandIsometricGridView>();
    dependencies = std::make_unique<views::GridObjectViewDependencies>(views::GridObjectViewDependencies::Fields{
        .Timing = &services.timing, .IsometricGridView = gridView});
  }

  host::HeadlessHost fx{0.05f};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::OnEngine, "FUZZ"};
  island::IslandSetup setup = SmallSetup();
  BareIsland island{setup};
  std::vector<const app::TARNBuildingProperties*> records;
  views::IslandIsometricGridView* gridView = nullptr;
  std::unique_ptr<views::GridObjectViewDependencies> dependencies;
};

Ground& TheGround() {
  static Ground ground;
  return ground;
}

bool Unlimited() {
  const int unlimited = app::FPSLimiter::UnlimitedFPS();
  return host::Host::Get().TargetFrameRate() == unlimited;
}

class World {
 public:
  World() : _ground(TheGround()) {
    app::FPSLimiter::ResetForTesting();
    Make(0);
  }
  ~World() {
    Drop();
    _ground.fx.Step();
    Check(!Unlimited(), "a frame-rate request outlived the ghosts");
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next() % 10;
    views::BuildingPreviewView* view = _view.get();
    switch (op) {
      case 0:
        if (view != nullptr) {
          view->OnBeginDrag(_pointer);
          _dragging = true;
        }
        break;
      case 1: {
        // A finger anywhere from well off the grid's near side to well past its far side.
        const int u = static_cast<int>(in.Next() % (kSide + 16)) - 8;
        const int v = static_cast<int>(in.Next() % (kSide + 16)) - 8;
        _pointer.pointerCurrentRaycast.gameObject = view != nullptr ? &view->gameObject() : nullptr;
        _pointer.pointerCurrentRaycast.worldPosition = _ground.gridView->GridIndexToWorldPosition({u, v}) +
                                                       host::Vector3{static_cast<float>(in.Next()) - 128.0f,
                                                                     static_cast<float>(in.Next()) - 128.0f, 0};
        if (view != nullptr) view->OnDrag(_pointer);
        break;
      }
      case 2:
        if (view != nullptr) {
          view->OnEndDrag(_pointer);
          _dragging = false;
        }
        break;
      case 3:
        if (view != nullptr) {
          island::PinchEventData pinch;
          view->OnBeginPinch(pinch);
          view->OnPinch(pinch);
          view->OnEndPinch(pinch);
        }
        break;
      case 4:
        if (_preview) _preview->Flip();
        break;
      case 5: {
        host::PointerData entering;
        entering.pressInProgress = (in.Next() & 1) != 0;
        if (view != nullptr) view->OnPointerEnter(entering);
        break;
      }
      case 6:
        if (view != nullptr) {
          view->CancelPreview();
          _dragging = false;
        }
        break;
      case 7:
        // The island view unloaded mid-drag, then a new preview.
        Drop();
        Make(in.Next());
        break;
      default:
        for (int i = 1 + in.Next() % 20; i > 0; --i) _ground.fx.Step();
        break;
    }
  }

  void Check() const {
    if (_preview) {
      Check(_ground.island.Grid().IsWithinBounds(_preview->Area()), "the preview left the grid");
    }
    views::BuildingPreviewView* view = _view.get();
    const bool dragged = view != nullptr && view->IsDragging();
    Check(dragged == Unlimited(), "the full frame rate does not follow the drag");
    if (view != nullptr && view->Preview() != nullptr) {
      Check(view->CanPlaceShown() == _preview->CanPlace(), "the tint does not follow the preview");
    }
  }

 private:
  static void Check(bool ok, const char* what) { ::Check(ok, what); }

  void Make(uint8_t pick) {
    const app::TARNBuildingProperties& record = *_ground.records[pick % _ground.records.size()];
    foundation::GridSize size = record.Size();
    size.u = std::max(1, std::min(size.u, kSide));
    size.v = std::max(1, std::min(size.v, kSide));
    _preview = std::make_unique<buildings::TARNBuildingPreview>(record, nullptr, foundation::GridArea({kSide - 1, kSide - 1}, size),
                                                                 false, _ground.island,
                                                                 buildings::BuildingAnimationSource::Shop);
    views::BuildingPreviewView& view =
        host::Instantiate(views::BuildingPreviewView::DefaultTemplate(), &_ground.gridView->gameObject());
    _view = &view;
    view.Initialize(*_preview, *_ground.dependencies);
    _pointer = host::PointerData{};
    _pointer.pressInProgress = true;
  }
  void Drop() {
    if (views::BuildingPreviewView* view = _view.get()) host::DestroyNow(view->gameObject());
    _view = nullptr;
    _preview.reset();
    _dragging = false;
  }

  Ground& _ground;
  std::unique_ptr<buildings::TARNBuildingPreview> _preview;
  host::Ref<views::BuildingPreviewView> _view;
  host::PointerData _pointer;
  bool _dragging = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
