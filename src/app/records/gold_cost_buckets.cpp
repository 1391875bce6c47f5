/*
 * Prices the skipping of a wait in gold. Six tables are read from one balance node, each under its
 * own key, and all point to the same multipliers. A price query picks a bucket by minutes, then
 * scales its gold by the multiplier looked up at that moment.
 */
#include "app/records/gold_cost_buckets.h"

#include <algorithm>

#include "app/currency/currency.h"

namespace fernwake::app {

namespace {

GoldCostBuckets Read(const IPropertyDictionary& node, std::string_view key, const MultiplierProperties& multipliers) {
  return GoldCostBuckets(multipliers, node.GetPropertyList<GoldCostBuckets::Bucket>(key));
}

}  // namespace

GoldCostBuckets::GoldCostBuckets(const MultiplierProperties& multipliers, std::vector<Bucket> buckets)
    : _multipliers(&multipliers), _buckets(std::move(buckets)) {}

int64_t GoldCostBuckets::GetGoldCostForSeconds(double seconds, foundation::MultiplierType multiplierType) const {
  int64_t gold = 0;
  if (!_buckets.empty()) {
    const double minutes = seconds / 60.0;
    gold = _buckets.back().second;
    // The first match in list order wins, so buckets must ascend by minutes. With 5,2|60,10|240,30
    // a wait of 600 seconds is 10 minutes and costs 10 gold; 300 minutes matches nothing and keeps
    // the preset 30.
    for (const Bucket& bucket : _buckets) {
      if (bucket.first >= minutes) {
        gold = bucket.second;
        break;
      }
    }
  }
  const int64_t price =
      Currency::Multiply(gold, _multipliers->GetMultiplier(multiplierType), foundation::RoundingMethod::Nearest);
  return std::max<int64_t>(1, price);
}

GoldCostBucketsProperties::GoldCostBucketsProperties(const IPropertyDictionary& node,
                                                     const MultiplierProperties& multipliers)
    : _buildingConstructionBuckets(Read(node, "buildingConstruction", multipliers)),
      _buildingDemolishBuckets(Read(node, "buildingDemolish", multipliers)),
      _buildingUpgradeBuckets(Read(node, "buildingUpgrade", multipliers)),
      _buildingProfitBuckets(Read(node, "buildingProfit", multipliers)),
      _airshipBuckets(Read(node, "airship", multipliers)),
      _expansionUnlockBuckets(Read(node, "expansionUnlock", multipliers)) {}

}  // namespace fernwake::app
