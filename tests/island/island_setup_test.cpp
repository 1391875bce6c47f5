/*
 * Checks how an island setup answers cell lookups and how it treats incomplete input. Values go in
 * through a Fields object and come back through the lookups and getters. A short surface map or a
 * bad image count is mended and logged, while a negative size throws.
 */
#include "island/island_setup.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/log.h"

namespace fernwake::island::testing {
namespace {

using foundation::SurfaceType;
using host::LogLevel;

TEST(IslandSetupTest, ANewSetupIsOneCellWithoutSurface) {
  const IslandSetup setup;
  EXPECT_EQ(setup.IslandId(), foundation::IslandId::Island01);
  EXPECT_EQ(setup.Size(), (host::Vector2Int{1, 1}));
  EXPECT_EQ(setup(0, 0), SurfaceType::None);
  EXPECT_TRUE(setup.Expansions().empty());
  EXPECT_TRUE(setup.SpecialBuildings().empty());
  EXPECT_TRUE(setup.StartingBuildings().empty());
  // One rather than zero, the same floor that a given count of 0 is raised to.
  EXPECT_EQ(setup.XBackgroundImages(), 1);
  EXPECT_EQ(setup.IslandBounds(), host::Bounds());
  EXPECT_EQ(setup.BaseHappiness(), 0);
  EXPECT_FALSE(setup.ParticlesTemplate());
}

TEST(IslandSetupTest, CellUVIsEntryUPlusVTimesX) {
  IslandSetup::Fields f;
  f.Size = {3, 2};
  f.Tiles = {SurfaceType::Grass, SurfaceType::Grass, SurfaceType::Grass,
             SurfaceType::Water, SurfaceType::Water, SurfaceType::Sand};
  const IslandSetup setup(f);
  // The entry is 2 + 1 * 3 = 5, the last of the six.
  EXPECT_EQ(setup(2, 1), SurfaceType::Sand);
  EXPECT_EQ((setup[host::Vector2Int{0, 1}]), SurfaceType::Water);
  EXPECT_EQ(setup(3, 0), SurfaceType::None);  // outside the size, not the next row's cell
  EXPECT_EQ(setup(-1, 0), SurfaceType::None);
}

TEST(IslandSetupTest, AShortSurfaceMapAndTooFewImagesPerRowAreLoggedAndMended) {
  host::LogCapture log;
  IslandSetup::Fields f;
  f.Size = {3, 2};
  f.Tiles = {SurfaceType::Grass, SurfaceType::Grass};
  f.XBackgroundImages = 0;
  f.SourceFile = "IslandSetups/Short.txtpb";
  const IslandSetup setup(f);
  EXPECT_EQ(setup(1, 0), SurfaceType::Grass);
  // This cell would be entry 5, past the two given, so it reads as None.
  EXPECT_EQ(setup(2, 1), SurfaceType::None);
  EXPECT_EQ(setup.XBackgroundImages(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "IslandSetups/Short.txtpb: the surface map holds 2 of 3 x 2 cells"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "0 background images per row; taken as 1"));

  // A negative size is not mended: one component below zero is enough to throw.
  f.Size = {-1, 2};
  EXPECT_THROW(IslandSetup{f}, std::invalid_argument);
}

}  // namespace
}  // namespace fernwake::island::testing
