#pragma once
// The story campaign: the enabled chapters in balance order, at most one running. The first starts
// once the introduction tutorial is finished; each completed chapter hands over to the next. A
// chapter with no enabled task could never complete, so it is skipped (logged). Saved under the
// game root's "StoryChaptersManager" as "StoryChapters" → chapter → ("State", "Tasks" → task →
// ("State", "Quests")); entries whose record is gone or disabled are written back unchanged.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "quests/story_chapter.h"

namespace fernwake::quests {

class StoryChaptersManager final : public IStoryChaptersManager {
 public:
  static constexpr const char* StorageKey = "StoryChaptersManager";
  static constexpr std::string_view StoryChaptersKey = "StoryChapters";

  // Everything given outlives the manager.
  StoryChaptersManager(persistence::StorageDictionary storage, const app::StoryChaptersProperties& properties,
                       QuestFactory& questFactory, economy::GameState& gameState, app::PopupManager& popupManager,
                       const app::Properties& gameProperties, app::TutorialIntermediary& tutorialIntermediary,
                       IDialogManager& dialogManager);
  ~StoryChaptersManager() override;
  StoryChaptersManager(const StoryChaptersManager&) = delete;
  StoryChaptersManager& operator=(const StoryChaptersManager&) = delete;

  const std::vector<std::unique_ptr<StoryChapter>>& StoryChapters() const { return _storyChapters; }
  StoryChapter* ActiveChapter() const override { return _activeChapter; }
  // The introduction tutorial is finished (false until the tutorial manager is set).
  bool TutorialRequirementMet() const;
  // "chapter_x" with the chapter's 1-based place among the enabled chapters.
  foundation::LocalizedString GetStoryChapterHeaderTitle(const StoryChapter& chapter) const;
  // None past the end.
  StoryChapter* GetStoryChapterAtIndex(int32_t index) const;
  void OpenStoryChapterPopup() override;
  // Writes "StoryChapters" into the manager's own dictionary.
  void Serialize();
  // Lets go of the tutorials' events and the running chapter's quests.
  void Release();

 private:
  void OnTutorialManagerSet();
  void OnTutorialFinished(foundation::TutorialType type);
  void StartChapter();
  void SetActiveChapter(StoryChapter* chapter);
  void OnChapterChanged();

  persistence::StorageDictionary _storage;
  app::TutorialIntermediary& _tutorialIntermediary;
  KeptEntries _savedChapters;
  std::vector<std::unique_ptr<StoryChapter>> _storyChapters;
  StoryChapter* _activeChapter = nullptr;
  host::EventSubscription<> _chapterSubscription;
  host::EventSubscription<> _tutorialManagerSetSubscription;
  host::EventSubscription<foundation::TutorialType> _tutorialFinishedSubscription;
};

}  // namespace fernwake::quests
