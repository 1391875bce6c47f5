/*
 * Turns balance nodes into quest records and links them to building records.
 * QuestsManagerProperties starts the work: its ongoing group and then its daily group read the
 * same root through the CreateAll functions, which build one record per node of their type. The
 * shared QuestProperties base adds the optional details through CreateNested, where nullopt means
 * the node is absent. Details keep raw pointers to building records, so the building list must be
 * filled beforehand and its records must outlive the quests.
 */
#include "app/records/quest_properties.h"

#include <algorithm>

#include "host/core/log.h"

namespace fernwake::app {

namespace F = foundation;

namespace {

// A building without unlock levels is unlocked from the start.
int32_t FirstUnlockLevel(const TARNBuildingProperties& building) {
  // Takes the first entry, not the smallest: a list of 5, 3 counts as 5.
  return building.UnlockLevels().empty() ? 0 : building.UnlockLevels().front();
}

// The candidate with the lowest first unlock level; the earliest in balance order among equals.
template <class T, class Match>
const T* LowestUnlock(const BuildingPropertiesList& buildings, Match match) {
  // Stays null when no building is a T that passes match, so callers must accept a null result.
  const T* best = nullptr;
  for (const TARNBuildingProperties* building : buildings.AllBuildings()) {
    // The cast gives null for records of another class, and the null test runs before match, so
    // match only ever sees a real T.
    const auto* typed = dynamic_cast<const T*>(building);
    if (typed == nullptr || !match(*typed)) continue;
    // The strict comparison is what keeps the earlier building on a tie. With first unlock levels
    // 4, 2, 2 the second candidate wins; with <= it would be the third.
    if (best == nullptr || FirstUnlockLevel(*typed) < FirstUnlockLevel(*best)) best = typed;
  }
  return best;
}

// Turns the lookup with its out parameter into one pointer, null when the lookup fails, so that
// the CreateNested functions share a single test. The node is borrowed from the parent, not owned.
const IPropertyDictionary* Nested(const IPropertyDictionary& parent, std::string_view key) {
  const IPropertyDictionary* node = nullptr;
  return parent.TryGetNestedPropertyDictionary(key, node) ? node : nullptr;
}

}  // namespace

// ---- QuestBuildingProperties

QuestBuildingProperties::QuestBuildingProperties(const IPropertyDictionary& node,
                                                 const app::BuildingPropertiesList& buildings)
    : _buildingProperties(PropertyDictionaryExtensions::GetOptionalBuildingProperties(node, buildings, "buildingName")),
      _buildingType(node.GetOptionalProperty<foundation::BuildingType>("buildingType", std::nullopt)),
      _habitatObjectType(node.GetOptionalProperty<foundation::HabitatObjectType>("habitatObjectType", std::nullopt)),
      _upgradeLevel(node.GetOptionalProperty<int32_t>("upgradeLevel", std::nullopt)),
      _decorationType(node.GetOptionalProperty<foundation::DecorationType>("decorationType", std::nullopt)) {
  // The test is on the presence of the key, not on the pointer: once "buildingName" is in the
  // node, the result of the lookup in the initializer list stands, and the decoration type does
  // not replace it.
  if (_decorationType && !node.HasProperty("buildingName")) {
    const foundation::DecorationType type = *_decorationType;
    _buildingProperties = LowestUnlock<BaseDecorationBuildingProperties>(
        buildings, [type](const BaseDecorationBuildingProperties& d) { return d.DecorationType() == type; });
  }
}

std::optional<QuestBuildingProperties> QuestBuildingProperties::CreateNested(
    const IPropertyDictionary& parent, const app::BuildingPropertiesList& buildings) {
  const IPropertyDictionary* node = Nested(parent, NestedKey);
  if (node == nullptr) return std::nullopt;
  // A node that exists but holds none of the optional keys still gives a filled optional with its
  // fields unset, which is not the same as nullopt.
  return QuestBuildingProperties(*node, buildings);
}

// ---- QuestAnimalProperties

QuestAnimalProperties::QuestAnimalProperties(const IPropertyDictionary& node,
                                             const app::BuildingPropertiesList& buildings)
    : _animalType(node.GetOptionalProperty<F::AnimalType>("animalType", std::nullopt)),
      _animalAge(node.GetOptionalProperty<F::AnimalAge>("animalAge", std::nullopt)),
      _animalGender(node.GetOptionalProperty<F::AnimalGender>("animalGender", std::nullopt)),
      _buildingProperties(nullptr) {
  // Age and gender play no part in choosing the habitat. Without a species the pointer keeps the
  // null from the initializer list.
  if (_animalType) {
    const F::AnimalType type = *_animalType;
    _buildingProperties = LowestUnlock<HabitatBuildingProperties>(
        buildings, [type](const HabitatBuildingProperties& h) { return h.AnimalType() == type; });
  }
}

std::optional<QuestAnimalProperties> QuestAnimalProperties::CreateNested(const IPropertyDictionary& parent,
                                                                         const app::BuildingPropertiesList& buildings) {
  const IPropertyDictionary* node = Nested(parent, NestedKey);
  if (node == nullptr) return std::nullopt;
  // The building list is passed on because the constructor searches it for the habitat when a
  // species is given.
  return QuestAnimalProperties(*node, buildings);
}

bool QuestAnimalProperties::IsMatch(F::AnimalType animalType, F::AnimalAge animalAge, F::AnimalGender animalGender) const {
  // Each clause tests for an unset detail first, which also keeps an empty optional from being
  // dereferenced. With a species and a gender but no age, the age clause passes at once and the
  // other two decide.
  return (!_animalType || *_animalType == animalType) && (!_animalAge || *_animalAge == animalAge) &&
         (!_animalGender || *_animalGender == animalGender);
}

// ---- QuestCurrencyProperties

QuestCurrencyProperties::QuestCurrencyProperties(const IPropertyDictionary& node)
    : _currencyType(node.GetProperty<F::CurrencyType>("currencyType")) {}

// The node itself is optional, but its "currencyType" is read as a plain property with no default,
// unlike the keys of the other two details.
std::optional<QuestCurrencyProperties> QuestCurrencyProperties::CreateNested(const IPropertyDictionary& parent) {
  const IPropertyDictionary* node = Nested(parent, NestedKey);
  if (node == nullptr) return std::nullopt;
  return QuestCurrencyProperties(*node);
}

bool QuestCurrencyProperties::IsGemCurrency() const {
  // This is a closed list: a gem currency added to the enum counts as a non-gem until it is named
  // here.
  return _currencyType == F::CurrencyType::PurpleGem || _currencyType == F::CurrencyType::GreenGem ||
         _currencyType == F::CurrencyType::OrangeGem;
}

// ---- QuestProperties

QuestProperties::QuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings)
    : _identifier(node.GetOptionalProperty<std::string>("identifier", node.BaseKey())),
      _questType(node.GetProperty<foundation::QuestType>("questType")),
      _questBuildingProperties(QuestBuildingProperties::CreateNested(node, buildings)),
      _questAnimalProperties(QuestAnimalProperties::CreateNested(node, buildings)),
      _questCurrencyProperties(QuestCurrencyProperties::CreateNested(node)) {}

