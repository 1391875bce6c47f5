/*
 * Checks the grid colours from the rule that picks them down to the overlay's mesh, textures and
 * uploads. The fixture draws a map with open, buyable and locked blocks and connects a grid view,
 * a building builder, the expansion manager and an overlay to the colour manager. Events from
 * these sources, or a change of the static tiles-hidden flag, make the colour manager repaint
 * cells in the overlay's textures. Tests read the rule directly through Rule and the written
 * texels through Cell and Line, so a wrong colour can be told from a missed repaint.
 */
#include "views/island/grid_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/layers.h"
#include "host/render/material.h"
#include "island/expansions/expansion_fixture.h"
#include "popups/popup_fixture.h"
#include "views/island/island_view_fixture.h"

namespace fernwake::views {
namespace {

using foundation::SurfaceType;
using host::Color;
using island::testing::Entry;

// The expansion world's grid as the grid view reads it.
class ColoringIsland final : public island::IBaseIsland {
 public:
  explicit ColoringIsland(island::IsometricGrid& grid) : _grid(grid) {}
  island::IsometricGrid& Grid() override { return _grid; }
  // Reports no buildings or roads, so those a test needs are added to the grid through Place.
  std::vector<island::IGridObject*> Buildings() const override { return {}; }
  std::vector<island::IGridObject*> Roads() const override { return {}; }

 private:
  island::IsometricGrid& _grid;
};

class ColoringPreview final : public IBuildingPreview {
 public:
  explicit ColoringPreview(foundation::SurfaceType surface) : _surface(surface) {}
  // The surfaces the building may stand on, which can be several flags combined.
  foundation::SurfaceType SurfaceType() const override { return _surface; }

 private:
  foundation::SurfaceType _surface;
};

// Adds nothing of its own: the tests raise the inherited start and stop events themselves to enter
// and leave build mode.
class ColoringBuilder final : public IBuildingBuilder {};

host::Color32 Bytes(int r, int g, int b, int a) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// Compares with a small tolerance because some expected colours are products of floats; the
// texture tests compare exact bytes instead.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5);
  EXPECT_NEAR(actual.g, expected.g, 1e-5);
  EXPECT_NEAR(actual.b, expected.b, 1e-5);
  EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

// Blocks of 8 × 8 cells in four columns and two rows, with cells u 32 … 35 outside every block.
// (0, 0) and (1, 0) are open; their neighbours (2, 0) (even), (0, 1) (odd) and (1, 1) (even) can
// be bought; the rest are locked. Block (1, 0) has water at (9, 1), no surface at (10, 1) and sand
// at (11, 1); block (2, 0) has water at (17, 1).
class GridColoringTest : public ::testing::Test {
 protected:
  GridColoringTest() {
    // Must come before overlay.Initialize, whose material uses the shader of this name.
    host::Shader::Register(GridOverlay::ShaderName);
    // Rows are indexed by v and then u, so rows[1][9] is cell (9, 1). Four blocks of 8 columns
    // cover u 0 to 31 and leave the last four columns without a block.
    std::vector<std::string> rows(16, std::string(36, 'G'));
    rows[1][9] = 'W';
    rows[1][10] = '.';
    rows[1][11] = 'S';
    rows[1][17] = 'W';
    std::vector<island::IslandSetupExpansion> entries;
    for (int v = 0; v < 2; ++v)
      for (int u = 0; u < 4; ++u) entries.push_back(Entry(u, v, v == 0 && u < 2));
    setup = island::testing::WithExpansions(island::testing::DrawnSetup(rows), entries);
    world = std::make_unique<island::testing::ExpansionWorld>(
        island::testing::ExpansionGround{timing, popupsFx.Manager(), steps, runner},
        island::testing::ExpansionBalance({"50000,1,0,60"}), setup);
    manager = world->Manager({timing, popupsFx.Manager(), steps, runner});
    manager->UpdateExpansionBlocks();
    island = std::make_unique<ColoringIsland>(world->grid);
    dependencies.gridView = &gridView;
    gridView.Initialize(*island, nullptr, dependencies, factory, nullptr);
    overlay.Initialize({36, 16}, {12, -7}, IsometricGridView::ElementSize, false);
    // Comes last because the colour manager is given the grid view, builder, expansion manager and
    // overlay that the lines above set up.
    colors.Initialize(gridView, &builder, manager.get(), overlay);
  }
  ~GridColoringTest() override {
    // The colour manager goes first, then the overlay it writes to, then the grid view. All three
    // go before the builder, manager and world, which are members and outlive this body.
    for (host::GameObject* o : {&colorsObject, &overlayObject, &gridView.gameObject()}) host::DestroyNow(*o);
    // The hidden flag is static, so without this reset a test that hides the tiles would change
    // the colours in the next one.
    IsometricGridView::ResetTilesHiddenForTesting();
  }

