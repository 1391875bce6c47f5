#pragma once
// The movie theater's balance (group "movieTheaterManager"): how many chains of video rewards can
// be completed a day, and the chains one may draw (nested "milestoneRewardsChain" entries, in
// balance order), each a list of rewards, one per video. A negative weight weighs 0.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class MovieTheaterMilestoneRewardsChainProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "milestoneRewardsChain";

  explicit MovieTheaterMilestoneRewardsChainProperties(const IPropertyDictionary& node);
  static std::vector<MovieTheaterMilestoneRewardsChainProperties> CreateAllNested(const IPropertyDictionary& node);

  bool Enabled() const { return _enabled; }
  // Written as an integer, held as a float.
  float Weight() const { return _weight; }
  // What the entry weighs in the draw: 0 when disabled.
  float DrawWeight() const { return _enabled ? _weight : 0.0f; }
  const std::vector<Currency>& MilestonesRewards() const { return _milestonesRewards; }

 private:
  bool _enabled;
  float _weight;
  std::vector<Currency> _milestonesRewards;
};

class MovieTheaterManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "movieTheaterManager";

  explicit MovieTheaterManagerProperties(const IPropertyDictionary& node);

  int32_t RewardsChainsPerPerDay() const { return _rewardsChainsPerDay; }
  const std::vector<MovieTheaterMilestoneRewardsChainProperties>& MilestoneRewardsChainProperties() const {
    return _milestoneRewardsChainProperties;
  }

 private:
  int32_t _rewardsChainsPerDay;
  std::vector<MovieTheaterMilestoneRewardsChainProperties> _milestoneRewardsChainProperties;
};

}  // namespace fernwake::app
