/*
 * Reads the movie theater group: the manager takes its daily count, then has each nested chain
 * entry build itself from its own child node. Disabled chains stay in the list, and DrawWeight
 * gives them 0 instead.
 */
#include "app/records/movie_theater_manager_properties.h"

namespace fernwake::app {

MovieTheaterMilestoneRewardsChainProperties::MovieTheaterMilestoneRewardsChainProperties(
    const IPropertyDictionary& node)
    : _enabled(node.GetProperty<bool>("enabled")),
      _weight(static_cast<float>(node.GetProperty<int32_t>("weight"))),
      _milestonesRewards(node.GetPropertyList<Currency>("milestoneRewards")) {
  // A weight of -3 becomes 0 here, so DrawWeight never returns a negative number and cannot lower
  // a sum of weights.
  if (_weight < 0.0f) _weight = 0.0f;
}

std::vector<MovieTheaterMilestoneRewardsChainProperties> MovieTheaterMilestoneRewardsChainProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(PropertiesTypeKey, [](const IPropertyDictionary& child) {
    return MovieTheaterMilestoneRewardsChainProperties(child);
  });
}

MovieTheaterManagerProperties::MovieTheaterManagerProperties(const IPropertyDictionary& node)
    : _rewardsChainsPerDay(node.GetProperty<int32_t>("rewardsChainsPerDay")),
      _milestoneRewardsChainProperties(MovieTheaterMilestoneRewardsChainProperties::CreateAllNested(node)) {}

}  // namespace fernwake::app
