#pragma once
// The quest balance records: which daily, all-daily and ongoing quests exist, what each counts, its
// targets and rewards, how the daily quests are grouped into days and how the ongoing list pays.
// Built once per game with the rest of the balance root and never changed afterwards; quests keep
// references to them, so the lists never grow once built.
//
// A record's details ("questBuildingProperties", "questAnimalProperties",
// "questCurrencyProperties") are optional nested nodes. A detail that names no building, species or
// decoration leaves the quest's building empty; the quest factory decides what that quest does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_properties.h"
#include "app/records/building_properties_list.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// How the quest list points the player to ongoing quests waiting to be collected.
enum class UncollectedQuestsTutorialType : int32_t {
  Default = 0,
  ScrollToFirstUncollected = 1,
  ShowTutorial = 2,
  SortList = 3,
};

}  // namespace fernwake::app

namespace fernwake::foundation {
template <>
struct EnumInfo<app::UncollectedQuestsTutorialType> {
  using E = app::UncollectedQuestsTutorialType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Default", E::Default},
                                                              {"ScrollToFirstUncollected", E::ScrollToFirstUncollected},
                                                              {"ShowTutorial", E::ShowTutorial},
                                                              {"SortList", E::SortList}};
};
}  // namespace fernwake::foundation

namespace fernwake::app {

// "questBuildingProperties": one building, or a kind of building, habitat object or decoration.
class QuestBuildingProperties {
 public:
  static constexpr std::string_view NestedKey = "questBuildingProperties";

  QuestBuildingProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);
  // None when the parent has no such node.
  static std::optional<QuestBuildingProperties> CreateNested(const IPropertyDictionary& parent,
                                                             const app::BuildingPropertiesList& buildings);

  // "buildingName"; else, with a "decorationType", the decoration record of that type with the
  // lowest first unlock level (the first in balance order on a tie); else none.
  const TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  std::optional<foundation::BuildingType> BuildingType() const { return _buildingType; }
  std::optional<foundation::HabitatObjectType> HabitatObjectType() const { return _habitatObjectType; }
  std::optional<int32_t> UpgradeLevel() const { return _upgradeLevel; }
  std::optional<foundation::DecorationType> DecorationType() const { return _decorationType; }

 private:
  const TARNBuildingProperties* _buildingProperties;
  std::optional<foundation::BuildingType> _buildingType;
  std::optional<foundation::HabitatObjectType> _habitatObjectType;
  std::optional<int32_t> _upgradeLevel;
  std::optional<foundation::DecorationType> _decorationType;
};

// "questAnimalProperties": a species, an age and a gender, each optional.
class QuestAnimalProperties {
 public:
  static constexpr std::string_view NestedKey = "questAnimalProperties";

  QuestAnimalProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);
  static std::optional<QuestAnimalProperties> CreateNested(const IPropertyDictionary& parent,
                                                           const app::BuildingPropertiesList& buildings);

  std::optional<foundation::AnimalType> AnimalType() const { return _animalType; }
  std::optional<foundation::AnimalAge> AnimalAge() const { return _animalAge; }
  std::optional<foundation::AnimalGender> AnimalGender() const { return _animalGender; }
  // With an "animalType", the habitat of that species with the lowest first unlock level, the first
  // in balance order among equals; none without a species or a habitat.
  const HabitatBuildingProperties* BuildingProperties() const { return _buildingProperties; }

  // Every detail that is given equals the argument; an absent detail matches anything.
  bool IsMatch(foundation::AnimalType animalType, foundation::AnimalAge animalAge,
               foundation::AnimalGender animalGender) const;

 private:
  std::optional<foundation::AnimalType> _animalType;
  std::optional<foundation::AnimalAge> _animalAge;
  std::optional<foundation::AnimalGender> _animalGender;
  const HabitatBuildingProperties* _buildingProperties;
};

// "questCurrencyProperties": the currency a quest counts.
class QuestCurrencyProperties {
 public:
  static constexpr std::string_view NestedKey = "questCurrencyProperties";

  explicit QuestCurrencyProperties(const IPropertyDictionary& node);
  static std::optional<QuestCurrencyProperties> CreateNested(const IPropertyDictionary& parent);

  foundation::CurrencyType CurrencyType() const { return _currencyType; }
  // PurpleGem, GreenGem and OrangeGem (not CardDust).
  bool IsGemCurrency() const;

 private:
  foundation::CurrencyType _currencyType;
};

// The base of every quest record.
class QuestProperties {
 public:
  virtual ~QuestProperties() = default;

  // "identifier", else the node's own key: the save key, analytics name and group lookup key.
  const std::string& Identifier() const { return _identifier; }
  foundation::QuestType QuestType() const { return _questType; }
  const std::optional<app::QuestBuildingProperties>& QuestBuildingProperties() const {
    return _questBuildingProperties;
  }
  const std::optional<app::QuestAnimalProperties>& QuestAnimalProperties() const { return _questAnimalProperties; }
  const std::optional<app::QuestCurrencyProperties>& QuestCurrencyProperties() const {
    return _questCurrencyProperties;
  }
  // The building the building details name, else the habitat of the animal details, else none.
  const TARNBuildingProperties* BuildingProperties() const;

 protected:
  QuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);

 private:
  std::string _identifier;
  foundation::QuestType _questType;
  std::optional<app::QuestBuildingProperties> _questBuildingProperties;
  std::optional<app::QuestAnimalProperties> _questAnimalProperties;
  std::optional<app::QuestCurrencyProperties> _questCurrencyProperties;
};

