/*
 * Restores the enabled chapters from the saved dictionary and then runs the campaign by events.
 * The tutorial manager being set, the introduction finishing and the active chapter completing all
 * lead to StartChapter, which picks the next chapter. The active chapter is a plain pointer into
 * the owned list, changed through SetActiveChapter so that the event subscription moves with it.
 * Serialize writes into the same dictionary the constructor read.
 */
#include "quests/story_chapters_manager.h"

#include "host/core/log.h"
#include "foundation/text/localization.h"

namespace fernwake::quests {

namespace F = foundation;
using persistence::StorageDictionary;

// The saved entries are read from _storage rather than from the moved-from parameter, so _storage
// must stay declared before _savedChapters in the class.
StoryChaptersManager::StoryChaptersManager(StorageDictionary storage, const app::StoryChaptersProperties& properties,
                                           QuestFactory& questFactory, economy::GameState& gameState,
                                           app::PopupManager& popupManager, const app::Properties& gameProperties,
                                           app::TutorialIntermediary& tutorialIntermediary,
                                           IDialogManager& dialogManager)
    : _storage(std::move(storage)),
      _tutorialIntermediary(tutorialIntermediary),
      _savedChapters(_storage, StoryChaptersKey, "StoryChaptersManager") {
  for (const app::StoryChapterProperties& record : properties.StoryChapters()) {
    if (!record.Enabled()) continue;
    _storyChapters.push_back(std::make_unique<StoryChapter>(_savedChapters.Claim(record.Identifier()), record,
                                                            questFactory, gameState, popupManager, gameProperties,
                                                            dialogManager));
    // A chapter without an enabled task is passed over (see StartChapter).
    if (_activeChapter == nullptr && _storyChapters.back()->Active() && !_storyChapters.back()->Tasks().empty()) {
      // A chapter saved as active is resumed without calling Activate, which is left to chapters
      // started by StartChapter. If two were saved as active, the earlier one in balance order is
      // kept.
      SetActiveChapter(_storyChapters.back().get());
    }
  }
  // The tutorial manager is built after this manager.
  _tutorialManagerSetSubscription = host::EventSubscription<>(
      _tutorialIntermediary.TutorialManagerSetEvent, host::Event<>::Handler{this, &StoryChaptersManager::OnTutorialManagerSet});
}

StoryChaptersManager::~StoryChaptersManager() { Release(); }

bool StoryChaptersManager::TutorialRequirementMet() const {
  return _tutorialIntermediary.TryGetIsTutorialFinished(F::TutorialType::Introduction);
}

void StoryChaptersManager::OnTutorialManagerSet() {
  if (TutorialRequirementMet()) {
    // When the constructor has already resumed a chapter, this call returns at once because
    // _activeChapter is set.
    StartChapter();
  } else {
    _tutorialFinishedSubscription = host::EventSubscription<F::TutorialType>(
        _tutorialIntermediary.TutorialFinishedEvent,
        host::Event<F::TutorialType>::Handler{this, &StoryChaptersManager::OnTutorialFinished});
  }
  _tutorialManagerSetSubscription.Reset();
}

void StoryChaptersManager::OnTutorialFinished(F::TutorialType) {
  // The event comes for other tutorials too, so the subscription is kept until the introduction
  // itself is finished.
  if (!TutorialRequirementMet()) return;
  _tutorialFinishedSubscription.Reset();
  StartChapter();
}

void StoryChaptersManager::StartChapter() {
  if (!TutorialRequirementMet() || _activeChapter != nullptr) return;
  // The search starts after the last completed chapter, not at the first uncompleted one. With
  // completed, inactive, completed, inactive, next goes 1, then 3, so index 3 starts and index 1
  // is passed over.
  size_t next = 0;
  for (size_t i = 0; i < _storyChapters.size(); ++i) {
    if (_storyChapters[i]->Completed()) next = i + 1;
  }
  // A chapter without an enabled task would never complete and stop the campaign for good.
  while (next < _storyChapters.size() && _storyChapters[next]->Tasks().empty()) {
    host::EngineLog::Warning("[StoryChaptersManager]: Chapter '" + _storyChapters[next]->Identifier() +
                             "' has no enabled task and is skipped.");
    ++next;
  }
  if (next < _storyChapters.size()) {
    // Subscribing before Activate means that a change raised during activation already reaches
    // OnChapterChanged.
    SetActiveChapter(_storyChapters[next].get());
    _storyChapters[next]->Activate();
  }
  // Raised even when no chapter is left to start, so listeners also learn that ActiveChapter is
  // now null.
  ChapterStateChangedEvent.Raise();
}

void StoryChaptersManager::SetActiveChapter(StoryChapter* chapter) {
  // The old chapter is unsubscribed before the pointer changes; passing null leaves nothing
  // subscribed.
  _chapterSubscription.Reset();
  _activeChapter = chapter;
  if (chapter != nullptr) {
    _chapterSubscription = host::EventSubscription<>(
        chapter->TaskStateChangedEvent, host::Event<>::Handler{this, &StoryChaptersManager::OnChapterChanged});
  }
}

void StoryChaptersManager::OnChapterChanged() {
  if (_activeChapter != nullptr && _activeChapter->Completed()) {
    StoryChapter* done = _activeChapter;
    // The pointer is cleared first because StartChapter does nothing while a chapter is active. It
    // also ends the subscription, so nothing raised by the release below comes back here.
    SetActiveChapter(nullptr);
    done->Release();
    StartChapter();
    // StartChapter raises the change event itself after choosing, so falling through would raise
    // it twice.
    return;
  }
  ChapterStateChangedEvent.Raise();
}

// The chapter is matched by address: index 2 gives place 3, and a chapter this manager does not
// own gives 0.
F::LocalizedString StoryChaptersManager::GetStoryChapterHeaderTitle(const StoryChapter& chapter) const {
  int32_t place = 0;
  for (size_t i = 0; i < _storyChapters.size(); ++i) {
    if (_storyChapters[i].get() == &chapter) place = static_cast<int32_t>(i) + 1;
  }
  return F::Localization::Format(F::Localization::Key("chapter_x"), {F::Localization::Integer(place)});
}

StoryChapter* StoryChaptersManager::GetStoryChapterAtIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _storyChapters.size()) return nullptr;
  return _storyChapters[static_cast<size_t>(index)].get();
}

void StoryChaptersManager::OpenStoryChapterPopup() {
  if (_activeChapter == nullptr || _activeChapter->ActiveTask() == nullptr) return;
  _activeChapter->ActiveTask()->OpenStoryChapterPopup(false, false);
}

void StoryChaptersManager::Serialize() {
  std::vector<std::pair<std::string, StorageDictionary>> entries;
  // Chapters are written whatever their state, since StartChapter needs the completed ones after a
  // load to find its place.
  for (const auto& chapter : _storyChapters) entries.emplace_back(chapter->Identifier(), chapter->Serialize());
  _storage.Set(StoryChaptersKey, _savedChapters.WriteWith(entries));
}

// Events are dropped before the chapters are released, so a change raised meanwhile cannot start
// another chapter. The destructor calls this again after an explicit call, and completed chapters
// were released earlier, so a chapter's Release must tolerate repeats.
void StoryChaptersManager::Release() {
  _tutorialManagerSetSubscription.Reset();
  _tutorialFinishedSubscription.Reset();
  _chapterSubscription.Reset();
  for (auto& chapter : _storyChapters) chapter->Release();
}

}  // namespace fernwake::quests
