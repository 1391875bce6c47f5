/*
 * Builds the grid object records from balance nodes and draws the expansion chest's rewards. Kinds
 * with many entries go through CreateAll, which makes one record per root node carrying the kind's
 * tag; single kinds take the root, look up their fixed base key and delegate to the constructor
 * that takes a node. Either way the shared grid-tile fields are read first, then those of the
 * kind. The chest also reads its nested reward entries, each of which can later draw an amount.
 */
#include "app/records/grid_tile_properties.h"

#include <string>

#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::app {

using foundation::RoadType;

namespace records_detail {
// The lambda spells out its reference return type because a plain one would return the node by
// value. The result refers to a node obtained from the root, so use it while the root is alive.
const IPropertyDictionary& RootNode(const IPropertyDictionaryRoot& root, std::string_view baseKey) {
  return root.GetPropertyDictionary(baseKey,
                                    [](const IPropertyDictionary& node) -> const IPropertyDictionary& { return node; });
}
}  // namespace records_detail

GridTileProperties::GridTileProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _type(node.Type()),
      _size{node.GetProperty<int32_t>(BlocksXKey), node.GetProperty<int32_t>(BlocksYKey)},
      _canMirror(node.GetOptionalProperty<bool>(MirrorableKey, true)),
      _movable(node.GetOptionalProperty<bool>(MovableKey, false)),
      _surfaceType(node.GetProperty<foundation::SurfaceType>(SurfaceKey)) {}

// The identifier comes from the node's name and the layer flags from a separate key. Nothing here
// compares the two, so renaming a node changes the identifier but not the road type.
RoadProperties::RoadProperties(const IPropertyDictionary& node)
    : GridTileProperties(node),
      _roadTypeIdentifier(PropertiesParser::ParseEnum<foundation::RoadType>(node.BaseKey())),
      _roadType(node.GetProperty<foundation::RoadType>(RoadTypeKey)),
      _interactionMask(node.GetProperty<foundation::RoadType>(InteractionMaskKey)),
      _unlockLevel(node.GetProperty<int32_t>(UnlockLevelKey)) {}

std::vector<std::unique_ptr<RoadProperties>> RoadProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  // Each record is allocated on its own, so its address stays the same when the returned vector is
  // moved.
  return records_detail::CreateAllOwned<RoadProperties>(root, PropertiesTypeKey);
}

bool RoadProperties::IsCrossing() const {
  const auto bits = static_cast<int32_t>(_roadType);
  // Subtracting 1 and masking clears the lowest set bit, so anything left means a second flag. For
  // 6 that is 6 & 5 = 4, a crossing; for 4 it is 4 & 3 = 0, a single layer. A value of 0 also
  // gives false.
  return (bits & (bits - 1)) != 0;
}

std::vector<std::unique_ptr<SceneryProperties>> SceneryProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return records_detail::CreateAllOwned<SceneryProperties>(root, PropertiesTypeKey);
}

ExpansionSignProperties::ExpansionSignProperties(const IPropertyDictionaryRoot& root)
    : ExpansionSignProperties(records_detail::RootNode(root, PropertiesBaseKey)) {}

ExpansionChestRewardProperties::ExpansionChestRewardProperties(const IPropertyDictionary& node)
    : _currencyName(node.BaseKey()),
      _minimumReward(node.GetProperty<int64_t>(MinimumRewardKey)),
      _maximumReward(node.GetProperty<int64_t>(MaximumRewardKey)),
      _weight(node.GetProperty<float>(WeightKey)),
      _enabled(node.GetProperty<bool>(EnabledKey)) {}

std::vector<ExpansionChestRewardProperties> ExpansionChestRewardProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& child) { return ExpansionChestRewardProperties(child); });
}

// An integer draw: a float one could pay the maximum + 1 and would lose whole amounts above 2^24.
int64_t ExpansionChestRewardProperties::GenerateRewardValue() const {
  // Checked before the draw so that the random source always gets an ordered range. Equal bounds
  // pass through and yield that one amount.
  if (_minimumReward > _maximumReward) {
    std::string message = "[ExpansionChestRewardProperties] ";
    message.append(_currencyName)
        .append(": minimumReward ")
        .append(std::to_string(_minimumReward))
        .append(" is above maximumReward ")
        .append(std::to_string(_maximumReward))
        .append("; paying the minimum");
    host::EngineLog::Error(message);
    return _minimumReward;
  }
  return host::Random::RangeInclusive(_minimumReward, _maximumReward);
}

// Each call draws anew, so two calls may give different amounts; keep the result if it is both
// shown and paid. Weight and the enabled flag play no part here, which leaves the choice between
// entries to the caller.
Currency ExpansionChestRewardProperties::GetReward() const { return Currency(_currencyName, GenerateRewardValue()); }

// The same node serves twice: its own keys fill the grid-tile fields, its nested reward entries
// the list.
ExpansionChestProperties::ExpansionChestProperties(const IPropertyDictionary& node)
    : SpecialGridTileProperties(node), _rewardProperties(ExpansionChestRewardProperties::CreateAllNested(node)) {}

ExpansionChestProperties::ExpansionChestProperties(const IPropertyDictionaryRoot& root)
    : ExpansionChestProperties(records_detail::RootNode(root, PropertiesBaseKey)) {}

ZooEntranceBuildingProperties::ZooEntranceBuildingProperties(const IPropertyDictionaryRoot& root)
    : ZooEntranceBuildingProperties(records_detail::RootNode(root, PropertiesBaseKey)) {}

ZooEntranceExtensionBuildingProperties::ZooEntranceExtensionBuildingProperties(const IPropertyDictionaryRoot& root)
    : ZooEntranceExtensionBuildingProperties(records_detail::RootNode(root, PropertiesBaseKey)) {}

ZooEntrancePlazaBuildingProperties::ZooEntrancePlazaBuildingProperties(const IPropertyDictionary& node)
    : SpecialGridTileProperties(node),
      _stringReference(node.GetOptionalProperty<std::string>(StringReferenceKey, std::string())) {}

std::vector<std::unique_ptr<ZooEntrancePlazaBuildingProperties>> ZooEntrancePlazaBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root) {
  return records_detail::CreateAllOwned<ZooEntrancePlazaBuildingProperties>(root, PropertiesTypeKey);
}

std::vector<std::unique_ptr<VisitorCenterBuildingProperties>> VisitorCenterBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root) {
  // PropertiesTypeKey is this class's own constant, which hides the inherited plaza tag. A new
  // plaza kind has to declare both its tag and its CreateAll, or it would collect the base kind's
  // nodes.
  return records_detail::CreateAllOwned<VisitorCenterBuildingProperties>(root, PropertiesTypeKey);
}

std::vector<std::unique_ptr<GiftShopBuildingProperties>> GiftShopBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root) {
  return records_detail::CreateAllOwned<GiftShopBuildingProperties>(root, PropertiesTypeKey);
}

std::vector<std::unique_ptr<FestivalTerrainBuildingProperties>> FestivalTerrainBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root) {
  return records_detail::CreateAllOwned<FestivalTerrainBuildingProperties>(root, PropertiesTypeKey);
}

}  // namespace fernwake::app
