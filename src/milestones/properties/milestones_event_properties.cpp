/*
 * Turns the parsed property tree of one milestone event into typed records. The root constructor
 * reads its own keys and hands the node down to the nested records, which find their children by
 * type tag or node key. Optional keys fall back to defaults, whereas an exception from a required
 * one leaves the root constructor, so a single bad child discards the whole event record. A reward
 * naming an unknown building or a target out of order is only logged, and the record is still
 * built.
 */
#include "milestones/properties/milestones_event_properties.h"

#include <algorithm>

#include "host/core/log.h"

namespace fernwake::milestones {
namespace {

// Both keys are optional, so a reward may hold currencies, a building, both or neither. An unknown
// building leaves the pointer null, and the reward is then made from the currencies alone.
app::Reward ReadReward(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings,
                       const char* currencyKey, const char* buildingKey, const std::string& identifier) {
  app::Currencies currencies = node.GetOptionalProperty<app::Currencies>(currencyKey, app::Currencies());
  const app::TARNBuildingProperties* building = nullptr;
  if (std::optional<std::string> baseKey = node.GetOptionalProperty<std::string>(buildingKey, std::nullopt)) {
    building = buildings.GetBuildingProperties(*baseKey);
    if (building == nullptr)
      host::EngineLog::Warning("Could not find building \"" + *baseKey + "\" for " + identifier);
  }
  return building != nullptr ? app::Reward(std::move(currencies), building) : app::Reward(std::move(currencies));
}

// T supplies both the type tag to search for and the class to build. The explicit return type of
// the lambda turns the pointer to T into one to the base, which lets the four kinds share a single
// list.
template <class T>
std::vector<std::shared_ptr<const GoldPassFrameProperties>> Frames(const app::IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      T::PropertiesTypeKey,
      [](const app::IPropertyDictionary& child) -> std::shared_ptr<const GoldPassFrameProperties> {
        return std::make_shared<const T>(child);
      });
}

}  // namespace

ActionBasedEventRewardProperties::ActionBasedEventRewardProperties(const app::IPropertyDictionary& node)
    : _actionType(node.GetProperty<foundation::ActionType>("actionType")),
      _reward(node.GetProperty<app::Currency>("reward")),
      _minSpawnChance(node.GetProperty<float>("minSpawnChance")),
      _maxSpawnChance(node.GetProperty<float>("maxSpawnChance")) {}

std::vector<ActionBasedEventRewardProperties> ActionBasedEventRewardProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const app::IPropertyDictionary& child) { return ActionBasedEventRewardProperties(child); });
}

// _identifier must stay declared ahead of the two rewards in the class: members are initialised in
// declaration order, and ReadReward is given the identifier for its warning.
MilestonesEventMilestoneProperties::MilestonesEventMilestoneProperties(const app::IPropertyDictionary& node,
                                                                       const app::BuildingPropertiesList& buildings)
    : _identifier(node.FullBaseKey()),
      _milestone(node.GetProperty<int64_t>("milestone")),
      _freeReward(ReadReward(node, buildings, "freeCurrencyReward", "freeBuildingReward", _identifier)),
      _goldPassReward(ReadReward(node, buildings, "goldPassCurrencyReward", "goldPassBuildingReward", _identifier)) {
  // A missing key reads as 0 and so ends like a written 0 or -5, with the invalid currency; 1 is
  // the lowest price that gives gold.
  const int64_t skip = node.GetOptionalProperty<int64_t>("skipGoldCost", int64_t{0});
  _skipCost = skip < 1 ? app::Currency::Invalid() : app::Currency::GoldCurrency(skip);
}

std::vector<MilestonesEventMilestoneProperties> MilestonesEventMilestoneProperties::CreateAllNested(
    const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings) {
  return node.GetAllNestedPropertyDictionariesWithType(PropertiesTypeKey, [&buildings](const app::IPropertyDictionary& child) {
    return MilestonesEventMilestoneProperties(child, buildings);
  });
}

// Boost type and duration are required, while a missing multiplier reads as 1 and a missing reward
// as the invalid currency.
MilestonesEventBoostProperties::MilestonesEventBoostProperties(const app::IPropertyDictionary& node)
    : _boostType(node.GetProperty<foundation::BoostType>("boostType")),
      _durationInMinutes(node.GetProperty<int32_t>("durationInMinutes")),
      _multiplier(node.GetOptionalProperty<int32_t>("multiplier", 1)),
      _reward(node.GetOptionalProperty<app::Currency>("reward", app::Currency::Invalid())) {}

std::vector<MilestonesEventBoostProperties> MilestonesEventBoostProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const app::IPropertyDictionary& child) { return MilestonesEventBoostProperties(child); });
}

// The boosts are children of this same node, beside the daily limit, which reads as 0 when
// missing.
MilestonesEventBoostsProperties::MilestonesEventBoostsProperties(const app::IPropertyDictionary& node)
    : _maxBoostsPerDay(node.GetOptionalProperty<int32_t>("maxBoostsPerDay", 0)),
      _boosts(MilestonesEventBoostProperties::CreateAllNested(node)) {}

