/*
 * Reads the walker balloons' balance: the spawner's limits and delays, the balloon records and the
 * group records. The spawner record builds them all from the root, choosing a balloon's class by
 * its node key. It owns the balloons through unique pointers and also keeps a list of plain
 * pointers to them. Bad show durations and reversed token ranges are logged and corrected while
 * reading.
 */
#include "app/records/walker_balloon_properties.h"

#include <cmath>
#include <string>

#include "app/records/grid_tile_properties.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace {

// NaN needs its own test because every comparison with it is false, so "seconds < 0" alone would
// let it through. A value of -2 becomes 0, and 0 itself is accepted.
double ReadShowDuration(const IPropertyDictionary& node) {
  const double seconds = node.GetProperty<double>("showDuration");
  // A balloon that shows for a negative or undefined time would expire before it was seen, or never.
  if (std::isnan(seconds) || seconds < 0) {
    host::EngineLog::Error("[WalkerBalloonProperties] '" + node.GetFullKey("showDuration") + "' is " +
                           std::to_string(seconds) + ", not a duration of 0 or more; read as 0.");
    return 0;
  }
  return seconds;
}

}  // namespace

WalkerBalloonProperties::WalkerBalloonProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _balloonType(node.GetProperty<WalkerBalloonType>("balloonType")),
      _groupType(node.GetProperty<WalkerBalloonType>("groupType")),
      _showDurationSeconds(ReadShowDuration(node)),
      _cooldownAfterClickSeconds(node.GetProperty<int32_t>("cooldownAfterClickSeconds")),
      _cooldownAfterShowSeconds(node.GetProperty<int32_t>("cooldownAfterShowSeconds")) {}

// The base class reads the common balloon keys from the same node, then the token range is read
// and checked.
BasicTokenBalloonProperties::BasicTokenBalloonProperties(const IPropertyDictionary& node)
    : WalkerBalloonProperties(node),
      _minBasicTokenAmount(node.GetProperty<int32_t>("minBasicTokens")),
      _maxBasicTokenAmount(node.GetProperty<int32_t>("maxBasicTokens")) {
  // Keeps the maximum at or above the minimum, so a range can be drawn from it. With a minimum of
  // 5 and a maximum of 3, both end up as 5; equal values pass unchanged.
  if (_maxBasicTokenAmount < _minBasicTokenAmount) {
    host::EngineLog::Error("[BasicTokenBalloonProperties] '" + node.GetFullKey("maxBasicTokens") + "' (" +
                           std::to_string(_maxBasicTokenAmount) + ") is below 'minBasicTokens' (" +
                           std::to_string(_minBasicTokenAmount) + "); read as the minimum.");
    _maxBasicTokenAmount = _minBasicTokenAmount;
  }
}

WalkerBalloonGroupProperties::WalkerBalloonGroupProperties(const IPropertyDictionary& node)
    : _groupType(node.GetProperty<WalkerBalloonType>("groupType")),
      _maxSimultaneousVisible(node.GetProperty<int32_t>("maxSimultaneousVisible")) {}

// The balloons are held by pointer because the list mixes classes, and storing them by value would
// cut off the derived fields.
WalkerBalloonSpawnerProperties::WalkerBalloonSpawnerProperties(const IPropertyDictionaryRoot& root)
    : _maxBalloons(records_detail::RootNode(root, PropertiesBaseKey).GetProperty<int32_t>("maxBalloons")),
      _minSpawnDelay(records_detail::RootNode(root, PropertiesBaseKey).GetProperty<float>("minSpawnDelay")),
      _maxSpawnDelay(records_detail::RootNode(root, PropertiesBaseKey).GetProperty<float>("maxSpawnDelay")),
      _balloons(root.GetPropertyDictionariesWithType(
          WalkerBalloonProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& node) -> std::unique_ptr<WalkerBalloonProperties> {
            // The type key selects the nodes and the base key then selects the class. Both special
            // cases must come before the general return, which takes every other balloon.
            if (node.BaseKey() == BasicTokenBalloonProperties::PropertiesBaseKey)
              return std::make_unique<BasicTokenBalloonProperties>(node);
            if (node.BaseKey() == VisitorQuestWalkerBalloonProperties::PropertiesBaseKey)
              return std::make_unique<VisitorQuestWalkerBalloonProperties>(node);
            return std::make_unique<WalkerBalloonProperties>(node);
          })),
      _groups(root.GetPropertyDictionariesWithType(
          WalkerBalloonGroupProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& node) { return WalkerBalloonGroupProperties(node); })) {
  // The views keep the order of the owning list. They point at the balloon objects, not at the
  // unique pointers, so they hold as long as those objects live.
  _balloonViews.reserve(_balloons.size());
  for (const auto& balloon : _balloons) _balloonViews.push_back(balloon.get());
}

}  // namespace fernwake::app