  host::HeadlessHost& fx() { return popupsFx.ui.fx; }
  Color Rule(int u, int v) const { return colors.GetColorForElement(u, v, manager->GetBlockForIndex(u, v)); }
  // Reads the texel as last written, with no frame step needed; the upload counts are what show
  // when the data is sent on.
  host::Color32 Cell(int u, int v) const { return overlay.CellColorsTexture()->GetPixel(u, v); }
  host::Color32 Line(int u, int v) const { return overlay.LineColorsTexture()->GetPixel(u, v); }
  // The fixture owns the object and the grid refers to it. The returned reference stays valid when
  // the vector grows, because the vector moves the pointers and not the objects.
  island::IGridObject& Place(int u, int v) {
    auto& object = *objects.emplace_back(std::make_unique<island::testing::TestGridObject>(
        "tile" + std::to_string(objects.size()), foundation::GridArea(u, v, 1, 1)));
    world->grid.AddGridObject(object);
    return object;
  }

  popups::testing::PopupFixture popupsFx;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{50, 3},
                                      runner, "FRIEND-1"};
  island::IslandSetup setup;
  std::unique_ptr<island::testing::ExpansionWorld> world;
  std::unique_ptr<island::ExpansionManager> manager;
  std::unique_ptr<ColoringIsland> island;
  std::vector<std::unique_ptr<island::testing::TestGridObject>> objects;
  testing::TestDependencies dependencies;
  testing::TestViewFactory factory;
  ColoringBuilder builder;
  IslandIsometricGridView& gridView = host::GameObject::Create("Grid").Add<IslandIsometricGridView>();
  host::GameObject& overlayObject = host::GameObject::Create("GridOverlay");
  GridOverlay& overlay = overlayObject.Add<GridOverlay>();
  host::GameObject& colorsObject = host::GameObject::Create("GridColorManager");
  GridColorManager& colors = colorsObject.Add<GridColorManager>();
};

TEST_F(GridColoringTest, TheOverlayIsOneDiamondOverTheGridOnTheBackgroundLayer) {
  const host::Mesh& mesh = *overlay.MeshFilter()->mesh;
  // W/2 × Su = 1800, H/2 × Su = 900 (Su 36, Sv 16).
  const std::vector<host::Vector3> corners{{0, 0, 0}, {1800, -900, 0}, {1000, -1300, 0}, {-800, -400, 0}};
  // A step in u moves by (50, -25) and a step in v by (-50, -25). Corner (36, 16) is therefore x =
  // 50 × (36 - 16) = 1000 and y = -25 × (36 + 16) = -1300.
  EXPECT_EQ(mesh.vertices, corners);
  EXPECT_EQ(mesh.uv, (std::vector<host::Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  ASSERT_EQ(mesh.normals.size(), 4u);
  // The sign is left open: the normal may point towards or away from the camera as long as it is
  // perpendicular to the grid plane.
  EXPECT_NEAR(std::abs(mesh.normals[0].z), 1.0f, 1e-6);
  // The diamond's corners are the grid points (0, 0), (Su, 0), (Su, Sv), (0, Sv).
  EXPECT_EQ(mesh.vertices[2], IsometricGridView::GridPointToLocalPosition({36, 16}) -
                                  IsometricGridView::GridPointToLocalPosition({0, 0}));

  const host::MeshRenderer& renderer = *overlay.MeshRenderer();
  // Textures and grid size sit in the renderer's property block, so overlays can share one
  // material and still show their own colours.
  EXPECT_EQ(renderer.propertyBlock().GetTexture("_CellColorsTex"), overlay.CellColorsTexture());
  EXPECT_EQ(renderer.propertyBlock().GetTexture("_LineColorsTex"), overlay.LineColorsTexture());
  EXPECT_EQ(renderer.propertyBlock().GetFloat("_GridU"), 36.0f);
  EXPECT_EQ(renderer.propertyBlock().GetFloat("_GridV"), 16.0f);
  EXPECT_EQ(renderer.sortingLayerID, host::SortingLayer::NameToID("Background"));
  ASSERT_NE(renderer.sharedMaterial(), nullptr);
  EXPECT_EQ(renderer.sharedMaterial()->shader()->name(), GridOverlay::ShaderName);
  // Initialize receives just x and y; the overlay sets z to -1 itself.
  EXPECT_EQ(overlayObject.transform().localPosition(), (host::Vector3{12, -7, -1}));
  EXPECT_EQ(overlay.CellColorsTexture()->width(), 36);
  // One texel stands for one cell, and point filtering keeps neighbouring cells from blending into
  // each other.
  EXPECT_EQ(overlay.CellColorsTexture()->filterMode, host::FilterMode::Point);
}

TEST_F(GridColoringTest, TheRuleColoursCellsByModeBlockStateSurfaceAndParity) {
  Place(4, 4);
  const Color transparent = GridOverlay::TransparentColor;
  const Color available{0.945f, 1, 0.329f, 0.15f};
  const Color grass{0.53f, 0.54f, 0.12f, 1};
  struct Case {
    const char* name;
    int u, v;
    Color expected;
  };
  // Parity belongs to the block, not the cell: (20, 3) is in block (2, 0), sum 2, even; (3, 10) is
  // in block (0, 1), sum 1, odd. Open land has the same colour on odd and even cells. A buyable
  // cell is the surface colour times the parity colour, channel by channel, so even water keeps
  // its RGB and gets 1 × 0.25 = 0.25 alpha.
  const Case normal[] = {
      {"outside every block", 33, 2, transparent},
      {"free grass, odd cell", 3, 2, available},
      {"free grass, even cell", 2, 2, available},
      {"free water", 9, 1, available},
      {"no surface", 10, 1, transparent},
      {"under a building", 4, 4, transparent},
      {"buyable block, even", 20, 3, grass * GridColorManager::AvailableExpansionEvenColor},
      {"buyable block, even, water", 17, 1, Color{0, 0.28f, 0.34f, 1} * Color{1, 1, 1, 0.25f}},
      {"buyable block, odd", 3, 10, Color{0.53f, 0.54f, 0.12f, 0.4f}},
      {"locked block", 27, 3, transparent},
  };
  for (const Case& c : normal) {
    SCOPED_TRACE(c.name);
    ExpectColor(Rule(c.u, c.v), c.expected);
  }

  // The flags are joined through int, which gives a preview that accepts grass and sand but not
  // water.
  ColoringPreview preview(static_cast<SurfaceType>(static_cast<int>(SurfaceType::Grass) | static_cast<int>(SurfaceType::Sand)));
  builder.StartBuildingEvent.Raise(preview, false);
  // In build mode the colour depends on whether the preview accepts the surface. Blocks for sale
  // lose their tint, and an occupied cell such as (4, 4) is coloured like free grass while the
  // tiles are shown.
  const Case building[] = {
      {"free grass", 3, 2, Color{0.94f, 0.95f, 0.42f, 0.4f}},
      {"free sand", 11, 1, Color{1, 0.89f, 0.53f, 0.4f}},
      {"water", 9, 1, transparent},
      {"no surface", 10, 1, transparent},
      {"a block for sale", 20, 3, transparent},
      {"under a building that shows", 4, 4, Color{0.94f, 0.95f, 0.42f, 0.4f}},
  };
  for (const Case& c : building) {
    SCOPED_TRACE(std::string("build mode: ") + c.name);
    ExpectColor(Rule(c.u, c.v), c.expected);
  }

  IsometricGridView::SetTilesHidden(true);
  SCOPED_TRACE("buildings hidden");
  ExpectColor(Rule(4, 4), transparent);  // its view is still active
  ExpectColor(Rule(3, 2), Color{0.94f, 0.95f, 0.42f, 0.4f});
  // With the tiles hidden, an occupied cell depends on the building's own view: transparent while
  // that view is active, the build colour again once it is inactive.
  gridView.GetGridObjectView(world->grid.FindGridObject(4, 4))->gameObject().SetActive(false);
  ExpectColor(Rule(4, 4), Color{0.94f, 0.95f, 0.42f, 0.4f});

  // Leaving build mode clears the accepted surfaces, and free grass returns to its normal colour
  // although the tiles are still hidden.
  builder.StopBuildingEvent.Raise(preview);
  EXPECT_EQ(colors.BuildableTileType(), SurfaceType::None);
  ExpectColor(Rule(3, 2), available);
}

TEST_F(GridColoringTest, RepaintsReachTheTexturesWithOneUploadEachPerFrame) {
  // Flushes the uploads caused by the set-up, so the counts taken next are a stable baseline for
  // the differences below.
  fx().Step();
  const int cellUploads = overlay.CellColorsTexture()->uploadCount();
  const int lineUploads = overlay.LineColorsTexture()->uploadCount();
  // The expected colour goes through the same conversion to bytes as a written texel, which is why
  // exact equality works here.
  EXPECT_EQ(Cell(3, 2), static_cast<host::Color32>(Color{0.945f, 1, 0.329f, 0.15f}));
  EXPECT_EQ(Cell(33, 2), Bytes(0, 0, 0, 0));

  // Build mode repaints all 576 cells: one upload of each texture.
  ColoringPreview preview(SurfaceType::Grass);
  builder.StartBuildingEvent.Raise(preview, true);
  fx().Step();
  EXPECT_EQ(overlay.CellColorsTexture()->uploadCount(), cellUploads + 1);
  EXPECT_EQ(overlay.LineColorsTexture()->uploadCount(), lineUploads + 1);
  // Counts uploads over all textures in the frame: one for cells and one for lines, although 36 ×
  // 16 = 576 cells were repainted.
  EXPECT_EQ(host::Texture::UploadsThisFrame(), 2);
  EXPECT_EQ(Cell(3, 2), static_cast<host::Color32>(Color{0.94f, 0.95f, 0.42f, 0.4f}));
  fx().Step();
  EXPECT_EQ(overlay.CellColorsTexture()->uploadCount(), cellUploads + 1);  // nothing changed
  builder.StopBuildingEvent.Raise(preview);

  // A building placed and removed repaints its cells.
  island::IGridObject& object = Place(5, 2);
  // No step comes between the placement and this read: the grid's event repaints the texel at
  // once, and just the upload waits for the frame.
  EXPECT_EQ(Cell(5, 2), Bytes(0, 0, 0, 0));
  world->grid.RemoveGridObject(object);
  EXPECT_EQ(Cell(5, 2), static_cast<host::Color32>(Color{0.945f, 1, 0.329f, 0.15f}));

  // Hiding the buildings repaints everything.
  Place(6, 2);
  ColoringPreview grassOnly(SurfaceType::Grass);
  builder.StartBuildingEvent.Raise(grassOnly, false);
  EXPECT_EQ(Cell(6, 2), static_cast<host::Color32>(Color{0.94f, 0.95f, 0.42f, 0.4f}));
  // No builder or grid event follows, so the flag change itself has to trigger the repaint. The
  // building's view is still active, which makes its cell transparent.
  IsometricGridView::SetTilesHidden(true);
  EXPECT_EQ(Cell(6, 2), Bytes(0, 0, 0, 0));
}

TEST_F(GridColoringTest, AHighlightedBlockIsRestoredByResettingIt) {
  const island::ExpansionBlock& block = *manager->GetBlock(2, 0);
  ASSERT_FALSE(block.AvailableIndices().empty());
  const foundation::GridIndex cell = block.AvailableIndices().front();
  // Saved from the texture, so the test checks that the colour is restored without depending on
  // the colour of a buyable block.
  const host::Color32 before = Cell(cell.u, cell.v);
  colors.SetColors(block, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
  EXPECT_EQ(Cell(cell.u, cell.v), Bytes(255, 0, 0, 255));
  EXPECT_EQ(Line(cell.u, cell.v), Bytes(0, 0, 255, 255));
  // Goes back to the rule for the cell colours and sets the lines to transparent; the state change
  // further down repaints the cells alone.
  colors.ResetColors(block);
  EXPECT_EQ(Cell(cell.u, cell.v), before);
  EXPECT_EQ(Line(cell.u, cell.v), Bytes(0, 0, 0, 0));

  // A block whose state changes gets its cell colours again; the highlight's lines stay.
  colors.SetColors(block, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
  island::ExpansionBlock& changed = *manager->GetBlock(2, 0);
  // The event is raised by hand and the block itself has not changed, so the rule yields the same
  // colour as before the highlight.
  manager->ExpansionCanUnlockChangedEvent.Raise(changed);
  EXPECT_EQ(Cell(cell.u, cell.v), before);
  EXPECT_EQ(Line(cell.u, cell.v), Bytes(0, 0, 255, 255));
}

TEST_F(GridColoringTest, AReadOnlyOverlayTakesOnlyLineColoursAndWritesBeforeSetUpAreLogged) {
  host::GameObject& object = host::GameObject::Create("ReadOnlyOverlay");
  GridOverlay& readOnly = object.Add<GridOverlay>();
  // Both writes come before Initialize, so they are dropped with an error in the log and must not
  // crash.
  readOnly.SetCellColor(1, 1, Color{1, 0, 0, 1});
  readOnly.SetLineColor(1, 1, Color{1, 0, 0, 1});
  EXPECT_TRUE(fx().logs.Contains(host::LogLevel::Error,
                                 "Trying to set the color of the cell texture before it is initialized."));
  EXPECT_TRUE(fx().logs.Contains(host::LogLevel::Error,
                                 "Trying to set the color of the line texture before it is initialized."));
  // The last argument makes the overlay read-only for cell colours: the red cell write below
  // leaves the texel at zero, while the line write goes through.
  readOnly.Initialize({4, 4}, {0, 0}, IsometricGridView::ElementSize, true);
  readOnly.SetCellColor(1, 1, Color{1, 0, 0, 1});
  // Green, unlike the red of the early write, so the texel checked below can only come from this
  // call.
  readOnly.SetLineColor(1, 1, Color{0, 1, 0, 1});
  EXPECT_EQ(readOnly.CellColorsTexture()->GetPixel(1, 1), Bytes(0, 0, 0, 0));
  EXPECT_EQ(readOnly.LineColorsTexture()->GetPixel(1, 1), Bytes(0, 255, 0, 255));
  // This overlay is not a fixture member, so the test destroys it itself.
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::views
