#pragma once
// A task quest of a story chapter: its goal comes from the balance, it pays nothing itself (the
// task and chapter pay), it reports its completion to analytics, and it may hold "go to" actions.
//
// Its record is the quest base record until the story chapter records land, which derive theirs
// from it.

#include <memory>

#include "app/records/quest_properties.h"
#include "quests/base_quest.h"
#include "quests/ports/quest_actions.h"

namespace fernwake::quests {

class StoryChapterTaskQuest final : public BaseQuest<app::QuestProperties, StoryChapterTaskQuestTarget> {
 public:
  StoryChapterTaskQuest(const persistence::StorageDictionary& storage, const app::QuestProperties& properties,
                        std::unique_ptr<StoryChapterTaskQuestTarget> target,
                        std::unique_ptr<QuestProgressor> progressor, QuestDescription description,
                        economy::GameState& gameState, std::unique_ptr<IQuestActions> questActions)
      : BaseQuest(storage, properties, std::move(target), std::move(progressor), std::move(description),
                  std::make_unique<StoryChapterTaskQuestAnalytics>(), gameState,
                  foundation::CurrenciesEarnedReason::StoryChapterTaskQuest),
        _questActions(std::move(questActions)) {}
  ~StoryChapterTaskQuest() override { ReleaseActions(); }

  // The actions first, then the quest.
  void Release() override {
    ReleaseActions();
    BaseQuest::Release();
  }

  // None for a task without "go to" actions.
  IQuestActions* Actions() const { return _questActions.get(); }

 private:
  void ReleaseActions() {
    if (_questActions) _questActions->Release();
    _questActions.reset();
  }

  std::unique_ptr<IQuestActions> _questActions;
};

}  // namespace fernwake::quests
