#pragma once
// The balance records of a milestone event. They do not come from the game's balance file: each
// event carries its own properties text, which its kind parses into one root group. Every record is
// immutable once built; a missing required key throws from the node, and the kind's parser catches
// and logs it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "milestones/properties/milestones_event_tasks_properties.h"

namespace fernwake::milestones {

// The art variant of a milestone event.
enum class MilestonesEventType : int32_t {
  ZovUzidDefault = 0,
  ZovUzidFlipper = 1,
  ZovUzidFern = 2,
  ZovUzidFarmFestival = 3,
  ZovUzidSpringFever = 4,
  ZuderAdazuvBoneBash = 5,
  ZuderAdazuvFangFestival = 6,
};

enum class GoldPassFrameViewSize : int32_t { Small = 0, Medium = 1, Large = 2 };
enum class GoldPassRewardFrameViewVisualStyle : int32_t { Default = 0, Rare = 1, Legendary = 2 };

}  // namespace fernwake::milestones

namespace fernwake::foundation {
template <>
struct EnumInfo<milestones::MilestonesEventType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, milestones::MilestonesEventType> Values[] = {
      {"ZovUzidDefault", milestones::MilestonesEventType::ZovUzidDefault},
      {"ZovUzidFlipper", milestones::MilestonesEventType::ZovUzidFlipper},
      {"ZovUzidFern", milestones::MilestonesEventType::ZovUzidFern},
      {"ZovUzidFarmFestival", milestones::MilestonesEventType::ZovUzidFarmFestival},
      {"ZovUzidSpringFever", milestones::MilestonesEventType::ZovUzidSpringFever},
      {"ZuderAdazuvBoneBash", milestones::MilestonesEventType::ZuderAdazuvBoneBash},
      {"ZuderAdazuvFangFestival", milestones::MilestonesEventType::ZuderAdazuvFangFestival}};
};
template <>
struct EnumInfo<milestones::GoldPassFrameViewSize> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, milestones::GoldPassFrameViewSize> Values[] = {
      {"Small", milestones::GoldPassFrameViewSize::Small},
      {"Medium", milestones::GoldPassFrameViewSize::Medium},
      {"Large", milestones::GoldPassFrameViewSize::Large}};
};
template <>
struct EnumInfo<milestones::GoldPassRewardFrameViewVisualStyle> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, milestones::GoldPassRewardFrameViewVisualStyle> Values[] = {
      {"Default", milestones::GoldPassRewardFrameViewVisualStyle::Default},
      {"Rare", milestones::GoldPassRewardFrameViewVisualStyle::Rare},
      {"Legendary", milestones::GoldPassRewardFrameViewVisualStyle::Legendary}};
};
}  // namespace fernwake::foundation

namespace fernwake::milestones {

// Which player action may spawn which reward, with what chance (tag "actionBasedEventReward").
class ActionBasedEventRewardProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "actionBasedEventReward";

  explicit ActionBasedEventRewardProperties(const app::IPropertyDictionary& node);
  ActionBasedEventRewardProperties(foundation::ActionType actionType, app::Currency reward, float minSpawnChance,
                                   float maxSpawnChance)
      : _actionType(actionType), _reward(std::move(reward)), _minSpawnChance(minSpawnChance), _maxSpawnChance(maxSpawnChance) {}
  static std::vector<ActionBasedEventRewardProperties> CreateAllNested(const app::IPropertyDictionary& node);

  foundation::ActionType ActionType() const { return _actionType; }
  const app::Currency& Reward() const { return _reward; }
  // The chance at the maximum level, and at level 0.
  float MinSpawnChance() const { return _minSpawnChance; }
  float MaxSpawnChance() const { return _maxSpawnChance; }

 private:
  foundation::ActionType _actionType;
  app::Currency _reward;
  float _minSpawnChance;
  float _maxSpawnChance;
};

// One milestone: a target of points with a free and a gold-pass reward (tag "milestonesEventMilestone").
class MilestonesEventMilestoneProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "milestonesEventMilestone";

  MilestonesEventMilestoneProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);
  static std::vector<MilestonesEventMilestoneProperties> CreateAllNested(const app::IPropertyDictionary& node,
                                                                         const app::BuildingPropertiesList& buildings);

  // The node's full key: the milestone's identity in the save.
  const std::string& Identifier() const { return _identifier; }
  int64_t Milestone() const { return _milestone; }
  const app::Reward& FreeReward() const { return _freeReward; }
  const app::Reward& GoldPassReward() const { return _goldPassReward; }
  // Gold, or the invalid currency when the milestone has no skip price ("skipGoldCost" below 1).
  const app::Currency& SkipCost() const { return _skipCost; }

 private:
  std::string _identifier;
  int64_t _milestone;
  app::Reward _freeReward;
  app::Reward _goldPassReward;
  app::Currency _skipCost;
};

class MilestonesEventBoostProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "milestonesEventBoost";

  explicit MilestonesEventBoostProperties(const app::IPropertyDictionary& node);
  static std::vector<MilestonesEventBoostProperties> CreateAllNested(const app::IPropertyDictionary& node);

  foundation::BoostType BoostType() const { return _boostType; }
  int32_t DurationInMinutes() const { return _durationInMinutes; }
  int32_t Multiplier() const { return _multiplier; }
  const app::Currency& Reward() const { return _reward; }

 private:
  foundation::BoostType _boostType;
  int32_t _durationInMinutes;
  int32_t _multiplier;
  app::Currency _reward;
};

// The video-ad boosts (node "milestonesEventBoosts"), offered in the listed order.
class MilestonesEventBoostsProperties {
 public:
  static constexpr const char* NodeKey = "milestonesEventBoosts";

  explicit MilestonesEventBoostsProperties(const app::IPropertyDictionary& node);

  int32_t MaxBoostsPerDay() const { return _maxBoostsPerDay; }
  const std::vector<MilestonesEventBoostProperties>& Boosts() const { return _boosts; }

 private:
  int32_t _maxBoostsPerDay;
  std::vector<MilestonesEventBoostProperties> _boosts;
};

// One showcase frame of the gold pass popup.
class GoldPassFrameProperties {
 public:
  virtual ~GoldPassFrameProperties() = default;
  // The node's own key, by which the frames are ordered.
  const std::string& BaseKey() const { return _baseKey; }
  GoldPassFrameViewSize FrameSize() const { return _frameSize; }
  GoldPassRewardFrameViewVisualStyle VisualStyle() const { return _visualStyle; }

 protected:
  explicit GoldPassFrameProperties(const app::IPropertyDictionary& node);

 private:
  std::string _baseKey;
  GoldPassFrameViewSize _frameSize;
  GoldPassRewardFrameViewVisualStyle _visualStyle;
};

class GoldPassBuildingFrameProperties final : public GoldPassFrameProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "goldPassBuildingRewardFrameItem";
  explicit GoldPassBuildingFrameProperties(const app::IPropertyDictionary& node);
  static std::vector<std::shared_ptr<const GoldPassFrameProperties>> CreateAllNested(const app::IPropertyDictionary& node);
  const std::string& BuildingBaseKey() const { return _buildingBaseKey; }

 private:
  std::string _buildingBaseKey;
};

class GoldPassCurrencyFrameProperties final : public GoldPassFrameProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "goldPassCurrencyRewardFrameItem";
  explicit GoldPassCurrencyFrameProperties(const app::IPropertyDictionary& node);
  static std::vector<std::shared_ptr<const GoldPassFrameProperties>> CreateAllNested(const app::IPropertyDictionary& node);
  const std::string& CurrencyName() const { return _currencyName; }

 private:
  std::string _currencyName;
};

class GoldPassBoostFrameProperties final : public GoldPassFrameProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "goldPassBoostRewardFrameItem";
  explicit GoldPassBoostFrameProperties(const app::IPropertyDictionary& node) : GoldPassFrameProperties(node) {}
  static std::vector<std::shared_ptr<const GoldPassFrameProperties>> CreateAllNested(const app::IPropertyDictionary& node);
};

class GoldPassCustomFrameProperties final : public GoldPassFrameProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "goldPassCustomRewardFrameItem";
  explicit GoldPassCustomFrameProperties(const app::IPropertyDictionary& node);
  static std::vector<std::shared_ptr<const GoldPassFrameProperties>> CreateAllNested(const app::IPropertyDictionary& node);
  const std::string& BannerLocalizationKey() const { return _bannerLocalizationKey; }
  const std::string& CustomImageNameKey() const { return _customImageNameKey; }

 private:
  std::string _bannerLocalizationKey;
  std::string _customImageNameKey;
};