const TARNBuildingProperties* QuestProperties::BuildingProperties() const {
  // Details that give only a building type, for example, hold a null building. They must fall
  // through to the animal details instead of ending the search with null.
  if (_questBuildingProperties && _questBuildingProperties->BuildingProperties() != nullptr)
    return _questBuildingProperties->BuildingProperties();
  // This can still be null, when no species is given or no habitat has that species.
  if (_questAnimalProperties) return _questAnimalProperties->BuildingProperties();
  return nullptr;
}

// ---- SingleQuestProperties

SingleQuestProperties::SingleQuestProperties(const IPropertyDictionary& node,
                                             const app::BuildingPropertiesList& buildings)
    : QuestProperties(node, buildings),
      _randomTargets(node.GetPropertyList<float>("randomTargets")),
      _randomRewards(node.GetPropertyList<Currency>("randomRewards")),
      _randomTargetsMinimum(node.GetOptionalProperty<int64_t>("randomTargetsMinimum", int64_t{1})) {
  // The factory draws one index for both lists, so they must have the same length.
  if (_randomTargets.size() != _randomRewards.size()) {
    // Logged before the lists are cut, so that the message shows the lengths as they were read.
    host::EngineLog::Error("Quest '" + Identifier() + "' (" + node.FullBaseKey() + ") has " +
                           std::to_string(_randomTargets.size()) + " randomTargets but " +
                           std::to_string(_randomRewards.size()) + " randomRewards; using the first " +
                           std::to_string(std::min(_randomTargets.size(), _randomRewards.size())));
    // With 5 targets and 3 rewards n is 3 and the last two targets are dropped. Since n is the
    // smaller length, resize never adds entries, and entry i of one list still belongs to entry i
    // of the other. If one list is empty, both end up empty.
    const size_t n = std::min(_randomTargets.size(), _randomRewards.size());
    _randomTargets.resize(n);
    _randomRewards.resize(n);
  }
}

// ---- DailyQuestProperties

DailyQuestProperties::DailyQuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings)
    : SingleQuestProperties(node, buildings) {}

std::vector<DailyQuestProperties> DailyQuestProperties::CreateAll(const IPropertyDictionaryRoot& root,
                                                                  const app::BuildingPropertiesList& buildings) {
  // Selects nodes by their type key, so the number of daily quests is set by the balance data
  // alone.
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [&](const IPropertyDictionary& node) { return DailyQuestProperties(node, buildings); });
}

DailyQuestProperties DailyQuestProperties::CreateAllDailyQuestsDailyQuest(const IPropertyDictionaryRoot& root,
                                                                          const app::BuildingPropertiesList& buildings) {
  // Fetches a single node by its own key instead of by type, and the manager keeps the result
  // apart from the CreateAll list.
  return root.GetPropertyDictionary(
      AllDailyQuestsQuestKey, [&](const IPropertyDictionary& node) { return DailyQuestProperties(node, buildings); });
}

