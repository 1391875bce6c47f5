/*
 * Sets up and takes down what a walker view needs, so that a test only chooses a heading and a
 * look and then reads what is shown. The free functions build looks from the bottom up, from
 * swatches to frames, headings and animations, and State and Looks wrap these into settings.
 * MakeWalker puts a walker on a road cell of its own, and ViewOf joins it to settings under the
 * shared parent. Tick drives both clocks, while a bare frame step leaves the Game clock alone. A
 * test that needs balloons calls UseBalloonIcons before ViewOf, and tear-down goes from the views
 * back to the island.
 */
#pragma once
// The walker views' ground: the balloons' ground (game state, balloon factory, hand-moved trusted
// clock driving the Game clock, a host of one-second frames) with a bare walking island, walkers
// standing still on single ways of a chosen heading, looks made in code from small swatches, the
// overlay canvas with the walker balloon icons, and the walker view template under a parent.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/render/texture.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "../../support/shipped_services.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/walkers/road_agent_manager_view.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "views/walkers/walker_view.h"
#include "walkers/agents/road_agent_tasks.h"
#include "walkers/balloons/balloon_fixture.h"
#include "walkers/paths/road_agent_path_asset.h"
#include "walkers/support/test_road_agent.h"
#include "walkers/support/walker_walk_world.h"
#include "walkers/walker.h"

namespace fernwake::views::testing {

// A flat w × h swatch of one colour, its pivot at its bottom centre, one scene unit a pixel.
inline std::shared_ptr<host::Sprite> Swatch(const std::string& name, host::Color32 colour = {200, 60, 60, 255},
                                            int w = 8, int h = 16) {
  auto texture = std::make_shared<host::Texture>(w, h, host::TextureFormat::RGBA32, false);
  // One colour per pixel: the default 8 × 16 swatch takes 128.
  texture->SetPixels(std::vector<host::Color32>(static_cast<size_t>(w * h), colour));
  texture->Apply(false, false);
  auto sprite = host::Sprite::Create(texture, host::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                                     host::Vector2{0.5f, 0}, 1.0f);
  // The name is how tests recognise a frame, so frames that must be told apart need different
  // names.
  sprite->name = name;
  return sprite;
}

// Frames of swatches by name, at 2 frames a second.
inline foundation::AnimatedSpriteDefinition Frames(const std::vector<std::string>& names) {
  foundation::AnimatedSpriteDefinition definition;
  foundation::SpriteList sprites;
  for (const auto& name : names) sprites.push_back(Swatch(name));
  definition._sprites = foundation::MakeSpriteList(std::move(sprites));
  // The number of names sets the playing time: four names last 2 s. The animation mode stays at
  // its default unless a test changes it.
  definition._framesPerSecond = 2;
  return definition;
}

inline foundation::DirectionalSprite Heading(const std::vector<std::string>& frames, bool flipped = false,
                                             std::vector<std::string> children = {"Shadow"}) {
  foundation::DirectionalSprite heading;
  heading._animatedSpriteDefinition = Frames(frames);
  // Each child name becomes a definition of its own with a single frame, one for each child
  // renderer. Two names therefore mean two children, not one child with two frames.
  for (const auto& child : children) heading._childAnimatedSpriteDefinitions.push_back(Frames({child}));
  heading._flipped = flipped;
  return heading;
}

// The order of the headings matters: they share the circle equally from 0 degrees, so four of them
// cover 90 degrees each.
inline RoadAgentAnimationDefinitionPtr Animation(const std::string& name, float speed,
                                                 std::vector<foundation::DirectionalSprite> headings) {
  foundation::DirectionalSprites sprites;
  sprites._directionalSprites = std::move(headings);
  return std::make_shared<const RoadAgentAnimationDefinition>(name, std::move(sprites), speed);
}

// One heading of one still frame named after the animation.
inline RoadAgentAnimationDefinitionPtr Still(const std::string& name, float speed = 1) {
  // With one heading the walker's angle makes no difference, and as frame and animation share a
  // name, the frame shown also tells the state.
  return Animation(name, speed, {Heading({name})});
}

// Owns everything the walkers and views of one test point to. A derived fixture calls this SetUp
// before its own work and this TearDown after it.
class WalkerViewsTest : public walkers::testing::BalloonTest {
 protected:
  void SetUp() override {
    BalloonTest::SetUp();
    // What was already reported is remembered beyond a single view. Without the reset, a report in
    // one test would silence the same report in the next.
    RoadAgentView::ResetReportsForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    island = std::make_unique<walkers::testing::WalkerWalkIsland>(setup, balance.properties);
    // Walkers stand where they are placed.
    tasks.make = [](walkers::RoadAgentTaskGroup& group) {
      // An idle time of 100000 far outlasts the few seconds a test runs, so no walker leaves its
      // place or turns on its own.
      group.Add(std::make_unique<walkers::IdleTask>(100000.0f, 100000.0f));
    };
    // The null second entry is the overlay manager, so views made with these dependencies have no
    // place for balloon icons.
    dependencies = std::make_unique<RoadAgentViewDependencies>(RoadAgentViewDependencies{timing, nullptr, *island, nullptr});
    parent = &host::GameObject::Create("Grid");
  }
  void TearDown() override {
    // The views go first, while the walkers and the island they follow still exist. A test that
    // destroys the parent itself sets it to null so that this is skipped.
    if (parent != nullptr) host::DestroyNow(*parent);
    if (canvasRoot != nullptr) host::DestroyNow(*canvasRoot);
    GridTileIconAssetCollection::ResetForTesting();
    RoadAgentsAssetCollection::ResetForTesting();
    // Walkers were built on the island's ways and grid, so they go before it.
    walkerList.clear();
    island.reset();
    BalloonTest::TearDown();
  }

