#pragma once
// The story campaign's balance records: the chapters in play order, each chapter's tasks and each
// task's quests, every list in balance order. Built once per game with the balance root and never
// changed afterwards; the campaign and the tutorials a task quest triggers keep references to them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/records/quest_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {

// "storyChapterTaskQuest": a quest of a task, with its own fixed target.
class StoryChapterTaskQuestProperties final : public QuestProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "storyChapterTaskQuest";

  StoryChapterTaskQuestProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  static std::vector<StoryChapterTaskQuestProperties> CreateAllNested(const IPropertyDictionary& parent,
                                                                      const BuildingPropertiesList& buildings);

  bool Enabled() const { return _enabled; }
  // Always read from the balance, also for a restored quest.
  int32_t Target() const { return _target; }
  // Default Current: only what is gained after the task starts counts.
  foundation::QuestProgressOriginType OriginType() const { return _originType; }
  // The tutorial sequence this quest's goal starts, if any.
  std::optional<foundation::TutorialSequenceType> TriggerTutorial() const { return _triggerTutorial; }

 private:
  bool _enabled;
  int32_t _target;
  foundation::QuestProgressOriginType _originType;
  std::optional<foundation::TutorialSequenceType> _triggerTutorial;
};

// "storyChapterTask": one step of a chapter, with its reward, its text and its quests.
class StoryChapterTaskProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "storyChapterTask";

  StoryChapterTaskProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  static std::vector<StoryChapterTaskProperties> CreateAllNested(const IPropertyDictionary& parent,
                                                                 const BuildingPropertiesList& buildings);

  const std::string& Identifier() const { return _identifier; }
  bool Enabled() const { return _enabled; }
  // Default 1.
  int32_t MinimumLevel() const { return _minimumLevel; }
  // Held with the record; the campaign does not open a dialog at the task's start.
  const std::string& StartDialogIdentifier() const { return _startDialogIdentifier; }
  // The dialog queued when the task completes; empty for none.
  const std::string& EndDialogIdentifier() const { return _endDialogIdentifier; }
  foundation::DialogCharacterType TaskGiver() const { return _taskGiver; }
  bool HighlightStoryChapterButton() const { return _highlightStoryChapterButton; }
  const app::Reward& Reward() const { return _reward; }
  // The description key formatted with the texts of its parameter keys, in order.
  const foundation::LocalizedString& LocalizedDescription() const { return _localizedDescription; }
  const std::vector<StoryChapterTaskQuestProperties>& StoryChapterTaskQuests() const { return _quests; }

 private:
  std::string _identifier;
  bool _enabled;
  int32_t _minimumLevel;
  std::string _startDialogIdentifier;
  std::string _endDialogIdentifier;
  foundation::DialogCharacterType _taskGiver;
  bool _highlightStoryChapterButton;
  app::Reward _reward;
  foundation::LocalizedString _localizedDescription;
  std::vector<StoryChapterTaskQuestProperties> _quests;
};

// "storyChapter": a chapter of the campaign.
class StoryChapterProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "storyChapter";

  StoryChapterProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  static std::vector<StoryChapterProperties> CreateAllNested(const IPropertyDictionary& parent,
                                                             const BuildingPropertiesList& buildings);

  const std::string& Identifier() const { return _identifier; }
  const std::string& TitleStringReference() const { return _titleStringReference; }
  bool Enabled() const { return _enabled; }
  // Default BordeauxYellow.
  foundation::GiftBoxType GiftBoxType() const { return _giftBoxType; }
  const app::Reward& Reward() const { return _reward; }
  const std::vector<StoryChapterTaskProperties>& StoryChapterTasks() const { return _tasks; }

 private:
  std::string _identifier;
  std::string _titleStringReference;
  bool _enabled;
  foundation::GiftBoxType _giftBoxType;
  app::Reward _reward;
  std::vector<StoryChapterTaskProperties> _tasks;
};

// "storyChapters": the campaign's chapters in play order.
class StoryChaptersProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "storyChapters";

  StoryChaptersProperties(const IPropertyDictionaryRoot& root, const BuildingPropertiesList& buildings);
  StoryChaptersProperties(const StoryChaptersProperties&) = delete;
  StoryChaptersProperties& operator=(const StoryChaptersProperties&) = delete;

  const std::vector<StoryChapterProperties>& StoryChapters() const { return _storyChapters; }

 private:
  std::vector<StoryChapterProperties> _storyChapters;
};

}  // namespace fernwake::app