// A quest that draws one of several targets, each with its reward (the full, doubled amount).
class SingleQuestProperties : public QuestProperties {
 public:
  // Same length: lists of different lengths are logged at load and cut to the shorter one.
  const std::vector<float>& RandomTargets() const { return _randomTargets; }
  const std::vector<Currency>& RandomRewards() const { return _randomRewards; }
  // Default 1.
  int64_t RandomTargetsMinimum() const { return _randomTargetsMinimum; }

 protected:
  SingleQuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);

 private:
  std::vector<float> _randomTargets;
  std::vector<Currency> _randomRewards;
  int64_t _randomTargetsMinimum;
};

class DailyQuestProperties final : public SingleQuestProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "dailyQuest";
  static constexpr std::string_view AllDailyQuestsQuestKey = "allDailyQuestsQuest";

  DailyQuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);
  static std::vector<DailyQuestProperties> CreateAll(const IPropertyDictionaryRoot& root,
                                                     const app::BuildingPropertiesList& buildings);
  // The quest of completing every daily quest of a day (required).
  static DailyQuestProperties CreateAllDailyQuestsDailyQuest(const IPropertyDictionaryRoot& root,
                                                             const app::BuildingPropertiesList& buildings);
};

// One entry of the endless ongoing list: its first targets and rewards, then a step and a reward
// for every further goal.
class OngoingQuestProperties final : public QuestProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "ongoingQuest";

  OngoingQuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);
  static std::vector<OngoingQuestProperties> CreateAll(const IPropertyDictionaryRoot& root,
                                                       const app::BuildingPropertiesList& buildings);

  // An empty list is logged at load; its quest offers no goal.
  const std::vector<int32_t>& PredefinedTargets() const { return _predefinedTargets; }
  // Below 1 the list ends after the predefined targets.
  int32_t AutoGeneratedTargetStep() const { return _autoGeneratedTargetStep; }
  const std::vector<Currency>& PredefinedRewards() const { return _predefinedRewards; }
  // An invalid currency ends the list after the predefined rewards.
  const Currency& AutoGeneratedReward() const { return _autoGeneratedReward; }
  int32_t Points() const { return _points; }

 private:
  std::vector<int32_t> _predefinedTargets;
  int32_t _autoGeneratedTargetStep;
  std::vector<Currency> _predefinedRewards;
  Currency _autoGeneratedReward;
  int32_t _points;
};

// "questGroup": the daily quests one day draws from.
class QuestGroupProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "questGroup";

  explicit QuestGroupProperties(const IPropertyDictionary& node);
  static std::vector<QuestGroupProperties> CreateAll(const IPropertyDictionaryRoot& root);

  const std::string& BaseKey() const { return _baseKey; }
  const std::vector<std::string>& Identifiers() const { return _identifiers; }

 private:
  std::string _baseKey;
  std::vector<std::string> _identifiers;
};

class DailyQuestsManagerProperties {
 public:
  DailyQuestsManagerProperties(const IPropertyDictionaryRoot& root, const app::BuildingPropertiesList& buildings);
  DailyQuestsManagerProperties(const DailyQuestsManagerProperties&) = delete;
  DailyQuestsManagerProperties& operator=(const DailyQuestsManagerProperties&) = delete;

  const DailyQuestProperties& AllDailyQuestsQuestTargetProperties() const { return _allDailyQuestsQuest; }
  const std::vector<DailyQuestProperties>& AllDailyQuestProperties() const { return _allDailyQuests; }
  // In balance order, which is the order the days use them in.
  const std::vector<QuestGroupProperties>& AllQuestGroupProperties() const { return _allQuestGroups; }
  // The "dailyQuest" record of that identifier, or none.
  const DailyQuestProperties* GetDailyQuestProperties(std::string_view identifier) const;

 private:
  DailyQuestProperties _allDailyQuestsQuest;
  std::vector<DailyQuestProperties> _allDailyQuests;
  std::vector<QuestGroupProperties> _allQuestGroups;
};

class OngoingQuestsManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "ongoingQuestsManager";

  OngoingQuestsManagerProperties(const IPropertyDictionaryRoot& root, const app::BuildingPropertiesList& buildings);
  OngoingQuestsManagerProperties(const OngoingQuestsManagerProperties&) = delete;
  OngoingQuestsManagerProperties& operator=(const OngoingQuestsManagerProperties&) = delete;

  app::UncollectedQuestsTutorialType UncollectedQuestsTutorialType() const { return _uncollectedQuestsTutorialType; }
  bool UncollectedQuestsPulse() const { return _uncollectedQuestsPulse; }
  // Points that open one Challenge card pack.
  int32_t PointsRequiredForReward() const { return _pointsRequiredForReward; }
  // In balance order, the order of the ongoing list.
  const std::vector<OngoingQuestProperties>& AllOngoingQuestProperties() const { return _allOngoingQuests; }

 private:
  app::UncollectedQuestsTutorialType _uncollectedQuestsTutorialType;
  bool _uncollectedQuestsPulse;
  int32_t _pointsRequiredForReward;
  std::vector<OngoingQuestProperties> _allOngoingQuests;
};

class QuestsManagerProperties {
 public:
  // The ongoing group first, then the daily group.
  QuestsManagerProperties(const IPropertyDictionaryRoot& root, const app::BuildingPropertiesList& buildings);
  QuestsManagerProperties(const QuestsManagerProperties&) = delete;
  QuestsManagerProperties& operator=(const QuestsManagerProperties&) = delete;

  const app::OngoingQuestsManagerProperties& OngoingQuestsManagerProperties() const { return _ongoing; }
  const app::DailyQuestsManagerProperties& DailyQuestsManagerProperties() const { return _daily; }
  // Every quest record read: the ongoing, daily and all-daily records.
  size_t QuestRecordCount() const;

 private:
  app::OngoingQuestsManagerProperties _ongoing;
  app::DailyQuestsManagerProperties _daily;
};

}  // namespace fernwake::app
