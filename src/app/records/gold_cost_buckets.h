#pragma once
// Gold prices of finishing a timed process early (group "speedupGoldCost"). A bucket table is a
// list of (minutes, gold) pairs, written "[5,2|60,10|240,30]": a wait costs the gold of the first
// bucket whose minutes cover it, a longer wait than every bucket costs the last bucket's gold.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class GoldCostBuckets {
 public:
  using Bucket = std::pair<double, int64_t>;

  // The multipliers must outlive the table.
  GoldCostBuckets(const MultiplierProperties& multipliers, std::vector<Bucket> buckets);

  const std::vector<Bucket>& Buckets() const { return _buckets; }

  // The bucket price of that wait times the multiplier of the type (rounded to nearest), and at
  // least 1: every speed-up costs something, even with nothing left to wait or no buckets at all.
  int64_t GetGoldCostForSeconds(double seconds, foundation::MultiplierType multiplierType) const;

 private:
  const MultiplierProperties* _multipliers;
  std::vector<Bucket> _buckets;
};

class GoldCostBucketsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "speedupGoldCost";

  GoldCostBucketsProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);

  const GoldCostBuckets& BuildingConstructionBuckets() const { return _buildingConstructionBuckets; }
  const GoldCostBuckets& BuildingDemolishBuckets() const { return _buildingDemolishBuckets; }
  const GoldCostBuckets& BuildingUpgradeBuckets() const { return _buildingUpgradeBuckets; }
  const GoldCostBuckets& BuildingProfitBuckets() const { return _buildingProfitBuckets; }
  const GoldCostBuckets& AirshipBuckets() const { return _airshipBuckets; }
  const GoldCostBuckets& ExpansionUnlockBuckets() const { return _expansionUnlockBuckets; }

 private:
  GoldCostBuckets _buildingConstructionBuckets;
  GoldCostBuckets _buildingDemolishBuckets;
  GoldCostBuckets _buildingUpgradeBuckets;
  GoldCostBuckets _buildingProfitBuckets;
  GoldCostBuckets _airshipBuckets;
  GoldCostBuckets _expansionUnlockBuckets;
};

}  // namespace fernwake::app
