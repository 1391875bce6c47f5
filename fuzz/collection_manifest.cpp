// Feeds arbitrary text to every asset collection as its manifest, over the shipped stand-in art,
// then registers the collections and looks up each key they loaded; every road type's settings
// pick a sprite for each set of connections, and every walker kind's looks kept hold a state with
// frames, transitions only between states, and a next state for each. The same text is read as the ways manifest too: every
// way kept has two waypoints or more, a length and single sides, and the ways a road cell offers
// walk to finite points. Bad entries may only be logged.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "walkers/paths/roads_grid.h"

namespace {

using namespace fernwake::ui;

void PickRoadSprites();
void CheckWalkerLooks();

template <class C>
void Exercise(std::string_view text, const host::AssetStore& store) {
  C::ResetForTesting();
  C collection;
  collection.name = "Fuzz";
  LoadCollectionManifest(collection, "fuzz.txtpb", text, store);
  collection.Initialize();
  if constexpr (std::is_same_v<C, RoadTileAssetCollection>) PickRoadSprites();
  if constexpr (std::is_same_v<C, fernwake::views::RoadAgentsAssetCollection>) CheckWalkerLooks();
  for (const auto& entry : collection.Assets()) {
    (void)C::GetAsset(entry.Key());
    C::RemoveAsset(entry.Key());
  }
  C::ResetForTesting();
}

// Every road tile whose sides hold none or one of a few types, each answered by data of the
// settings or, for settings without data, by none.
void PickRoadSprites() {
  using fernwake::foundation::RoadType;
  static constexpr RoadType sides[] = {RoadType::None, RoadType::Path, RoadType::StoneOverPath, RoadType::AllPaths};
  for (const auto& entry : RoadTileAssetCollection::Instance()->Assets()) {
    const auto& settings = entry.Value();
    if (!settings) continue;
    for (RoadType ne : sides)
      for (RoadType sw : sides)
        for (RoadType se : sides)
          for (RoadType nw : sides) {
            const RoadSpriteData* data = settings->GetRoadTileData(fernwake::island::RoadTile(ne, sw, se, nw));
            if ((data == nullptr) != settings->RoadTileDatas.empty()) __builtin_trap();
            if (data != nullptr && data->Sprite == nullptr) __builtin_trap();
          }
  }
}

void CheckWalkerLooks() {
  for (const auto& entry : fernwake::views::RoadAgentsAssetCollection::Instance()->Assets()) {
    const auto& looks = entry.Value();
    if (!looks) __builtin_trap();
    const auto& behaviour = looks->BehaviourSettings();
    if (behaviour.States().empty()) __builtin_trap();
    for (const auto& state : behaviour.States()) {
      const auto& headings = state._roadAgentAnimationDefinition->DirectionalSprites();
      for (float angle : {-720.0f, 0.0f, 91.0f, 359.9f, 1e9f}) {
        const auto& sprites = headings.GetDirectionalSprite(angle).GetAnimatedSpriteDefinition().Sprites();
        if (!sprites || sprites->empty()) __builtin_trap();
      }
      if (behaviour.GetNextState(state._roadAgentAnimationDefinition.get()) == nullptr) __builtin_trap();
    }
  }
}

// The text as a ways manifest, and a few road cells laid with what it gives.
void ExerciseWays(std::string_view text) {
  using fernwake::foundation::Direction;
  using fernwake::foundation::RoadType;
  using fernwake::foundation::WalkerType;
  using namespace fernwake::walkers;
  const RoadPathAssetCollection ways = RoadPathAssetCollection::Parse(text, "fuzz.txt");
  for (WalkerPathType type : {WalkerPathType::Straight, WalkerPathType::Rounded, WalkerPathType::Sidewalk}) {
    for (const RoadAgentPathAsset& way : ways.Assets(type).All()) {
      if (way.Waypoints().size() < 2) __builtin_trap();
      for (Direction side : {way.EntryDirection(), way.ExitDirection()})
        if (side != Direction::NE && side != Direction::SE && side != Direction::SW && side != Direction::NW)
          __builtin_trap();
      const RoadAgentPath path({3, 3}, way);
      if (!(path.TotalDistance() > 0)) __builtin_trap();
    }
  }
  static constexpr RoadType types[] = {RoadType::Path, RoadType::Asphalt, RoadType::Canal, RoadType::PathOverCanal,
                                       RoadType::StoneOverPath};
  RoadsGrid grid(&ways);
  int u = 0;
  for (RoadType type : types) {
    const fernwake::island::RoadTile tile(type, type, type, type);
    grid.AddPaths({u, 0}, type, tile, std::popcount(static_cast<uint32_t>(type)) > 1);
    for (WalkerType walker : {WalkerType::Pedestrian, WalkerType::Car, WalkerType::Boat})
      for (const RoadAgentPath* path : grid.GetPathsAtIndex({u, 0}, walker))
        for (float d : {-1.0f, 0.0f, path->TotalDistance() * 0.5f, path->TotalDistance(), 1e9f}) {
          const auto p = path->Position(d);
          if (!std::isfinite(p.U) || !std::isfinite(p.V)) __builtin_trap();
        }
    grid.RemovePaths({u, 0});
    ++u;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const host::AssetStore& store = [] () -> const host::AssetStore& {
    host::EngineLog::SetEcho(false);
    static host::AssetStore assets;
    assets.LoadFolder("Assets");
    return assets;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Exercise<CurrencySpriteAssetCollection>(text, store);
  Exercise<RemoteCurrencySpriteAssetCollection>(text, store);
  Exercise<UISpriteAssetCollection>(text, store);
  Exercise<MaterialAssetCollection>(text, store);
  Exercise<FontAssetCollection>(text, store);
  Exercise<DialogCharacterAssetCollection>(text, store);
  Exercise<TutorialCharacterSpriteAssetCollection>(text, store);
  Exercise<DecorationSpriteAssetCollection>(text, store);
  Exercise<SurfaceSpriteAssetCollection>(text, store);
  Exercise<ZooEntranceSpriteAssetCollection>(text, store);
  Exercise<AnimalGenderIconAssetCollection>(text, store);
  Exercise<AnimalPortraitSpritesAssetCollection>(text, store);
  Exercise<AudioAssetCollection>(text, store);
  Exercise<ParticlesAssetCollection>(text, store);
  Exercise<GiftBoxSettingsAssetCollection>(text, store);
  Exercise<RoadTileAssetCollection>(text, store);
  Exercise<DialogSettingsAssetCollection>(text, store);
  Exercise<fernwake::views::BuildingsAssetCollection>(text, store);
  Exercise<fernwake::views::RoadAgentsAssetCollection>(text, store);
  ExerciseWays(text);
  return 0;
}
