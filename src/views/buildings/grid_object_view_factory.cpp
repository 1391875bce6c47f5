/*
 * Chooses and builds the view of a grid object and gathers the services views depend on. A
 * registered view class pairs a test on a tile's record with a function that adds the view. To
 * build a tile's view, the factory finds the class for its record and hands that function to the
 * record's template. GridObjectViews fills the factory on construction, and the order of
 * registration decides between classes that accept the same record.
 */
#include "views/buildings/grid_object_view_factory.h"

#include <algorithm>
#include <typeinfo>

#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "island/ports/island_tiles.h"
#include "views/buildings/expansion_tile_views.h"
#include "views/buildings/road_view.h"
#include "views/buildings/zoo_entrance_building_views.h"

namespace fernwake::views {

void GridObjectViewFactory::AddViewClass(KindTest isKind, GridTileViewAdder addView) {
  _viewClasses.push_back({isKind, std::move(addView)});
  // Cached answers may be outdated now: the new class takes precedence over older ones and may
  // claim types stored as unclaimed.
  _classByRecordType.clear();
}

const GridObjectViewFactory::ViewClass* GridObjectViewFactory::ViewClassOf(const app::GridTileProperties& record) {
  // The first record of a type settles the answer for later ones, so isKind must depend on the
  // type alone, not on field values.
  const std::type_index type(typeid(record));
  auto known = std::find_if(_classByRecordType.begin(), _classByRecordType.end(),
                            [&](const auto& entry) { return entry.first == type; });
  if (known == _classByRecordType.end()) {
    int claimed = -1;
    // Runs backwards so the latest registration wins; testing before decrementing keeps the
    // unsigned index from wrapping. Three classes give 2, 1, 0, and none skips the loop.
    for (size_t i = _viewClasses.size(); i-- > 0;) {
      if (_viewClasses[i].isKind(record)) {
        claimed = static_cast<int>(i);
        break;
      }
    }
    // A miss is stored as -1, so an unclaimed type isn't searched again.
    known = _classByRecordType.insert(_classByRecordType.end(), {type, claimed});
  }
  return known->second >= 0 ? &_viewClasses[static_cast<size_t>(known->second)] : nullptr;
}

bool GridObjectViewFactory::IsRoad(const island::IGridObject& gridObject) const {
  return host::FastCast<const island::IslandRoad>(&gridObject) != nullptr;
}

bool GridObjectViewFactory::IsGridTile(const island::IGridObject& gridObject) const {
  return host::FastCast<const island::GridTile>(&gridObject) != nullptr;
}

GridObjectView* GridObjectViewFactory::InstantiateRoadView(host::GameObject& parent) {
  return &RoadView::Instantiate(parent);
}

GridObjectView* GridObjectViewFactory::InstantiateBuildingView(const island::IGridObject& tile,
                                                               host::GameObject& parent) {
  const auto* gridTile = host::FastCast<const island::GridTile>(&tile);
  if (gridTile == nullptr) return nullptr;
  const app::GridTileProperties& properties = gridTile->Properties();
  BuildingViewTemplatePtr source = BuildingsAssetCollection::TemplateFor(properties);
  // An unclaimed record still gets a view, through the template's overload without an adder.
  if (const ViewClass* viewClass = ViewClassOf(properties)) return &source->Instantiate(parent, viewClass->addView);
  return &source->Instantiate(parent);
}

GridObjectViews::GridObjectViews() {
  RegisterParkBuildingViews(_factory);
  RegisterZooEntranceViews(_factory);
  RegisterExpansionTileViews(_factory);
}

// Keep these registrations in step with the default constructor, or the two would choose views
// differently.
GridObjectViews::GridObjectViews(GameServices game) : _game(game) {
  RegisterParkBuildingViews(_factory);
  RegisterZooEntranceViews(_factory);
  RegisterExpansionTileViews(_factory);
}

std::unique_ptr<IGridObjectViewDependencies> GridObjectViews::CreateDependencies(const GridObjectViewServices& services) {
  // Designated initialisers must follow the order in which Fields declares its members.
  return std::make_unique<GridObjectViewDependencies>(GridObjectViewDependencies::Fields{
      .Timing = &services.timing,
      .VIPGameManager = _game.vipGameManager,
      .IsometricGridView = &services.gridView,
      .OverlayManager = services.overlayManager,
      .BuildingBuilder = services.buildingBuilder,
      .IslandCameraOperator = services.cameraOperator,
      .PopupManager = &services.popupManager,
      .GameplayModeManager = services.gameplayModeManager,
      .GameState = &services.gameState,
      .VisitorQuestManager = services.visitorQuestManager,
      .GiftShopManager = _game.giftShopManager,
      .EventRoster = _game.eventRoster,
      .BreedingManager = _game.breedingManager,
  });
}

}  // namespace fernwake::views
