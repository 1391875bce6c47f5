#pragma once
// Balance records of the objects that stand on an island grid and are not bought in the shop:
// roads, scenery, the expansion sign and chest, the park entrance with its extension, and the
// plaza tiles. Every record carries the grid-tile fields (footprint, surface, mirroring, moving).
// Records are read once when the balance is built and never change: one record is shared by every
// object of its kind, so it keeps no placement state. Missing required keys and unparsable values
// throw PropertyError.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class GridTileProperties {
 public:
  static constexpr std::string_view BlocksXKey = "blocksX";
  static constexpr std::string_view BlocksYKey = "blocksY";
  static constexpr std::string_view MirrorableKey = "mirrorable";
  static constexpr std::string_view MovableKey = "movable";
  static constexpr std::string_view SurfaceKey = "surface";

  virtual ~GridTileProperties() = default;

  // The identity of the kind: the grid save keeps it for every placed object.
  const std::string& BaseKey() const { return _baseKey; }
  const std::optional<std::string>& Type() const { return _type; }
  // The footprint in cells.
  foundation::GridSize Size() const { return _size; }
  // Default true.
  bool CanMirror() const { return _canMirror; }
  // Default false.
  bool Movable() const { return _movable; }
  foundation::SurfaceType SurfaceType() const { return _surfaceType; }

 protected:
  explicit GridTileProperties(const IPropertyDictionary& node);

 private:
  std::string _baseKey;
  std::optional<std::string> _type;
  foundation::GridSize _size;
  bool _canMirror;
  bool _movable;
  foundation::SurfaceType _surfaceType;
};

class SpecialGridTileProperties : public GridTileProperties {
 public:
  // Always false. A placement passes its own mirrored state with the build request: written on the
  // shared record, one placement's flip would carry over to the next tile of the kind.
  bool IsFlipped() const { return false; }

 protected:
  using GridTileProperties::GridTileProperties;
};

class RoadProperties final : public GridTileProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "road";
  static constexpr std::string_view RoadTypeKey = "roadType";
  static constexpr std::string_view InteractionMaskKey = "interactionMask";
  static constexpr std::string_view UnlockLevelKey = "unlockLevel";

  // The base key must name a RoadType (any letter case), else ArgumentError.
  explicit RoadProperties(const IPropertyDictionary& node);
  static std::vector<std::unique_ptr<RoadProperties>> CreateAll(const IPropertyDictionaryRoot& root);

  foundation::RoadType RoadTypeIdentifier() const { return _roadTypeIdentifier; }
  foundation::RoadType RoadType() const { return _roadType; }
  foundation::RoadType InteractionMask() const { return _interactionMask; }
  int32_t UnlockLevel() const { return _unlockLevel; }
  // More than one layer flag.
  bool IsCrossing() const;

 private:
  foundation::RoadType _roadTypeIdentifier;
  foundation::RoadType _roadType;
  foundation::RoadType _interactionMask;
  int32_t _unlockLevel;
};

class SceneryProperties final : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "scenery";
  explicit SceneryProperties(const IPropertyDictionary& node) : SpecialGridTileProperties(node) {}
  static std::vector<std::unique_ptr<SceneryProperties>> CreateAll(const IPropertyDictionaryRoot& root);
};

class ExpansionSignProperties final : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "BuySign";
  static constexpr std::string_view PropertiesTypeKey = "expansionSign";
  explicit ExpansionSignProperties(const IPropertyDictionary& node) : SpecialGridTileProperties(node) {}
  explicit ExpansionSignProperties(const IPropertyDictionaryRoot& root);
};

