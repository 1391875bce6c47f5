/*
 * Checks how island setups are read from text files, both the one shipped with the game and small
 * broken ones written in place. One suite loads the shipped setup once, then compares its values
 * with known ones and lays its named tiles on a grid, with footprints taken from the balance
 * records. The other suite puts made-up files into the resource store, loads their folder and
 * compares the setups kept and the log lines with what each mistake should give. Some mistakes
 * leave a whole file out, others are only logged and the setup stays.
 */
#include "island/island_setup_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "island/isometric_grid.h"
#include "test_grid_object.h"

namespace fernwake::island::testing {
namespace {

using foundation::GridArea;
using foundation::GridIndex;
using foundation::SurfaceType;
using host::LogLevel;

// Loads the shipped data once for the whole suite, as the tests only read it. The static pointers
// are null until the suite's set-up has run and are owned by the suite, not by any one test.
class ShippedIslandSetupsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host::LogCapture log;
    setups = new std::vector<IslandSetup>(IslandSetupLoader::LoadAll("IslandSetups/"));
    // The capture ends with this function, so the errors are copied out for a test to examine
    // later.
    loadErrors = new std::vector<std::string>(log.Texts(LogLevel::Error));
    properties = new app::Properties(app::PropertiesFileParser::Providers{});
  }
  static void TearDownTestSuite() {
    delete setups;
    delete loadErrors;
    delete properties;
  }
  // The balance record's footprint and surfaces at a cell of the setup.
  static std::unique_ptr<TestGridObject> Tile(const std::string& id, const std::string& baseKey, host::Vector2Int index) {
    // A missing record fails the expectation but does not stop the test: the tile falls back to
    // one cell with no surface, so the remaining tiles are still tried and each unknown key is
    // reported in the same run.
    const app::GridTileProperties* record = properties->BuildingPropertiesList().GetGridTileProperties(baseKey);
    EXPECT_NE(record, nullptr) << baseKey;
    const foundation::GridSize size = record ? record->Size() : foundation::GridSize::One;
    const SurfaceType surface = record ? record->SurfaceType() : SurfaceType::None;
    return std::make_unique<TestGridObject>(id, GridArea(GridIndex(index), size), surface, baseKey);
  }

  static std::vector<IslandSetup>* setups;
  static std::vector<std::string>* loadErrors;
  static app::Properties* properties;
};
std::vector<IslandSetup>* ShippedIslandSetupsTest::setups = nullptr;
std::vector<std::string>* ShippedIslandSetupsTest::loadErrors = nullptr;
app::Properties* ShippedIslandSetupsTest::properties = nullptr;

TEST_F(ShippedIslandSetupsTest, Island01ReadsWholeWithItsImages) {
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(loadErrors->empty()) << loadErrors->front();
  // An assertion rather than an expectation, because front() below needs an element.
  ASSERT_EQ(setups->size(), 1u);
  const IslandSetup& island = setups->front();
  EXPECT_EQ(island.IslandId(), foundation::IslandId::Island01);
  EXPECT_EQ(island.Size(), (host::Vector2Int{128, 128}));
  EXPECT_EQ(island.SourceFile(), "IslandSetups/Island01.txtpb");
  EXPECT_GT(island.BaseHappiness(), 0);
  EXPECT_EQ(island(0, 0), SurfaceType::Water);
  EXPECT_EQ(island(81, 112), SurfaceType::Grass);
  ASSERT_EQ(island.BackgroundImageBytes().size(), 4u);
  EXPECT_EQ(island.XBackgroundImages(), 2);
  for (const auto& image : island.BackgroundImageBytes()) {
    ASSERT_GT(image.size(), 3u);
    // A JPEG file starts with the bytes FF D8.
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[1], 0xD8);
  }
  // The bounds frame the grid drawn with 100 × 50 cells: x -6400..6400, y -6450..-50.
  const host::Bounds bounds = island.IslandBounds();
  // With 128 x 128 cells, each side reaches 128 half-widths of 50 from the middle, 6400. The
  // height is (128 + 128) half-heights of 25, also 6400, which is the span from -6450 to -50.
  EXPECT_FLOAT_EQ(bounds.min().x, -6400.0f);
  EXPECT_FLOAT_EQ(bounds.max().x, 6400.0f);
  EXPECT_FLOAT_EQ(bounds.min().y, -6450.0f);
  EXPECT_FLOAT_EQ(bounds.max().y, -50.0f);

  int unlocked = 0;
  for (const IslandSetupExpansion& block : island.Expansions()) {
    if (!block.InitiallyUnlocked) continue;
    ++unlocked;
    EXPECT_GE(block.Index.x, 8);
    EXPECT_LE(block.Index.x, 10);
  }
  // Without this, a setup with no unlocked block would pass the loop above unchecked.
  EXPECT_GT(unlocked, 0);
}

