/*
 * Builds the story campaign's records from the balance tree, top down. The root record opens the
 * chapters group, each chapter builds its tasks and each task its quests, all through the
 * CreateAllNested functions, which pick child nodes by type. Chapters and tasks also read a
 * reward, which needs the building list, so that list travels through every level.
 */
#include "app/records/story_chapter_properties.h"

#include <utility>

#include "foundation/text/localization.h"

namespace fernwake::app {

namespace F = foundation;

namespace {

// Shared by chapters and tasks, so both use the same two reward keys. A node without
// "currencyRewards" gets a default-constructed Currencies.
app::Reward ReadReward(const IPropertyDictionary& node, const BuildingPropertiesList& buildings) {
  Currencies currencies = node.GetOptionalProperty<Currencies>("currencyRewards", Currencies());
  const std::vector<const TARNBuildingProperties*> rewardBuildings =
      PropertyDictionaryExtensions::GetOptionalBuildingPropertiesList(node, buildings, "buildingRewards");
  return app::Reward(std::move(currencies), rewardBuildings);
}

// The text and its parameters are all given as localization keys. With the description key "d" and
// the parameters "a" and "b", the result is Format(Key(d), {Key(a), Key(b)}), so the list order
// decides which placeholder gets which text.
F::LocalizedString ReadDescription(const IPropertyDictionary& node) {
  F::LocalizedStrings parameters;
  // Each key is moved out of the returned list, which is not read again after the loop.
  for (std::string& key : node.GetOptionalPropertyList<std::string>("descriptionParameters"))
    parameters.push_back(F::Localization::Key(std::move(key)));
  return F::Localization::Format(F::Localization::Key(node.GetProperty<std::string>("descriptionStringReference")),
                                 std::move(parameters));
}

}  // namespace

// The base class reads the same node before these fields do. A missing "triggerTutorial" stays
// nullopt, which keeps "no tutorial" apart from every real sequence value.
StoryChapterTaskQuestProperties::StoryChapterTaskQuestProperties(const IPropertyDictionary& node,
                                                                 const BuildingPropertiesList& buildings)
    : QuestProperties(node, buildings),
      _enabled(node.GetProperty<bool>("enabled")),
      _target(node.GetProperty<int32_t>("target")),
      _originType(node.GetOptionalProperty<F::QuestProgressOriginType>("originType", F::QuestProgressOriginType::Current)),
      _triggerTutorial(node.GetOptionalProperty<F::TutorialSequenceType>("triggerTutorial", std::nullopt)) {}

// PropertiesTypeKey is this class's own constant here, hiding any of that name in the base, so
// only task quest nodes are picked.
std::vector<StoryChapterTaskQuestProperties> StoryChapterTaskQuestProperties::CreateAllNested(
    const IPropertyDictionary& parent, const BuildingPropertiesList& buildings) {
  return parent.GetAllNestedPropertyDictionariesWithType(PropertiesTypeKey, [&](const IPropertyDictionary& node) {
    return StoryChapterTaskQuestProperties(node, buildings);
  });
}

// The node's own key stands in for a missing "identifier", as it does for chapters. The
// description key and the task giver have no fallback, while both dialog identifiers fall back to
// an empty string. The quests are read from the task's own node, so they must be nested under it.
StoryChapterTaskProperties::StoryChapterTaskProperties(const IPropertyDictionary& node,
                                                       const BuildingPropertiesList& buildings)
    : _identifier(node.GetOptionalProperty<std::string>("identifier", node.BaseKey())),
      _enabled(node.GetProperty<bool>("enabled")),
      _minimumLevel(node.GetOptionalProperty<int32_t>("minimumLevel", int32_t{1})),
      _startDialogIdentifier(node.GetOptionalProperty<std::string>("startDialogIdentifier", std::string())),
      _endDialogIdentifier(node.GetOptionalProperty<std::string>("endDialogIdentifier", std::string())),
      _taskGiver(node.GetProperty<F::DialogCharacterType>("taskGiver")),
      _highlightStoryChapterButton(node.GetProperty<bool>("highlightStoryChapterButton")),
      _reward(ReadReward(node, buildings)),
      _localizedDescription(ReadDescription(node)),
      _quests(StoryChapterTaskQuestProperties::CreateAllNested(node, buildings)) {}

// Disabled tasks are built too, with their quests; the Enabled flag is only stored, and users of
// the list must test it.
std::vector<StoryChapterTaskProperties> StoryChapterTaskProperties::CreateAllNested(
    const IPropertyDictionary& parent, const BuildingPropertiesList& buildings) {
  return parent.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [&](const IPropertyDictionary& node) { return StoryChapterTaskProperties(node, buildings); });
}

// Reading a chapter reads its whole subtree, since the task list is filled here and each task
// fills its quests in turn.
StoryChapterProperties::StoryChapterProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings)
    : _identifier(node.GetOptionalProperty<std::string>("identifier", node.BaseKey())),
      _titleStringReference(node.GetProperty<std::string>("titleStringReference")),
      _enabled(node.GetProperty<bool>("enabled")),
      _giftBoxType(node.GetOptionalProperty<F::GiftBoxType>("giftBoxType", F::GiftBoxType::BordeauxYellow)),
      _reward(ReadReward(node, buildings)),
      _tasks(StoryChapterTaskProperties::CreateAllNested(node, buildings)) {}

std::vector<StoryChapterProperties> StoryChapterProperties::CreateAllNested(const IPropertyDictionary& parent,
                                                                            const BuildingPropertiesList& buildings) {
  return parent.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [&](const IPropertyDictionary& node) { return StoryChapterProperties(node, buildings); });
}

// The only step that starts from the root: it opens the group by its fixed key, and the callback's
// chapter list becomes the member.
StoryChaptersProperties::StoryChaptersProperties(const IPropertyDictionaryRoot& root,
                                                 const BuildingPropertiesList& buildings)
    : _storyChapters(root.GetPropertyDictionary(PropertiesBaseKey, [&](const IPropertyDictionary& node) {
        return StoryChapterProperties::CreateAllNested(node, buildings);
      })) {}

}  // namespace fernwake::app