  // The overlay canvas and the walker balloon icons; the views made after this show balloons.
  void UseBalloonIcons() {
    canvasRoot = &host::GameObject::Create("Overlays");
    host::RectTransform::Ensure(*canvasRoot);
    canvasRoot->Add<host::Canvas>();
    // The sorter is added while the arguments are worked out, so it is on the object before the
    // manager that receives it.
    overlays = &canvasRoot->Add<OverlayManager>(OverlayManagerParts{nullptr, &canvasRoot->Add<OverlayLinkSorter>()});
    icons.Assets().emplace_back(GridTileIconType::WalkerBalloon,
                                overlay_templates::MakeIconTemplate("WalkerBalloonView", "WalkerBalloon", 40, nullptr));
    icons.Assets().emplace_back(GridTileIconType::EventWalkerBalloon,
                                overlay_templates::MakeIconTemplate("EventWalkerBalloonView", "EventWalkerBalloon", 41, nullptr));
    icons.Assets().emplace_back(GridTileIconType::VisitorQuestAvailable,
                                overlay_templates::MakeIconTemplate("VisitorQuestWalkerBalloonView", "VisitorQuestAvailable",
                                                                    42, nullptr));
    icons.Initialize();
    dependencies = std::make_unique<RoadAgentViewDependencies>(RoadAgentViewDependencies{timing, overlays, *island, nullptr});
  }

