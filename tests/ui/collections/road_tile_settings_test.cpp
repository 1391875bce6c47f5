/*
 * Checks how a road tile picks its sprite data and how that data is read from a manifest. The
 * first test fills a settings object with hand-built patterns, asks it for the best one for a
 * tile, and compares the returned pointer with the stored element. The second loads texture and
 * sprite entries into a store, then reads road tile entries against that store and counts what
 * survived and what was logged. Errors are matched by position, so the order of the manifest text
 * and of the checks belong together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/presentation_collections.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::RoadType;
using island::RoadTile;

// Sprite data named by the sides it wants, NW, NE, SW, SE.
RoadSpriteData Data(RoadType nw, RoadType ne, RoadType sw, RoadType se) {
  RoadSpriteData data;
  data.NW = nw, data.NE = ne, data.SW = sw, data.SE = se;
  return data;
}

// The tile is given NW, NE, SW, SE too (RoadTile itself takes NE, SW, SE, NW).
RoadTile Tile(RoadType nw, RoadType ne, RoadType sw, RoadType se) { return RoadTile(ne, sw, se, nw); }

constexpr RoadType None = RoadType::None, Path = RoadType::Path, Stone = RoadType::StonePath,
                   StoneOverPath = RoadType::StoneOverPath, PathOverCanal = RoadType::PathOverCanal;

TEST(RoadTileSettingsTest, TheDataMatchingMostSidesIsPickedTheEarlierOnATie) {
  struct Case {
    const char* name;
    std::vector<RoadSpriteData> datas;
    RoadTile tile;
    int picked;  // index into datas, -1 for none
  };
  // A side counts when the data and the tile are both None there, or when the data's flags are all
  // on the tile's side. For the third case, StoneOverPath asks for more than Path offers, so the
  // first data counts 3 (its None sides) and the second counts 4.
  const Case cases[] = {
      {"connected NW and SE: the NW-SE data (4) over the unconnected one (2)",
       {Data(None, None, None, None), Data(Path, None, None, Path)}, Tile(Path, None, None, Path), 1},
      {"a side of None matches only None, not any road",
       {Data(None, None, None, None), Data(Path, Path, Path, Path)}, Tile(Path, Path, Path, Path), 1},
      {"every flag of the data's side must be on the tile's side",
       {Data(StoneOverPath, None, None, None), Data(Path, None, None, None)}, Tile(Path, None, None, None), 1},
      {"a tile side holding more flags still matches",
       {Data(None, None, None, None), Data(Path, None, None, None)}, Tile(PathOverCanal, None, None, None), 1},
      {"equal counts: the earlier data",
       {Data(Path, None, None, None), Data(None, Path, None, None)}, Tile(None, None, None, None), 0},
      {"every count 0: the first data",
       {Data(Stone, Stone, Stone, Stone), Data(Stone, Stone, Stone, Stone)}, Tile(Path, Path, Path, Path), 0},
      {"no data: none", {}, Tile(Path, None, None, None), -1},
  };
  for (const Case& c : cases) {
    RoadTileSettings settings;
    settings.RoadTileDatas = c.datas;
    const RoadSpriteData* picked = settings.GetRoadTileData(c.tile);
    if (c.picked < 0) {
      EXPECT_EQ(picked, nullptr) << c.name;
    } else {
      // The result points into the settings' own vector, not into c.datas, so the address is
      // compared with the copy made above.
      EXPECT_EQ(picked, &settings.RoadTileDatas[static_cast<size_t>(c.picked)]) << c.name;
    }
  }
  EXPECT_EQ(Data(Path, None, None, Path).GetConnectionCount(Tile(Path, None, None, Path)), 4);
  // NE and SW are None on both and count 2; NW and SE are roads on the tile only and add nothing.
  EXPECT_EQ(Data(None, None, None, None).GetConnectionCount(Tile(Path, None, None, Path)), 2);
}

// A bad pattern costs that pattern only; the road type and its good patterns load.
TEST(RoadTileSettingsTest, SpriteDataWithAnUnknownRoadTypeOrSpriteIsLoggedAndSkipped) {
  testing::UiFixture ui;
  host::AssetStore store;
  store.LoadManifestText("art.txtpb", R"(
texture { name: "T" width: 64 height: 64 }
sprite { name: "Icon" texture: "T" }
sprite { name: "Straight" texture: "T" }
)");
  // Drops whatever the art manifest logged, so the four errors counted below come from the road
  // manifest alone.
  ui.fx.logs.Clear();
  RoadTileAssetCollection roads;
  const size_t added = LoadCollectionManifest(roads, "ui/road_tiles.txtpb", R"(
entry {
  key: "Path"
  road_tile { icon: "Icon" name_key: "path$1"
    sprite_data { sprite: "Straight" nw: "Path" se: "Path" }
    sprite_data { sprite: "Straight" nw: "Gravel" }
    sprite_data { sprite: "NoSuchSprite" nw: "Path" }
    sprite_data { sprite: "Straight" foreground: "NoSuchForeground" }
  }
}
entry { key: "Gravel" road_tile { icon: "Icon" name_key: "gravel$1" } }
)", store);
  // The entry keyed "Gravel" names no road type, so it is not added and one entry remains.
  EXPECT_EQ(added, 1u);
  ASSERT_EQ(roads.Assets().size(), 1u);
  const auto& settings = roads.Assets()[0].Value();
  ASSERT_EQ(settings->RoadTileDatas.size(), 1u);
  const RoadSpriteData& straight = settings->RoadTileDatas[0];
  EXPECT_EQ(straight.NW, Path);
  EXPECT_EQ(straight.NE, None);  // an unnamed side holds no road
  EXPECT_EQ(straight.SE, Path);
  // A foreground that is not named is simply null; one that is named but not found costs the
  // pattern, as pattern 3 shows.
  EXPECT_EQ(straight.ForegroundSprite, nullptr);
  // The patterns are numbered from 0 by their place in the manifest entry, not by their place in
  // the loaded list. The whole entry with the unknown key reports last.
  const std::vector<std::string> errors = ui.fx.logs.Texts(host::LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Path: sprite data 1 is left out: unknown road type \"Gravel\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("sprite data 2 is left out: no sprite \"NoSuchSprite\""), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("sprite data 3 is left out: no sprite \"NoSuchForeground\""), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("Gravel"), std::string::npos) << errors[3];
}

}  // namespace
}  // namespace fernwake::ui