TEST_F(ShippedIslandSetupsTest, EveryNamedTileIsInTheBalanceAndFitsWithoutOverlap) {
  ASSERT_FALSE(setups->empty());
  const IslandSetup& island = setups->front();
  IsometricGrid grid(island, false);
  host::LogCapture log;
  // Each object sits behind its own pointer, so the address handed to the grid stays the same when
  // the vector grows.
  std::vector<std::unique_ptr<TestGridObject>> tiles;
  // Runs on through both loops, so no two ids share a number: after three special buildings the
  // first starting one is "start3".
  int n = 0;
  for (const IslandSetupSpecialBuilding& special : island.SpecialBuildings()) {
    tiles.push_back(Tile("special" + std::to_string(n++), special.BaseKey, special.Index));
    EXPECT_TRUE(grid.AddGridObject(*tiles.back())) << special.BaseKey;
  }
  // Added to the same grid as the special buildings, so an overlap between the two kinds shows up
  // here as well.
  for (const IslandSetupStartingBuilding& start : island.StartingBuildings()) {
    tiles.push_back(Tile("start" + std::to_string(n++), start.Name(), start.Index()));
    EXPECT_TRUE(grid.AddGridObject(*tiles.back())) << start.Name() << " at (" << start.Index().x << ", "
                                                   << start.Index().y << ")";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(island.SpecialBuildings().size(), 3u);
  EXPECT_GE(island.StartingBuildings().size(), 5u);
}

// Overrides are set through static calls and outlast a test object, so they are cleared after each
// test; otherwise one test's files would turn up in the next one's folder.
class BrokenIslandSetupsTest : public ::testing::Test {
 protected:
  void TearDown() override { host::Resources::ClearOverridesForTesting(); }
  static void Put(const std::string& name, std::string text) {
    host::Resources::SetOverrideForTesting("TestSetups/" + name, std::move(text));
  }
  host::LogCapture log;
};

TEST_F(BrokenIslandSetupsTest, ABrokenFileIsLeftOutWithItsLineAndTheOthersLoad) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"island_id: \"Island01\"\nsize { x: 2 y: 1 }\nsurface_row: \"GG\"\nnot_a_field: 3\n",
       "TestSetups/A.txtpb: left out: line 4, column 1"},
      {"island_id: \"Island01\"\nsize { x: 2 y: 2 }\nsurface_row: \"GG\"\nsurface_row: \"GQ\"\n",
       "TestSetups/A.txtpb:4: left out: unknown surface letter 'Q' in row 1, column 1"},
      {"island_id: \"Island01\"\n\nsize { x: -2 y: 1 }\n", "TestSetups/A.txtpb:3: left out: negative size (-2, 1)"},
      {"island_id: \"Island07\"\n", "TestSetups/A.txtpb:1: left out: unknown island \"Island07\""},
      {"island_id: \"Island01\"\nsize { x: 5000 y: 1 }\n", "TestSetups/A.txtpb:2: left out: size (5000, 1) is larger"},
      {"island_id: \"Island01\"\nspecial_building { type: ZooEntrance }\nspecial_building { type: 7 }\n",
       "TestSetups/A.txtpb:3: left out: unknown special building type 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases share the fixture's log, so an earlier case's messages must go before they can
    // satisfy this one.
    log.Clear();
    Put("A.txtpb", c.text);
    Put("B.txtpb", "island_id: \"Island01\"\nsize { x: 1 y: 1 }\nsurface_row: \"G\"\n");
    // Lies in the same folder with another ending and must not add a setup.
    Put("notes.txt", "not a setup");
    const std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("TestSetups/");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].SourceFile(), "TestSetups/B.txtpb");
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error)[0]);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[IslandSetups] Read Island01 (1 x 1 cells) from TestSetups/B.txtpb"));
  }
}

TEST_F(BrokenIslandSetupsTest, ASecondSetupOfOneIslandIsLeftOut) {
  Put("A.txtpb", "island_id: \"Island01\"\nsize { x: 1 y: 1 }\n");
  Put("B.txtpb", "island_id: \"Island01\"\nsize { x: 2 y: 1 }\n");
  // The folder is given without its closing slash here, and the names still come out as
  // "TestSetups/A.txtpb".
  const std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("TestSetups");
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0].SourceFile(), "TestSetups/A.txtpb");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TestSetups/B.txtpb:1: left out: Island01 is already read"));
}

