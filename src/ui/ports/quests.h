#pragma once
// What the views use of the quests and the story chapters: the quests' "go to" actions, the daily
// and the endless ongoing quests, the story campaign's running chapter and task, and the scene
// parts the quests' views bring (the quest icon and the quests' list, in src/views/quests/). The
// quests subsystem implements the rest.
//
// Quest lists and counts come from the save and the servers: an empty list is a list like any
// other, and the views paint it empty.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/properties/properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "quests/ports/quest_actions.h"
#include "quests/ports/quests.h"
#include "quests/ports/story_chapters.h"

namespace fernwake::ui {

// A quest's "go to" actions, declared by the quests library, whose go-to actions implement it.
using QuestActions = quests::IQuestActions;

// The daily and ongoing quests, declared by the quests library, whose quests manager implements
// them.
using QuestState = quests::QuestState;

// What the quest popup does for quests waiting to be collected (a balance setting).
using UncollectedQuestsTutorialType = app::UncollectedQuestsTutorialType;

using IQuestProperties = quests::IQuestProperties;
using IQuest = quests::IQuest;
using IDailyQuestsManager = quests::IDailyQuestsManager;
using IOngoingQuestsManager = quests::IOngoingQuestsManager;
using IQuestsManager = quests::IQuestsManager;

// The story campaign as the HUD reads it, declared by the quests library, whose story chapters
// manager implements it.
using IStoryChapterTask = quests::IStoryChapterTask;
using IStoryChapter = quests::IStoryChapter;
using IStoryChaptersManager = quests::IStoryChaptersManager;
using quests::ActiveStoryTask;

// Shows a quest's icon.
class QuestIconView : public host::Behaviour {
 public:
  virtual void Initialize(const IQuestProperties& properties) = 0;
};

// The quests' list: one recycled row per quest.
class QuestsRecyclerScrollRect : public host::Behaviour {
 public:
  // Shows the quests (without trash quests while trash is off); every row opens its popups in the
  // sequence given, none for a sequence of their own.
  virtual void Initialize(const std::vector<IQuest*>& quests, app::PopupManager& popupManager,
                          const app::Properties& properties, std::shared_ptr<app::PopupSequence> popupSequence) = 0;
  // Clears the sequence and releases the rows.
  virtual void Deinitialize() = 0;
  virtual void ScrollToElement(int32_t index) = 0;
  virtual void ScrollToElementOverTime(int32_t index, float seconds) = 0;
};

}  // namespace fernwake::ui