// Reads the keys common to the four kinds, so a derived constructor adds only its own.
// GoldPassProperties sorts by the BaseKey kept here, not by the FullBaseKey that identifies events
// and milestones.
GoldPassFrameProperties::GoldPassFrameProperties(const app::IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _frameSize(node.GetProperty<GoldPassFrameViewSize>("frameSize")),
      _visualStyle(node.GetProperty<GoldPassRewardFrameViewVisualStyle>("visualStyle")) {}

GoldPassBuildingFrameProperties::GoldPassBuildingFrameProperties(const app::IPropertyDictionary& node)
    : GoldPassFrameProperties(node), _buildingBaseKey(node.GetProperty<std::string>("buildingBaseKey")) {}
std::vector<std::shared_ptr<const GoldPassFrameProperties>> GoldPassBuildingFrameProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return Frames<GoldPassBuildingFrameProperties>(node);
}

GoldPassCurrencyFrameProperties::GoldPassCurrencyFrameProperties(const app::IPropertyDictionary& node)
    : GoldPassFrameProperties(node), _currencyName(node.GetProperty<std::string>("currencyName")) {}
std::vector<std::shared_ptr<const GoldPassFrameProperties>> GoldPassCurrencyFrameProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return Frames<GoldPassCurrencyFrameProperties>(node);
}

std::vector<std::shared_ptr<const GoldPassFrameProperties>> GoldPassBoostFrameProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return Frames<GoldPassBoostFrameProperties>(node);
}

GoldPassCustomFrameProperties::GoldPassCustomFrameProperties(const app::IPropertyDictionary& node)
    : GoldPassFrameProperties(node),
      _bannerLocalizationKey(node.GetProperty<std::string>("bannerLocalizationKey")),
      _customImageNameKey(node.GetProperty<std::string>("customImageNameKey")) {}
std::vector<std::shared_ptr<const GoldPassFrameProperties>> GoldPassCustomFrameProperties::CreateAllNested(
    const app::IPropertyDictionary& node) {
  return Frames<GoldPassCustomFrameProperties>(node);
}

GoldPassProperties::GoldPassProperties(const app::IPropertyDictionary& node)
    : _iapGameProductName(node.GetProperty<std::string>("iap")) {
  // The four functions share one signature, which lets this braced list deduce a single pointer
  // type. Frames arrive grouped by kind: a currency frame1 and a building frame2 are appended as
  // frame2, frame1, and the sort below puts frame1 first. Should two kinds use the same key, the
  // stable sort leaves them in this list's order.
  for (auto* read : {&GoldPassBuildingFrameProperties::CreateAllNested, &GoldPassCurrencyFrameProperties::CreateAllNested,
                     &GoldPassBoostFrameProperties::CreateAllNested, &GoldPassCustomFrameProperties::CreateAllNested}) {
    for (auto& frame : read(node)) _goldPassFrames.push_back(std::move(frame));
  }
  // Byte order of the node keys (frame1, frame10, frame2), whatever the kinds.
  std::stable_sort(_goldPassFrames.begin(), _goldPassFrames.end(),
                   [](const auto& a, const auto& b) { return a->BaseKey() < b->BaseKey(); });
}

// The art variant passed in applies only when the node names none, and skipping is off unless the
// node turns it on.
MilestonesEventProperties::MilestonesEventProperties(const app::IPropertyDictionary& node,
                                                     const app::BuildingPropertiesList& buildings,
                                                     milestones::MilestonesEventType defaultMilestonesEventType)
    : _identifier(node.FullBaseKey()),
      _milestonesEventType(node.GetOptionalProperty<milestones::MilestonesEventType>("milestonesEventType",
                                                                                     defaultMilestonesEventType)),
      _milestoneCurrencyToGoldPrice(node.GetProperty<foundation::decimal>("milestoneCurrencyToGoldPrice")),
      _canSkipMilestones(node.GetOptionalProperty<bool>("canSkipMilestones", false)),
      _goldPassProperties(node.GetNestedPropertyDictionary(
          milestones::GoldPassProperties::NodeKey,
          [](const app::IPropertyDictionary& child) { return std::make_shared<const milestones::GoldPassProperties>(child); })),
      _milestones(MilestonesEventMilestoneProperties::CreateAllNested(node, buildings)),
      _actionBasedRewards(ActionBasedEventRewardProperties::CreateAllNested(node)) {
  // An absent node leaves the optional empty, which the accessor reports as null. A node that is
  // present but lacks a required key still throws and ends the construction.
  const app::IPropertyDictionary* boosts = nullptr;
  if (node.TryGetNestedPropertyDictionary(milestones::MilestonesEventBoostsProperties::NodeKey, boosts) && boosts)
    _boostsProperties.emplace(*boosts);
  const app::IPropertyDictionary* tasks = nullptr;
  if (node.TryGetNestedPropertyDictionary(milestones::MilestonesEventTasksProperties::NodeKey, tasks) && tasks)
    _tasksProperties.emplace(*tasks, buildings);
  // Progress is measured from the previous target. Milestones may share a target (they unlock
  // together), but one below the target before it would never show progress: it is kept, and named
  // so the text can be mended.
  for (size_t i = 1; i < _milestones.size(); ++i) {
    // With targets 100, 250, 250, 200 the shared 250 passes and only 200 is logged. The comparison
    // is with the direct predecessor, not the highest target so far: in 100, 300, 200, 250 the
    // message names 200 alone. A list of none or one never enters the loop.
    if (_milestones[i].Milestone() < _milestones[i - 1].Milestone())
      host::EngineLog::Error("[MilestonesEventProperties] The target " + std::to_string(_milestones[i].Milestone()) +
                             " of milestone '" + _milestones[i].Identifier() + "' falls below the " +
                             std::to_string(_milestones[i - 1].Milestone()) + " of the one before it");
  }
}

}  // namespace fernwake::milestones