  // A road cell of its own with one way whose walkers face `angle` degrees.
  foundation::GridIndex Facing(float angle) {
    // Cells are handed out ten to a row with a gap of one between them: the first way gets (1, 1),
    // the tenth (19, 1) and the eleventh (1, 3). No two roads touch, so no walker has a
    // neighbouring road to go to.
    const foundation::GridIndex cell{1 + 2 * static_cast<int>(ways.size() % 10), 1 + 2 * static_cast<int>(ways.size() / 10)};
    EXPECT_TRUE(island->AddRoad(cell));
    // Both waypoints carry the same angle, so the heading is the same anywhere along the way.
    ways.push_back(std::make_unique<walkers::RoadAgentPathAsset>(
        foundation::Direction::NE, foundation::Direction::SW,
        std::vector<walkers::RoadAgentPathAsset::Waypoint>{{0.5f, 0, angle}, {0.5f, 1, angle}},
        std::array<island::NeighbourType, 4>{}));
    // Clears whatever ways the new road cell came with. Only the one added next remains, so the
    // random choice in MakeWalker has a single outcome.
    island->Ways().RemovePaths(cell);
    // The island gets a plain pointer while `ways` keeps the ownership; TearDown resets the island
    // before the fixture's members are destroyed.
    island->Ways().AddPaths(cell, foundation::WalkerType::Pedestrian, {ways.back().get()}, false);
    return cell;
  }
  walkers::Walker& MakeWalker(float angle = 0, const std::string& kind = "visitor") {
    const foundation::GridIndex cell = Facing(angle);
    walkerList.push_back(std::make_unique<walkers::Walker>(kinds.Get(kind), timing, island->Ways(), island->Grid(),
                                                           *island, tasks));
    // The reference stays valid when more walkers are added, because the list holds pointers and
    // only those move as it grows.
    walkers::Walker& walker = *walkerList.back();
    EXPECT_TRUE(walker.TryMoveToRandomPath({cell}));
    return walker;
  }
  WalkerView& ViewOf(walkers::Walker& walker, RoadAgentAssetSettingsPtr settings) {
    WalkerView& view = host::Instantiate(RoadAgentViewTemplates::WalkerViewTemplate(), parent);
    view.Initialize(walker, std::move(settings), *dependencies);
    return view;
  }
  // The defaults give a look that stays in its state, has no behaviour sprites and fades out
  // without removal frames.
  static RoadAgentAssetSettingsPtr Looks(std::vector<RoadAgentBehaviourSettings::State> states,
                                         std::vector<RoadAgentBehaviourSettings::Transition> transitions = {},
                                         std::vector<RoadAgentBehaviourSettings::AgentBehaviourSprites> sprites = {},
                                         std::optional<foundation::AnimatedSpriteDefinitionAsset> removal = std::nullopt,
                                         const std::string& key = "visitor") {
    return std::make_shared<const RoadAgentAssetSettings>(
        key, RoadAgentBehaviourSettings(std::move(states), std::move(transitions), std::move(sprites)), std::move(removal),
        0.0f, 0.0f);
  }
  static RoadAgentBehaviourSettings::State State(RoadAgentAnimationDefinitionPtr definition, float seconds = 10) {
    // Equal bounds leave nothing to chance: the state lasts exactly the given time.
    return {std::move(definition), foundation::SerializedFloatRange(seconds, seconds)};
  }
  // Moves the Game clock and runs a frame (one second of engine time).
  void Tick(double gameSeconds = 1) {
    // The clock moves first, so that the frame already sees the new Game time.
    clock.Advance(gameSeconds);
    fx.Step();
  }

  ::fernwake::testing::ShippedBalanceServices balance{::fernwake::testing::ShippedRoutines::WithoutEngine, "F"};
  island::IslandSetup setup = walkers::testing::WalkerWalkIsland::Setup(24);
  std::unique_ptr<walkers::testing::WalkerWalkIsland> island;
  walkers::testing::TestWalkerKinds kinds;
  walkers::testing::TestTaskFactory tasks;
  // The size of this list also picks the next free cell in Facing, so entries must not be removed
  // during a test.
  std::vector<std::unique_ptr<walkers::RoadAgentPathAsset>> ways;
  std::vector<std::unique_ptr<walkers::Walker>> walkerList;
  std::unique_ptr<RoadAgentViewDependencies> dependencies;
  host::GameObject* parent = nullptr;
  host::GameObject* canvasRoot = nullptr;
  OverlayManager* overlays = nullptr;
  GridTileIconAssetCollection icons;
};

}  // namespace fernwake::views::testing
