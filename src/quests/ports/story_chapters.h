#pragma once
// What the HUD and the story popup read of the story campaign: the running chapter, its running
// task and the task's progress. The story chapters manager of this library implements it; the views
// know these interfaces by their ui names.

#include <memory>
#include <string>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::quests {

class IStoryChapterTask {
 public:
  virtual ~IStoryChapterTask() = default;
  // "{0}/{1}": completed task quests / all task quests.
  virtual std::string CompletionProgress() const = 0;
  // Completed / all: 0 while the task holds no quests, 1 when it holds an empty list.
  virtual float CompletionPercentage() const = 0;
  // Every task quest is completed.
  virtual bool QuestsCompleted() const = 0;
  // The dialog character who gives the task.
  virtual foundation::DialogCharacterType TaskGiver() const = 0;
};

class IStoryChapter {
 public:
  virtual ~IStoryChapter() = default;
  // None while the chapter runs no task.
  virtual IStoryChapterTask* ActiveTask() const = 0;
};

class IStoryChaptersManager {
 public:
  virtual ~IStoryChaptersManager() = default;
  // None while no chapter runs.
  virtual IStoryChapter* ActiveChapter() const = 0;
  // Opens the story-chapter popup of the active task; nothing without an active chapter and task.
  virtual void OpenStoryChapterPopup() = 0;
  // A chapter or task changed state.
  host::Event<> ChapterStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The running task of the running chapter, or none.
inline IStoryChapterTask* ActiveStoryTask(const IStoryChaptersManager& manager) {
  IStoryChapter* chapter = manager.ActiveChapter();
  return chapter != nullptr ? chapter->ActiveTask() : nullptr;
}

}  // namespace fernwake::quests