// Read ahead, the files log nothing until they are taken; then the setups and the log come in
// file order, as a load of the folder gives them.
TEST_F(BrokenIslandSetupsTest, SetupsReadAheadLogOnlyWhenTakenAndInFileOrder) {
  // A also names Island01, but a file that is left out does not claim its island, so B gets it.
  // B's short row is only logged, and D then comes too late.
  Put("A.txtpb", "island_id: \"Island01\"\nnot_a_field: 3\n");
  Put("B.txtpb", "island_id: \"Island01\"\nsize { x: 2 y: 1 }\nsurface_row: \"G\"\n");
  Put("C.txtpb", "island_id: \"Island07\"\n");
  Put("D.txtpb", "island_id: \"Island01\"\nsize { x: 1 y: 1 }\nsurface_row: \"G\"\n");
  IslandSetupLoader::Ahead ahead = IslandSetupLoader::ReadAhead("TestSetups");
  EXPECT_TRUE(log.Entries().empty());
  const std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll(std::move(ahead));
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0].SourceFile(), "TestSetups/B.txtpb");
  const char* expected[] = {
      "TestSetups/A.txtpb: left out: line 2, column",
      "TestSetups/B.txtpb:3: row 0 has 1 cells of 2",
      "[IslandSetups] Read Island01 (2 x 1 cells) from TestSetups/B.txtpb",
      "TestSetups/C.txtpb:1: left out: unknown island \"Island07\"",
      "TestSetups/D.txtpb:1: left out: Island01 is already read",
  };
  const std::vector<host::LogEntry> entries = log.Entries();
  // Stops on a different count, since the loop below uses the same index for both lists.
  ASSERT_EQ(entries.size(), std::size(expected)) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_NE(entries[i].text.find(expected[i]), std::string::npos) << entries[i].text;
  }
}

TEST_F(BrokenIslandSetupsTest, ShortMapsAndBadImagesAreLoggedAndTheSetupKept) {
  // Row 1 has one letter of three and row 2 is absent. The logged 6 of 9 cells is two rows at full
  // width, not the four letters written.
  Put("A.txtpb",
      "island_id: \"Island01\"\nsize { x: 3 y: 3 }\nsurface_row: \"GGG\"\nsurface_row: \"S\"\n"
      "x_background_images: 0\nbackground_image: \"../secret.jpg\"\nbackground_image: \"gone.jpg\"\n"
      "background_image: \"plain.jpg\"\nbackground_image: \"good.jpg\"\n");
  host::Resources::SetOverrideForTesting("TestSetups/plain.jpg", "not a jpeg");
  // Four opening bytes are enough for the image to be accepted.
  host::Resources::SetOverrideForTesting("TestSetups/good.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
  const std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("TestSetups/");
  ASSERT_EQ(setups.size(), 1u);
  const IslandSetup& setup = setups[0];
  EXPECT_EQ(setup(2, 0), SurfaceType::Grass);
  EXPECT_EQ(setup(0, 1), SurfaceType::Sand);
  // Arguments are column, then row: (1, 1) is in the gap of the short row and (2, 2) in the row
  // never given.
  EXPECT_EQ(setup(1, 1), SurfaceType::None);
  EXPECT_EQ(setup(2, 2), SurfaceType::None);
  EXPECT_EQ(setup.XBackgroundImages(), 1);
  // A refused image keeps its place as an empty entry, so the good one stays at index 3 instead of
  // sliding to the front.
  ASSERT_EQ(setup.BackgroundImageBytes().size(), 4u);
  EXPECT_TRUE(setup.BackgroundImageBytes()[0].empty());
  EXPECT_TRUE(setup.BackgroundImageBytes()[1].empty());
  EXPECT_TRUE(setup.BackgroundImageBytes()[2].empty());
  EXPECT_EQ(setup.BackgroundImageBytes()[3].size(), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TestSetups/A.txtpb:4: row 1 has 1 cells of 3; the missing cells have no surface"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the surface map holds 6 of 3 x 3 cells"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "0 background images per row; taken as 1"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TestSetups/A.txtpb:6: background image \"../secret.jpg\" is not a file name"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TestSetups/A.txtpb:7: background image \"gone.jpg\" cannot be read"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TestSetups/A.txtpb:8: background image \"plain.jpg\" is not a JPEG file"));
}

}  // namespace
}  // namespace fernwake::island::testing