// One possible reward of an expansion chest: a currency (the node's base key) and an amount range.
class ExpansionChestRewardProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "expansionChestReward";
  static constexpr std::string_view MinimumRewardKey = "minimumReward";
  static constexpr std::string_view MaximumRewardKey = "maximumReward";
  static constexpr std::string_view WeightKey = "weight";
  static constexpr std::string_view EnabledKey = "enabled";

  explicit ExpansionChestRewardProperties(const IPropertyDictionary& node);
  static std::vector<ExpansionChestRewardProperties> CreateAllNested(const IPropertyDictionary& node);

  const std::string& CurrencyName() const { return _currencyName; }
  int64_t MinimumReward() const { return _minimumReward; }
  int64_t MaximumReward() const { return _maximumReward; }
  float Weight() const { return _weight; }
  bool Enabled() const { return _enabled; }

  // A whole amount drawn uniformly from the minimum to the maximum, both included, on the engine's
  // random source. A minimum above the maximum is a balance error: logged, and the minimum paid.
  int64_t GenerateRewardValue() const;
  Currency GetReward() const;

 private:
  std::string _currencyName;
  int64_t _minimumReward;
  int64_t _maximumReward;
  float _weight;
  bool _enabled;
};

class ExpansionChestProperties final : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "ExpansionChest";
  static constexpr std::string_view PropertiesTypeKey = "expansionChest";
  explicit ExpansionChestProperties(const IPropertyDictionary& node);
  explicit ExpansionChestProperties(const IPropertyDictionaryRoot& root);

  const std::vector<ExpansionChestRewardProperties>& RewardProperties() const { return _rewardProperties; }

 private:
  std::vector<ExpansionChestRewardProperties> _rewardProperties;
};

class ZooEntranceBuildingProperties final : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "zooEntrance";
  static constexpr std::string_view PropertiesTypeKey = "zooEntrance";
  explicit ZooEntranceBuildingProperties(const IPropertyDictionary& node) : SpecialGridTileProperties(node) {}
  explicit ZooEntranceBuildingProperties(const IPropertyDictionaryRoot& root);
};

class ZooEntranceExtensionBuildingProperties final : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "zooEntranceExtension";
  static constexpr std::string_view PropertiesTypeKey = "zooEntranceExtension";
  explicit ZooEntranceExtensionBuildingProperties(const IPropertyDictionary& node) : SpecialGridTileProperties(node) {}
  explicit ZooEntranceExtensionBuildingProperties(const IPropertyDictionaryRoot& root);
};

class ZooEntrancePlazaBuildingProperties : public SpecialGridTileProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "zooEntrancePlaza";
  static constexpr std::string_view StringReferenceKey = "stringReference";

  explicit ZooEntrancePlazaBuildingProperties(const IPropertyDictionary& node);
  // Only the nodes tagged "zooEntrancePlaza"; each plaza kind reads its own tag.
  static std::vector<std::unique_ptr<ZooEntrancePlazaBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root);

  // The localization key of the tile's name; empty by default.
  const std::string& StringReference() const { return _stringReference; }

 private:
  std::string _stringReference;
};

class VisitorCenterBuildingProperties final : public ZooEntrancePlazaBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "visitorCenter";
  using ZooEntrancePlazaBuildingProperties::ZooEntrancePlazaBuildingProperties;
  static std::vector<std::unique_ptr<VisitorCenterBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root);
};

class GiftShopBuildingProperties final : public ZooEntrancePlazaBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "specialOffersStore";
  using ZooEntrancePlazaBuildingProperties::ZooEntrancePlazaBuildingProperties;
  static std::vector<std::unique_ptr<GiftShopBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root);
};

class FestivalTerrainBuildingProperties final : public ZooEntrancePlazaBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "festivalTerrain";
  using ZooEntrancePlazaBuildingProperties::ZooEntrancePlazaBuildingProperties;
  static std::vector<std::unique_ptr<FestivalTerrainBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root);
};

namespace records_detail {
// One new record per root node carrying the tag, in the root's order.
template <class T, class... Args>
std::vector<std::unique_ptr<T>> CreateAllOwned(const IPropertyDictionaryRoot& root, std::string_view tag,
                                               const Args&... args) {
  return root.GetPropertyDictionariesWithType(
      tag, [&](const IPropertyDictionary& node) { return std::make_unique<T>(node, args...); });
}
// The node of a required root group.
const IPropertyDictionary& RootNode(const IPropertyDictionaryRoot& root, std::string_view baseKey);
}  // namespace records_detail

}  // namespace fernwake::app
