#pragma once
// What each quest type counts and how its goal reads: one table from quest type to the tracked
// counter of GameStats or GameState the progressor follows, the goal text's key and parameters, and
// the record details the type needs. Every quest kind builds its progressor through it.
//
// A type may have two rows (a more specific one first, chosen by the record's details). A record
// that lacks a detail its row needs is logged with the row's message and the record's identifier
// and gets no progressor; a type without a row (or a number outside the enumeration) is logged as
// unknown.

#include <cstddef>
#include <memory>
#include <optional>

#include "app/records/quest_properties.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest_description.h"
#include "quests/quest_progressor.h"

namespace fernwake::quests {

class QuestTypes {
 public:
  // Both must outlive every progressor built here.
  QuestTypes(economy::GameStats& gameStats, economy::GameState& gameState)
      : _gameStats(gameStats), _gameState(gameState) {}

  // The progressor on the type's counter, its "Progressor" child of questStorage created when
  // absent (also when no progressor follows), and the goal text. A missing detail gives no
  // progressor and no description; an unknown type no progressor and the empty text.
  std::unique_ptr<QuestProgressor> GetQuestProgressor(persistence::StorageDictionary& questStorage,
                                                      const app::QuestProperties& record,
                                                      foundation::QuestProgressOriginType origin,
                                                      std::optional<QuestDescription>& description) const;

  // Whether the type has a counter at all.
  static bool HasStatistic(foundation::QuestType type);
  // The start progress of a new progressor for the counter's present value: the value itself for
  // Zero, 0 for Current; another value is logged and starts at 0.
  static int64_t StartProgress(foundation::QuestProgressOriginType origin, int64_t presentValue);

 private:
  economy::GameStats& _gameStats;
  economy::GameState& _gameState;
};

}  // namespace fernwake::quests