// The gold pass (node "goldPass"): the store product that buys it and its showcase frames.
class GoldPassProperties {
 public:
  static constexpr const char* NodeKey = "goldPass";

  explicit GoldPassProperties(const app::IPropertyDictionary& node);

  const std::string& IAPGameProductName() const { return _iapGameProductName; }
  // Every frame of the four kinds, ordered by their node keys in byte order.
  const std::vector<std::shared_ptr<const GoldPassFrameProperties>>& GoldPassFrames() const { return _goldPassFrames; }

 private:
  std::string _iapGameProductName;
  std::vector<std::shared_ptr<const GoldPassFrameProperties>> _goldPassFrames;
};

// The root group of one milestone event's properties text. The kind supplies its constants.
class MilestonesEventProperties {
 public:
  virtual ~MilestonesEventProperties() = default;

  const std::string& Identifier() const { return _identifier; }
  milestones::MilestonesEventType MilestonesEventType() const { return _milestonesEventType; }
  // Gold per missing point in the last-chance offer.
  const foundation::decimal& MilestoneCurrencyToGoldPrice() const { return _milestoneCurrencyToGoldPrice; }
  bool CanSkipMilestones() const { return _canSkipMilestones; }
  const milestones::GoldPassProperties& GoldPassProperties() const { return *_goldPassProperties; }
  const std::vector<MilestonesEventMilestoneProperties>& Milestones() const { return _milestones; }
  const std::vector<ActionBasedEventRewardProperties>& ActionBasedRewards() const { return _actionBasedRewards; }
  // None when the node is missing.
  const milestones::MilestonesEventBoostsProperties* MilestonesEventBoostsProperties() const {
    return _boostsProperties ? &*_boostsProperties : nullptr;
  }
  // None when the node is missing.
  const milestones::MilestonesEventTasksProperties* MilestonesEventTasksProperties() const {
    return _tasksProperties ? &*_tasksProperties : nullptr;
  }
  bool HasMilestonesEventTasksProperties() const { return _tasksProperties.has_value(); }

  virtual foundation::WalletType WalletType() const = 0;
  virtual std::string MilestoneCurrency() const = 0;
  virtual std::string PremiumUnlockCurrency() const = 0;
  virtual foundation::CurrenciesEarnedReason CurrenciesRewardEarnedReason() const = 0;
  virtual foundation::WarehouseSource WarehouseSource() const = 0;
  virtual foundation::CurrenciesSpentReason MilestoneBoughtSpentReason() const = 0;

 protected:
  // The kind passes its default art variant, which the constructor cannot ask for yet.
  MilestonesEventProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings,
                            milestones::MilestonesEventType defaultMilestonesEventType);

 private:
  std::string _identifier;
  milestones::MilestonesEventType _milestonesEventType;
  foundation::decimal _milestoneCurrencyToGoldPrice;
  bool _canSkipMilestones;
  std::shared_ptr<const milestones::GoldPassProperties> _goldPassProperties;
  std::vector<MilestonesEventMilestoneProperties> _milestones;
  std::vector<ActionBasedEventRewardProperties> _actionBasedRewards;
  std::optional<milestones::MilestonesEventBoostsProperties> _boostsProperties;
  std::optional<milestones::MilestonesEventTasksProperties> _tasksProperties;
};

}  // namespace fernwake::milestones

#include <exception>
#include <span>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"

namespace fernwake::milestones {

// A kind's record from the properties text its event carries: the lines parsed without any server
// override, the root group read as TProps. Any failure is logged as "Failed to parse <name>
// properties:" with the reason, and answers none; `error` then holds the reason.
template <class TProps>
std::shared_ptr<const TProps> ParseMilestonesEventProperties(std::span<const std::string> lines,
                                                             const app::BuildingPropertiesList& buildings,
                                                             std::string_view rootGroupKey, std::string_view errorName,
                                                             std::string& error) {
  try {
    std::unique_ptr<app::PropertyDictionary> root = app::PropertiesFileParser::ParsePropertyFileFormat(lines);
    return root->GetPropertyDictionary(rootGroupKey, [&buildings](const app::IPropertyDictionary& node) {
      return std::make_shared<const TProps>(node, buildings);
    });
  } catch (const std::exception& exception) {
    error = exception.what();
    host::EngineLog::Error("Failed to parse " + std::string(errorName) + " properties:\n" + error);
    return nullptr;
  }
}

}  // namespace fernwake::milestones
