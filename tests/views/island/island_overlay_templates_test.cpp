/*
 * Follows overlay and icon templates from class name to scene: templates built singly by name, the
 * shipped collections loaded from the asset store, a manifest text with bad entries, and the
 * object tree that the overlay manager builds. Load problems are judged by the number of entries
 * added together with the fixture's error log. The tests that call Initialize on an icon
 * collection fill state that static lookups read, so they reset it as their last step and no icon
 * types carry over into another test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/assets/asset_store.h"
#include "host/render/sprite_renderer.h"
#include "ui/ui_fixture.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_kinds.h"

namespace fernwake::views {
namespace {

using host::GameObject;

// The names of the objects under `root`, one a line, indented by depth.
std::string TreeText(const GameObject& root, int depth = 0) {
  std::string text = std::string(static_cast<size_t>(depth) * 2, ' ') + root.name + "\n";
  // Children are written in their order under the parent, so a comparison with this text also
  // fixes sibling order. A grandchild of the root, at depth 2, is indented by four spaces.
  for (const GameObject* child : root.Children()) text += TreeText(*child, depth + 1);
  return text;
}

TEST(IslandOverlayTemplates, EveryKindBuildsWithItsParts) {
  ui::testing::UiFixture ui;
  // The loop runs over the class names the templates themselves report, so a newly listed kind is
  // covered without a change here.
  for (std::string_view kind : overlay_templates::OverlayClassNames()) {
    SCOPED_TRACE(std::string(kind));
    auto tpl = overlay_templates::MakeOverlayTemplate(kind, std::string(kind), nullptr);
    // Asserted rather than expected, because the template is dereferenced next.
    ASSERT_TRUE(tpl);
    host::Component& root = host::TemplateInstancer::Instantiate(*tpl, &ui.canvasObject);
    ASSERT_NE(nullptr, root.gameObject().Get<Overlay>());
    EXPECT_NE(nullptr, root.gameObject().Get<host::RectTransform>());
  }
  for (std::string_view kind : overlay_templates::IconClassNames()) {
    SCOPED_TRACE(std::string(kind));
    auto tpl = overlay_templates::MakeIconTemplate(kind, std::string(kind), 7, nullptr);
    ASSERT_TRUE(tpl);
    host::Component& root = host::TemplateInstancer::Instantiate(*tpl, &ui.canvasObject);
    auto* icon = root.gameObject().Get<GridTileIcon>();
    ASSERT_NE(nullptr, icon);
    // The 7 given to the template has to arrive on the instance made from it.
    EXPECT_EQ(7, icon->Priority());
    EXPECT_NE(nullptr, icon->overlayParts.tweener.get());
  }
  // An unknown class name gives an empty template and logs nothing; the error count below covers
  // these two calls as well.
  EXPECT_FALSE(overlay_templates::MakeOverlayTemplate("NoSuchOverlay", "x", nullptr));
  EXPECT_FALSE(overlay_templates::MakeIconTemplate("NoSuchIcon", "x", 0, nullptr));
  EXPECT_EQ(0u, ui.fx.logs.Count(host::LogLevel::Error));
}

TEST(IslandOverlayTemplates, TheShippedIconManifestLoadsWhole) {
  ui::testing::UiFixture ui;
  host::AssetStore::Main().LoadFolder();
  OverlayAssetCollection overlays;
  GridTileIconAssetCollection icons;
  const size_t added = overlay_templates::LoadShippedCollections(overlays, icons, host::AssetStore::Main());
  EXPECT_EQ(12u + 39u, added);  // every overlay type, every icon type a feature sets
  EXPECT_EQ(0u, ui.fx.logs.Count(host::LogLevel::Error));
  // GetAsset and ContainsAsset are static and know the loaded icons only after this call.
  icons.Initialize();
  // The kinds their setters ask for.
  EXPECT_NE(nullptr, dynamic_cast<const host::Template<GridTileIcon>*>(GridTileIconAssetCollection::GetAsset(GridTileIconType::OpeningBanner).get()));
  // These types have no icon in the shipped manifest, so ContainsAsset must answer false for them.
  for (GridTileIconType type : {GridTileIconType::None, GridTileIconType::Profit, GridTileIconType::HabitatItemAvailable}) {
    EXPECT_FALSE(GridTileIconAssetCollection::ContainsAsset(type));
  }
  GridTileIconAssetCollection::ResetForTesting();
}

TEST(IslandOverlayTemplates, UnknownTypesAndKindsAreLoggedAndSkipped) {
  ui::testing::UiFixture ui;
  GridTileIconAssetCollection icons;
  const std::string text =
      "entry { key: \"Demolish\" grid_tile_icon { class_name: \"ButtonGridTileIcon\" priority: 3 } }\n"
      "entry { key: \"Spaceship\" grid_tile_icon { class_name: \"ButtonGridTileIcon\" } }\n"
      "entry { key: \"NoFood\" grid_tile_icon { class_name: \"Rocket\" } }\n"
      "entry { key: \"NoPower\" overlay { class_name: \"ButtonGridTileIcon\" } }\n"
      "entry { key: \"NoEmployees\" grid_tile_icon { class_name: \"GridTileIcon\" sprite: \"NoSuchSprite\" } }\n";
  // A bad entry is skipped and loading goes on: of five entries one is added and four are logged.
  EXPECT_EQ(1u, ui::LoadCollectionManifest(icons, "icons.txtpb", text, host::AssetStore::Main()));
  const auto errors = ui.fx.logs.Texts(host::LogLevel::Error);
  // Asserted because the lines below index the errors up to 3. They are logged in the order of the
  // entries.
  ASSERT_EQ(4u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("icons.txtpb:2: entry 'Spaceship' left out: unknown key"));
  EXPECT_NE(std::string::npos, errors[1].find("'NoFood' left out: unknown class \"Rocket\""));
  EXPECT_NE(std::string::npos, errors[2].find("'NoPower' left out: no grid tile icon given"));
  // The class is known here, yet a missing sprite leaves out the whole entry instead of adding an
  // icon without its picture.
  EXPECT_NE(std::string::npos, errors[3].find("'NoEmployees' left out: no sprite \"NoSuchSprite\""));
}

TEST(IslandOverlayTemplates, TheSceneShowsOverlaysAndIconsUnderTheirCanvas) {
  ui::testing::UiFixture ui;
  GridTileIconAssetCollection icons;
  icons.Assets().emplace_back(GridTileIconType::MissingRoad,
                              overlay_templates::MakeIconTemplate("ButtonGridTileIcon", "MissingRoad", 70, nullptr));
  icons.Initialize();
  GameObject& canvas = ui.Element("OverlayCanvas");
  auto& sorter = canvas.Add<OverlayLinkSorter>();
  auto& overlays = canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, &sorter});
  // The holder's name is made from this one: "hut (4,5)" becomes "Overlay(hut (4,5))" in the tree
  // below.
  GameObject& hut = GameObject::Create("hut (4,5)");
  hut.Add<host::SpriteRendererComponent>();
  auto& manager = hut.Add<GridTileIconManager>();
  manager.Initialize(overlays, nullptr);
  // Set before the progress overlay is created, and so listed ahead of it in the tree.
  manager.SetIcon<ButtonGridTileIcon>(GridTileIconType::MissingRoad, island::GamePlayMode::Normal);
  overlays.CreateOverlay<ProgressOverlay>(hut, *overlay_templates::MakeOverlayTemplate("ProgressOverlay", "Progress", nullptr));
  ui.fx.Step();
  // The icon and the progress overlay belong to the same object and share one holder, rather than
  // getting one each.
  EXPECT_EQ(
      "OverlayCanvas\n"
      "  Overlay(hut (4,5))\n"
      "    MissingRoad\n"
      "    Progress\n"
      "      Bar\n"
      "        Progress\n"
      "        Filler\n"
      "        Timer\n"
      "        FastForward\n"
      "          Multiplier\n",
      TreeText(canvas));
  GridTileIconAssetCollection::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::views