// ---- OngoingQuestProperties

OngoingQuestProperties::OngoingQuestProperties(const IPropertyDictionary& node,
                                               const app::BuildingPropertiesList& buildings)
    : QuestProperties(node, buildings),
      _predefinedTargets(node.GetPropertyList<int32_t>("predefinedTargets")),
      _autoGeneratedTargetStep(node.GetProperty<int32_t>("autoGeneratedTargetStep")),
      _predefinedRewards(node.GetPropertyList<Currency>("predefinedRewards")),
      _autoGeneratedReward(node.GetProperty<Currency>("autoGeneratedReward")),
      _points(node.GetProperty<int32_t>("points")) {
  // Every goal past the lists builds on their last entry; without one the quest has no goal.
  if (_predefinedTargets.empty() || _predefinedRewards.empty()) {
    // This only logs: the record stays in the list with its empty vector, so code that builds on a
    // last entry must test for empty first. When both lists are empty, the message names
    // predefinedTargets, which is tested first. Lists of different lengths are left as they are,
    // unlike those of SingleQuestProperties.
    host::EngineLog::Error("Ongoing quest '" + Identifier() + "' (" + node.FullBaseKey() + ") has no " +
                           (_predefinedTargets.empty() ? "predefinedTargets" : "predefinedRewards") +
                           "; it offers no goal");
  }
}

std::vector<OngoingQuestProperties> OngoingQuestProperties::CreateAll(const IPropertyDictionaryRoot& root,
                                                                      const app::BuildingPropertiesList& buildings) {
  // Quests with an empty list are returned too, so they count in QuestRecordCount.
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [&](const IPropertyDictionary& node) { return OngoingQuestProperties(node, buildings); });
}

// ---- QuestGroupProperties

QuestGroupProperties::QuestGroupProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()), _identifiers(node.GetPropertyList<std::string>("identifiers")) {}

std::vector<QuestGroupProperties> QuestGroupProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  // Groups keep quest identifiers as plain strings and so need no building list.
  // GetDailyQuestProperties finds the record for such a string.
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return QuestGroupProperties(node); });
}

// ---- the manager records

DailyQuestsManagerProperties::DailyQuestsManagerProperties(const IPropertyDictionaryRoot& root,
                                                           const app::BuildingPropertiesList& buildings)
    : _allDailyQuestsQuest(DailyQuestProperties::CreateAllDailyQuestsDailyQuest(root, buildings)),
      _allDailyQuests(DailyQuestProperties::CreateAll(root, buildings)),
      _allQuestGroups(QuestGroupProperties::CreateAll(root)) {}

const DailyQuestProperties* DailyQuestsManagerProperties::GetDailyQuestProperties(std::string_view identifier) const {
  // A linear scan in balance order, so the first of several equal identifiers wins. The separate
  // _allDailyQuestsQuest member is not searched. The returned pointer leads into the vector and is
  // valid only while this manager exists and the vector is unchanged.
  for (const DailyQuestProperties& quest : _allDailyQuests) {
    if (quest.Identifier() == identifier) return &quest;
  }
  return nullptr;
}

OngoingQuestsManagerProperties::OngoingQuestsManagerProperties(const IPropertyDictionaryRoot& root,
                                                               const app::BuildingPropertiesList& buildings)
    : _uncollectedQuestsTutorialType(root.GetPropertyDictionary(PropertiesBaseKey, [](const IPropertyDictionary& node) {
        // Each of the three settings looks up the manager node anew, since a lookup returns just
        // the one value its lambda reads. That lets every member be set in the initializer list.
        return node.GetProperty<app::UncollectedQuestsTutorialType>("uncollectedQuestsTutorial");
      })),
      _uncollectedQuestsPulse(root.GetPropertyDictionary(
          PropertiesBaseKey, [](const IPropertyDictionary& node) { return node.GetProperty<bool>("uncollectedQuestsPulse"); })),
      _pointsRequiredForReward(root.GetPropertyDictionary(PropertiesBaseKey, [](const IPropertyDictionary& node) {
        return node.GetProperty<int32_t>("pointsRequiredForReward");
      })),
      _allOngoingQuests(OngoingQuestProperties::CreateAll(root, buildings)) {}

// The order of the member declarations, not of this initializer list, is what builds _ongoing
// before _daily. Swapping the members in the header would swap the order of reading and of logged
// errors.
QuestsManagerProperties::QuestsManagerProperties(const IPropertyDictionaryRoot& root,
                                                 const app::BuildingPropertiesList& buildings)
    : _ongoing(root, buildings), _daily(root, buildings) {}

size_t QuestsManagerProperties::QuestRecordCount() const {
  // The added 1 is the all-daily record, which has its own member: 20 ongoing and 30 daily records
  // give 51. Quest groups are not counted.
  return _ongoing.AllOngoingQuestProperties().size() + _daily.AllDailyQuestProperties().size() + 1;
}

}  // namespace fernwake::app
