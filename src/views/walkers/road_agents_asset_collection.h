#pragma once
// The look of every walker kind, by the kind's base key, read from "ui/road_agents.txtpb".
//
// The manifest is shipped data and is checked as it loads: a state without frames, a transition
// from or to an animation that is no state, and behaviour sprites of an unknown animation are
// logged with the kind's key and skipped; settings left without a state are refused (logged), so
// their kind goes without a view as a kind missing from the manifest does. A key that names no
// walker kind of the balance is logged and dropped by KeepKinds.

#include <optional>
#include <string>
#include <string_view>

#include "app/records/walker_properties.h"
#include "host/assets/asset_store.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "views/walkers/road_agent_settings.h"

namespace fernwake::views {

namespace entries {
struct RoadAgentSettings : ui::SerializableDictionary<std::string, RoadAgentAssetSettingsPtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class RoadAgentsAssetCollection
    : public ui::DictionaryAssetCollection<entries::RoadAgentSettings, std::string, RoadAgentAssetSettingsPtr,
                                           RoadAgentsAssetCollection> {
 public:
  static constexpr std::string_view ManifestPath = "ui/road_agents.txtpb";
  static std::optional<Entry> EntryFromManifest(const ui::manifest_pb::CollectionEntry& entry, ui::ManifestAssets& assets);
  // Reads the shipped manifest (or takes it from `preparsed`); answers the entries added.
  size_t LoadShipped(const host::AssetStore& store, const ui::PreparsedCollectionManifests* preparsed = nullptr);
  // Drops (logged) the entries whose key is no kind of the list; call before Initialize.
  size_t KeepKinds(const app::WalkerPropertiesList& kinds);

  // The kind's settings; none, with the error "Missing RoadAgentAnimationDefinition for key
  // '<key>'", when the collection has none.
  static RoadAgentAssetSettingsPtr Find(const std::string& baseKey);
};

}  // namespace fernwake::views
